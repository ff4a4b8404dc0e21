// Replaying a battle kept in a replay file.
#include "screens/vcrplay.h"

#include <cstring>

#include "battle/engine/batrun.h"
#include "battle/view/bvrun.h"
#include "battle/view/encmap.h"
#include "gamefiles/vcrfiles.h"
#include "runtime/busy.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"

int playvcrfile(FILE *f)
{
    const int keepturn = turn;
    // The scene the replay names is the replay's alone: the game's own
    // battles go on where they were.
    char keepmap[sizeof batmapenc];
    std::memcpy(keepmap, batmapenc, sizeof keepmap);
    const int keepflags = batmapencflags;
    clearworld(0);
    setsquadcache(0);
    int lnr = 0, def = 0, att = 0, incastle = 0, seed = 0, lsdef = 0, lsatt = 0, spec = 0;
    int winner = -3;
    if (readvcr(&lnr, &def, &att, &incastle, &seed, &lsdef, &lsatt, &spec, 1, f) == 1) {
        setgamernd(seed);
        encmapfromvcr();
        // A remote-attack battle keeps its waiting attacks in the replay:
        // they make it the far-kill battle it was when it was fought.
        farkillbattle = 0;
        for (int i = 0; i <= highfarkillrit && i < MAXFKR; i++)
            if (fkr[i][1] > 0 && fkr[i][2] == lnr) farkillbattle = 1;
        initbtl(lnr, def, att, incastle, lsdef, lsatt, spec);
        const int checks = readchecksums(f);
        dbg("Playvcr lnr%d def%d att%d incstle%d seed%d checksums%d\n", lnr, def, att, incastle, seed, checks);
        // With a window the battle is shown and the player may leave it;
        // without one it is fought unseen. Watching draws nothing from the
        // game generator, so both give the battle that was hosted.
        const int shown = bvhooks.frame != nullptr;
        if (shown) {
            // Closing the window leaves the battle first: the program ends
            // when the battle thread has stopped.
            busymark hold;
            winner = dobatl2(def, att, 0, 0, 1, spec);
        } else {
            winner = dobatl2(def, att, 0, 1, 0, spec);
        }
    } else {
        dbg("Playvcr: the replay could not be read\n");
    }
    clearworld(0);
    setsquadcache(1);
    turn = keepturn;
    std::memcpy(batmapenc, keepmap, sizeof batmapenc);
    batmapencflags = keepflags;
    return winner;
}
