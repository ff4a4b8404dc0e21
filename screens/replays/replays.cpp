#include "screens/replays/replays.h"

#include <cstdio>

#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/messages/battlesummary.h"
#include "screens/replays/worldkeep.h"
#include "screens/turn/turnstate.h"
#include "screens/vcrplay.h"
#include "world/messages/msglist.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/landname.h"

namespace {

constexpr int EXITID = 999;
constexpr int REPORTBASE = 1000;
constexpr int MAXLISTED = 1000;

// The game number the month's files must carry: that of the turn on the
// screen, any for a nation that is not the one playing.
int wantedgame(int nation) { return tscreen.nation == nation ? tscreen.gamenbr : 0; }

FILE *openturnfile(int nation, const char *gamename)
{
    if (!gamename || !gamename[0]) return nullptr;
    int t = -1;
    FILE *f = rfh(gamename, wantedgame(nation), -1, 1, nation, &t, nullptr, 1, nullptr, nullptr);
    if (f && trnvcrstart < 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

// What the header of a replay says.
struct vcrhead {
    int lnr = 0, about = 0, def = -1, att = -1, seed = 0, mode = 0;
    char map[VCRMAPNAMELEN] = {};
    // The province the battle is about: a battle in a special place keeps
    // the province it lies in apart.
    int province() const { return about >= 1 ? about : lnr; }
};

// Positions f at replay k and reads its header: false past the last one.
bool readhead(FILE *f, int k, vcrhead &h)
{
    if (std::fseek(f, 0, SEEK_SET) != 0 || !findvcr(k, f) || !vcrwhole(f)) return false;
    return rvcri(&h.lnr, &h.about, &h.def, &h.att, &h.seed, &h.mode, h.map, sizeof h.map, f) == 1;
}

// Positions f just after the "_vcr" marker of replay k.
bool seekreplay(FILE *f, int k) { return std::fseek(f, 0, SEEK_SET) == 0 && findvcr(k, f); }

const char *natname(int n) { return n >= 0 && n < MAXNATIONS ? nationname(n, 0) : "Independents"; }

void failure(replayresult r)
{
    switch (r) {
    case replayresult::noturnfile: boxmsg("%s", "The turn file of this month could not be opened."); break;
    case replayresult::notfound: boxmsg("%s", "The battle could not be found in this month's turn file."); break;
    case replayresult::unreadable: boxmsg("%s", "The battle replay is damaged and could not be shown."); break;
    case replayresult::shown: break;
    }
}

// The replays fought in the province: their numbers (from 0) and headers.
int findbattles(FILE *f, int lnr, int *numbers, vcrhead *heads, int cap)
{
    int n = 0;
    for (int k = 0; k < MAXTRNVCR && n < cap; k++) {
        vcrhead h;
        if (!readhead(f, k, h)) break;
        if (h.province() != lnr) continue;
        numbers[n] = k;
        heads[n] = h;
        n++;
    }
    return n;
}

// Lists the battles and answers the code chosen; the single battle's code
// without asking.
int choosebattle(int nation, const int *numbers, const vcrhead *heads, int n, int base)
{
    if (n == 1) return base + numbers[0];
    clearbox();
    boxtitle("%s", "Battles");
    boxtext(0, "The battles of %s", natname(nation));
    boxline();
    for (int i = 0; i < n; i++) {
        const vcrhead &h = heads[i];
        boxtext(base + numbers[i], "%s, %s vs %s", landname(h.province(), nation, 1), natname(h.att),
                natname(h.def));
    }
    boxline();
    boxtext(EXITID, "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
    const int r = modechange(1, 0);
    clearbox();
    return r;
}

void provincebattles(int nation, int lnr, int replays, const char *gamename, bool reports)
{
    fatalif(nation < 0 || nation > 499, "viewvcrs: bad player");
    if (!reports) dbg("ViewProvinceBattles lnr%d\n", lnr);
    // A month without battles has nothing to look for.
    if (replays <= 0) return;
    static int numbers[MAXLISTED];
    static vcrhead heads[MAXLISTED];
    FILE *f = openturnfile(nation, gamename);
    if (!f) {
        failure(replayresult::noturnfile);
        return;
    }
    const int n = findbattles(f, lnr, numbers, heads, MAXLISTED);
    std::fclose(f);
    const int base = reports ? REPORTBASE : 1;
    for (;;) {
        if (n == 0) return;
        const int r = choosebattle(nation, numbers, heads, n, base);
        if (r == EXITID || r < base || r >= base + MAXTRNVCR) return;
        const int k = r - base;
        if (reports) {
            int seed = 0;
            for (int i = 0; i < n; i++)
                if (numbers[i] == k) seed = heads[i].seed;
            readvcrmsg(nation, gamename, seed2msgnbr(nation, seed), seed, lnr);
        } else {
            failure(watchreplay(nation, gamename, k, 0, "tmp_vpb"));
        }
        if (n == 1) return;
    }
}

}  // namespace

replayresult watchreplay(int nation, const char *gamename, int index, int seed, const char *keepname)
{
    FILE *f = openturnfile(nation, gamename);
    if (!f) return replayresult::noturnfile;
    dbg2("find vcr\n");
    int k = index;
    if (k < 0) {
        for (int i = 0; i < MAXTRNVCR; i++) {
            vcrhead h;
            if (!readhead(f, i, h)) break;
            if (h.seed == seed) {
                k = i;
                break;
            }
        }
    }
    if (k < 0 || !seekreplay(f, k)) {
        std::fclose(f);
        return replayresult::notfound;
    }
    // A replay cut short would end the game half-way through reading it.
    if (!vcrwhole(f)) {
        std::fclose(f);
        return replayresult::unreadable;
    }
    dbg2("play vcr nbr %d\n", k);
    // Found before anything is put aside: a missing battle costs nothing.
    keptworld kept;
    keepworld(kept, keepname, nation);
    const int winner = playvcrfile(f);
    std::fclose(f);
    restoreworld(kept);
    return winner == -3 ? replayresult::unreadable : replayresult::shown;
}

void viewvcrs(int nation, int lnr, int replays, const char *gamename)
{
    provincebattles(nation, lnr, replays, gamename, false);
}

void viewvcrreports(int nation, int lnr, int replays, const char *gamename)
{
    provincebattles(nation, lnr, replays, gamename, true);
}

void viewseedbattle(int nation, const char *gamename, int seed)
{
    dbg("viewseedbattle p %d, '%s' (seed %d)\n", nation, gamename ? gamename : "", seed);
    if (seed == 0) return;
    failure(watchreplay(nation, gamename, -1, seed, "tmp_gm#"));
}
