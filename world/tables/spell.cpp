#include "world/tables/spell.h"

#include <atomic>
#include <cstring>

#include <strings.h>

#include "runtime/exit.h"
#include "runtime/log.h"

spellrec spell[MAXSPELLS];

namespace {

// The spell found for each enchantment number (plus one; 0 unknown). The
// scale and weather rules ask for the same few enchantments over and over,
// and each miss walks the whole table. Forgotten whenever a row is cleared or
// renamed, which is how the data loader and mods rewrite spells; a hit is
// still checked against the row before it is used.
constexpr int ENCHMEMO = 32768;
std::atomic<int16_t> enchmemo[ENCHMEMO];
// Loading rewrites row after row; the memo is emptied once, at the next
// lookup, rather than on every write.
std::atomic<bool> enchmemostale{true};
// Holds taken: while any is, a miss is remembered too (as nospell).
std::atomic<int> enchholds{0};
constexpr int16_t nospell = -1;

void forgetenchspells()
{
    enchmemostale.store(true, std::memory_order_relaxed);
}

void emptystalememo()
{
    if (!enchmemostale.exchange(false, std::memory_order_relaxed)) return;
    for (auto &m : enchmemo) m.store(0, std::memory_order_relaxed);
}

const int spells_ready = (resetspells(), 1);

bool laysench(const spellrec &s)
{
    return s.effect == spelleff_battleench ||
           (s.effect >= spelleff_ritench_first && s.effect <= spelleff_ritench_last);
}

}  // namespace

namespace {

void clearrow(int snr)
{
    spellrec &s = spell[snr];
    std::memset(&s, 0, sizeof s);
    s.path[0] = s.path[1] = -1;
}

}  // namespace

void clearspell(int snr)
{
    fatalif(snr < 0 || snr >= MAXSPELLS, "clearspell: bad snr");
    forgetenchspells();
    clearrow(snr);
}

void resetspells()
{
    forgetenchspells();
    for (int i = 0; i < MAXSPELLS; i++) {
        clearrow(i);
        spell[i].reslevel = spellres_free;
    }
    clearspell(0);
    setspellend(1);
}

void setspellend(int snr)
{
    clearspell(snr);
    setspellname(snr, "end");
    spell[snr].reslevel = spellres_end;
}

bool isspellend(int snr)
{
    return snr >= 0 && snr < MAXSPELLS && spell[snr].reslevel == spellres_end;
}

void setspellname(int snr, std::string_view name)
{
    fatalif(snr < 0 || snr >= MAXSPELLS, "setspellname: bad snr");
    forgetenchspells();
    char *dst = spell[snr].name;
    size_t n = name.size() < sizeof spell[snr].name - 1 ? name.size() : sizeof spell[snr].name - 1;
    std::memcpy(dst, name.data(), n);
    std::memset(dst + n, 0, sizeof spell[snr].name - n);
}

int setspellattr(int snr, ukey key, int64_t value)
{
    fatalif(snr < 0 || snr >= MAXSPELLS, "setspellattr: bad snr");
    spellrec &s = spell[snr];
    if (keynr(key) <= 0) return 0;
    for (int i = 0; i < spellattrcap; i++) {
        if (s.attrkey[i] == keynr(key)) {
            s.attrval[i] = value;
            return 1;
        }
        if (s.attrkey[i] != 0) continue;
        s.attrkey[i] = keynr(key);
        s.attrval[i] = value;
        if (i + 1 < spellattrcap) s.attrkey[i + 1] = 0;
        return 1;
    }
    return 0;
}

int64_t spellattr(int snr, ukey key)
{
    if (snr < 0 || snr >= MAXSPELLS || keynr(key) < 1) return 0;
    const spellrec &s = spell[snr];
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++)
        if (s.attrkey[i] == keynr(key)) return s.attrval[i];
    return 0;
}

// Four enchantments of the battlefield stand for the spell of their name,
// whichever spell lays their number: a fire wall's or a darkness's icon
// shows that spell even when a mod's spell lays the same number. A mod may
// remove the named spell; then the enchantment stands for no spell, said
// once in the log.
static int namedenchspell(int enchnr)
{
    struct namedrow {
        int enchnr;
        const char *name;
    };
    static constexpr namedrow named[] = {
        {6, "Heat from Hell"}, {77, "Darkness"}, {73, "Vafur Flames"}, {45, "Foul Vapors"}};
    static std::atomic<int> memo[4];
    static std::atomic<bool> told[4];
    for (int k = 0; k < 4; k++) {
        if (named[k].enchnr != enchnr) continue;
        const int m = memo[k].load(std::memory_order_relaxed);
        if (m > 0 && m < MAXSPELLS && strcasecmp(spell[m].name, named[k].name) == 0) return m;
        int found = -1;
        for (int i = 1; i < MAXSPELLS && spell[i].reslevel != spellres_end; i++)
            if (strcasecmp(spell[i].name, named[k].name) == 0) found = i;
        if (found > 0) {
            memo[k].store(found, std::memory_order_relaxed);
            return found;
        }
        if (!told[k].exchange(true)) mess("*** ench2spell: no spell called %s\n", named[k].name);
        return 0;
    }
    return -1;
}

// Spells are looked up by their damage value, which is how a ritual or a
// battle spell names the enchantment it lays. Mods add spells past the end
// row, so the whole table is searched, passing over unused rows.
int ench2spell(int enchnr)
{
    if (enchnr < 1) return 0;
    const int named = namedenchspell(enchnr);
    if (named >= 0) return named;
    emptystalememo();
    if (enchnr < ENCHMEMO) {
        const int16_t seen = enchmemo[enchnr].load(std::memory_order_relaxed);
        if (seen == nospell && enchspellmemomode >= 0 && enchholds.load(std::memory_order_relaxed) > 0)
            return 0;
        const int m = seen - 1;
        if (m > 0 && m < MAXSPELLS && spell[m].reslevel < spellres_free && laysench(spell[m]) &&
            spell[m].damage == enchnr)
            return m;
    }
    for (int i = 1; i < MAXSPELLS; i++) {
        const spellrec &s = spell[i];
        if (s.reslevel >= spellres_free) continue;
        if (laysench(s) && s.damage == enchnr) {
            if (enchnr < ENCHMEMO) enchmemo[enchnr].store(int16_t(i + 1), std::memory_order_relaxed);
            return i;
        }
    }
    if (enchnr < ENCHMEMO && enchspellmemomode >= 0 && enchholds.load(std::memory_order_relaxed) > 0)
        enchmemo[enchnr].store(nospell, std::memory_order_relaxed);
    return 0;
}

int enchspellmemomode = 0;

enchspellhold::enchspellhold() { enchholds.fetch_add(1, std::memory_order_relaxed); }

enchspellhold::~enchspellhold()
{
    // What was remembered as laid by no spell is forgotten with the last
    // hold: the table may be written again after it.
    if (enchholds.fetch_sub(1, std::memory_order_relaxed) == 1) forgetenchspells();
}

int ritualclass(int snr)
{
    if (snr <= 0 || snr >= MAXSPELLS) return 0;
    switch (spell[snr].effect) {
    case 10019: case 10049: case 10095: return 1;
    case 10077: case 10079: return 2;
    default: return 0;
    }
}
