// A small game for the turn loop, written through the game files into a
// scratch save folder: the host's world file and the turn files of the two
// human nations of the host fixture (one with a password), as a host step
// leaves them.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "newgame/create/gameinfo.h"
#include "units/commander.h"
#include "world/armies/hostorder.h"
#include "units/create.h"
#include "tests/host/scenario.h"
#include "world/tables/worldrecs.h"

namespace turnfix {

using scen::GAME;
using scen::GAMENR;
using scen::HUMAN;
using scen::OPEN;
using scen::TURN;
using scen::WORLDKEY;
constexpr const char *MASTER = "overseer";

struct gamespec {
    bool world = true;        // the host's world file is in the folder
    bool human = true;        // the password nation has a turn file
    bool open = true;         // the open nation has a turn file
    int autohost = 0;
    const char *master = "";  // the game's master password
    bool captain = false;     // the open nation has a mage captain who may be renamed
    bool battle = false;      // raiders stand in the open nation's capital beside its sword captain
    void (*extra)() = nullptr;  // more of the world, set after the captain
};

// The open nation's captain: a mage of the game's own data (two paths, fire
// resistance, at home in wastes) who is no god, prophet or famous person.
constexpr int CAPTAIN = 3;
constexpr int CAPTAINTYPE = 3554;
// With the raiders the captain is a soldier with a broadsword instead, and
// the capital has a magic site its nation knows.
constexpr int SWORDTYPE = 13;
constexpr int RAIDERTYPE = 30;
constexpr int CAPITALSITE = 10;

inline void writeturn(int n, int gnr = GAMENR)
{
    FILE *f = createfileheader(GAME, gnr, TURN, 1, n, passwd[n], 0, WORLDKEY);
    putturndata(n, f);
    closegamefile(f, 1);
}

// Writes the game into its folder of the save folder and leaves the world
// cleared.
inline void writegame(const std::string &gamedir, const gamespec &g)
{
    scen::buildworld();
    gameinfo.autohost = static_cast<uint8_t>(g.autohost);
    if (g.captain) {
        scen::setunit(2 * CAPTAIN, CAPTAINTYPE, 9, 3, OPEN);
        scen::setcom(CAPTAIN, 2 * CAPTAIN, "Fixture Captain");
        gameinfo.gameflags |= gf_renaming;
    }
    if (g.battle) {
        // Battles leave replays for the nations that fought them.
        gameinfo.gmode = 1;
        gameinfo.gmode2 = 1;
        const int cap = kingdom[OPEN].capital;
        scen::setunit(2 * CAPTAIN, SWORDTYPE, 12, cap, OPEN);
        scen::setcom(CAPTAIN, 2 * CAPTAIN, "Fixture Captain");
        // On patrol he meets the raiders in the field; the fort's other
        // holders wait behind its walls.
        com[CAPTAIN].hostorder = ho_patrol;
        // The capital's militia turns out against the raiders.
        land[cap].pd = 1;
        land[cap].sites[0] = CAPITALSITE;
        land[cap].siteknown[OPEN][0] = 1;
        // A small band of independents raiding the capital: a leader and
        // one militiaman in his squad.
        const int c = newcom(RAIDERTYPE, 0, cap);
        if (c >= 0) {
            const int sq = newsquadnr(0);
            com[c].squad[0] = sq;
            com[c].batorder[0] = 1;
            com[c].comorder = 1;
            newunits(RAIDERTYPE, 0, 1, cap, sq);
        }
    }
    if (g.extra) g.extra();
    if (g.master[0])
        setmasterpassword(g.master);
    else
        masterhash[0] = 0;
    mkdir(gamedir.c_str(), 0700);
    if (g.world) scen::writeworld();
    if (g.human) writeturn(HUMAN);
    if (g.open) writeturn(OPEN);
    masterhash[0] = 0;
    clearworld(1);
}

inline std::string turnpath(int n)
{
    char p[2600];
    gamefilepath(p, sizeof p, GAME, 1, n, 0);
    return p;
}

// The order file's turn and key, -1 when there is none.
inline int orderturn(int n, int *key = nullptr)
{
    int t = -1, k = 0;
    if (!scen::header(GAME, n, 0, &t, &k)) return -1;
    if (key) *key = k;
    return t;
}

// Flips one byte in the middle of a file.
inline void damage(const std::string &path)
{
    std::string b = scen::slurp(path);
    b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x5a);
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

}  // namespace turnfix
