#include "world/tables/dscr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"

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
    // the one-colon key of a copy or of the built-in texts. A key too long
    // for any entry finds nothing rather than a shorter key.
    char full[500];
    if (prefix && prefix[0])
        std::snprintf(full, sizeof full, "%s %s", prefix, key);
    else
        std::snprintf(full, sizeof full, "%s", key);
    if (std::strlen(full) > sizeof want - 3) return -1;
    std::snprintf(want, sizeof want, "::%s", full);
    for (int i = (end - 1) & ~1; i >= 0; i -= 2)
        if (tab[i] && mystrcasecmp(tab[i], want) == 0) return i + 1 < cap ? i + 1 : -1;
    std::snprintf(want, sizeof want, ":%s", full);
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

namespace {

// The spell texts are looked up from the start: among two blocks of one key
// the earlier one tells.
int findspellfwd(const char *key)
{
    char want[200];
    if (!key || std::strlen(key) > sizeof want - 3) return 0;
    int end = 0;
    while (end < SPELLDSCRCAP && spelldscrtab[end] && std::strcmp(spelldscrtab[end], dscrend) != 0) end += 2;
    if (end >= SPELLDSCRCAP) end = SPELLDSCRCAP - 1;
    for (const char *form : {"::%s", ":%s"}) {
        std::snprintf(want, sizeof want, form, key);
        for (int i = 0; i + 1 < end; i += 2)
            if (spelldscrtab[i] && mystrcasecmp(spelldscrtab[i], want) == 0) return i + 1;
    }
    return 0;
}

int orzero(int i) { return i < 0 ? 0 : i; }

// A nation's text by its number, else by its name.
int nationdscr(const char *kind, int nat)
{
    if (nat < 0 || nat >= MAXNATIONS || nat > 499) return 0;
    const int i = getdscrf("%s%d nation%d", kind, nation[nat].era, nat);
    if (i > 0) return i;
    return getdscrf("%s%d %s", kind, nation[nat].era, nation[nat].name);
}

}  // namespace

int getdscrf(const char *fmt, ...)
{
    char key[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(key, sizeof key, fmt ? fmt : "", ap);
    va_end(ap);
    return orzero(finddscr(nullptr, key));
}

int mondscr(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    int i = getdscrf("mon%d", mnr);
    if (i <= 0 && monster[mnr].name[0]) i = orzero(finddscr(nullptr, monster[mnr].name));
    if (i > 0 && (!dscrtab[i] || !dscrtab[i][0])) return 0;
    return i;
}

int getspldscr(int snr)
{
    if (snr < 0) return 0;
    fatalif(snr > 7999, "getspldscr: bad splnr");
    return findspellfwd(spell[snr].name);
}

int getspldetdscr(int snr)
{
    fatalif(snr > 7999, "getspldetdscr: bad splnr");
    if (snr < 0) return 0;
    char key[60];
    std::snprintf(key, sizeof key, "details %s", spell[snr].name);
    return findspellfwd(key);
}

int eradscr(int nat) { return nationdscr("era", nat); }
int summarydscr(int nat) { return nationdscr("summary", nat); }
int briefdscr(int nat) { return nationdscr("brief", nat); }

const char *dscrtext(int i)
{
    if (i <= 0 || i >= DSCRCAP || !dscrtab[i]) return "no description available";
    return dscrtab[i];
}

const char *spelldscrtext(int i)
{
    if (i <= 0 || i >= SPELLDSCRCAP || !spelldscrtab[i]) return "No description available.";
    return spelldscrtab[i];
}
