#include "world/units/unitlists.h"

#include <array>
#include <cstdint>
#include <utility>

#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"

namespace {

// One slot: the elements, how many it holds and the read cursor. Each slot
// holds the whole table, so building cannot overflow. An empty slot is all
// zeros: the stacks stay in the program's zeroed memory, untouched until a
// list is built.
template <int CAP>
struct listslot {
    std::array<int32_t, CAP> el;
    int count;
    int cursor;
};

template <int CAP>
struct liststack {
    std::array<listslot<CAP>, LISTSLOTS> slot;
    int depth;
    listslot<CAP> &cur() { return slot[depth]; }
};

liststack<MAXUNITS> units;
liststack<MAXLAND> lands;
liststack<MAXNATIONS> players;

template <int CAP>
void push(liststack<CAP> &s, const char *msg)
{
    s.depth++;
    fatalif(s.depth >= LISTSLOTS, msg);
}

template <int CAP>
void pop(liststack<CAP> &s, const char *msg)
{
    s.depth--;
    fatalif(s.depth < 0, msg);
}

template <int CAP>
listslot<CAP> &startbuild(liststack<CAP> &s)
{
    // A depth outside the slots was refused where it changed; a refused
    // fatal end that returns must still not write outside them.
    fatalif(s.depth < 0 || s.depth >= LISTSLOTS, "list stack: bad depth");
    listslot<CAP> &l = s.cur();
    l.count = 0;
    l.cursor = 0;
    return l;
}

// Every position, front to back, swaps with any position of the whole list.
// This exact order is part of every hosted game: another shuffle of even
// spread would still change every turn.
template <int CAP>
int shuffle(listslot<CAP> &l)
{
    for (int i = 0; i < l.count; i++) {
        const int j = rndn(l.count);
        std::swap(l.el[i], l.el[j]);
    }
    return l.count;
}

template <int CAP>
int next(liststack<CAP> &s)
{
    if (s.depth < 0 || s.depth >= LISTSLOTS)
        return -1;
    listslot<CAP> &l = s.cur();
    if (l.cursor >= l.count)
        return -1;
    return l.el[l.cursor++];
}

}  // namespace

void pushunitlist() { push(units, "unitlists too deep"); }
void pushlandlist() { push(lands, "landlists too deep"); }
void pushplayerlist() { push(players, "playerlists too deep"); }
void popunitlist() { pop(units, "too many popunitlist"); }
void poplandlist() { pop(lands, "too many poplandlist"); }
void popplayerlist() { pop(players, "too many popplayerlist"); }

int unitlistdepth() { return units.depth; }
int landlistdepth() { return lands.depth; }
int playerlistdepth() { return players.depth; }

int makeunitlist(int owner, int lnr, int commanders, int dead)
{
    auto &l = startbuild(units);
    const int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = 0; u <= top; u++) {
        const unitrec &r = unit[u];
        if (owner >= 0 && r.owner != owner)
            continue;
        if (lnr >= 0 && r.lnr != lnr)
            continue;
        if (!dead && r.hp <= 0)
            continue;
        if (commanders > 0 && u2c(u) < 0)
            continue;
        if (commanders == -1 && u2c(u) >= 0)
            continue;
        l.el[l.count++] = u;
    }
    return shuffle(l);
}

int makelandlist(int nation, int fort, int planenr)
{
    auto &l = startbuild(lands);
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    for (int p = 1; p <= top; p++) {
        const landrec &r = land[p];
        if (nation >= 0 && r.owner != nation && r.fortowner != nation)
            continue;
        if (fort && r.fortnr == 0)
            continue;
        const int pl = land2plane(p);
        if (pl < 0 || (planenr >= 0 && pl != planenr))
            continue;
        if (landmap[p].terrain & tmask(tb_cavewall))
            continue;
        l.el[l.count++] = p;
    }
    return shuffle(l);
}

int makeplayerlist()
{
    auto &l = startbuild(players);
    for (int n = 0; n < MAXNATIONS; n++)
        if (kingdom[n].controller == 1 || kingdom[n].controller == 2)
            l.el[l.count++] = n;
    return shuffle(l);
}

int nextunit() { return next(units); }
int nextland() { return next(lands); }
int nextplayer() { return next(players); }
