/*
 * Holds the weapon table and changes its rows in place, from a full reset down to single command
 * words. At load the table is all zero but for row 0 and the end mark at row 1, and the reset
 * brings that state back. Command words are looked up in small tables that give a bit, an
 * attribute key or an effect number; words that clear bits or do two things are compared one by
 * one after those. The command and attribute functions reach their row through one checked
 * accessor.
 */
#include "world/tables/weapon.h"

#include <cstring>

#include "runtime/log.h"
#include "runtime/strutil.h"
#include "runtime/exit.h"

weaprec weapon[weaponcap];

namespace {

// Zero at load: only the first row and the end are written at start.
void markempty()
{
    putname(weapon[0].name, "Nothing");
    setweapend(1);
}
// Initialised for the side effect of the call. Static storage is already zero by then, so writing
// two rows is enough. Static initialisers in other source files have no fixed order against this
// one and cannot count on those rows.
const int weapons_ready = (markempty(), 1);

// Weapon commands that set one bit and touch nothing else, in bit order.
struct flagword { const char *word; uint64_t bit; };
constexpr flagword plainweapflags[] = {
    {"twohanded", wf_twohanded},
    {"demonundead", wf_demonundead},
    {"fire", wf_fire},
    {"armorpiercing", wf_armorpiercing},
    {"armornegating", wf_armornegating},
    {"soulslaying", wf_soulslaying},
    {"cold", wf_cold},
    {"shock", wf_shock},
    {"mrnegates", wf_mrnegates},
    {"poison", wf_poison},
    {"sacredonly", wf_sacredonly},
    {"mind", wf_mind},
    {"friendlyimmune", wf_friendlyimmune},
    {"undeadimmune", wf_undeadimmune},
    {"enemyimmune", wf_enemyimmune},
    {"uwok", wf_uwok},
    {"mrnegateseasily", wf_mrnegateseasily},
    {"bonus", wf_bonus},
    {"inanimateimmune", wf_inanimateimmune},
    {"charge", wf_charge},
    {"norepel", wf_norepel},
    {"pierce", wf_pierce},
    {"blunt", wf_blunt},
    {"slash", wf_slash},
    {"acid", wf_acid},
    {"sizeresist", wf_sizeresist},
    {"hardmrneg", wf_hardmrneg},
    {"unrepel", wf_unrepel},
    {"flyingimmune", wf_flyingimmune},
    {"natural", wf_natural},
    {"internal", wf_internal},
};

// Strength words: each sets its bit and clears the other two ways of adding
// strength, so the last one given wins.
constexpr flagword strengthwords[] = {
    {"fullstr", wf_fullstr},
    {"halfstr", wf_halfstr},
    {"bowstr", wf_bowstr},
    {"thirdstr", wf_bowstr},
};

// Weapon attribute commands (the value goes to the weapon's attribute list).
struct attrword { const char *word; ukey key; };
// skip and skip2 share one key, so the later command replaces the value of the earlier.
constexpr attrword weapattrwords[] = {
    {"woodenweapon", ukey::woodenweapon},
    {"iceweapon", ukey::iceweapon},
    {"skip", ukey::skip},
    {"skip2", ukey::skip},
    {"flail", ukey::flail},
    {"beam", ukey::beam},
    {"notdismounted", ukey::notdismounted},
};

// The "dt_" commands and the effect number each sets.
struct effectword { const char *word; int effect; };
constexpr effectword effectwords[] = {
    {"dt_normal", 2},         {"dt_stun", 3},          {"dt_poison", 7},
    {"dt_aff", 11},           {"dt_holy", 24},         {"dt_large", 32},
    {"dt_small", 33},         {"dt_sizestun", 46},     {"dt_paralyze", 66},
    {"dt_weakness", 67},      {"dt_magic", 73},        {"dt_raise", 74},
    {"dt_constructonly", 96}, {"dt_drain", 103},       {"dt_weapondrain", 104},
    {"dt_demon", 107},        {"dt_cap", 109},         {"dt_realstun", 128},
    {"dt_interrupt", 129},    {"dt_bouncekill", 134},
};

int bitnr(uint64_t mask)
{
    // Counts the zero bits below the lowest set one: 1 << 5 gives 5. The result is undefined for
    // 0, so a mask must have a bit set.
    return __builtin_ctzll(mask);
}

}  // namespace

void resetweapons()
{
    std::memset(weapon, 0, sizeof weapon);
    markempty();
}

weaprec &weaprow(int wnr)
{
    fatalif(wnr < 0 || wnr >= weaponcap, "weaprow: bad wnr");
    return weapon[wnr];
}

bool isweapend(int wnr)
{
    if (wnr < 0 || wnr >= weaponcap) return false;
    // Name and damage must both match, so a weapon that is merely named "end" does not cut the
    // table short.
    return weapon[wnr].dmg == weapend_dmg && std::strcmp(weapon[wnr].name, "end") == 0;
}

void setweapend(int wnr)
{
    weaprec &w = weaprow(wnr);
    std::memset(&w, 0, sizeof w);
    putname(w.name, "end");
    w.dmg = weapend_dmg;
}

int weapendrow()
{
    // The lowest mark wins. When the table grows, the old mark has to be overwritten as well as a
    // new one set further up.
    for (int i = 1; i < weaponcap; i++)
        if (isweapend(i)) return i;
    return weaponcap;
}

int weapflagbyword(std::string_view word)
{
    for (const flagword &f : plainweapflags)
        if (word == f.word) return bitnr(f.bit);
    for (const flagword &f : strengthwords)
        if (word == f.word) return bitnr(f.bit);
    // Stands outside the word tables because its command also stores an attribute.
    if (word == "ironweapon") return bitnr(wf_ironweapon);
    return -1;
}

// Tries the word tables in turn and acts on the first match. The value matters only to the
// attribute words and ironweapon. A return of 1 says that the word was known, not that its
// attribute found room.
int weapflagcmd(int wnr, std::string_view word, int value)
{
    weaprec &w = weaprow(wnr);
    for (const flagword &f : plainweapflags) {
        if (word == f.word) {
            w.flags |= f.bit;
            return 1;
        }
    }
    for (const flagword &f : strengthwords) {
        if (word == f.word) {
            // Clearing all three first keeps at most one strength bit set: a full strength row
            // given halfstr loses bit 0 and gains bit 58.
            w.flags = (w.flags & ~wf_strengths) | f.bit;
            return 1;
        }
    }
    for (const attrword &a : weapattrwords) {
        if (word == a.word) {
            setweapattr(wnr, a.key, value);
            return 1;
        }
    }
    for (const effectword &e : effectwords) {
        if (word == e.word) {
            // A row holds one effect number, so the last such word given wins.
            w.effect = static_cast<int16_t>(e.effect);
            return 1;
        }
    }
    // The words ending in "only" both set wf_demonundead and differ in the second bit: bits 3 and
    // 28 for undeadonly, 3 and 19 for demononly.
    if (word == "nostr") w.flags &= ~wf_strengths;
    else if (word == "magic") w.flags &= ~wf_mundane;
    else if (word == "nouw") w.flags &= ~wf_uwok;
    else if (word == "undeadonly") w.flags |= wf_demonundead | wf_undeadonly;
    else if (word == "demononly") w.flags |= wf_demonundead | wf_undeadimmune;
    else if (word == "ironweapon") {
        w.flags |= wf_ironweapon;
        setweapattr(wnr, ukey::ironweapon, value);
    } else return 0;
    return 1;
}

int weapeffectbyword(std::string_view word)
{
    for (const effectword &e : effectwords)
        if (word == e.word) return e.effect;
    return -1;
}

void clearweapon(int wnr)
{
    weaprec &w = weaprow(wnr);
    std::memset(&w, 0, sizeof w);
    // Clearing a row that held the end mark removes the mark, as its name and damage go to zero.
    w.flags = wf_mundane | wf_fullstr;
}

void setweapname(int wnr, std::string_view name)
{
    putname(weaprow(wnr).name, name);
}

int setweapattr(int wnr, ukey key, int value)
{
    weaprec &w = weaprow(wnr);
    if (key == ukey::none) return 0;
    // One pass both replaces and appends: pairs lie packed from the front, so reaching a 0 key
    // proves that the key is not in the list.
    for (int i = 0; i < weapattrcap; i++) {
        if (w.attr[i].key == keynr(key)) {
            w.attr[i].value = value;
            return 1;
        }
        if (w.attr[i].key != 0) continue;
        w.attr[i].key = keynr(key);
        w.attr[i].value = value;
        if (i + 1 < weapattrcap) w.attr[i + 1].key = 0;
        return 1;
    }
    // Reached only when all 7 pairs carry other keys; the row is left unchanged.
    mess("*** %s: too many weapon attributes, %d dropped", w.name, keynr(key));
    return 0;
}

// A stored value equal to def looks just like an absent key, so choose a def that no pair can hold
// where the difference matters.
int weaprawattr(int wnr, ukey key, int def)
{
    const weaprec &w = weaprow(wnr);
    for (int i = 0; i < weapattrcap && w.attr[i].key != 0; i++)
        if (w.attr[i].key == keynr(key)) return w.attr[i].value;
    return def;
}
