// The units the information boxes are shown for: a type of our own, a unit
// of it owned by nation 5 in province 1 and, when asked, a commander on it.
// Everything changed is put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "tests/gui/recstart.h"
#include "tests/world/fixture_common.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

// Shared fixture of the box tests. SetUp copies the world records, clears the slots and builds a
// small world; TearDown copies them back. Saved are units 0 to 11, commanders 0 to 5, the three
// types from MNR, province 1, nation 5 with its kingdom and dominion, and three weapons, so a test
// that writes to other slots must restore them itself. Derived fixtures call this SetUp before
// their own changes.
class InfoFix : public testing::Test {
protected:
    // The three numbers must stay consecutive: saving and restoring reach them as MNR + 0, MNR + 1
    // and MNR + 2.
    static constexpr int MNR = 4991, MOUNT = 4992, OTHER = 4993;
    static constexpr int UNITS = 12, COMS = 6;
    void SetUp() override
    {
        for (int i = 0; i < UNITS; i++) keepunit[i] = unit[i];
        for (int i = 0; i < COMS; i++) keepcom[i] = com[i];
        for (int m = 0; m < 3; m++) keepmon[m] = monster[MNR + m];
        keephu = highestunit;
        keephc = highestcom;
        keepland = land[1];
        keepbat = batland;
        keepturn = turn;
        keepnation = nation[5];
        keepking = kingdom[5];
        keepdom = dominion[5];
        keeprenaming = gameinfo.gameflags;
        keepdebug = debuglevel;
        keepnocrash = nocrashbox;
        nocrashbox = 1;
        // The weapons a unit strikes with when its type names none: the
        // weapons table of the box shows them, whatever data ran before.
        for (int i = 0; i < 3; i++) {
            // The copy is taken before clearweapon wipes the record, or TearDown would put back an
            // empty weapon.
            keepweapon[i] = weapon[defaultweapons[i]];
            clearweapon(defaultweapons[i]);
            weapon[defaultweapons[i]].nratt = 1;
            weapon[defaultweapons[i]].flags = wf_blunt | wf_mundane | wf_fullstr;
        }
        setweapname(wpn_fist, "Fist");
        setweapname(wpn_uselesskick, "Kick");
        setweapname(wpn_headbutt, "Head Butt");
        for (int i = 0; i < UNITS; i++) clearunit(i);
        for (int i = 0; i < COMS; i++) clearcom(i);
        highestunit = -1;
        highestcom = -1;
        batland = -1;
        monstats s;
        s.hp = 20;
        fxcommon::basemon(MNR, "Fen Warden", s, 0);
        fxcommon::basemon(MOUNT, "Marsh Horse", s, 0);
        fxcommon::basemon(OTHER, "Reed Skulker", s, 0);
        std::snprintf(land[1].name, sizeof land[1].name, "%s", "Greywater");
        land[1].lab = 0;
        land[1].fortnr = 0;
        std::snprintf(nation[5].name, sizeof nation[5].name, "%s", "Velmark");
        recordstart();
        setbasetextsize(15);
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        for (int i = 0; i < UNITS; i++) unit[i] = keepunit[i];
        for (int i = 0; i < COMS; i++) com[i] = keepcom[i];
        for (int m = 0; m < 3; m++) monster[MNR + m] = keepmon[m];
        highestunit = keephu;
        highestcom = keephc;
        land[1] = keepland;
        batland = keepbat;
        turn = keepturn;
        nation[5] = keepnation;
        kingdom[5] = keepking;
        dominion[5] = keepdom;
        gameinfo.gameflags = keeprenaming;
        debuglevel = keepdebug;
        nocrashbox = keepnocrash;
        for (int i = 0; i < 3; i++) weapon[defaultweapons[i]] = keepweapon[i];
    }
    // A unit of the type in province 1, owned by nation 5.
    static unitrec &mkunit(int unr, int mnr = MNR, int hp = 20)
    {
        unitrec &u = fxcommon::baseunit(unr, mnr, hp, 1, 5);
        fxcommon::unlinkunit(u);
        // Home is province 1, which SetUp names Greywater, so texts can say "from Greywater".
        u.homelnr = 1;
        return u;
    }
    // The same led by a commander of the name.
    static comrec &mkcom(int cnr, int unr, const char *name)
    {
        // The commander's unit is made first, with the default type and 20 hit points.
        mkunit(unr);
        comrec &c = fxcommon::basecom(cnr, unr);
        std::snprintf(c.name, sizeof c.name, "%s", name);
        // Unit numbers start at 0, so an empty squad slot is -1; a zero would name unit 0.
        for (int32_t &s : c.squad) s = -1;
        return c;
    }
    // Sets one attribute of a type. The scan stops at the first free entry or at one with the same
    // key, so a second call with a key replaces its value instead of adding another entry.
    static void setattr(int mnr, int key, int value)
    {
        monattrpair *a = monster[mnr].attr;
        // The scan goes no further than the last entry, which keeps the write inside the array.
        int i = 0;
        while (i < monattrcap - 1 && a[i].key != 0 && a[i].key != key) i++;
        a[i] = {key, value};
    }
    static void seteffect(int unr, int key, int value)
    {
        unitrec &u = unit[unr];
        // Takes the first slot that is free or already holds the key. With every slot taken by
        // other keys the loop ends and nothing is stored.
        for (int i = 0; i < UNITEFFECTS; i++)
            if (u.effkey[i] == 0 || u.effkey[i] == key) {
                u.effkey[i] = static_cast<int16_t>(key);
                u.effval[i] = value;
                return;
            }
    }
    std::array<unitrec, UNITS> keepunit;
    std::array<comrec, COMS> keepcom;
    std::array<monrec, 3> keepmon;
    // keepweapon uses the same index, so entry i there belongs to the weapon numbered here at i.
    static constexpr int defaultweapons[3] = {wpn_fist, wpn_uselesskick, wpn_headbutt};
    std::array<weaprec, 3> keepweapon;
    int keepnocrash = 0;
    int keephu = -1, keephc = -1, keepbat = -1, keepturn = 0, keeprenaming = 0, keepdebug = 0;
    landrec keepland;
    nationrec keepnation;
    kingdomrec keepking;
    dominionrec keepdom;
};
