// The arena battle test.
#include "startup/arena.h"

#include <cstdio>
#include <cstring>

#include "battle/engine/batrun.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "host/hostbattle.h"
#include "magic/spells/spellbook.h"
#include "newgame/gangs.h"
#include "newgame/pretender/randgod.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "screens/vcrplay.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int ARENA = 0;
constexpr int ARENANATION = 5;  // the attackers: the first playable nation
constexpr int INDEPS = 0;       // the defenders: the independents
constexpr int tb_arenaground = 28;

// Turns one side's drawn slots into commanders with troops in the arena. It needs the world
// already reset and the slots filled by arenabuild.
void arenagang(const arenaresult &r, int side, int nation)
{
    for (int s = 0; s < ARENASLOTS; s++) {
        if (r.comtype[side][s] < 0) continue;
        const int c = popgang(r.trooptype[side][s], r.comtype[side][s], r.troops[side][s], nation, ARENA);
        // A gang that could not be made leaves its slot out of the battle; the others go on.
        if (c < 0) continue;
        comrec &cm = com[c];
        for (int p = 0; p < 9; p++) cm.path[p] = static_cast<uint8_t>(rndn(7));
        cm.comorder = side == 0 ? 1 : 2;
        cm.batorder[0] = 1;
        cm.battarget[0] = 0;
        const int u = cm.unr;
        if (u < 0 || u >= MAXUNITS) continue;
        unit[u].flags |= 1;
        if (side == 1) unit[u].flags |= 2;
    }
}

// The name must match the replay that host_battle leaves for this nation and province, as
// arenapass opens it by this path.
void arenapath(char *path, int size)
{
    std::snprintf(path, size, "%s/%d_%d.vcr", temppath, ARENANATION, ARENA);
}

}  // namespace

void arenasettings()
{
    gameinfo.gmode = settings.textonly ? 2 : 1;
    gameinfo.gmode2 = 1;
    batstrict = 1;
    testbatspeed = 1;
}

int arenabuild(arenaresult *out)
{
    arenaresult &r = *out;
    r = arenaresult{};
    clearworld(1);
    // The reset brings back the world's defaults; the arena's own stay.
    arenasettings();
    // The seed is settled before the armies are drawn, so a fixed vcrseed repeats a pass; adding
    // or moving a draw below changes what a seed gives.
    r.seed = settings.vcrseed != 0 ? settings.vcrseed : rnd(1000000);
    setgamernd(r.seed);

    // The attackers get a designed god, as a computer nation would.
    randgod(ARENANATION, 0, 0);
    dbg("setuparena: lnr %d, night %d\n", ARENA, 0);
    // The attackers' nation sits as a human player: the host step writes
    // replays only for nations that receive turn files.
    kingdom[ARENANATION].controller = 1;

    purgeland(ARENA);
    landrec &l = land[ARENA];
    std::snprintf(l.name, sizeof l.name, "%s", "the test arena");
    l.owner = ARENANATION;
    l.fortowner = ARENANATION;
    if (rndn(100) < 50) landmap[ARENA].terrain |= uint64_t{1} << tb_arenaground;
    landmap[ARENA].mapint = rndn(100000);

    // Row 0 is never drawn: with monendrow() at 500, highest is 499 and the types run from 1 to
    // 499.
    const int highest = monendrow() - 1;
    for (int side = 0; side < 2; side++)
        for (int s = 0; s < ARENASLOTS; s++) {
            r.comtype[side][s] = r.trooptype[side][s] = -1;
            // Slot 0 is always filled, so neither side is drawn empty; each of the other seven has
            // a 20 in 100 chance, about 2.4 filled slots a side.
            if (s > 0 && rndn(100) >= 20) continue;
            r.comtype[side][s] = rndn(highest) + 1;
            // A count of 0 is allowed and asks for a commander without troops.
            r.troops[side][s] = rndn(20);
            r.trooptype[side][s] = rndn(highest) + 1;
        }

    arenaspellbook(ARENANATION, rndn(10));
    arenaspellbook(INDEPS, rndn(10));

    arenagang(r, 0, ARENANATION);
    arenagang(r, 1, INDEPS);
    return r.seed;
}

int arenapass(arenaresult *out)
{
    arenaresult r;
    arenabuild(&r);
    std::printf("resolving real battle (seed %d)\n", r.seed);
    std::fflush(stdout);
    r.resolved = host_battle(ARENA, 0, 0, 0);
    // Checksums and winner sit in globals, so they are copied before the next host_battle call and
    // the replays can overwrite them.
    std::memcpy(r.crc, battlefield.crctab, sizeof r.crc);
    r.winner = batwinner;
    host_battle(ARENA, 1, 0, 0);

    char path[folderlen + 40];
    arenapath(path, sizeof path);
    // The file is opened afresh for each round, so both replays start from the same state of the
    // file.
    for (int k = 0; k < 2; k++) {
        std::printf("play vcr (seed %d)\n", r.seed);
        std::fflush(stdout);
        FILE *f = openregular(path);
        if (!f) fatal("failed to open vcr");
        trnvcrstart = -1;
        if (!findvcr(0, f)) {
            std::fclose(f);
            fatal("failed to open vcr");
        }
        r.replayed[k] = playvcrfile(f);
        std::fclose(f);
    }
    // Each pass uses the same path; with the file gone, a later battle that leaves no replay fails
    // at the open instead of playing this one.
    std::remove(path);
    if (out) *out = r;
    return r.seed;
}

void setuparena()
{
    arenasettings();
    for (;;) arenapass(nullptr);
}
