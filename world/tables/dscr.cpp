#include "world/tables/dscr.h"

#include <cstdio>

#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"
#include "world/tables/monster.h"

const char dscrend[] = ":end";
const char *dscrtab[DSCRCAP];
const char *spelldscrtab[SPELLDSCRCAP];
bool dscrheap[DSCRCAP];
bool spelldscrheap[SPELLDSCRCAP];

namespace {

const int dscr_ready = (resetdscrs(), 1);

int findin(const char *const *tab, int cap, const char *prefix, const char *key)
{
    if (!key) return -1;
    // Keys stand at the even slots, each text behind its key: a text that
    // reads ":end" or like a key is never taken for one.
    int end = 0;
    while (end < cap && tab[end] && std::strcmp(tab[end], dscrend) != 0) end += 2;
    if (end >= cap) end = cap - 1;
    char want[200];
    // The two-colon key a mod writes ("::mon5001", "::era1 nation5") wins over
    // the one-colon key of a copy or of the built-in texts.
    if (prefix && prefix[0])
        std::snprintf(want, sizeof want, "::%s %s", prefix, key);
    else
        std::snprintf(want, sizeof want, "::%s", key);
    for (int i = (end - 1) & ~1; i >= 0; i -= 2)
        if (tab[i] && mystrcasecmp(tab[i], want) == 0) return i + 1 < cap ? i + 1 : -1;
    std::snprintf(want, sizeof want, ":%s", key);
    for (int i = (end - 1) & ~1; i >= 0; i -= 2)
        if (tab[i] && mystrcasecmp(tab[i], want) == 0) return i + 1 < cap ? i + 1 : -1;
    return -1;
}

}  // namespace

namespace {

template <int N>
void emptytable(const char *(&tab)[N], bool (&heap)[N])
{
    for (int i = 0; i < N; i++) {
        if (heap[i] && tab[i]) myfree(const_cast<char *>(tab[i]));
        heap[i] = false;
        tab[i] = nullptr;
    }
}

}  // namespace

void resetdscrs()
{
    emptytable(dscrtab, dscrheap);
    emptytable(spelldscrtab, spelldscrheap);
    dscrtab[0] = dscrend;
    spelldscrtab[0] = dscrend;
}

int finddscr(const char *prefix, const char *key) { return findin(dscrtab, DSCRCAP, prefix, key); }

int findspelldscr(const char *key) { return findin(spelldscrtab, SPELLDSCRCAP, nullptr, key); }

int mondscridx(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    char key[32];
    std::snprintf(key, sizeof key, "mon%d", mnr);
    int i = finddscr(nullptr, key);
    if (i < 0 && monster[mnr].name[0]) i = finddscr(nullptr, monster[mnr].name);
    return i < 0 ? 0 : i;
}
