/*
 * Keeps two separate stacks of shuffled number lists, one of units and one of nations. A make call
 * fills the slot at the current depth and raises the depth, the next call walks the top slot, and
 * a pop lowers the depth, so each make needs its pop even when the walk stops early. The numbers
 * are fixed when the list is made: a unit that dies or moves during the walk is still handed out.
 */
#include "host/unitlists.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/units/unit.h"

namespace {

constexpr int LISTDEPTH = 8;

// A pop leaves the entries in place; the next make at that depth clears them.
struct walklist {
    std::vector<int> entries;
    std::size_t next = 0;
};

std::array<walklist, LISTDEPTH> unitlists;
int unitdepth = 0;
std::array<walklist, LISTDEPTH> playerlists;
int playerdepth = 0;

// Every entry swaps with a random one at or after it, front to back.
void shuffle(std::vector<int> &v)
{
    const int n = static_cast<int>(v.size());
    // With no entry or one the loop does not run. The last entry has nothing left to swap with.
    for (int i = 0; i < n - 1; i++)
        std::swap(v[i], v[i + rndn(n - i)]);
}

}  // namespace

int makeunitlist(int owner, int lnr, int commanders, int dead)
{
    fatalif(unitdepth >= LISTDEPTH, "unitlists too deep");
    walklist &l = unitlists[unitdepth++];
    l.entries.clear();
    l.next = 0;
    for (int u = 0; u <= highestunit; u++) {
        const unitrec &r = unit[u];
        if (r.mnr <= 0)
            continue;
        if (!dead && r.hp <= 0)
            continue;
        if (owner >= 0 && r.owner != owner)
            continue;
        if (lnr >= 0 && r.lnr != lnr)
            continue;
        if (commanders == 1 && r.cnr < 0)
            continue;
        if (commanders == -1 && r.cnr >= 0)
            continue;
        l.entries.push_back(u);
    }
    shuffle(l.entries);
    return static_cast<int>(l.entries.size());
}

int nextunit()
{
    // No list at all answers -1 too, just like a finished one.
    if (unitdepth <= 0)
        return -1;
    walklist &l = unitlists[unitdepth - 1];
    return l.next < l.entries.size() ? l.entries[l.next++] : -1;
}

void popunitlist()
{
    fatalif(unitdepth <= 0, "too many popunitlist");
    unitdepth--;
}

int makeplayerlist()
{
    fatalif(playerdepth >= LISTDEPTH, "playerlists too deep");
    walklist &l = playerlists[playerdepth++];
    l.entries.clear();
    l.next = 0;
    for (int n = 0; n < MAXNATIONS; n++)
        if (kingdom[n].controller == 1 || kingdom[n].controller == 2)
            l.entries.push_back(n);
    shuffle(l.entries);
    return static_cast<int>(l.entries.size());
}

int nextplayer()
{
    if (playerdepth <= 0)
        return -1;
    walklist &l = playerlists[playerdepth - 1];
    return l.next < l.entries.size() ? l.entries[l.next++] : -1;
}

void popplayerlist()
{
    fatalif(playerdepth <= 0, "too many popplayerlist");
    playerdepth--;
}
