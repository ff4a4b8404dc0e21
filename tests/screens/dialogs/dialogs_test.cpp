// The shared small dialogs under the recording mode: the questions, the
// shortcut pages, the floating message, the monster icons and buttons and
// the per cent sign a name may not keep.
#include <gtest/gtest.h>

#include "tests/gui/golden.h"

#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/box/items.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "orders/textfix.h"
#include "runtime/seam.h"
#include "screens/dialogs/flash.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/questions.h"
#include "screens/dialogs/shortcutpages.h"
#include "screens/dialogs/textpages.h"
#include "tests/gui/recstart.h"
#include "tests/screens/server/screenrec.h"
#include "world/game/settings.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

namespace {

// Runs the small dialogs on scripted input and checks what they record, answer and leave in their
// tables. The recorder takes functions without arguments, so answer and page carry values into and
// out of the dialog calls. A click test records the box once, lets clickon find the button in that
// record, then runs the box again with the click in its script. The Dialogs fixture starts each
// test with recording on and a reset answer, and clears the shared box, step and seam state
// afterwards.
int answer;
int page;

void askthree() { answer = askbox("Conflict", "Which moves?", "Keep local moves", "", "Download moves from server", 1); }
void askconfirm() { answer = confirmbox("Leave the game?"); }
void showpage() { textpages(page); }

class Dialogs : public testing::Test {
protected:
    void SetUp() override
    {
        recordstart();
        setbasetextsize(15);
        // No dialog here answers -100, so finding it after a run means the question was still open
        // when the script ended.
        answer = -100;
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
    }
};

TEST_F(Dialogs, AskboxLeavesOutAnEmptySecondAnswer)
{
    const std::string first = rec(askthree, "-\n");
    expectrecord("dialogs_askbox.txt", first);
    EXPECT_EQ(first.find("text''"), std::string::npos) << "no empty answer item";
    struct row {
        const char *click;
        int want;
    };
    // Leaving out the empty second answer does not renumber the rest: the third text still answers
    // 3, not 2, and Cancel answers 9.
    for (const row r : {row{"Keep local moves", 1}, row{"Download moves from server", 3}, row{"Cancel", 9}}) {
        answer = -100;
        rec(askthree, ("-\n" + clickon(first, r.click) + "\n").c_str());
        EXPECT_EQ(answer, r.want) << r.click;
    }
}

TEST_F(Dialogs, ConfirmboxAnswersOnlyAClick)
{
    const std::string first = rec(askconfirm, "-\n");
    expectrecord("dialogs_confirm.txt", first);
    for (const char *key : {"key y", "key return", "key esc"}) {
        answer = -100;
        rec(askconfirm, (std::string("-\n") + key + "\n").c_str());
        EXPECT_EQ(answer, -100) << key << " leaves the question open";
    }
    rec(askconfirm, ("-\n" + clickon(first, "Yes") + "\n").c_str());
    EXPECT_EQ(answer, 1);
    rec(askconfirm, ("-\n" + clickon(first, "Cancel") + "\n").c_str());
    EXPECT_EQ(answer, 0);
}

TEST_F(Dialogs, EveryShortcutPageAsItsGolden)
{
    for (page = 0; page < SHORTCUTPAGES; page++) {
        const std::string got = rec(showpage, "-\nkey esc\n");
        expectrecord("textpages_" + std::to_string(page) + ".txt", got);
        EXPECT_NE(got.find("screen returned"), std::string::npos) << "Escape closes page " << page;
        EXPECT_NE(got.find(getshortcutpage(page).title), std::string::npos);
    }
}

TEST_F(Dialogs, ShortcutPagesHoldTheirLinesAndEnd)
{
    // Counts without the closing "end" entry, hence the + 1 below: page 0 has 23 lines and 24
    // entries. A page added without a count gets 0 here and fails as soon as it holds a line.
    const int lines[SHORTCUTPAGES] = {23, 16, 99, 46, 14, 15, 48, 39, 17, 25, 25, 9, 7, 3, 13,
                                      6,  12, 4,  29, 28, 14, 10, 20, 4,  25, 4,  9, 7, 3};
    for (int p = 0; p < SHORTCUTPAGES; p++) {
        const shortcutpage s = getshortcutpage(p);
        ASSERT_EQ(static_cast<int>(s.lines.size()), lines[p] + 1) << s.title;
        EXPECT_STREQ(s.lines.back(), "end");
        EXPECT_LE(s.lines.size(), static_cast<size_t>(SHORTCUTLINES));
    }
}

TEST_F(Dialogs, PagesOutsideTheTableShowNothing)
{
    // The 29 pages are numbered 0 to 28, so these are the nearest numbers outside; 29 must move if
    // a page is added.
    for (int p : {29, -1}) {
        page = p;
        const std::string got = rec(showpage, "-\n");
        EXPECT_EQ(got.find("frame"), std::string::npos) << p;
        EXPECT_NE(got.find("screen returned"), std::string::npos) << p;
    }
}

TEST(FlashMessage, TextOnlyShowsNothing)
{
    // No fixture stands behind this test, so it keeps and restores the global settings and
    // flashmsg itself.
    const int keep = settings.textonly;
    flashmsg = flashmsgrec{};
    settings.textonly = 1;
    flashmessage(5, "%s", "Saved");
    EXPECT_LE(flashmsg.left, 0);
    EXPECT_STREQ(flashmsg.text, "");
    settings.textonly = 0;
    flashmessage(0, "%d%% done", 50);
    EXPECT_FLOAT_EQ(flashmsg.left, 1.9f);
    EXPECT_STREQ(flashmsg.text, "50% done");
    settings.textonly = keep;
    flashmsg = flashmsgrec{};
}

TEST(StripFormat, PerCentSignsBecomeBlanks)
{
    char a[] = "100%";
    EXPECT_EQ(stripformat(a), 1);
    EXPECT_STREQ(a, "100 ");
    char b[] = "%s%n";
    // The text is changed in place, so it has to be a writable array, and the result counts the
    // signs replaced: two here.
    EXPECT_EQ(stripformat(b), 2);
    EXPECT_STREQ(b, " s n");
    EXPECT_EQ(stripformat(nullptr), 0);
}

// Borrows row mnr of the global monster table: SetUp copies the whole row to keep and TearDown
// writes it back, so the attributes a test sets do not reach later tests.
class MonIcons : public testing::Test {
protected:
    void SetUp() override
    {
        keep = monster[mnr];
        recordstart();
        clearbox();
        clearmonbuttons();
    }
    void TearDown() override
    {
        monster[mnr] = keep;
        clearbox();
        clearmonbuttons();
        seamunfix();
    }
    static constexpr int mnr = 4990;
    monrec keep;
};

TEST_F(MonIcons, DrawingSizeScalesTheIcon)
{
    struct row {
        int drawsize;
        int want;  // the icon's percent of a plain one, -1 none
    };
    // The wanted percent is 10000 / (100 + drawsize): -50 gives 10000 / 50 = 200 and 100 gives 50.
    // At -100 the divisor would be 0, and no icon is made.
    for (const row r : {row{0, 100}, row{-50, 200}, row{100, 50}, row{-99, 10000}, row{-100, -1}}) {
        std::memset(monster[mnr].attr, 0, sizeof monster[mnr].attr);
        monster[mnr].attr[0] = {371, r.drawsize};
        EXPECT_EQ(monattr(mnr, static_cast<ukey>(371)), r.drawsize);
        clearbox();
        const int item = drawmonicon(5, mnr, 100, 1, 1, 1, 1);
        if (r.want < 0) {
            EXPECT_EQ(item, -1) << r.drawsize;
            continue;
        }
        ASSERT_GE(item, 0) << r.drawsize;
        EXPECT_NEAR(boxitems[item].param1, r.want / 100.0f, 1e-4) << r.drawsize;
    }
    EXPECT_EQ(drawmonicon(5, -1, 100, 1, 1, 1, 1), -1);
}

TEST_F(MonIcons, TheThousandAndFirstButtonIsRefused)
{
    for (int i = 0; i < MAXMONBUTTONS; i++) {
        // The box is emptied every 200 buttons while monbuttons goes on counting, so the table
        // reaches MAXMONBUTTONS though the box never holds them all.
        if (i % 200 == 0) clearbox();
        ASSERT_GE(boxmonbutton(100 + i, mnr, i, 0, 30, i == 3 ? "A tip" : ""), 0) << i;
    }
    EXPECT_EQ(boxmonbutton(2000, mnr, 1, 0, 30, ""), -1);
    EXPECT_EQ(monbuttons.n, MAXMONBUTTONS);
    EXPECT_STREQ(monbuttons.b[3].tip, "A tip");
    EXPECT_EQ(boxmonbutton(2000, -1, 1, 0, 30, ""), -1);
    clearmonbuttons();
    EXPECT_GE(boxmonbutton(2000, mnr, 1, 0, 30, ""), 0);
}

}  // namespace
