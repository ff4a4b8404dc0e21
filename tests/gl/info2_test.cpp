// The deeper information boxes drawn with a real GL context: the weapon box
// of a chained weapon, the explanation of a veteran's attack, a commander's
// battle log, a fort and a magic site, compared with reference pictures in
// tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "media/gl/glcaps.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/info/battlelog.h"
#include "screens/info/detailstats.h"
#include "screens/info/objects/objectboxes.h"
#include "screens/info/wpnarm.h"
#include "tests/gl/picture.h"
#include "tests/world/fixture_common.h"
#include "world/battle/batlog.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Fills a few slots of the game's global tables with made-up weapons, units, a fort and a site,
// then draws the box that describes them and compares it with a stored picture. SetUp keeps a copy
// of the slots and counters before writing to them, and TearDown puts them back for whatever test
// runs next. Each test completes its records first and calls picture last, because the box is
// built from the global tables by number.
struct Info2Picture : testing::Test {
    static constexpr int MNR = 4991, OTHER = 4993, W = 3030, FORT = 46, SITE = 3991;
    int clock = 0;
    boxstylerec style{};
    std::array<unitrec, 2> keepunit;
    std::array<comrec, 1> keepcom;
    // Copies of MNR to MNR + 2, that is 4991 to 4993, so the last one covers OTHER. Moving OTHER
    // further away needs a larger array and longer loops in SetUp and TearDown.
    std::array<monrec, 3> keepmon;
    std::array<weaprec, 3> keepw;
    fortrec keepfort;
    siterec keepsite;
    int hu = -1, hc = -1, keepnocrash = 0, keeplast = 0;
    landrec keepland;
    void SetUp() override
    {
        // Clock and box style are read before plainpicture, so TearDown returns to the state that
        // stood before the picture was set up.
        clock = testclocknow();
        style = boxstyle;
        plainpicture();
        for (int i = 0; i < 2; i++) keepunit[i] = unit[i];
        keepcom[0] = com[0];
        for (int i = 0; i < 3; i++) keepmon[i] = monster[MNR + i];
        for (int i = 0; i < 3; i++) keepw[i] = weapon[W + i];
        keepfort = fort[FORT];
        keepsite = site[SITE];
        hu = highestunit;
        hc = highestcom;
        keepland = land[1];
        keepnocrash = nocrashbox;
        nocrashbox = 1;
        keeplast = lastmonster;
        // Raised to at least 4993 so that OTHER does not lie past the last monster; a larger count
        // stays as it is.
        lastmonster = std::max(lastmonster, OTHER);
        monstats s;
        s.hp = 14;
        fxcommon::basemon(MNR, "Fen Warden", s, 0);
        fxcommon::basemon(OTHER, "Reed Skulker", s, 0);
        std::snprintf(land[1].name, sizeof land[1].name, "%s", "Greywater");
        batlog_reset();
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; i++) unit[i] = keepunit[i];
        com[0] = keepcom[0];
        for (int i = 0; i < 3; i++) monster[MNR + i] = keepmon[i];
        for (int i = 0; i < 3; i++) weapon[W + i] = keepw[i];
        fort[FORT] = keepfort;
        site[SITE] = keepsite;
        highestunit = hu;
        highestcom = hc;
        land[1] = keepland;
        nocrashbox = keepnocrash;
        lastmonster = keeplast;
        // Emptied here as well as in SetUp, so the lines of the battle log test do not stay
        // behind.
        batlog_reset();
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        testclockstart(clock);
        FlushGUI();
    }
    // The returned reference is the unit's own record, so a caller can go on setting fields, as
    // the veteran's xp. Home is land 1, the one SetUp names.
    static unitrec &mkunit(int unr, int mnr)
    {
        unitrec &u = fxcommon::baseunit(unr, mnr, 14, 1, 5);
        fxcommon::unlinkunit(u);
        u.homelnr = 1;
        return u;
    }
    static void picture(const std::string &name, void (*draw)())
    {
        const std::string p = testing::TempDir() + name + ".png";
        // An old file of this name would let a shot that was never written pass as the new one.
        std::remove(p.c_str());
        draw();
        // The shot is requested before modechange runs the frame it is to catch. Since draw is a
        // plain function pointer, the tests' lambdas cannot capture and use only constants.
        shotnextframe(p.c_str());
        modechange(0, 4);
        matchesreference(name, p);
    }
};

TEST_F(Info2Picture, AChainedWeapon)
{
    clearweapon(W);
    setweapname(W, "Thorn Whip");
    weapon[W].dmg = 5;
    weapon[W].len = 3;
    weapon[W].flags = wf_pierce | wf_fullstr | wf_mundane;
    weapon[W].nratt = 1;
    // Only W is handed to the box, so weapon 3031 can reach the picture through this link alone.
    weapon[W].secondary = W + 1;
    clearweapon(W + 1);
    setweapname(W + 1, "Sap Sting");
    weapon[W + 1].dmg = 3;
    weapon[W + 1].flags = wf_poison | wf_armornegating;
    weapon[W + 1].nratt = 1;
    picture("info2-weapon-chain", [] { weaponstatbuild(W); });
}

TEST_F(Info2Picture, AVeteransAttack)
{
    mkunit(0, MNR).xp = 200;
    picture("info2-ds-attack", [] { dsbuild(0, MNR, st_att); });
}

TEST_F(Info2Picture, ACommandersBattleLog)
{
    mkunit(0, MNR);
    mkunit(1, OTHER);
    comrec &c = fxcommon::basecom(0, 0);
    std::snprintf(c.name, sizeof c.name, "%s", "Orvane");
    batlog(0, -1, 1, "Orvane leads the charge");
    batlog(0, 1, 3, "Orvane strikes Reed Skulker for 7 damage");
    batlog(1, 0, 3, "Reed Skulker wounds Orvane");
    batlog(0, 1, 4, "Attack roll 14 against defence 11");
    // The entries above carry 1, 3, 3 and 4 as their third argument; the box is built with 4, the
    // largest of them.
    picture("info2-battlelog", [] { battlelogbuild(0, 4); });
}

TEST_F(Info2Picture, AFortAndASite)
{
    clearfort(FORT);
    setfortname(FORT, "Reed Palisade");
    fort[FORT].walldef = 300;
    fort[FORT].compoints = 2;
    fort[FORT].recbonus = 10;
    land[1].fortnr = FORT;
    land[1].owner = 5;
    land[1].fortowner = 5;
    // Equal to the fort's walldef of 300. Owner and fortowner are both 5, the number
    // castleboxbuild gets first.
    land[1].walls = 300;
    picture("info2-fort", [] { castleboxbuild(5, 1, FORT); });
    clearsite(SITE);
    setsitename(SITE, "Sunken Shrine");
    site[SITE].path = 2;
    site[SITE].attr[0][0] = 3;
    site[SITE].attr[0][1] = 2;
    site[SITE].attr[1][0] = 13;
    site[SITE].attr[1][1] = 25;
    // The pairs (3, 2) and (13, 25) are filled; the third starts with 0 whatever clearsite left
    // there.
    site[SITE].attr[2][0] = 0;
    picture("info2-site", [] { featboxbuild(SITE, 1); });
}

}  // namespace
