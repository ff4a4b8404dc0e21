// Writes the turn loop's fixture game "fixgame" into a save folder, as the
// whole-program tests of the turn loop start from it:
//   turnfixture SAVEFOLDER [--noworld] [--onlyopen] [--autohost] [--captain]
//               [--battle] [--designs N] [--wealth] [--history] [--magic]
// Prints the two nations' numbers and the order file of each. With
// --designs, N stored pretender designs of the first nation's pretender
// are written beside the game (the Game Tools' browser lists them); with
// --wealth (which brings the captain) a third line names what the open
// nation can spend on: "wealth UNIT COMMANDER FORGEITEM LABITEM". With
// --history the game has 30 months behind it, recorded by the host step's
// score list while the two nations trade provinces, and the open nation
// has read of a war's end, whose message offers the history; the world's
// picture is "fixmap.zmp", a made map the caller provides. --magic is
// --wealth with research of the top spells one at a time, Evocation at
// level 8, an empty research queue, a second mage (commander 4) already
// researching and the Conjuration ritual RITUAL in the open nation's spellbook
// and the game played with the mod "magicroad.zqm" (which may make the
// ritual another kind of ritual): a fourth line "magic RITUAL".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef VRN_BUILD_DATA
#define VRN_BUILD_DATA ""
#endif
#include "gamefiles/newlords.h"
#include "host/mercs/mercs.h"
#include "magic/spells/spellbook.h"
#include "orders/orderquery.h"
#include "tests/screens/turn/turnfix.h"
#include "world/provinces/pdstart.h"
#include "world/provinces/recruit.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/messages/msgfields.h"
#include "world/messages/newmsg.h"
#include "world/provinces/plane.h"
#include "world/armies/hostorder.h"
#include "world/tables/item.h"

namespace {

// What the wealth road spends on, found in the game's own data.
int unittype = -1, comtype = -1, forgeitem = -1, labitem = -1;

// The open nation's capital with a laboratory and a temple, gold and gems,
// an item in its laboratory, gems on the captain and a mercenary band
// without a contract standing next door.
void wealth()
{
    using namespace turnfix;
    const int cap = 3;
    landrec &l = land[cap];
    l.lab = 1;
    l.temple = 1;
    // Enough people and resources that the whole queue comes in one month.
    l.population = 20000;
    l.lval2 = 200;
    l.pd = 3;
    pdstart(cap) = 3;
    kingdom[OPEN].gold = 2000;
    for (int g = 0; g < 9; g++) kingdom[OPEN].gems[g] = 40;
    spellstuff[OPEN].reslevel[3] = 4;
    com[CAPTAIN].gems[0] = 6;
    com[CAPTAIN].path[0] = 2;  // a smith of fire and earth
    com[CAPTAIN].path[3] = 2;
    createslist0(cap, sl_units);
    if (highestslist >= 0) unittype = slist[0];
    createslist0(cap, sl_coms);
    if (highestslist >= 0) comtype = slist[0];
    for (int i = 1; i < MAXITEMS && !isitemend(i); i++) {
        if (item[i].constlevel != 0 || item[i].mainlevel < 1 || item[i].spr <= 0) continue;
        if (forgeitem < 0 && item[i].type == 1 && canforge(CAPTAIN, i) == 1) forgeitem = i;
        if (labitem < 0 && item[i].type == 8 && item[i].path2 < 0) labitem = i;
    }
    if (labitem > 0) kingdom[OPEN].labitem[0] = static_cast<int16_t>(labitem);
    // The band's boss waits in the neighbouring province with no men.
    const int boss = 10, bu = 40;
    scen::setunit(bu, 20, 10, 4, MERCNATION);
    unit[bu].homelnr = MERCMARK;
    scen::setcom(boss, bu, "Captain Orlen");
    merc[0] = mercrec{};
    std::snprintf(merc[0].bandname, sizeof merc[0].bandname, "The Ashen Company");
    merc[0].boss = boss;
    mercemployerf(0) = -1;
    mercprice_f(0) = 100;
    mercmonths(0) = 0;
}

// Thirty months: each month one more province changes hands between the
// two nations, and the host step records the month.
void history()
{
    using namespace turnfix;
    clearendstats();
    for (int t = 0; t < 30; t++) {
        const int l = 1 + t % 6;
        if (l != kingdom[OPEN].capital && l != kingdom[HUMAN].capital) {
            const int to = land[l].owner == OPEN ? HUMAN : OPEN;
            land[l].owner = land[l].fortowner = static_cast<int16_t>(to);
        }
        updatescorelist(t);
    }
    // The months were played: the open nation knows the land it holds, as
    // a hosted month leaves it (a plane known to nobody is not looked at).
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (land[l].owner == OPEN && land[l].knows[OPEN] == 0) land[l].knows[OPEN] = 1;
    // The picture of the world is the made map "fixmap" the road makes
    // beside the game: the provinces' borders are guessed from it.
    std::snprintf(plane[0].text2, sizeof plane[0].text2, "fixmap.zmp");
    const int m = newmsg(-1, OPEN, mt_gameend, 0);
    t2msg(m, "The war is over. Its months may be seen again.");
}

// The mage's month: the top research level one spell at a time, a school
// at its last level but one and a ritual the captain can cast.
constexpr int RITUAL = 902;  // a Fire 1 ritual of Conjuration
constexpr int SCHOLAR = 4;
void magic()
{
    using namespace turnfix;
    wealth();
    gameinfo.gameflags |= 0x1000;
    spellstuff[OPEN].reslevel[2] = 8;
    spellstuff[OPEN].resqueue[0] = -1;
    updspellbook(OPEN);
    // A second mage of the captain's kind, already researching.
    scen::setunit(2 * SCHOLAR, CAPTAINTYPE, 9, 3, OPEN);
    scen::setcom(SCHOLAR, 2 * SCHOLAR, "Fixture Scholar");
    com[SCHOLAR].path[0] = 1;  // a mage of fire and air
    com[SCHOLAR].path[1] = 2;
    com[SCHOLAR].hostorder = ho_research;
    // The game is played with the road's mod.
    gameinfo.nmods = 0;
    std::snprintf(gameinfo.modname[0], sizeof gameinfo.modname[0], "magicroad.zqm");
    gameinfo.modfolder[0][0] = 0;
    int i = 0;
    while (i < SPELLBOOKLEN - 1 && spellbook[OPEN][i] >= 0 && spellbook[OPEN][i] != RITUAL) i++;
    if (i < SPELLBOOKLEN - 1 && spellbook[OPEN][i] < 0) {
        spellbook[OPEN][i] = RITUAL;
        spellbook[OPEN][i + 1] = -1;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: turnfixture SAVEFOLDER [--noworld] [--onlyopen] [--autohost] [--captain] "
                             "[--battle] [--designs N] [--wealth] [--history] [--magic]\n");
        return 2;
    }
    turnfix::gamespec g;
    int designs = 0;
    for (int i = 2; i < argc; i++) {
        if (!std::strcmp(argv[i], "--noworld"))
            g.world = false;
        else if (!std::strcmp(argv[i], "--onlyopen"))
            g.human = false;
        else if (!std::strcmp(argv[i], "--autohost"))
            g.autohost = 1;
        else if (!std::strcmp(argv[i], "--captain"))
            g.captain = true;
        else if (!std::strcmp(argv[i], "--battle"))
            g.battle = true;
        else if (!std::strcmp(argv[i], "--designs") && i + 1 < argc)
            designs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--wealth"))
            g.captain = true, g.extra = wealth;
        else if (!std::strcmp(argv[i], "--history"))
            g.extra = history;
        else if (!std::strcmp(argv[i], "--magic"))
            g.captain = true, g.extra = magic;
        else {
            std::fprintf(stderr, "turnfixture: unknown word %s\n", argv[i]);
            return 2;
        }
    }
    std::snprintf(savepath, sizeof savepath, "%s", argv[1]);
    turnfix::writegame(std::string(savepath) + "/" + scen::GAME, g);
    if (designs > 0) {
        scen::buildworld();
        for (int i = 0; i < designs; i++) snl("newlords", scen::HUMAN, scen::HUMAN, kingdom[scen::HUMAN].god, "", 0);
        clearworld(1);
    }
    std::printf("%d %s\n%d %s\n", scen::HUMAN, scen::orderpath(scen::HUMAN).c_str(), scen::OPEN,
                scen::orderpath(scen::OPEN).c_str());
    if (g.extra) std::printf("wealth %d %d %d %d\n", unittype, comtype, forgeitem, labitem);
    if (g.extra == magic) std::printf("magic %d\n", RITUAL);
    return 0;
}
