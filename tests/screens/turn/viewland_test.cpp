// The turn screen under scripted input: selecting commanders, moving them
// with the mouse and the modifier keys, ending the turn through its
// warnings, stepping to commanders awaiting orders, the plane keys, going
// to a province by number, and the token sizes.
#include "tests/screens/turn/screenfix.h"

#include "events/diplomacy/warlevel.h"
#include "gui/box/builders.h"
#include "world/tables/worldrecs.h"
#include "runtime/log.h"
#include "map/view/planeswitch.h"
#include "screens/turn/latercodes.h"
#include "screens/turn/turnmoves.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"

using namespace turnfx;

namespace {

// Adds a mercenary helper to the turn fixture. The tests record the screen against a script and
// then read what it left behind in the world rows and in tscreen; that state outlives a recording,
// so rows wanted fresh are built again.
class TurnScreen : public TurnWorld {
protected:
    // A band hired by A whose contract ends next month, led by c at home.
    static void mercband(int b, int c)
    {
        mkcom(c, homeprov);
        merc[b].boss = c;
        // Term slot 0 carries the employer and the months left. One month left is what the end of
        // turn check reports as expiring, so calling this for two bands with two leaders gives two
        // contracts to count.
        merc[b].mterm[0] = nat_a;
        merc[b].mterm2[0] = 1;
    }
};

// The script: one frame to look, then each line a frame followed by one
// without input (a click counts only after the button was let go).
std::string script(std::initializer_list<std::string> lines)
{
    std::string s = "-\n";
    for (const std::string &l : lines) s += l + "\n-\n";
    return s;
}

TEST_F(TurnScreen, TheFirstFrameShowsBarPanelAndTokens)
{
    mkcom(1, homeprov);
    mkcom(2, homeprov);
    const std::string rec = recordscreen(screen, "-\n");
    expectrecord("turn_firstframe.txt", rec);
    EXPECT_NE(rec.find("tip'(e) End Turn'"), std::string::npos);
    EXPECT_NE(rec.find("'Vale2'"), std::string::npos);
    // A token's area id is 600000 plus the commander's number, which is how the tests below find
    // the token to click.
    EXPECT_NE(rec.find("| id 600001 "), std::string::npos) << "a token per commander";
    EXPECT_NE(rec.find("| id 600002 "), std::string::npos);
}

// With the fade effect on the month opens with its boxes half faded in;
// without it they are there at once.
TEST_F(TurnScreen, TheFirstFrameFadesInWithTheFadeEffect)
{
    const int keepfade = settings.fade;
    for (int fade : {1, 0}) {
        SCOPED_TRACE(fade);
        settings.fade = fade;
        setboxanim(0);
        recordscreen(screen, "-\n");
        EXPECT_EQ(boxfadestart() > 0, fade == 1);
    }
    settings.fade = keepfade;
    setboxanim(0);
}

TEST_F(TurnScreen, ClickingATokenSelectsHisArmyAndTheMapMovesIt)
{
    mkcom(1, homeprov);
    mkcom(2, homeprov);
    // Token positions depend on the layout, so they are read from a recording and not written
    // down: the first run just looks, areamiddle finds the middle of area 600001, and the second
    // run clicks there. Both runs must see the same world, or the click would miss.
    const std::string look = recordscreen(screen, "-\n");
    const std::string t1 = areamiddle(look, 600001);
    ASSERT_FALSE(t1.empty());
    recordscreen(screen, script({"click " + t1, "click " + at(5), "type e"}).c_str());
    EXPECT_EQ(com[1].hostorder, ho_move);
    EXPECT_EQ(com[1].orderarg[0], 5);
    EXPECT_EQ(com[2].hostorder, ho_defend) << "not selected";
    EXPECT_GT(com[1].armynr, 0);
}

TEST_F(TurnScreen, RightClickToMoveSwapsTheButtons)
{
    mkcom(1, homeprov);
    const std::string t1 = areamiddle(recordscreen(screen, "-\n"), 600001);
    // Plain buttons: a right click on another province makes it current.
    recordscreen(screen, script({"click " + t1, "rclick " + at(5), "type e"}).c_str());
    EXPECT_EQ(com[1].hostorder, ho_defend);
    EXPECT_EQ(tscreen.lnr, 5);
    // Swapped: the right click moves, the left selects the province.
    settings.rightmove = 1;
    mkcom(1, homeprov);
    recordscreen(screen, script({"click " + t1, "rclick " + at(5), "type e"}).c_str());
    EXPECT_EQ(com[1].hostorder, ho_move);
    EXPECT_EQ(com[1].orderarg[0], 5);
    // Province 5 was current when the plain run ended. Finding homeprov here shows both that the
    // screen opened on its starting province again and that the right click no longer changes the
    // view.
    EXPECT_EQ(tscreen.lnr, homeprov);
    recordscreen(screen, script({"click " + at(5), "type e"}).c_str());
    EXPECT_EQ(tscreen.lnr, 5);
}

TEST_F(TurnScreen, AGatewayIconMovesThroughItOrLooksBeyond)
{
    land[21].knows[nat_a] = 1;
    mkcom(1, rivalprov, mon_mage);
    // A walker in a foreign province gets no move order, as the modifier key cases show, so the
    // province and its fort are handed to A before the mage is told to leave.
    land[rivalprov].owner = land[rivalprov].fortowner = nat_a;
    play.first = rivalprov;
    const std::string look = recordscreen(screen, "-\n");
    const std::string gate = areamiddle(look, 10003);
    ASSERT_FALSE(gate.empty()) << "the gateway of province 3 is shown";
    const std::string t1 = areamiddle(look, 600001);
    recordscreen(screen, script({"click " + t1, "click " + gate, "type e"}).c_str());
    EXPECT_EQ(com[1].hostorder, ho_move);
    EXPECT_EQ(com[1].orderarg[0], 21);
    recordscreen(screen, script({"rclick " + gate, "type e"}).c_str());
    EXPECT_EQ(tscreen.lnr, 21) << "a right click looks beyond the gate";
    EXPECT_EQ(activeplane, 1);
}

TEST_F(TurnScreen, AMapClickWithNothingSelectedHintsOnlyInTheFirstTwoMonths)
{
    const char *hint = "To select another province, right click on its flag";
    for (int t : {1, 2, 3}) {
        SCOPED_TRACE(t);
        play.turn = t;
        const std::string rec = recordscreen(screen, script({"click " + at(5), "-", "type e"}).c_str());
        EXPECT_EQ(rec.find(hint) != std::string::npos, t < 3);
        EXPECT_EQ(tscreen.lnr, homeprov) << "a left click selects nothing";
    }
}

TEST_F(TurnScreen, ClickingTheCurrentProvinceHidesOrDefends)
{
    // arg1 is the expected orderarg[0]: hiding sets it to 0, defending to -1. The first two rows
    // differ in the province and the first and third in the monster, so hiding needs both foreign
    // ground and the ability to sneak.
    struct herecase {
        const char *what;
        int lnr, mnr;
        int order, arg1;
    } cases[] = {
        {"a sneaking commander in a foreign province hides", rivalprov, mon_scout, ho_hide, 0},
        {"in his own province he defends", homeprov, mon_scout, ho_defend, -1},
        {"one who cannot sneak defends abroad too", rivalprov, mon_mage, ho_defend, -1},
    };
    for (const herecase &k : cases) {
        SCOPED_TRACE(k.what);
        mkcom(1, k.lnr, k.mnr);
        // He starts on research so that a defend order in the result must come from the click; had
        // he kept mkcom's defend order, a click that did nothing would pass too.
        com[1].hostorder = ho_research;
        // play.first is the province the screen opens on, which makes k.lnr the current province
        // when it is clicked.
        play.first = k.lnr;
        const std::string t1 = areamiddle(recordscreen(screen, "-\n"), 600001);
        recordscreen(screen, script({"click " + t1, "click " + at(k.lnr), "type e"}).c_str());
        EXPECT_EQ(com[1].hostorder, k.order);
        EXPECT_EQ(com[1].orderarg[0], k.arg1);
    }
}

TEST_F(TurnScreen, TheModifierKeysChooseTheKindOfMove)
{
    struct movecase {
        const char *what;
        int from, mnr, to;
        std::vector<std::string> keys;
        int order;
    } cases[] = {
        {"an army that may sneak sneaks", homeprov, mon_scout, 5, {}, ho_hide},
        {"Ctrl makes it walk", homeprov, mon_scout, 5, {"ctrl"}, ho_move},
        {"Shift with a pillage bonus raids", homeprov, mon_raider, 5, {"shift"}, ho_raid},
        {"out of a foreign province a sneaker attacks", rivalprov, mon_scout, 6, {"ctrl"}, ho_sneakattack},
        {"out of a foreign province a walker stays", rivalprov, mon_mage, 6, {}, ho_defend},
        {"Ctrl and Shift to a held fort patrol there", 1, mon_mage, homeprov, {"ctrl", "shift"}, ho_movepatrol},
        {"a plain walk", homeprov, mon_mage, 5, {}, ho_move},
    };
    for (const movecase &k : cases) {
        SCOPED_TRACE(k.what);
        mkcom(1, k.from, k.mnr);
        play.first = k.from;
        const std::string t1 = areamiddle(recordscreen(screen, "-\n"), 600001);
        // Put together by hand so that the keys go down right before the map click and come up
        // right after it: click token, idle, down ctrl, down shift, click target, up ctrl, up
        // shift, idle, type e. The idle frame after the token lets the button go, without which
        // the second click would not count.
        std::vector<std::string> lines = {"click " + t1, "-"};
        for (const std::string &d : k.keys) lines.push_back("down " + d);
        lines.push_back("click " + at(k.to));
        for (const std::string &d : k.keys) lines.push_back("up " + d);
        lines.push_back("-");
        lines.push_back("type e");
        std::string s = "-\n";
        for (const std::string &l : lines) s += l + "\n";
        recordscreen(screen, s.c_str());
        EXPECT_EQ(com[1].hostorder, k.order);
        if (k.order != ho_defend) {
            EXPECT_EQ(com[1].orderarg[0], k.to);
        }
        EXPECT_EQ(com[1].movearrow != 0, k.order != ho_defend) << "the order mark";
    }
}

TEST_F(TurnScreen, AFarTargetTakesSeveralMonthsWhenAsked)
{
    // 6 lies three provinces from 1; a walker of 14 points gets two.
    for (int multi : {0, 1}) {
        SCOPED_TRACE(multi);
        settings.multiturnmove = multi;
        mkcom(1, 1, mon_mage);
        play.first = 1;
        const std::string t1 = areamiddle(recordscreen(screen, "-\n"), 600001);
        recordscreen(screen, script({"click " + t1, "click " + at(6), "type e"}).c_str());
        // Without the setting a target out of reach is refused and the defend order stays. With it
        // the order names a province between: greater than 1 rules out the start, and not 6 rules
        // out the far end.
        if (multi) {
            EXPECT_EQ(com[1].hostorder, ho_move);
            EXPECT_GT(com[1].orderarg[0], 1);
            EXPECT_NE(com[1].orderarg[0], 6) << "this month's stop on the way";
        } else {
            EXPECT_EQ(com[1].hostorder, ho_defend);
            EXPECT_EQ(com[1].orderarg[0], -1);
        }
    }
}

TEST_F(TurnScreen, EndingTheTurnWarnsAndAsks)
{
    // make changes a world in which commander 1 stands idle at home, and text is the one line
    // looked for. The mercenary cases leave him idle as well, so a box may hold other lines beside
    // the expected one.
    struct endcase {
        const char *what;
        int warn;
        std::function<void()> make;
        const char *text;  // null: the turn ends at once
    } cases[] = {
        {"nothing to warn about", 1, [] { com[1].hostorder = ho_move, com[1].orderarg[0] = 5; }, nullptr},
        {"one idle commander is named", 1, [] {}, "One commander (Mage 1) is doing nothing.\n"},
        {"two are counted", 1, [] { mkcom(2, homeprov); }, "2 commanders are doing nothing.\n"},
        {"researchers without a queue", 1,
         [] {
             com[1].hostorder = ho_research;
             spellstuff[nat_a].resqueue[0] = -1;
         },
         "You have active researchers but the research queue is empty.\n"},
        {"a mercenary contract ending next month", 1, [] { mercband(0, 3); },
         "1 mercenary contract will expire next turn.\n"},
        {"two of them", 1,
         [] {
             mercband(0, 3);
             mercband(1, 4);
         },
         "2 mercenary contracts will expire next turn.\n"},
        {"the warnings off leave idle commanders alone", 0, [] {}, nullptr},
        {"a broken pact asks whatever the setting", 0,
         [] {
             setwarlevel(nat_a, nat_b, WL_PACT);
             com[1].hostorder = ho_move, com[1].orderarg[0] = rivalprov;
         },
         "You are in violation of diplomatic agreements.\n"},
        {"unanswered proposals ask whatever the setting", 0,
         [] {
             newmsg(nat_b, nat_a, 20, 0);
         },
         "You have diplomatic messages that are still unanswered.\n"},
    };
    for (const endcase &k : cases) {
        SCOPED_TRACE(k.what);
        // The cases leave bands, a pact and messages behind, so the world, the map and both
        // nations are rebuilt for the next. make runs after mkcom because it overwrites the
        // commander's fresh order.
        clearworld(0);
        makemap();
        playnation(nat_a, 1);
        playnation(nat_b, 1);
        mkcom(1, homeprov);
        k.make();
        prefs.warnendturn = k.warn;
        // One script serves both outcomes: 'n' refuses the first question, then a second 'e' is
        // answered with 'y'. When there is nothing to ask, the screen returns at the first 'e' and
        // the remaining lines go unused.
        const std::string rec = recordscreen(screen, "-\ntype e\ntype n\n-\ntype e\ntype y\n");
        if (!k.text) {
            EXPECT_EQ(rec.find("Are you sure"), std::string::npos);
            EXPECT_NE(rec.find("screen returned"), std::string::npos);
            continue;
        }
        std::string line = k.text;
        line.pop_back();  // the box shows each line of the question as its own item
        EXPECT_NE(rec.find("'" + line + "'"), std::string::npos) << rec;
        EXPECT_NE(rec.find("screen returned"), std::string::npos) << "Yes ends it";
        // A refusal keeps the screen open.
        const std::string kept = recordscreen(screen, "-\ntype e\ntype n\n-\n");
        // The record says "script ended" when the lines run out while the screen is still open,
        // and "screen returned" when the screen closes by itself.
        EXPECT_NE(kept.find("script ended"), std::string::npos);
    }
}

// The keys the screen answers itself: Home, the pretender and the prophet,
// Return, 'h', Tab held and let go, and Ctrl+m.
TEST_F(TurnScreen, TheScreensOwnKeys)
{
    struct keycase {
        const char *what;
        const char *keys;
        void (*check)();
    } cases[] = {
        {"Home goes to the capital", "key home\n", [] { EXPECT_EQ(tscreen.lnr, homeprov); }},
        {"Ctrl+Home selects the pretender where he stands", "down ctrl\nkey home\nup ctrl\n",
         [] {
             EXPECT_EQ(tscreen.lnr, 4);
             EXPECT_EQ(comsel[0], 1);
         }},
        {"Alt+Home selects the prophet", "down alt\nkey home\nup alt\n",
         [] {
             EXPECT_EQ(tscreen.lnr, 1);
             EXPECT_EQ(comsel[0], 2);
         }},
        {"Return empties the selection", "type a\n-\nkey return\n", [] { EXPECT_EQ(comsellast(), -1); }},
        {"'h' hides the bar and the panel", "type h\n", [] { EXPECT_EQ(tscreen.menus, 0); }},
        {"Tab is held until let go", "down tab\nkey tab\n-\n", [] { EXPECT_EQ(tscreen.tabheld, 1); }},
        {"and let go", "down tab\nkey tab\n-\nup tab\n-\n", [] { EXPECT_EQ(tscreen.tabheld, 0); }},
        {"Ctrl+m shows the movement points", "down ctrl\ntype m\nup ctrl\n", [] { EXPECT_EQ(tscreen.showmoves, 1); }},
    };
    const int keepgod = kingdom[nat_a].god;
    for (const keycase &k : cases) {
        SCOPED_TRACE(k.what);
        // The screen opens on 5, away from homeprov, from the pretender in 4 and from the prophet
        // in 1, so a Home key that did nothing would be noticed. Commander 3 gives 'a' someone to
        // select before Return empties the selection.
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        mkcom(1, 4);
        mkcom(2, 1);
        mkcom(3, 5);
        kingdom[nat_a].god = 1;
        // mkcom puts commander c on unit row 100 + c, so 102 belongs to commander 2.
        unit[102].flags |= 1ull << 25;  // the prophet
        play.first = 5;
        recordscreen(screen, (std::string("-\n") + k.keys + "-\n").c_str());
        k.check();
    }
    kingdom[nat_a].god = static_cast<int16_t>(keepgod);
}

// Delete fits the whole plane on the screen, Insert covers the screen with
// it, End goes back to the plane's own zoom on the current province.
TEST_F(TurnScreen, TheZoomKeys)
{
    recordscreen(screen, "-\nkey delete\n-\n");
    const float whole = mapv.zoom;
    recordscreen(screen, "-\nkey insert\n-\n");
    const float covered = mapv.zoom;
    // Covering the screen takes at least the zoom that fits the plane; equal proportions make them
    // the same.
    EXPECT_LE(whole, covered);
    recordscreen(screen, "-\nkey end\n-\n");
    const float own = mapv.zoom;
    recordscreen(screen, "-\nkey delete\n-\nkey end\n-\n");
    EXPECT_FLOAT_EQ(mapv.zoom, own) << "End comes back to the same zoom from anywhere";
    EXPECT_EQ(static_cast<int>(mapv.cx), landmap[homeprov].x) << "centred on the current province";
}

TEST_F(TurnScreen, PressingATwiceSelectsEveryoneAsOneArmyThenNoOne)
{
    for (int c = 1; c <= 4; c++) mkcom(c, homeprov);
    // Commander 3 starts in another army, so the test sees him moved into the common one instead
    // of keeping 99.
    com[3].armynr = 99;
    unit[104].effkey[0] = 310, unit[104].effval[0] = 1;  // 4 is mad this month
    recordscreen(screen, "-\ntype a\n-\n");
    // comsellast gives the index of the last one selected: 2 means three commanders at indexes 0
    // to 2, and -1 an empty selection.
    EXPECT_EQ(comsellast(), 2);
    const int army = com[1].armynr;
    EXPECT_GT(army, 0);
    EXPECT_EQ(com[2].armynr, army);
    EXPECT_EQ(com[3].armynr, army);
    EXPECT_EQ(selindex(4), -1);
    recordscreen(screen, "-\ntype a\ntype a\n-\n");
    EXPECT_EQ(comsellast(), -1);
    for (int c = 1; c <= 4; c++) EXPECT_EQ(com[c].armynr, 0) << c;
}

TEST_F(TurnScreen, NAndJStepThroughIdleCommandersAcrossProvinces)
{
    mkcom(1, homeprov);
    mkcom(2, 4);
    mkcom(3, 1);
    mkcom(4, 5);
    com[4].hostorder = ho_move, com[4].orderarg[0] = 6;  // busy
    // The first 'n' takes commander 1 in the province shown, the next ones go on to 4 and 1, and
    // the fourth comes round to the start. 'j' goes the other way and leaves home at once for
    // commander 3. Province 5 is passed over because commander 4 has a move order.
    struct stepcase {
        const char *keys;
        int lnr, selected;
    } cases[] = {
        {"type n\n", homeprov, 1},
        {"type n\n-\ntype n\n", 4, 2},
        {"type n\n-\ntype n\n-\ntype n\n", 1, 3},
        {"type n\n-\ntype n\n-\ntype n\n-\ntype n\n", homeprov, 1},
        {"type j\n", 1, 3},
        {"type j\n-\ntype j\n", 4, 2},
    };
    for (const stepcase &k : cases) {
        SCOPED_TRACE(k.keys);
        recordscreen(screen, (std::string("-\n") + k.keys + "-\n").c_str());
        EXPECT_EQ(tscreen.lnr, k.lnr);
        EXPECT_EQ(comsel[0], k.selected);
    }
}

TEST_F(TurnScreen, TokensAreSmallerAboveFiveCommanders)
{
    for (int count : {5, 6}) {
        SCOPED_TRACE(count);
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        for (int c = 1; c <= count; c++) mkcom(c, homeprov);
        recordscreen(screen, "-\n");
        EXPECT_EQ(tscreen.tokensize, count <= 5 ? 12 : 10);
    }
    // '>' and '<' set the size from the one in use, within 6..14.
    recordscreen(screen, "-\ntype >\n-\n");
    EXPECT_EQ(prefs.panelzoom, 11);
    EXPECT_EQ(tscreen.tokensize, 11);
    prefs.panelzoom = 6;
    recordscreen(screen, "-\ntype <\n-\n");
    EXPECT_EQ(prefs.panelzoom, 6);
}

TEST_F(TurnScreen, ThePlaneKeysSwitchOnlyToPlanesTheNationMayView)
{
    // Key digits count from 1 and planes from 0, so "2" asks for plane 1.
    struct planecase {
        const char *key;
        int plane;
        bool refused;
    } cases[] = {
        {"2", 1, false},   // the deep, known through 21
        {"3", 0, true},    // hidden
        {"4", 0, true},    // never seen
        {"9", 0, true},    // no such plane
        {"1", 0, true},    // already there
    };
    for (const planecase &k : cases) {
        SCOPED_TRACE(k.key);
        sap(0);
        const int keeplevel = debuglevel;
        // A refusal is told by a line in the log, which needs debuglevel 1. Level and capture span
        // just the recording, so the old level is back before the checks run.
        debuglevel = 1;
        testing::internal::CaptureStdout();
        recordscreen(screen, (std::string("-\ntype ") + k.key + "\n-\n").c_str());
        const std::string log = testing::internal::GetCapturedStdout();
        debuglevel = keeplevel;
        EXPECT_EQ(activeplane, k.plane);
        EXPECT_EQ(log.find("switch to plane") != std::string::npos, k.refused) << log;
    }
}

TEST_F(TurnScreen, GoingToAProvinceByNumberTakesOnlyWhatTheNationMayView)
{
    struct gotocase {
        const char *typed;
        int lnr;
    } cases[] = {
        {"5", 5}, {"0", homeprov}, {"1989", homeprov}, {"-5", homeprov}, {"vale", homeprov},
        {"41", homeprov},  // never seen
        {"31", homeprov},  // on the hidden plane
        {"21", 21},
    };
    for (const gotocase &k : cases) {
        SCOPED_TRACE(k.typed);
        recordscreen(screen, (std::string("-\ntype g\ntype ") + k.typed + "\nkey return\n-\n").c_str());
        EXPECT_EQ(tscreen.lnr, k.lnr);
    }
}

// A screen opened from the turn screen that sends the player to a province.
int sendto = -1;
// Takes F1's place in the key table. It sets gotoland, from which the turn screen learns where to
// go; the target comes through sendto because the action is handed nothing but an int.
void overviewsends(int) { gotoland = sendto; }

TEST_F(TurnScreen, AScreenSendingThePlayerToAProvinceNeverSeenIsPassedOver)
{
    turncoderow *row = nullptr;
    // A row covers the codes from lo to hi, so F1's code 5 is looked up as a range.
    for (int i = 0; i < turncodecount; i++)
        if (turncodes[i].lo <= 5 && turncodes[i].hi >= 5) row = &turncodes[i];
    ASSERT_NE(row, nullptr) << "F1 has its row in the table";
    const turnaction overview = row->act;
    recordscreen(screen, "-\nkey f1\n-\nkey esc\n-\n");
    EXPECT_EQ(tscreen.lnr, homeprov) << "the overview, left without a choice, sends nowhere";
    // The table is shared by the program, so the real action must be put back below. The checks in
    // between use EXPECT, which carries on after a failure, so the restoring line is still
    // reached.
    row->act = overviewsends;
    for (auto [to, lands] : {std::pair{41, homeprov}, {31, homeprov}, {5, 5}}) {
        sendto = to;
        recordscreen(screen, "-\nkey f1\n-\n");
        EXPECT_EQ(tscreen.lnr, lands) << "sent to " << to;
    }
    row->act = overview;
}

// F10 opens the Statistics menu over the turn screen; the Nation Overview
// opened from it sends the player to the province he clicks, and leaving
// without a choice sends him nowhere.
TEST_F(TurnScreen, TheStatisticsMenuOpensOnF10AndItsOverviewSendsThePlayer)
{
    // In the overview a province has area id 20000 plus its number. Clicking it closes overview
    // and menu together, which is why that case has no Esc, while leaving the overview takes one
    // Esc for it and another for the menu.
    struct statcase {
        const char *what, *input;
        int lnr;
        bool overview;
    } cases[] = {
        {"menu left", "key f10\n-\nkey esc\n", homeprov, false},
        {"menu left by Return", "key f10\n-\nkey return\n", homeprov, false},
        {"overview left", "key f10\n-\nkey f1\n-\nkey esc\n-\nkey esc\n", homeprov, true},
        {"overview by its button", "key f10\n-\nclickid 1\n-\nkey esc\n-\nkey esc\n", homeprov, true},
        {"province clicked", "key f10\n-\nkey f1\n-\nclickid 20004\n", 4, true},
    };
    for (const statcase &k : cases) {
        SCOPED_TRACE(k.what);
        tscreen.lnr = homeprov;
        const std::string rec = recordscreen(screen, (std::string("-\n") + k.input + "-\n").c_str());
        const size_t menu = rec.find("text'Statistics'");
        ASSERT_NE(menu, std::string::npos) << "the menu's heading";
        EXPECT_NE(rec.find("text'Hall of Fame'", menu), std::string::npos);
        EXPECT_NE(rec.find("text'Score graphs'", menu), std::string::npos);
        EXPECT_EQ(rec.find("title'Nation Overview'", menu) != std::string::npos, k.overview);
        // Looking after the last 'Exit' item, which the open boxes drew, proves that the turn
        // screen's bar was drawn again once they had closed.
        EXPECT_NE(rec.find("(e) End Turn", rec.rfind("text'Exit'")), std::string::npos) << "back on the turn screen";
        EXPECT_EQ(tscreen.lnr, k.lnr);
    }
}

TEST_F(TurnScreen, ACrowdedProvincePagesWithPlusAndMinus)
{
    for (int c = 1; c <= 1000; c++) mkcom(c, homeprov);
    recordscreen(screen, "-\ntype +\ntype +\n-\n");
    // One '+' moves the list on by one row of tokencols. After two, commanders 1 to 2 * tokencols
    // are skipped and number 1 + 2 * tokencols is the first one shown.
    EXPECT_EQ(tscreen.listoffset, 2 * tokencols);
    EXPECT_EQ(comonpage(1, tscreen.listoffset), 0);
    EXPECT_EQ(comonpage(1 + 2 * tokencols, tscreen.listoffset), 1);
    recordscreen(screen, "-\ntype +\ntype -\ntype -\n-\n");
    // The second '-' stops at the top. The screen also opens at offset 0: had the two rows of the
    // run before been kept, 2 + 1 - 2 would leave one row.
    EXPECT_EQ(tscreen.listoffset, 0);
}

}  // namespace
