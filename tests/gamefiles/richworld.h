// A small but full world for the world, turn and order file tests: two
// planes, three nations in play, living and dead units, a mount group,
// commanders with items, research, a mercenary band, enchantments,
// messages, delayed events, matrices, the hall of fame and end statistics.
#pragma once

#include <cstring>
#include <string>

#include "gamefiles/fileheader.h"
#include "gamefiles/passhash.h"
#include "world/provinces/plane.h"
#include "world/game/endstats.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace rich {

// Nations in play: two humans on one team, one computer player.
constexpr int HUMAN = 5;
constexpr int ALLY = 7;
constexpr int RIVAL = 6;

// Units by role.
constexpr int OWNLIVE = 0;      // HUMAN's commander unit
constexpr int OWNDEAD = 1;      // HUMAN's dead unit, not famous
constexpr int OWNRIDER = 2;     // HUMAN's rider, master of a mount group
constexpr int OWNMOUNT = 3;     // its mount
constexpr int RIVALLIVE = 4;    // RIVAL's commander unit
constexpr int RIVALFIXED = 5;   // RIVAL's immobile unit (seen by all)
constexpr int RIVALSHOWN = 6;   // RIVAL's unit marked as shown to all
constexpr int FAMOUSDEAD = 7;   // RIVAL's dead commander in the hall of fame
constexpr int RIVALHIDDEN = 8;  // RIVAL's ordinary unit
constexpr int LASTUNIT = 8;

constexpr int OWNCOM = 0, RIVALCOM = 1, FAMOUSCOM = 2;

inline void name(char *dst, size_t n, const char *s) { snprintf(dst, n, "%s", s); }

inline void setunit(int u, int mnr, int hp, int lnr, int owner)
{
    unitrec &x = unit[u];
    x.mnr = (int16_t)mnr;
    x.hp = (int16_t)hp;
    x.lnr = (int16_t)lnr;
    x.homelnr = (int16_t)lnr;
    x.owner = (int16_t)owner;
    x.master = -1;
    x.squad = -1;
    x.ordtarget = -1;
    x.xp = (int16_t)(10 * u + 3);
    x.age = (int16_t)(20 + u);
    x.affl = 1ull << (u + 2);
    x.flags = 0x100ull << u;
    x.effkey[0] = (int16_t)(100 + u);
    x.effval[0] = 1000 + u;
    x.effkey[9] = 7;
    x.effval[9] = -5;
    x.kills = (int16_t)u;
}

inline void setcom(int c, int u, const char *nm)
{
    comrec &x = com[c];
    name(x.name, sizeof x.name, nm);
    x.unr = u;
    unit[u].cnr = c;
    for (int s = 0; s < COMSQUADS; s++) {
        x.squad[s] = -1;
        x.squadval[s] = -1;
    }
    x.itemslot[0] = (int16_t)(12 + c);
    x.itemslot[5] = 40;
    x.itemflag[5] = 2;
    x.path[0] = 2;
    x.path[4] = 1;
    x.hostorder = 3;
    x.orderarg[0] = 4;
    x.gems[1] = 5;
    x.comx = -3;
    x.squadflag[2] = 1;
}

// Fills the world; passwords: HUMAN "sesame" in the clear (a host that has
// just changed it), RIVAL none, ALLY already a hash of "ember".
inline void build()
{
    clearworld(1);
    setfileversion(FILEVERSION);

    gameinfo.hofsize = 5;
    gameinfo.era = 2;
    gameinfo.gameseed = 31337;
    name(gameinfo.mapfile, sizeof gameinfo.mapfile, "twoplanes.map");

    highestplane = 1;
    name(plane[0].name, sizeof plane[0].name, "Surface");
    plane[0].first = 1;
    plane[0].last = 6;
    name(plane[1].name, sizeof plane[1].name, "Deeps");
    plane[1].first = 7;
    plane[1].last = 10;
    plane[1].pflags = 0x100;
    highestland = 10;
    ucplane = 1;
    voidplane = -1;

    for (int l = 1; l <= 10; l++) {
        landrec &x = land[l];
        char nm[36];
        snprintf(nm, sizeof nm, "Vale %d", l);
        name(x.name, sizeof x.name, nm);
        x.owner = 0;
        x.fortowner = 0;
        x.population = (int16_t)(100 * l);
        x.unrest = (int16_t)l;
        x.lval3 = 0x2d;
        landmap[l].x = (int16_t)(10 * l);
        landmap[l].y = (int16_t)(5 * l);
        landmap[l].nbr[0] = (int16_t)(l == 10 ? 1 : l + 1);
        landmap[l].terrain = 1ull << (l % 7);
        landmap[l].mapterrain = landmap[l].terrain;
    }
    for (int l : {1, 2}) {
        land[l].owner = HUMAN;
        land[l].fortowner = HUMAN;
    }
    land[2].fortnr = 1;
    land[2].ncomq = 1;
    land[2].comq[0] = 77;
    land[3].owner = RIVAL;
    land[3].fortowner = RIVAL;
    land[7].owner = ALLY;
    land[7].fortowner = ALLY;
    land[1].knows[HUMAN] = 0xff;
    land[3].knows[HUMAN] = 0;
    land[4].eventval = 9;
    name(land[4].eventtext, sizeof land[4].eventtext, "A storm gathers.");

    for (int k : {HUMAN, ALLY, RIVAL}) {
        kingdomrec &x = kingdom[k];
        x.controller = k == RIVAL ? 2 : 1;
        x.gold = 100 * k;
        x.nationnr = (int16_t)(k == ALLY ? HUMAN : k);
        x.capital = (int16_t)(k == HUMAN ? 1 : k == RIVAL ? 3 : 7);
        x.gems[2] = k;
        snprintf(x.godname, sizeof x.godname, "God of %d", k);
        dominion[k].scale[0] = 2;
        dominion[k].prison = 1;
        snprintf(dominion[k].dname[0], sizeof dominion[k].dname[0], "Lord %d", k);
        spellstuff[k].reslevel[1] = (int16_t)k;
        spellstuff[k].respoints[1] = 50 * k;
        spellstuff[k].resqueue[0] = 2;
        spellstuff[k].resqueue[1] = -1;
        spellbook[k][0] = 11;
        spellbook[k][1] = 12;
        spellbook[k][2] = -1;
    }

    setunit(OWNLIVE, 30, 12, 1, HUMAN);
    setunit(OWNDEAD, 31, 0, 1, HUMAN);
    setunit(OWNRIDER, 32, 9, 2, HUMAN);
    setunit(OWNMOUNT, 33, 15, 2, HUMAN);
    unit[OWNRIDER].master = -2;
    unit[OWNMOUNT].master = OWNRIDER;
    unit[OWNRIDER].mount[0] = OWNMOUNT;
    unit[OWNRIDER].mount[1] = -1;
    setunit(RIVALLIVE, 34, 20, 3, RIVAL);
    setunit(RIVALFIXED, 35, 40, 3, RIVAL);
    unit[RIVALFIXED].homelnr = -2;
    setunit(RIVALSHOWN, 36, 5, 3, RIVAL);
    unit[RIVALSHOWN].flags2 = 1ull << 53;
    setunit(FAMOUSDEAD, 37, 0, 3, RIVAL);
    setunit(RIVALHIDDEN, 38, 8, 3, RIVAL);
    highestunit = LASTUNIT;

    setcom(OWNCOM, OWNLIVE, "Aldra");
    setcom(RIVALCOM, RIVALLIVE, "Borun");
    setcom(FAMOUSCOM, FAMOUSDEAD, "Cetha the Fallen");
    highestcom = 2;
    hoflist[0] = FAMOUSCOM;
    gameinfo.hofnow = 1;

    name(merc[0].bandname, sizeof merc[0].bandname, "The Grey Lances");
    merc[0].boss = RIVALCOM;
    merc[0].mval[3] = 40;
    merctaken[17] = 1;

    ench[0].enchnr = 3;
    ench[0].castnation = RIVAL;
    ench[0].known = 3;
    ench[0].target = -1;
    ench[0].power = 4;
    ench[2].enchnr = 8;
    ench[2].castnation = HUMAN;
    ench[2].known = 2;
    ench[2].target = 2;
    highestench = 2;

    const struct { int to; const char *text; } msgs[] = {
        {HUMAN, "Your scouts report."}, {-2, "The world trembles."},
        {RIVAL, "Secret of the rival."}, {1000 + HUMAN, "To the team."},
    };
    for (int m = 0; m < 4; m++) {
        msg[m].player = (int16_t)msgs[m].to;
        msg[m].msgtype = (uint8_t)(m + 1);
        msg[m].ref[0] = m;
        name(msg[m].text, sizeof msg[m].text, msgs[m].text);
    }
    highmsg = 3;

    delayevt[0] = 120;
    delayturn[0] = 9;
    delaylnr[0] = 4;
    delayevt[1] = 121;
    delayturn[1] = 11;
    delaylnr[1] = 5;
    delayval[1] = -4242;
    highestdelayed = 1;

    warmatrix[HUMAN][RIVAL] = 2;
    lastdiplo[RIVAL][HUMAN] = 4;
    negdiplo[ALLY][RIVAL] = 1;
    itemsinplay[40] = 1;
    heroesseen[0] = 900;
    heroesseen[1] = 901;
    highesthero = 1;
    worldtab1[2 * 5] = 3;       // event 5 happened three times
    worldtab1[2 * 12999 + 1] = 1;
    scoretab[0] = -7;
    scoretab[4321] = 99;
    endstats.turns = 1;
    endstats.natval[0][1][HUMAN] = 17;

    snprintf(passwd[HUMAN], PASSWDLEN, "%s", "sesame");
    passwd[RIVAL][0] = 0;
    hashpassword("ember", passwd[ALLY]);
}

}  // namespace rich
