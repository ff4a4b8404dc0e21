// The attribute engine: how one number for an ability is formed from every
// source a unit has: its monster type, the items it wears or carries, its
// unit effects, battle states, blessings and enchantments; and the totals of
// an ability over a province or a nation.
//
// Combining, where a function takes `sum`: non-zero adds every contribution;
// 0 keeps the largest, ignoring zeros, so the first non-zero contribution is
// taken even when it is negative and only a larger one replaces it.
//
// These are pure queries. The only writes are the province cache (while it
// is switched on) and the worn-item report `itemfxslot`.
#pragma once

#include <cstdint>
#include <cstring>

#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/units/unit.h"

// After getitemfx: the item slot (0..22) of the worn item that supplied the
// value, -9 when none did.
extern int itemfxslot;

// The unit whose dying the battle is resolving right now, -1 none. Its hit
// points have run out, yet its last moments still read what it carries
// (death bursts, reforming, revival) and its maximum hit points; every other
// dead unit keeps the neutral answers. Set only through dyingscope.
extern int dyingunit;
struct dyingscope {
    int prev;
    explicit dyingscope(int unr) : prev(dyingunit) { dyingunit = unr; }
    ~dyingscope() { dyingunit = prev; }
    dyingscope(const dyingscope &) = delete;
    dyingscope &operator=(const dyingscope &) = delete;
};

// ---- single sources ----

// True when none of the unit's effect slots holds a key: most units carry no
// effect at all, and every attribute lookup asks.
inline bool noeffects(const unitrec &u)
{
    static_assert(sizeof u.effkey == 20, "three words cover the effect keys");
    uint64_t a, b;
    uint32_t c;
    std::memcpy(&a, &u.effkey[0], 8);
    std::memcpy(&b, &u.effkey[4], 8);
    std::memcpy(&c, &u.effkey[8], 4);
    return (a | b | c) == 0;
}

// True when the commander wears no item at all: then the worn-item scans
// have nothing to find.
inline bool noitems(const comrec &c)
{
    static_assert(sizeof c.itemslot == 46, "six words cover the item slots");
    const auto *p = reinterpret_cast<const unsigned char *>(c.itemslot);
    uint64_t any = 0;
    for (int o = 0; o < 40; o += 8) {
        uint64_t w;
        std::memcpy(&w, p + o, 8);
        any |= w;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + 40, 6);
    return (any | tail) == 0;
}

// The value in the unit's first effect slot of that key, 0 without one.
inline int64_t getunitfx(int unr, ukey key)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "getunitfx: bad unr");
    const unitrec &u = unit[unr];
    if (keynr(key) < 1 || noeffects(u)) return 0;
    for (int i = 0; i < UNITEFFECTS; i++)
        if (u.effkey[i] == keynr(key)) return u.effval[i];
    return 0;
}
int hasunitfx(int unr, ukey key);
int64_t itemattr(int inr, ukey key);
int64_t itemattrdef(int inr, ukey key, int64_t def);
int itemhasattr(int inr, ukey key, int64_t value);
int64_t carrieditemattr(int unr, ukey key);
// The stored list only, without the type's special rules.
int monattr_raw(int mnr, ukey key, int def);
// The n-th pair of the key (from 0); for n <= 0 the type's resistances,
// auras and horror sight are added in.
int getmonattr(int mnr, ukey key, int n, int def);
int monattr_def(int mnr, ukey key, int def);
int monattr(int mnr, ukey key);
// 1 when getmonattr answers every key of the type with the default it is
// asked with: no pairs in its list and no flags to add from.
bool monattrsplain(int mnr);
// Items worn by a commander; n >= 0 answers the n-th counted value.
int comitemattr(int cnr, ukey key, int sum, int n);
// What a group master's items pass on to the members of its mount group.
int bestowattr(int master, ukey key, int sum);
// Flag words, battle enchantments, blessings and path levels.
int battleattr(int unr, ukey key, int sum);

// ---- totals ----
int64_t getitemfx(int cnr, ukey key, int sum);
int64_t unitattr(int unr, ukey key, int sum);
int64_t comattr(int cnr, ukey key, int sum);
int64_t unitattr_nofx(int unr, ukey key, int sum);
// Several keys of one unit at once: out[i] is exactly what unitattr (bit i
// of withfx set) or unitattr_nofx (bit clear) answers for keys[i]. The
// type's list, the flag words and the blessings are gone through once for
// all the keys; a commander's are asked key by key, in order.
constexpr int maxattrkeys = 16;
void unitattrs(int unr, const ukey *keys, uint32_t withfx, int n, int sum, int64_t *out);
// The same with what the lookup needs to know of the keys themselves
// gathered once by attrkeys: a step that asks the same fixed keys of every
// unit prepares them once. The list points at the keys, which must stay.
struct attrkeylist {
    const ukey *keys;
    int n;
    uint32_t withfx;
    uint32_t real, typeflag, battle;  // bit i: keys[i] is a key, the type's flags, a battle state
    uint32_t flagonly;                // bit i: the state of keys[i] is one bit of the flag words
    uint64_t folded;                  // the keys' numbers modulo 64
    uint32_t memo;                    // the list's own number for the battle's memo, 0 none
    bool worldly;                     // a key's state may read the world's enchantments
};
// Each list made here gets a number of its own, and while a battle is under
// way the answers for it may be remembered (see attrmemo below): make a list
// once and keep it, over keys that stay as they are.
attrkeylist attrkeys(const ukey *keys, uint32_t withfx, int n);
void unitattrs(int unr, const attrkeylist &kl, int sum, int64_t *out);

// ---- the battle's memo of kept key lists ----
// While a battle is under way the same unit is asked the same kept list
// many times over while nothing it reads changes. For a unit that leads
// nobody, carries nothing, rides with no master and is no god, the answer
// comes from its type, its two flag words, its effects, its owner and what
// its owner's blessings give (blessstate) alone: the memo keeps the answer
// with those, and answers again while they stand as they were. Units that
// hold no effect and are alike in the rest share one answer. The types,
// and a nation's gifts to its blessed, do not change during a battle. A
// blessed unit asked a list with awe is walked (its awe reads the world's
// enchantments), and so is every other unit.
//
// On from the battle's start (every answer kept before is forgotten) until
// it stops.
void attrmemostart();
void attrmemostop();
// 1: every remembered answer is walked too, and a difference counts in
// attrmemomisses; -1: nothing is remembered (the plain road); 0: normal.
extern int attrmemomode;
extern int64_t attrmemomisses;
// Answers given from the memo since the program started (for the tests).
extern int64_t attrmemohits;
// ---- units that answer a kept list with nothing ----
// Most units on a field answer the lists of the rare keys (the clouds and
// auras a body lays around it) with 0 for every key, asked of every unit at
// each of its regular steps. While a battle is under way a unit the memo
// above may answer, holding no effect, found to answer a list with nothing
// is kept so, with what the memo's answer stands on (its type, flag words,
// owner and its owner's blessings), and is known to answer nothing again
// while those stand.
//
// True when the unit is known so: out is left as it is. Else out holds
// what unitattrs answers, and false.
bool unitattrsifany(int unr, const attrkeylist &kl, int sum, int64_t *out);
// 1: every unit known to answer nothing is walked too, and a difference
// counts in attrnonemisses; -1: nothing is known (the plain road); 0:
// normal.
extern int attrnonemode;
extern int64_t attrnonemisses;
// Units found to answer nothing since the program started (for the tests).
extern int64_t attrnonehits;
int64_t unitattrnth(int unr, ukey key, int sum, int n);
int64_t unitattrunlessalive(int unr, ukey key, int sum);

// ---- province and nation totals ----
int provattr(int lnr, int nation, ukey key, int sum);
// Switching on from off empties the cache; switching off keeps it unused.
void provattrcache(int on);
int provattrmin(int lnr, int nation, ukey key, int negsum);
int teamprovattr(int lnr, int team, ukey key, int sum);
int nationunitattr(int nation, ukey key, int sum);

// ---- battlefield neighbourhood ----
int bfenemycount(int unr, int radius);
int bffriendcount(int unr, int radius);
