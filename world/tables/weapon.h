// The weapon table: one fixed record per weapon, compiled in and changed in
// place by mods. Monster rows and items name weapons by row number.
//
// Row 0 is "Nothing" and 0 means "no weapon" in every list. The row after
// the last shipped row is the end mark (named "end", dmg -999). A reference
// is valid for 1..3999.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/tables/attrkeys.h"

constexpr int weaponcap = 4000;
constexpr int weapattrcap = 7;
constexpr int weapend_dmg = -999;
// The most secondary weapons one strike follows: a mod's chain that loops
// or runs on is cut there, by the battle and the weapon boxes alike.
constexpr int weapchainmax = 100;

// Rows the rules name by number.
constexpr int wpn_nothing = 0;
constexpr int wpn_hoof = 56;        // never on a mounted type
constexpr int wpn_fist = 92;        // default of a unit with free hands
constexpr int wpn_uselesskick = 346;// default of a unit that can use the feet slot
constexpr int wpn_headbutt = 538;   // default of any other unit

struct weapattrpair {
    int32_t key;    // a ukey number; 0 ends the list
    int32_t value;
};

struct weaprec {
    char name[36];          // "end" on the end mark
    int64_t dmg;            // -999 on the end mark
    int16_t att;            // -25..25
    int16_t def;            // -25..25
    int16_t effect;         // shared effect number of the hit (dt_* commands)
    int16_t len;            // 0..7
    int16_t range;          // 0 melee; -k: the wielder's strength / k
    int16_t nratt;          // -3..100
    int16_t ammo;           // 0..30
    uint64_t flags;         // wf_*
    int16_t secondary;      // weapon number of the secondary effect
    int16_t flyspr[2];      // projectile sprite and its animation value
    int16_t explspr[2];     // explosion sprite and its animation value
    int16_t aoe;            // 0..1000
    int16_t sound;
    int16_t rcost;          // 0..1000
    weapattrpair attr[weapattrcap];
};

extern weaprec weapon[weaponcap];

// The weapon flag word. Shipped rows also use bits 4, 14, 16, 20, 33, 34,
// 36, 49 and 61, which no command sets.
constexpr uint64_t wf_fullstr         = 1ull << 0;
constexpr uint64_t wf_twohanded       = 1ull << 1;
constexpr uint64_t wf_demonundead     = 1ull << 3;
constexpr uint64_t wf_fire            = 1ull << 5;
constexpr uint64_t wf_armorpiercing   = 1ull << 6;
constexpr uint64_t wf_armornegating   = 1ull << 7;
constexpr uint64_t wf_soulslaying     = 1ull << 8;
constexpr uint64_t wf_cold            = 1ull << 9;
constexpr uint64_t wf_shock           = 1ull << 11;
constexpr uint64_t wf_mrnegates       = 1ull << 12;
constexpr uint64_t wf_poison          = 1ull << 13;
constexpr uint64_t wf_sacredonly      = 1ull << 15;
constexpr uint64_t wf_mind            = 1ull << 17;
constexpr uint64_t wf_friendlyimmune  = 1ull << 18;
constexpr uint64_t wf_undeadimmune    = 1ull << 19;
constexpr uint64_t wf_mundane         = 1ull << 21;  // not magic
constexpr uint64_t wf_enemyimmune     = 1ull << 22;
constexpr uint64_t wf_uwok            = 1ull << 23;
constexpr uint64_t wf_mrnegateseasily = 1ull << 24;
constexpr uint64_t wf_ironweapon      = 1ull << 26;
constexpr uint64_t wf_bonus           = 1ull << 27;  // not a wielded weapon
constexpr uint64_t wf_undeadonly      = 1ull << 28;
constexpr uint64_t wf_inanimateimmune = 1ull << 29;
constexpr uint64_t wf_charge          = 1ull << 31;
constexpr uint64_t wf_norepel         = 1ull << 37;
constexpr uint64_t wf_pierce          = 1ull << 38;
constexpr uint64_t wf_blunt           = 1ull << 39;
constexpr uint64_t wf_slash           = 1ull << 40;
constexpr uint64_t wf_acid            = 1ull << 41;
constexpr uint64_t wf_sizeresist      = 1ull << 42;
constexpr uint64_t wf_hardmrneg       = 1ull << 44;
constexpr uint64_t wf_unrepel         = 1ull << 45;
constexpr uint64_t wf_flyingimmune    = 1ull << 46;
constexpr uint64_t wf_natural         = 1ull << 53;
constexpr uint64_t wf_internal        = 1ull << 55;
constexpr uint64_t wf_halfstr         = 1ull << 58;
constexpr uint64_t wf_bowstr          = 1ull << 62;
constexpr uint64_t wf_strengths       = wf_fullstr | wf_halfstr | wf_bowstr;

// Empties the table to row 0 ("Nothing") and the end mark at row 1, the
// state before any game data is applied. Runs once at program load.
void resetweapons();

// The row of a weapon, checked against the capacity ("weaprow: bad wnr").
weaprec &weaprow(int wnr);

bool isweapend(int wnr);
// Writes the end mark at a row.
void setweapend(int wnr);
// The number of the end mark, or weaponcap when there is none.
int weapendrow();

// The bit a weapon flag command word sets, or -1 (also for words that only
// clear, like "magic", "nouw", "nostr", and for the two "...only" words that
// set two bits).
int weapflagbyword(std::string_view word);
// Applies a weapon flag command with the bits it clears and the attribute
// it also stores. Returns 1 when the word is one, 0 otherwise.
int weapflagcmd(int wnr, std::string_view word, int value);
// The effect number a "dt_" command word sets, or -1.
int weapeffectbyword(std::string_view word);

// Fixture and data helpers.
// An empty weapon: mundane, full strength, no attributes.
void clearweapon(int wnr);
void setweapname(int wnr, std::string_view name);
// Replaces the first pair of the key, or appends one; 0 when the list is full.
int setweapattr(int wnr, ukey key, int value);
// The first pair's value, or def when absent.
int weaprawattr(int wnr, ukey key, int def);
