// The Army Setup screen under scripted input: selecting units by click and
// by key, forming squads from the garrison, refusals that float over the
// screen, zoom, hidden researchers, the three views, and the battle
// selection and colours of the Position Army screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/primitives.h"
#include "screens/armysetup/armydraw.h"
#include "world/armies/squad.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/input/events.h"
#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "orders/batorders.h"
#include "runtime/seam.h"
#include "screens/armysetup/armysetup.h"
#include "screens/armysetup/bsel.h"
#include "screens/armysetup/posarmy.h"
#include "screens/dialogs/flash.h"
#include "tests/gui/golden.h"
#include "tests/gui/recstart.h"
#include "tests/orders/batfix.h"
#include "tests/screens/server/screenrec.h"
#include "tests/screens/turn/screenfix.h"
#include "units/transferunit.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/nations/savedbat.h"

using namespace batfix;

namespace {

// The recorder takes a function without arguments, so the view is chosen through these two. A
// province number shows that province; -1 shows the units moving to viewdest and -2 those
// patrolling it.
int viewlnr = HOME, viewdest = -1;
void armyscreen() { pkn(NAT, viewlnr, 0, viewdest, 0); }
void fieldscreen() { positionarmy(NAT, -1, -1, HOME, -1, 0); }

// Gives each test the same small army in HOME and puts back the settings, messages and screen
// state that would otherwise outlive it. Tests change the army further before they run a screen.
class ArmySetup : public BatFix {
protected:
    int keeptextonly = 0;
    char keepname[sizeof nation[0].name] = {};
    void SetUp() override
    {
        // The base fixture comes first, because the helpers below place commanders and units in
        // the world it prepares.
        BatFix::SetUp();
        recordstart();
        setbasetextsize(15);
        keeptextonly = settings.textonly;
        settings.textonly = 0;
        flashmsg = flashmsgrec{};
        // A click of the test before is no first half of a double click.
        input.lastpress = input.prevpress = -100000;
        viewlnr = HOME;
        viewdest = -1;
        std::snprintf(land[HOME].name, sizeof land[HOME].name, "Greymarch");
        // The nation table outlives the world's reset: its name is this
        // test's own, and given back after.
        std::memcpy(keepname, nation[NAT].name, sizeof keepname);
        std::snprintf(nation[NAT].name, sizeof nation[NAT].name, "Ostvale");
        // Captain 0 leads two squads of footmen; three footmen and a statue
        // wait in the garrison.
        comat(0, 0, FOOT, HOME, false);
        com[0].squad[0] = keyof(0, 0);
        com[0].squad[1] = keyof(0, 1);
        // Scripts and records name a unit as 200000000 plus its number, so these numbers recur in
        // the tests: 10 and 11 are in the first squad, 12 in the second, 20 to 23 in the garrison.
        insquad(unitat(10, FOOT), keyof(0, 0));
        insquad(unitat(11, FOOT), keyof(0, 0));
        insquad(unitat(12, FOOT), keyof(0, 1));
        unitat(20, FOOT);
        unitat(21, FOOT);
        unitat(22, FOOT);
        unitat(23, STATUE);
        // The screen's state as a first opening finds it: a screen opened
        // by a test before (from the turn screen, with its selection) leaves
        // its filters there.
        pks = pknstate{};
    }
    void TearDown() override
    {
        // The recording is stopped before the state it draws from is reset, and the base fixture
        // takes its world down last.
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        settings.textonly = keeptextonly;
        flashmsg = flashmsgrec{};
        pks.zoom = 1.0f;
        pks.hidres = 0;
        newsquadsetup = {};
        std::memcpy(nation[NAT].name, keepname, sizeof keepname);
        BatFix::TearDown();
    }
    // Gives the middle of an area as the text "x y", ready to follow click or move in a script. An
    // id the record lacks gives "# none", so the gap can be seen in the script.
    static std::string at(const std::string &rec, int id)
    {
        const std::string m = turnfx::areamiddle(rec, id);
        return m.empty() ? "# none" : m;
    }
};

TEST_F(ArmySetup, TheFirstFrame)
{
    // A line with only a dash lets a frame pass without input, so this is the plain opening of the
    // screen.
    const std::string first = rec(armyscreen, "-\n");
    expectrecord("army_setup.txt", first);
    EXPECT_NE(first.find("4 units in garrison"), std::string::npos);
    EXPECT_NE(first.find("| id 900000 "), std::string::npos) << "the captain's portrait";
    // Areas carry their meaning in their id: 900000 plus a commander's number is his portrait,
    // 50000000 plus a squad's key its order button.
    EXPECT_NE(first.find("| id " + std::to_string(50000000 + keyof(0, 0)) + " "), std::string::npos);
    EXPECT_NE(first.find("<set battle orders>"), std::string::npos);
    EXPECT_NE(first.find("| id 200000020 "), std::string::npos) << "a garrison unit to click";
}

TEST_F(ArmySetup, GarrisonUnitsClickedOntoACaptainFormOneSquad)
{
    // This first run only tells where things are; the clicks are played in a second run of the
    // same screen.
    const std::string first = rec(armyscreen, "-\n");
    // Far enough apart not to be a double click.
    const std::string pause = "-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n";
    rec(armyscreen, "-\nclick " + at(first, 200000020) + "\n" + pause + "click " + at(first, 200000021) + "\n" + pause +
                        "click " + at(first, 900000) + "\n-\n");
    // Slots 0 and 1 are taken by the squads of the fixture, so 2 is the first free one.
    const int key = com[0].squad[2];
    ASSERT_GE(key, 0) << "a new squad in the free slot";
    // Both units must carry the same key: one squad for the whole selection, not one for each unit
    // clicked. Unit 22 was not clicked and stays in the garrison.
    EXPECT_EQ(unit[20].squad, key);
    EXPECT_EQ(unit[21].squad, key);
    EXPECT_EQ(unit[22].squad, -1);
    EXPECT_EQ(countselunits(), 0) << "the selection is cleared";
}

TEST_F(ArmySetup, ASelectKeyOverAnotherSquadEmptiesTheSelectionFirst)
{
    const std::string first = rec(armyscreen, "-\n");
    std::string over = at(first, 200000012);
    // Replacing zero characters at the start puts the word in front of the position.
    over.replace(0, 0, "move ");
    // The click selects unit 10 of the first squad; the key is then pressed with the pointer on
    // unit 12 of the second. Units of two squads are not mixed, so 10 is dropped and 12 alone
    // remains selected.
    rec(armyscreen, "-\nclick " + at(first, 200000010) + "\n-\n" + over + "\n" + over + "\ntype a\n-\n");
    EXPECT_EQ(unitselindex(10), -1);
    EXPECT_GE(unitselindex(12), 0);
    EXPECT_EQ(pks.selsquad, keyof(0, 1));
    EXPECT_EQ(countselunits(), 1);
}

TEST_F(ArmySetup, ARefusalFloatsOverTheScreen)
{
    // The id 30000000 plus a key is another area of the squad, here used as the place to put the
    // statue. The statue is mindless and the footmen are not, so the move is refused.
    rec(armyscreen, "-\nclickid 200000023\n-\nclickid " + std::to_string(30000000 + keyof(0, 0)) + "\n-\n");
    EXPECT_STREQ(flashmsg.text, "mindless and non-mindless units cannot be in the same squad");
    // Some time must be left on the message, or it would be set and yet not be seen.
    EXPECT_GT(flashmsg.left, 0);
    EXPECT_EQ(unit[23].squad, -1) << "the statue stays in the garrison";
}

TEST_F(ArmySetup, ZoomStaysWithinItsBounds)
{
    // Five presses are more than the range needs, so the last of them must stop at the bound and
    // not run past it.
    rec(armyscreen, "-\ntype <\n-\ntype <\n-\ntype <\n-\ntype <\n-\ntype <\n-\n");
    EXPECT_FLOAT_EQ(pks.zoom, 0.4f);
    rec(armyscreen, "-\ntype >\n-\ntype >\n-\ntype >\n-\ntype >\n-\ntype >\n-\n");
    EXPECT_FLOAT_EQ(pks.zoom, 1.0f);
}

TEST_F(ArmySetup, HiddenResearchersLeaveTheListAndAreCounted)
{
    comat(1, 1, FOOT, HOME);
    // Host order 4 is research, which is what makes this commander one the z key can hide.
    com[1].hostorder = 4;
    const std::string shown = rec(armyscreen, "-\n");
    EXPECT_NE(shown.find("| id 900001 "), std::string::npos);
    const std::string hidden = rec(armyscreen, "-\ntype z\n-\n");
    EXPECT_EQ(pks.hidres, 1);
    // The record keeps all frames, and the commander is still there in the one before the key.
    // Searching from the last frame on leaves that one out.
    const size_t last = hidden.rfind("frame ");
    EXPECT_NE(hidden.find("Hidden researchers: 1", last), std::string::npos);
    EXPECT_EQ(hidden.find("| id 900001 ", last), std::string::npos);
}

TEST_F(ArmySetup, TheThreeViews)
{
    comat(1, 1, FOOT, HOME);
    com[1].hostorder = 1;  // moving to NEAR
    com[1].orderarg[0] = NEAR;
    // This commander already stands in NEAR, and captain 0 stays at home without orders, so each
    // view has someone to leave out.
    comat(2, 2, FOOT, NEAR);
    com[2].hostorder = 3;  // patrolling NEAR
    viewlnr = -1;
    viewdest = NEAR;
    const std::string moving = rec(armyscreen, "-\n");
    EXPECT_NE(moving.find("Units moving to"), std::string::npos);
    EXPECT_NE(moving.find("| id 900001 "), std::string::npos);
    EXPECT_EQ(moving.find("| id 900000 "), std::string::npos);
    // Only the first number changes; viewdest still names NEAR, now as the province patrolled.
    viewlnr = -2;
    const std::string patrol = rec(armyscreen, "-\n");
    EXPECT_NE(patrol.find("Units patrolling"), std::string::npos);
    EXPECT_NE(patrol.find("| id 900002 "), std::string::npos);
    EXPECT_EQ(patrol.find("| id 900001 "), std::string::npos);
}

TEST_F(ArmySetup, KeysOverAnOrderGiveOrdersAndDigitsKeepThem)
{
    // The pointer rests on the order button as the screen now shows it.
    auto onorder = [this](int key) {
        // The position is read from a fresh record at each use, since orders given before can
        // change what the screen shows and where.
        std::string m = at(rec(armyscreen, "-\n"), 50000000 + key);
        return "-\nmove " + m + "\nmove " + m + "\n";
    };
    // The f key gives the squad under the pointer order 2, the value followed through the next
    // steps.
    rec(armyscreen, onorder(keyof(0, 0)) + "type f\n-\n");
    EXPECT_EQ(com[0].batorder[0], 2);
    // With Ctrl the digit stores the squad's order in that slot of the nation. The digit alone, in
    // the next run, gives the stored order to the squad under the pointer, so the 2 passes from
    // the first squad to the second.
    rec(armyscreen, onorder(keyof(0, 0)) + "down ctrl\ntype 4\nup ctrl\n-\n");
    EXPECT_EQ(savedbatslot(NAT, 4)[sbf_kind], sbk_squad);
    rec(armyscreen, onorder(keyof(0, 1)) + "type 4\n-\n");
    EXPECT_EQ(com[0].batorder[1], 2);
    rec(armyscreen, onorder(keyof(0, 1)) + "type q\n-\n");
    EXPECT_EQ(com[0].batorder[1], 0) << "q clears a squad's order too";
}

TEST_F(ArmySetup, UnitsAreDrawnAsPicturesThatAnswerTheirCodes)
{
    const std::string first = rec(armyscreen, "-\n");
    // A squad's footman and a garrison footman, both pictures.
    for (int u : {10, 20}) {
        SCOPED_TRACE(u);
        const size_t at = first.find("| id " + std::to_string(200000000 + u) + " ");
        ASSERT_NE(at, std::string::npos);
        // The record has one line for an area, with the way it is drawn before its id, so the text
        // from the line's start up to the id is enough. Without an earlier line break npos + 1
        // wraps to 0, the start of the record.
        const size_t line = first.rfind('\n', at) + 1;
        EXPECT_NE(first.substr(line, at - line).find(" Sprite "), std::string::npos) << first.substr(line, at - line);
    }
    // The row's placement picture and the squad's, one click each.
    EXPECT_NE(first.find("| id 800000 type 25"), std::string::npos);
    EXPECT_NE(first.find("| id " + std::to_string(10000000 + keyof(0, 0)) + " type 25"), std::string::npos);
}

TEST_F(ArmySetup, TabShowsTheMarksOfAfflictedUnits)
{
    // Afflictions are bits of one word, so they are added with |= and leave the others as they
    // are.
    unit[10].affl |= 1;        // diseased
    unit[11].affl |= 2;        // cursed
    const std::string plain = rec(armyscreen, "-\n");
    EXPECT_EQ(plain.find("sprite 10 277"), std::string::npos) << "no marks without Tab";
    const std::string held = rec(armyscreen, "-\ndown tab\n-\nup tab\n");
    // Tab is pressed after the first frame, so the search starts at the second, where the key is
    // held.
    const std::string frame = held.substr(held.find("frame 2 "));
    EXPECT_NE(frame.find("sprite 10 277"), std::string::npos) << "the disease mark";
    EXPECT_NE(frame.find("tip'Cursed'"), std::string::npos) << "the curse mark";
}

TEST_F(ArmySetup, TheGarrisonPanelGivesTheProvincesFigures)
{
    land[HOME].fortnr = 1;
    // A fort here owned by RIVAL makes the nation's own units besiegers, which brings up the line
    // about the siege.
    land[HOME].fortowner = RIVAL;
    const std::string first = rec(armyscreen, "-\n");
    EXPECT_NE(first.find("units owned by"), std::string::npos);
    EXPECT_NE(first.find("tip'Greymarch has "), std::string::npos);
    EXPECT_NE(first.find("tip'Units in Greymarch requires "), std::string::npos);
    EXPECT_NE(first.find("(Currently sieging units have "), std::string::npos) << "their fort is held by another";
    // The figures of the view of an army on the move.
    comat(1, 1, FOOT, HOME);
    // Order 1 with NEAR as its argument puts this commander into the view of units moving there,
    // so the panel has an army to give figures for.
    com[1].hostorder = 1;
    com[1].orderarg[0] = NEAR;
    viewlnr = -1;
    viewdest = NEAR;
    const std::string moving = rec(armyscreen, "-\n");
    EXPECT_NE(moving.find("ending up in this province"), std::string::npos);
    EXPECT_NE(moving.find("will have a siege strength of"), std::string::npos);
}

TEST_F(ArmySetup, TheSelectionHoldsAThousandUnits)
{
    clearunitsel();
    // selectunit returns the unit's place in the selection, so a fresh selection must fill the
    // places in order from 0.
    for (int i = 0; i < PKNSEL; i++) ASSERT_EQ(selectunit(unitat(1000 + i, FOOT)), i);
    EXPECT_EQ(selectunit(unitat(3000, FOOT)), -1) << "the 1001st is refused";
    // Selecting a unit again takes no second place but returns the one it has: unit 1500 was
    // number 500 after 1000.
    EXPECT_EQ(selectunit(1500), 500) << "already there";
    EXPECT_EQ(countselunits(), PKNSEL);
    // Neither a mercenary nor a rider's mount is ever selected.
    clearunitsel();
    // A home province of -2 marks the mercenary.
    unit[unitat(3001, FOOT)].homelnr = -2;
    EXPECT_EQ(selectunit(3001), -1);
    unitat(3002, KNIGHT);
    unitat(3003, HORSE);
    // Makes 3003 the mount of 3002. The rider then gets place 0, which shows that the refusals
    // before used up no place.
    fxcommon::mkgroup(3002, {3003});
    EXPECT_EQ(selectunit(3003), -1);
    EXPECT_EQ(selectunit(3002), 0);
    clearunitsel();
}

// ---- the Position Army screen ----

TEST_F(ArmySetup, TheBattleSelectionHoldsFiveHundred)
{
    clearbsel();
    for (int i = 0; i < BSELCAP; i++) ASSERT_EQ(addbsel(-1, 1000 + i), i);
    EXPECT_EQ(addbsel(-1, 5000), -1);
    EXPECT_EQ(addbsel(-1, 1003), 3) << "already there";
    // With neither a commander nor a squad given there is nothing to add.
    EXPECT_EQ(addbsel(-1, -1), -1);
    removebsel(-1, 1000 + BSELCAP - 1);
    removebsel(-1, 1000 + BSELCAP - 3);
    // count holds the highest place in use, not the number chosen. With 500 places it starts at
    // 499; removing the last lowers it to 498, while removing the third last only leaves a gap.
    EXPECT_EQ(bsel.count, BSELCAP - 2);
    removebsel(-1, 1000 + BSELCAP - 2);
    // Removing 498 lets the highest place fall past the gap at 497 to 496. A loop over the
    // selection must therefore expect empty places.
    EXPECT_EQ(bsel.count, BSELCAP - 4);
    clearbsel();
}

TEST_F(ArmySetup, ARectangleSkipsBodyguardsAndMovesStopAtTheEdges)
{
    // No screen is opened here, so the army the selection works on is named by hand.
    bsel.nation = NAT;
    bsel.lnr = HOME;
    bsel.dest = -1;
    clearbsel();
    com[0].comx = 2;
    com[0].comy = 2;
    com[0].squadx[0] = 3;
    com[0].squady[0] = 3;
    // Order 4 makes the second squad bodyguards. It stands on the same spot as the first, so only
    // its order can keep it out.
    com[0].batorder[1] = 4;
    com[0].squadx[1] = 3;
    com[0].squady[1] = 3;
    // The two are the captain at (2, 2) and the first squad at (3, 3).
    EXPECT_EQ(bseladdarea(0, 0, 5, 5), 2);
    EXPECT_EQ(bselindex(-1, keyof(0, 1)), -1);
    // Twenty steps would carry both far beyond 12. Each stops at the edge by itself: the squad
    // gets there after nine steps and the captain, one cell behind, after ten, so their distance
    // is lost.
    for (int i = 0; i < 20; i++) movebsel(1, -1);
    EXPECT_EQ(com[0].comx, 12);
    EXPECT_EQ(com[0].comy, -12);
    EXPECT_EQ(com[0].squadx[0], 12);
    clearbsel();
}

TEST_F(ArmySetup, TheColourTable)
{
    comat(1, 1, FOOT, HOME, true);
    // The WILD unit makes the squad in slot 1 the undisciplined one; the other rows use slot 0.
    insquad(unitat(30, WILD), keyof(1, 1));
    struct row {
        const char *name;
        int slot, order, target;
        float r, g, b, a;
    };
    // The first rows also fix which rule wins. Order 1 on target 9 gives the rear colour, yet
    // bodyguards and undisciplined squads with that same target keep their own, so both are tested
    // before the target.
    const row rows[] = {
        {"bodyguards", 0, 4, 9, 0.1f, 0.1f, 0.4f, 0.4f},
        {"undisciplined", 1, 1, 9, 1.0f, 0.3f, 0.3f, 0.6f},
        {"rear", 0, 1, 9, 0.2f, 0.8f, 0.8f, 0.6f},
        {"hold and attack", 0, 6, 0, 0.4f, 0.4f, 0.8f, 0.6f},
        {"hold and fire", 0, 11, 0, 0.4f, 0.4f, 0.8f, 0.6f},
        {"retreat", 0, 7, 0, 0.9f, 0.9f, 0.2f, 0.6f},
        {"other", 0, 2, 3, 0.5f, 0.5f, 0.5f, 0.6f},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        com[1].batorder[r.slot] = static_cast<uint8_t>(r.order);
        com[1].battarget[r.slot] = static_cast<uint8_t>(r.target);
        float cr, cg, cb, ca;
        squadordercolor(1, r.slot, &cr, &cg, &cb, &ca);
        EXPECT_FLOAT_EQ(cr, r.r);
        EXPECT_FLOAT_EQ(cg, r.g);
        EXPECT_FLOAT_EQ(cb, r.b);
        EXPECT_FLOAT_EQ(ca, r.a);
    }
    struct crow {
        const char *name;
        int mnr, order;
        float r, g, b, a;
    };
    // Want of discipline goes before the order here too: order 5 gives the spell colour to FOOT
    // but not to WILD.
    const crow crows[] = {
        {"undisciplined", WILD, 5, 1.0f, 0.3f, 0.3f, 0.7f},
        {"spells", FOOT, 5, 0.8f, 0.2f, 0.8f, 0.6f},
        {"advance and spells", FOOT, 13, 0.8f, 0.2f, 0.8f, 0.6f},
        {"retreat", FOOT, 7, 0.9f, 0.9f, 0.2f, 0.7f},
        {"attack", FOOT, 1, 0.4f, 0.4f, 0.9f, 0.7f},
        {"fly attack", FOOT, 3, 0.4f, 0.4f, 0.9f, 0.7f},
        {"other", FOOT, 10, 0.5f, 0.5f, 0.5f, 0.7f},
    };
    for (const crow &r : crows) {
        SCOPED_TRACE(r.name);
        // For a commander the discipline is that of his own unit, number 1 here, so its type is
        // changed from row to row.
        unit[1].mnr = static_cast<int16_t>(r.mnr);
        com[1].comorder = static_cast<uint8_t>(r.order);
        float cr, cg, cb, ca;
        comordercolor(1, &cr, &cg, &cb, &ca);
        EXPECT_FLOAT_EQ(cr, r.r);
        EXPECT_FLOAT_EQ(cg, r.g);
        EXPECT_FLOAT_EQ(cb, r.b);
        EXPECT_FLOAT_EQ(ca, r.a);
    }
}

TEST_F(ArmySetup, ThePositionArmyField)
{
    com[0].comx = -3;
    com[0].squadx[0] = 4;
    com[0].squady[0] = -2;
    const std::string first = rec(fieldscreen, "-\n");
    expectrecord("army_position.txt", first);
    EXPECT_NE(first.find("| id 1000000 "), std::string::npos) << "the captain on the field";
    // Click the squad, then arrows to the edge; Line for a captain who may
    // not lead formations stays Box.
    const std::string sq = at(first, 10000000 + keyof(0, 0));
    // Ten steps to the right from 4 would end at 14; the squad must stop at the edge, 12.
    rec(fieldscreen, "-\nclick " + sq + "\n-\nkey right\nkey right\n-\nkey right\n-\nkey right\n-\nkey right\n-\n"
                     "key right\n-\nkey right\n-\nkey right\n-\nkey right\n-\nkey right\n-\ndown ctrl\ntype l\nup ctrl\n-\n");
    EXPECT_EQ(com[0].squadx[0], 12);
    EXPECT_EQ(com[0].squadflag[0], 0);
    // A right click with nothing selected changes nothing.
    rec(fieldscreen, "-\nrclick " + sq + "\n-\n");
    EXPECT_EQ(com[0].squadx[0], 12);
    EXPECT_EQ(com[0].comx, -3);
}

// The little field of a row: a squad's rectangle by its formation and
// size points (Line 1/6 cell a point, Sparse line 1/3, Double line 1/12,
// Box and Skirmish a square of whole cells), the commander a square by his
// size, the highlighted one outlined.
TEST_F(ArmySetup, ThePlacementPictureSizesSquadsByFormation)
{
    // The expected sizes are worked out from the squad's own points, so the test holds if the
    // footman's size changes.
    const int pts = squadsizesum(keyof(0, 0));
    ASSERT_GT(pts, 0);
    struct row {
        const char *name;
        int formation;
        float w, h;  // in cells of 10
    };
    // Gives the smallest side whose square, at six points a cell, holds p + 5. One point gives 1,
    // since 6 is not less than 6; 2 to 19 points give 2, as 24 covers up to 19 + 5; 20 points need
    // 3.
    auto square = [](int p) {
        int j = 1;
        while (j * j * 6 < p + 5) j++;
        return static_cast<float>(j);
    };
    const row rows[] = {
        {"line", 1, pts / 6.0f, 1},         {"sparse line", 2, pts / 3.0f, 1}, {"double line", 4, pts / 12.0f, 1},
        {"box", 0, square(pts), square(pts)}, {"skirmish", 3, square(2 * pts), square(2 * pts)},
    };
    // Not the Army Setup's own army: the picture finds the army itself.
    pks.nation = -1;
    pks.ncoms = 0;
    com[0].squadx[0] = 2;
    com[0].squady[0] = 3;
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        com[0].squadflag[0] = static_cast<uint8_t>(r.formation);
        // Emptied for each formation, so that the rectangle counted below cannot be one left from
        // the row before.
        clearareas();
        // Wholly in sight: the picture draws whatever the clip.
        cliparea(0, 0, 800, 600);
        drawplacement(800000, 0, 0, 270, 270, HOME, -1, NAT, -1, keyof(0, 0), 0);
        int found = 0, outlined = 0;
        for (int i = 0; i <= areahigh; i++) {
            // The picture is 27 cells of 10 with the origin in the middle, at 13.5 cells. The
            // squad at (2, 3) is therefore centred on 155, 105; area heights grow upwards, so its
            // 3 places it below the middle, 135.
            const guiarea &a = guiareas[i];
            // Centred on its place: x to the right, y downwards.
            if (a.rgba[0] == 0.5f && a.rgba[3] == 0.6f && std::fabs(a.w - r.w * 10) < 0.01f &&
                std::fabs(a.h - r.h * 10) < 0.01f && std::fabs(a.x + a.w / 2 - (13.5f + 2) * 10) < 0.01f &&
                std::fabs(a.y + a.h / 2 - (270 - (13.5f + 3) * 10)) < 0.01f)
                found++;
            // A side of the outline is a white area one unit wide or high, and a closed one needs
            // four.
            if (a.rgba[0] == 1 && a.rgba[1] == 1 && a.rgba[2] == 1 && (a.w == 1 || a.h == 1)) outlined++;
        }
        EXPECT_EQ(found, 1) << "the footmen's rectangle";
        EXPECT_EQ(outlined, 4) << "one outline of four sides";
        EXPECT_GE(areahigh, 0);
        // The clickable area must be the last one laid, over the squads and commanders drawn
        // before it.
        EXPECT_EQ(guiareas[areahigh].id, 800000) << "one click over the whole picture";
    }
    clearareas();
}

// The Position Army panel shows what is chosen as tokens; Ctrl and a click
// on a squad's token lets it go.
TEST_F(ArmySetup, TheChosenSquadIsATokenInThePanel)
{
    com[0].squadx[0] = 6;  // clear of the captain's mark
    const std::string first = rec(fieldscreen, "-\n");
    // The same key with two bases: the squad's mark on the field and its token in the panel.
    const int sq = 10000000 + keyof(0, 0), tok = 20000000 + keyof(0, 0);
    const std::string chosen = rec(fieldscreen, "-\nclickid " + std::to_string(sq) + "\n-\n");
    // Only the last frame shows the screen after the click, so the earlier ones are cut away
    // before searching.
    const std::string after = chosen.substr(chosen.rfind("frame "));
    const size_t at = after.find("| id " + std::to_string(tok) + " ");
    ASSERT_NE(at, std::string::npos) << "the squad's token";
    EXPECT_NE(after.substr(after.rfind('\n', at), at - after.rfind('\n', at)).find(" Sprite "), std::string::npos);
    EXPECT_NE(after.find("text'2 units'"), std::string::npos);
    // The click on the squad is played again in this run, so that there is a token for the Ctrl
    // click to remove.
    const std::string off = rec(fieldscreen, "-\nclickid " + std::to_string(sq) + "\n-\ndown ctrl\nclickid " +
                                                 std::to_string(tok) + "\nup ctrl\n-\n");
    const std::string last = off.substr(off.rfind("frame "));
    EXPECT_EQ(last.find("| id " + std::to_string(tok) + " "), std::string::npos) << "let go";
    EXPECT_NE(last.find("| id " + std::to_string(sq) + " "), std::string::npos) << "back on the field with its code";
    (void)first;
}

TEST_F(ArmySetup, ADragReplacesTheSelectionAndCtrlDragAdds)
{
    // The captain and the first squad stand twelve cells apart, so a small rectangle around the
    // squad cannot catch him.
    com[0].comx = -6;
    com[0].comy = 0;
    com[0].squadx[0] = 6;
    com[0].squady[0] = 0;
    com[0].squadx[1] = 6;
    com[0].squady[1] = 8;
    com[0].batorder[1] = 4;  // bodyguards: never in a rectangle
    const std::string first = rec(fieldscreen, "-\n");
    const std::string cap = at(first, 1000000);
    // The field as it stands with the captain chosen (his token in the
    // panel above it moves it).
    const std::string chosen = rec(fieldscreen, "-\nclick " + cap + "\n-\n");
    const std::string after = chosen.substr(chosen.rfind("frame "));
    // Gives a point beside the middle of an area. It reads the frame with the captain already
    // chosen, because that is how the field lies when the drag starts.
    auto pt = [&](int id, int dx, int dy) {
        const std::string m = at(after, id);
        int x = 0, y = 0;
        std::sscanf(m.c_str(), "%d %d", &x, &y);
        return std::to_string(x + dx) + " " + std::to_string(y + dy);
    };
    const int sq = 10000000 + keyof(0, 0);
    // Around the first squad only, from above left to below right.
    const std::string around = "move " + pt(sq, -20, 20) + "\nhold 1\nmove " + pt(sq, 0, 0) + "\nmove " +
                               pt(sq, 20, -20) + "\nrelease\n-\n";
    // The retreat key goes to whatever is selected after the drag, so the orders show who was in
    // the selection: 7 for the squad and an untouched 0 for the captain.
    rec(fieldscreen, "-\nclick " + cap + "\n-\n" + around + "type r\n-\n");
    EXPECT_EQ(com[0].batorder[0], 7) << "the squad in the rectangle retreats";
    EXPECT_EQ(com[0].comorder, 0) << "the captain clicked before was let go";
    // Put back, so that the 7 expected after the second drag can only come from that drag.
    com[0].batorder[0] = 0;
    // The same drag with Ctrl held from press to release; it is let go before the r, which must
    // arrive as a plain key.
    rec(fieldscreen, "-\nclick " + cap + "\n-\ndown ctrl\n" + around + "up ctrl\n-\ntype r\n-\n");
    EXPECT_EQ(com[0].batorder[0], 7);
    EXPECT_EQ(com[0].comorder, 7) << "Ctrl kept the captain";
    EXPECT_EQ(com[0].batorder[1], 4) << "the bodyguards stayed out";
}

}  // namespace
