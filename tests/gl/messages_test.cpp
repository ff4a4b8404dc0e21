// The month's messages drawn with a real GL context: the message list of a
// month with a battle and a pact proposal, the summary of a battle with its
// losses and gains, and the composer with a letter typed, compared with
// reference pictures in tests/fixtures/screens/. VRN_REMAKE_SCREENS=1
// writes the references.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/engine/battlecount.h"
#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "media/gl/glcaps.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/messages/battlesummary.h"
#include "screens/messages/messages.h"
#include "screens/messages/pmsgscreen.h"
#include "tests/gl/picture.h"
#include "tests/world/fixture_common.h"
#include "world/messages/msgfields.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int A = 8, B = 9;
constexpr int RAIDER = 4994, WARDEN = 4995;

struct MessagePicture : testing::Test {
    int clock = 0;
    boxstylerec style{};
    kingdomrec keepking[2];
    nationrec keepnation[2];
    monrec keepmon[2];
    landrec keepland;
    int keepnocrash = 0, keeplast = 0, keepturn = 0, keephighland = 0;
    void SetUp() override
    {
        // An empty world under the two nations: the list's head names the
        // nation's commanders and its flags read the provinces' owners, so
        // none left by a test before may show.
        clearworld(1);
        clock = testclocknow();
        style = boxstyle;
        plainpicture();
        keepnocrash = nocrashbox;
        nocrashbox = 1;
        keeplast = lastmonster;
        keepturn = turn;
        keephighland = highestland;
        keepland = land[1];
        for (int i = 0; i < 2; i++) {
            keepking[i] = kingdom[A + i];
            keepnation[i] = nation[A + i];
            keepmon[i] = monster[RAIDER + i];
        }
        lastmonster = std::max(lastmonster, WARDEN);
        remmsg(1, 1);
        for (int n : {A, B}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = int16_t(n);
        }
        std::snprintf(nation[A].name, sizeof nation[A].name, "%s", "Ashmark");
        std::snprintf(nation[B].name, sizeof nation[B].name, "%s", "Brinehold");
        std::snprintf(land[1].name, sizeof land[1].name, "%s", "Greywater");
        highestland = std::max(highestland, 1);
        monstats s;
        s.hp = 12;
        fxcommon::basemon(RAIDER, "Fen Raider", s, 0);
        fxcommon::basemon(WARDEN, "Reed Warden", s, 0);
        turn = 25;
        std::memset(readcounts, 0, sizeof readcounts);
    }
    void TearDown() override
    {
        remmsg(1, 1);
        std::memset(readcounts, 0, sizeof readcounts);
        for (int i = 0; i < 2; i++) {
            kingdom[A + i] = keepking[i];
            nation[A + i] = keepnation[i];
            monster[RAIDER + i] = keepmon[i];
        }
        land[1] = keepland;
        highestland = keephighland;
        turn = keepturn;
        lastmonster = keeplast;
        nocrashbox = keepnocrash;
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        testclockstart(clock);
        FlushGUI();
    }
    static int battle()
    {
        const int m = newmsg(-1, A, mt_battle, 4711);
        t2msg(m, "%s", "Brinehold attacked our army in Greywater.\n\nThe attackers were driven off.");
        refnbr2(msg[m]) = 1;
        extra(msg[m], 0) = B;
        extra(msg[m], 1) = A;
        return m;
    }
    static void picture(const std::string &name, void (*draw)())
    {
        const std::string p = testing::TempDir() + name + ".png";
        std::remove(p.c_str());
        draw();
        shotnextframe(p.c_str());
        modechange(0, 4);
        matchesreference(name, p);
    }
};

TEST_F(MessagePicture, TheMessageList)
{
    battle();
    t2msg(newmsg(-1, A, mt_province, 1), "%s", "The harvest in Greywater was plentiful.");
    t2msg(newmsg(B, A, mt_proposal, 0), "%s", "A herald has arrived from Brinehold.");
    t2msg(newmsg(-1, A, mt_research, 0), "%s", "Our sages have learnt the secrets of the tides.");
    picture("msg-list", [] { msglistbox(A); });
}

TEST_F(MessagePicture, ABattleSummary)
{
    static int m = -1;
    m = battle();
    readcounts[0][RAIDER].units = 10;
    readcounts[1][RAIDER].units = 4;
    readcounts[1][RAIDER].unitkills = 3;
    readcounts[2][WARDEN].units = 6;
    readcounts[3][WARDEN].units = 3;
    readcounts[3][WARDEN].unitkills = 6;
    // No turn file holds the battle: the counts above stand as read.
    picture("msg-summary", [] { battlesummarybox(A, "", m, 0, 1); });
}

TEST_F(MessagePicture, TheComposerWithALetter)
{
    picture("msg-composer", [] {
        static char letter[3400];
        std::snprintf(letter, sizeof letter, "%s",
                      "To the Council of Brinehold,\n\nOur herds graze the reed banks again. Let the fords "
                      "stay open until the first frost.\n\nAshmark");
        inpscrollbox("A message from Ashmark", letter);
    });
}

// The summary drawn right after the list, as a player opens it from there:
// the list's texts are already on the text page and the frame draws from
// it before the second paragraph's text is put there. Every line of the
// message must show in the shot, where its text area lies.
TEST_F(MessagePicture, TheSummaryAfterTheListShowsEveryLine)
{
    battle();
    const std::string list = testing::TempDir() + "msg-list-before.png";
    msglistbox(A);
    shotnextframe(list.c_str());
    modechange(0, 4);
    // What leaving the list and opening the summary resets, as the fixture
    // does between two pictures.
    TearDown();
    SetUp();
    static int m = -1;
    m = battle();
    battlesummarybox(A, "", m, 0, 1);
    float rect[4] = {-1, -1, -1, -1};
    for (int i = 0; i <= areahigh; i++) {
        const guiarea &a = guiareas[i];
        if (a.h > 0 && a.type == area_text && a.text && std::strcmp(a.text, "The attackers were driven off.") == 0)
            rect[0] = a.x * guisx(), rect[1] = a.y * guisy(), rect[2] = a.w * guisx(), rect[3] = a.h * guisy();
    }
    ASSERT_GE(rect[2], 1.0f) << "the summary has no line for the second paragraph";
    const std::string p = testing::TempDir() + "msg-summary-after-list.png";
    std::remove(p.c_str());
    shotnextframe(p.c_str());
    modechange(0, 4);
    unsigned char *px = nullptr;
    unsigned w = 0, h = 0;
    ASSERT_EQ(lodepng_decode32_file(&px, &w, &h, p.c_str()), 0u) << "no picture was taken";
    // The shot's rows run from the top; the areas' from the bottom.
    long lit = 0;
    for (int y = static_cast<int>(rect[1]); y < static_cast<int>(rect[1] + rect[3]); y++)
        for (int x = static_cast<int>(rect[0]); x < static_cast<int>(rect[0] + rect[2]); x++) {
            if (x < 0 || y < 0 || x >= static_cast<int>(w) || y >= static_cast<int>(h)) continue;
            const unsigned char *q = px + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            if (q[0] > 96 && q[1] > 96 && q[2] > 96) lit++;
        }
    std::free(px);
    EXPECT_GE(lit, 100) << "the line 'The attackers were driven off.' is missing from " << p;
}

}  // namespace
