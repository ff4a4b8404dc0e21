// The spell table as the world rules read it: a spell's attribute list and
// the link from a global enchantment to the spell that makes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/tables/attrkeys.h"

constexpr int MAXSPELLS = 8000;
constexpr int spellattrcap = 15;  // attribute pairs of a spell
constexpr int16_t spellres_end = 255;   // research level of the end row
constexpr int16_t spellres_free = 254;  // research level of an unused row

// Effect numbers of the spells that lay a global enchantment; the
// enchantment's number is the spell's damage value.
constexpr int spelleff_battleench = 81;
constexpr int spelleff_ritench_first = 10081;
constexpr int spelleff_ritench_last = 10084;

struct spellrec {
    char name[36];
    int16_t school;
    int16_t reslevel;       // research level; spellres_end ends the table
    int8_t path[2];         // -1 none
    int8_t pathlevel[2];
    int16_t gems;
    int16_t fatigue;
    int16_t range;
    int16_t aoe;
    int16_t nbr;
    int16_t prec;
    int32_t effect;
    int16_t flightspr[2];   // flight look (10000 and above: visual effect + 10000), frames
    int64_t damage;
    uint64_t sflags;
    int32_t nextspell;      // follow-up spell, 0 none
    int32_t sspare;
    int16_t sound;          // sample played when cast
    int16_t explspr[2];     // explosion look, frames
    int16_t sspare2;
    int32_t attrkey[spellattrcap];  // ukey numbers, 0 ends the list
    int64_t attrval[spellattrcap];
};
static_assert(sizeof(spellrec) == 280, "spell rows are 280 bytes");

extern spellrec spell[MAXSPELLS];

// Row 0 the empty spell, every other row unused, the end mark at row 1.
void resetspells();
void setspellend(int snr);
bool isspellend(int snr);
// Fixture and data helpers.
void clearspell(int snr);
void setspellname(int snr, std::string_view name);
// Replaces the first pair of the key, or appends one; 0 when the list is full.
int setspellattr(int snr, ukey key, int64_t value);

// The first value of the key in the spell's attribute list, 0 when absent or
// for a spell outside the table.
int64_t spellattr(int snr, ukey key);
// The spell that global enchantment number enchnr stands for, 0 when none.
int ench2spell(int enchnr);

// While one is held, the spell table is taken to stand as it is: an
// enchantment that no spell lays is remembered as such, not looked for
// again through every row at each province's scales. The month's steps hold
// one (they never write spells); its end forgets what it remembered.
// enchspellmemomode -1 remembers nothing (the plain road).
struct enchspellhold {
    enchspellhold();
    ~enchspellhold();
    enchspellhold(const enchspellhold &) = delete;
    enchspellhold &operator=(const enchspellhold &) = delete;
};
extern int enchspellmemomode;

// 1 for rituals that carry the caster away, 2 for those that carry an army,
// 0 for every other spell.
int ritualclass(int snr);
