// The boxes the turn screen opens from its panels, and what lies behind the
// screens it opens: the defence figure's right click explains province
// defence, the scout report and the enchantment lines open their boxes, and
// every screen is shown over the dimmed map, those of the nation's research
// and treasures over the map faded out.
#include "tests/screens/turn/screenfix.h"

#include <algorithm>

#include "gui/dialogs/boxmsg.h"
#include "gui/frame/scenes.h"
#include "scene3d/nebula/nebula.h"
#include "screens/turn/latercodes.h"
#include "world/messages/msgstore.h"
#include "world/nations/nation.h"
#include "world/tables/dscr.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"

using namespace turnfx;

namespace panelboxestest {

constexpr int ward = 70;  // the spell row of the fixture's enchantment

class TurnBoxes : public TurnWorld {
protected:
    int (*keephook)(const char *, int) = nullptr;
    msgrec keepmsg{};
    int keephighmsg = -1, keephighench = -1, reportslot = 0;
    enchrec keepench{};
    spellrec keepspell{};
    void SetUp() override
    {
        TurnWorld::SetUp();
        keephook = boxmsghook;
        dialogsstart();
        keephighmsg = highmsg;
        reportslot = highmsg + 1;
        keepmsg = msg[reportslot];
        keephighench = highestench;
        keepench = ench[0];
        keepspell = spell[ward];
        frametraceon = 0;
        frametrace.clear();
    }
    void TearDown() override
    {
        frametraceon = 0;
        frametrace.clear();
        msg[reportslot] = keepmsg;
        highmsg = keephighmsg;
        ench[0] = keepench;
        highestench = keephighench;
        spell[ward] = keepspell;
        boxmsghook = keephook;
        TurnWorld::TearDown();
    }
    // Nation A's own scout report on its home.
    void scoutreport()
    {
        msgrec &m = msg[reportslot];
        m = msgrec{};
        m.msgtype = 5;
        m.player = nat_a;
        m.ref[0] = homeprov;
        std::snprintf(m.text, sizeof m.text, "Our scouts counted the men at the ford.");
        highmsg = reportslot;
    }
    // A ward nation A cast on its home.
    void enchantment()
    {
        std::snprintf(spell[ward].name, sizeof spell[ward].name, "Hearth Ward");
        ench[0] = enchrec{};
        ench[0].enchnr = ward;
        ench[0].castnation = nat_a;
        ench[0].target = homeprov;
        ench[0].caster = -1;
        highestench = std::max(highestench, 0);
    }
};

// The titles of the boxes frame n shows, "/" between them.
std::string frameboxes(const std::string &rec, int n)
{
    const size_t from = rec.find("frame " + std::to_string(n) + " "),
                 to = rec.find("frame " + std::to_string(n + 1) + " ");
    if (from == std::string::npos) return "";
    std::string titles;
    for (size_t t = rec.find("title'", from); t != std::string::npos && t < to; t = rec.find("title'", t + 1)) {
        const std::string title = rec.substr(t + 6, rec.find('\'', t + 6) - t - 6);
        if (!title.empty()) titles += (titles.empty() ? "" : "/") + title;
    }
    return titles;
}

// The backgrounds the frame trace saw entered, in order, after the first.
std::string modesafter(const std::string &trace)
{
    std::string seen;
    for (size_t p = trace.find("into mode "); p != std::string::npos; p = trace.find("into mode ", p + 1))
        seen += (seen.empty() ? "" : " ") + trace.substr(p + 10, trace.find('\n', p) - p - 10);
    return seen;
}

TEST_F(TurnBoxes, PanelBoxesOpenTheirScreensOverTheirBackgrounds)
{
    scoutreport();
    enchantment();
    const std::string look = recordscreen(screen, "-\n");
    ASSERT_FALSE(areamiddle(look, 22).empty()) << "the scout report box is shown";
    ASSERT_FALSE(areamiddle(look, 30000).empty()) << "the enchantment line is shown";
    struct boxcase {
        const char *what;  // the code and its key or element
        std::string input;
        bool opens = true;  // a screen opens, and Escape closes it
    } cases[] = {
        {"-19 right click on the defence figure", "rclick " + areamiddle(look, 19)},
        {"19 d", "type d"},
        {"22 the scout report", "click " + areamiddle(look, 22)},
        {"30000 the enchantment line", "click " + areamiddle(look, 30000)},
        {"-30000 its right click", "rclick " + areamiddle(look, 30000)},
        {"44 F5", "key f5"},
        {"46 F6", "key f6"},
        {"47 F7", "key f7"},
        {"450 gem icon", "click " + areamiddle(look, 450)},
        {"17 o", "type o"},
        {"26 ?", "type ?"},
        {"72 g, a prompt", "type g"},
        {"985 Ctrl+o, a prompt", "down ctrl\ntype o\nup ctrl"},
        {"51 Ctrl+1, no screen", "down ctrl\ntype 1\nup ctrl", false},
    };
    std::string table;
    for (const boxcase &k : cases) {
        SCOPED_TRACE(k.what);
        // Into the turn screen's own background first, so the trace shows
        // the way out of it and back.
        entermode(6);
        frametrace.clear();
        frametraceon = 1;
        const std::string script = "-\n" + k.input + "\n-\n" + (k.opens ? "key esc\n-\n" : "") + "type e\n";
        const std::string rec = recordscreen(screen, script.c_str());
        frametraceon = 0;
        EXPECT_NE(rec.find("screen returned"), std::string::npos) << "back on the turn screen, the month ends";
        // The frame after the input's last line.
        const int after = 3 + static_cast<int>(std::count(k.input.begin(), k.input.end(), '\n'));
        const std::string shown = rec.substr(0, rec.find("frame " + std::to_string(after + 1) + " "));
        // The words the game has for it, or the box's word for none when
        // no game data is loaded.
        const std::string words = dscrtext(getdscrf("Province Defence"));
        const bool described = shown.find("text'" + words.substr(0, 20)) != std::string::npos;
        table += std::string(k.what) + ": " + frameboxes(rec, after) + (described ? " (the description)" : "") + " | " +
                 modesafter(frametrace) + "\n";
    }
    expectrecord("turn_panelboxes.txt", table);
}

// What each code's screen lies over, at the edges of the code ranges.
TEST(TurnBackgrounds, EachCodeHasItsBackground)
{
    struct bgcase {
        int code;
        turnbg bg;
    } cases[] = {
        {1, turnbg::dimmed},     {-19, turnbg::dimmed},  {26, turnbg::dimmed},  {43, turnbg::dimmed},
        {44, turnbg::faded},     {45, turnbg::dimmed},   {46, turnbg::faded},   {47, turnbg::faded},
        {50, turnbg::dimmed},    {51, turnbg::none},     {59, turnbg::none},    {88, turnbg::none},
        {98, turnbg::none},      {99, turnbg::dimmed},   {100, turnbg::none},   {299, turnbg::none},
        {300, turnbg::dimmed},   {449, turnbg::dimmed},  {450, turnbg::faded},  {499, turnbg::faded},
        {982, turnbg::dimmed},   {30000, turnbg::dimmed}, {100003, turnbg::dimmed}, {-600003, turnbg::dimmed},
    };
    for (const bgcase &k : cases) EXPECT_EQ(turnbackground(k.code), k.bg) << k.code;
}

// The nebula behind the faded map is given back in the nation's colours when
// the screen closes; a screen over the dimmed map leaves it as it was.
TEST_F(TurnBoxes, TheFadedScreensGiveTheNebulaBackInTheNationsColours)
{
    const nebulastate keepnebula = nebula;
    float keepcolours[6];
    std::memcpy(keepcolours, nation[nat_a].colours, sizeof keepcolours);
    const float red[6] = {1, 0, 0, 0, 0, 0};
    std::memcpy(nation[nat_a].colours, red, sizeof red);
    struct tintcase {
        const char *what, *input;
        bool tinted;
    } cases[] = {{"19 d, over the dimmed map", "type d", false}, {"44 F5, over the faded map", "key f5", true}};
    for (const tintcase &k : cases) {
        SCOPED_TRACE(k.what);
        for (nebulalayer &l : nebula.layer)
            for (float &c : l.target) c = 0.9f;
        recordscreen(screen, (std::string("-\n") + k.input + "\n-\nkey esc\n-\ntype e\n").c_str());
        // Red, its brightness held down, give or take the nebula's own
        // small variation; green nearly none.
        const float *t = nebula.layer[3].target;
        if (k.tinted) {
            EXPECT_NEAR(t[0], 0.444f, 0.06f);
            EXPECT_LT(t[1], 0.06f);
        } else {
            EXPECT_FLOAT_EQ(t[0], 0.9f);
            EXPECT_FLOAT_EQ(t[1], 0.9f);
        }
    }
    std::memcpy(nation[nat_a].colours, keepcolours, sizeof keepcolours);
    nebula = keepnebula;
}

// The scout report box is drawn only for a report of the player's own.
TEST_F(TurnBoxes, AnotherNationsReportOpensNothing)
{
    scoutreport();
    msg[reportslot].player = nat_b;
    const std::string look = recordscreen(screen, "-\n");
    EXPECT_TRUE(areamiddle(look, 22).empty());
    EXPECT_EQ(look.find("Our scouts counted"), std::string::npos);
}

}  // namespace panelboxestest
