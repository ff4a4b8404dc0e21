// The monster table: one fixed record per creature type, compiled in and
// changed in place by mods. Units name their type by row number (mnr).
//
// Row 0 is "no one", never a real creature, but a lookup of 0 is legal and
// yields that row. The shipped rows follow it; the row after the last shipped
// row is the end mark (named "end", spr -1). Loops over shipped rows stop at
// the mark; lookups by number never look at it. Mods add types from
// firstnewmonster on.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/tables/attrkeys.h"

constexpr int monstercap = 20000;     // rows 0..19999
constexpr int firstnewmonster = 5000; // "#newmonster" takes 5000..19999
constexpr int monattrcap = 48;        // attribute pairs of a type
constexpr int monweaponcap = 10;      // weapons of a type
constexpr int monarmorcap = 5;        // armours of a type (mods give at most 3)
constexpr int modmonarmors = 3;

// Rows the rules name by number.
constexpr int mon_noone = 0;       // "no one"
constexpr int mon_projection = 10; // shows the sprite named by unit effect 331

struct monattrpair {
    int64_t key;    // a ukey number; 0 ends the list
    int64_t value;  // readers use the low 32 bits
};

// One creature type. Field names are the mod command words that set them.
struct monrec {
    char name[36];              // "end" on the end mark
    int32_t spr;                // sprite number; -1 on the end mark
    int16_t ap;                 // combat speed
    int16_t mapmove;            // 100 or more: teleporting movement
    int16_t size;               // 1..10
    int16_t hp;
    int16_t prot;               // natural protection
    int16_t str;
    int16_t enc;                // fatigue per action
    int16_t prec;
    int16_t att;
    int16_t def;
    int16_t mr;
    int16_t mor;                // 50: fixed morale
    monattrpair attr[monattrcap];
    int16_t weapon[monweaponcap]; // first 0 ends the list
    int16_t armor[monarmorcap];   // first value below 1 ends the list
    int16_t gcost;
    int16_t rcost;
    int32_t rpcost;
    uint64_t flags;             // the monflag word (mf_*)
    uint32_t flags2;            // the second monster flag word (m2_*)
    int32_t shape;              // body shape code (shape_*)
};
static_assert(sizeof(monrec) == 888, "monster rows are 888 bytes");

extern monrec monster[monstercap];

// The monflag word. Bits 45..63 are never set; bit 37 and bit 42 have no
// command and no reader here.
constexpr uint64_t mf_heal             = 1ull << 0;
constexpr uint64_t mf_mounted          = 1ull << 1;
constexpr uint64_t mf_animal           = 1ull << 2;
constexpr uint64_t mf_amphibian        = 1ull << 3;
constexpr uint64_t mf_wastesurvival    = 1ull << 4;
constexpr uint64_t mf_undead           = 1ull << 5;
constexpr uint64_t mf_coldres          = 1ull << 6;
constexpr uint64_t mf_heat             = 1ull << 7;   // heat aura 3 (compiled-in)
constexpr uint64_t mf_neednoteat       = 1ull << 8;
constexpr uint64_t mf_fireres          = 1ull << 9;
constexpr uint64_t mf_poisonres        = 1ull << 10;
constexpr uint64_t mf_aquatic          = 1ull << 11;
constexpr uint64_t mf_flying           = 1ull << 12;
constexpr uint64_t mf_trample          = 1ull << 13;
constexpr uint64_t mf_immobile         = 1ull << 14;
constexpr uint64_t mf_immortal         = 1ull << 15;
constexpr uint64_t mf_cold             = 1ull << 16;  // cold aura 3 (compiled-in)
constexpr uint64_t mf_forestsurvival   = 1ull << 17;
constexpr uint64_t mf_shockres         = 1ull << 18;
constexpr uint64_t mf_swampsurvival    = 1ull << 19;
constexpr uint64_t mf_demon            = 1ull << 20;
constexpr uint64_t mf_holy             = 1ull << 21;
constexpr uint64_t mf_mountainsurvival = 1ull << 22;
constexpr uint64_t mf_glamour          = 1ull << 23;
constexpr uint64_t mf_noheal           = 1ull << 24;
constexpr uint64_t mf_ethereal         = 1ull << 25;
constexpr uint64_t mf_pooramphibian    = 1ull << 26;
constexpr uint64_t mf_stealthy         = 1ull << 27;
constexpr uint64_t mf_noitem           = 1ull << 28;
constexpr uint64_t mf_coldblood        = 1ull << 29;
constexpr uint64_t mf_inanimate        = 1ull << 30;
constexpr uint64_t mf_female           = 1ull << 31;
constexpr uint64_t mf_bluntres         = 1ull << 32;
constexpr uint64_t mf_slashres         = 1ull << 33;
constexpr uint64_t mf_pierceres        = 1ull << 34;
constexpr uint64_t mf_slowrec          = 1ull << 35;
constexpr uint64_t mf_float            = 1ull << 36;
constexpr uint64_t mf_bit37            = 1ull << 37;  // compiled-in only
constexpr uint64_t mf_blink            = 1ull << 38;
constexpr uint64_t mf_snow             = 1ull << 39;
constexpr uint64_t mf_swimming         = 1ull << 40;
constexpr uint64_t mf_domimmortal      = 1ull << 41;
constexpr uint64_t mf_illusion         = 1ull << 43;
constexpr uint64_t mf_spiritform       = 1ull << 44;

// The second monster flag word.
constexpr uint32_t m2_magicbeing       = 1u << 0;
constexpr uint32_t m2_bit1             = 1u << 1;   // compiled-in only
constexpr uint32_t m2_almostundead     = 1u << 2;
constexpr uint32_t m2_poormagicleader  = 1u << 3;
constexpr uint32_t m2_okmagicleader    = 1u << 4;
constexpr uint32_t m2_goodmagicleader  = 1u << 5;
constexpr uint32_t m2_expertmagicleader = 1u << 6;
constexpr uint32_t m2_superiormagicleader = 1u << 7;
constexpr uint32_t m2_poorundeadleader = 1u << 8;
constexpr uint32_t m2_okundeadleader   = 1u << 9;
constexpr uint32_t m2_goodundeadleader = 1u << 10;
constexpr uint32_t m2_expertundeadleader = 1u << 11;
constexpr uint32_t m2_superiorundeadleader = 1u << 12;
constexpr uint32_t m2_bit20            = 1u << 20;  // compiled-in only
constexpr uint32_t m2_norout           = 1u << 21;  // no routing penalty (compiled-in)
constexpr uint32_t m2_bit22            = 1u << 22;  // compiled-in only
constexpr uint32_t m2_bit23            = 1u << 23;  // compiled-in only
constexpr uint32_t m2_noleader         = 1u << 24;
constexpr uint32_t m2_poorleader       = 1u << 25;
constexpr uint32_t m2_goodleader       = 1u << 26;
constexpr uint32_t m2_expertleader     = 1u << 27;
constexpr uint32_t m2_superiorleader   = 1u << 28;
// The level groups: each level command clears its group first. Ordinary
// leadership is the state with none of m2_leaders set.
constexpr uint32_t m2_magicleaders  = 0x1fu << 3;
constexpr uint32_t m2_undeadleaders = 0x1fu << 8;
constexpr uint32_t m2_leaders       = 0x1fu << 24;

// Body shape codes: the low byte is the kind, the next byte a body-part mask.
constexpr int32_t shape_humanoid  = 0x701;
constexpr int32_t shape_quadruped = 0x4d03;
constexpr int32_t shape_lizard    = 0x5505;
constexpr int32_t shape_naga      = 0x4e07;  // 19975; the whole value marks a naga
constexpr int32_t shape_snake     = 0x5408;
constexpr int32_t shape_bird      = 0x2d0a;
constexpr int32_t shape_djinn     = 0x60c;
constexpr int32_t shape_troglodyte = 0x30d;
constexpr int32_t shape_misc      = 0xe;
constexpr int32_t shape_twoarms   = 0x200;   // two arms by default
constexpr int32_t shape_head      = 0x400;   // has a head

// Item-slot masks (attribute 182) that the shape commands store.
constexpr int64_t slots_mountedhumanoid = 0xd2206;
constexpr int64_t slots_quadruped  = 0xc0000;
constexpr int64_t slots_lizard     = 0x10c2000;
constexpr int64_t slots_troglodyte = 0xf0206;
constexpr int64_t slots_noitem     = 0xc0000;  // the two misc slots only

// Empties the table to row 0 ("no one") and the end mark at row 1, the
// state before any game data is applied. Runs once at program load.
void resetmonsters();

// The row of a type, checked against the capacity ("monrow: bad mnr").
monrec &monrow(int mnr);

// End mark of the shipped rows.
bool ismonend(int mnr);
// Writes the end mark at a row (the data loader, after the last shipped row).
void setmonend(int mnr);
// The number of the end mark: the first row after row 0 that is one, or
// monstercap when a mod has overwritten it.
int monendrow();
// While the game's own data is first read at the program's start, the rows
// from this one up to the row before the last are still zero as the program
// image left them and are made free rows only when the data reaches them:
// walks over the table may skip them, they hold neither a name nor an end.
// -1 at every other time.
extern int monfreshfrom;

// The bit that a monster flag command word sets in the monflag word, or -1.
int monflagbyword(std::string_view word);
// The bit that a second-word command word sets, or -1 (also for "okleader",
// "nomagicleader" and the like, which only clear).
int monflag2byword(std::string_view word);

// Applies a flag or shape command to a type the way the mod commands do,
// with the bits each one clears and the attributes it also stores. value is
// the command's number where it takes one ("coldres" 100 is the intrinsic
// resistance, any other value an attribute). Returns 1 when the word is such
// a command, 0 otherwise (the row is then unchanged).
int monflagcmd(int mnr, std::string_view word, int value);

// Fixture and data helpers. They keep every list terminated and refuse
// (returning 0 with a "*** " log line) what does not fit.
void clearmon(int mnr);
void setmonname(int mnr, std::string_view name);
struct monstats {
    int hp = 10, prot = 0, mr = 10, mor = 10, str = 10, att = 10, def = 10,
        prec = 10, enc = 1, ap = 12, mapmove = 14, size = 2;
};
void setmonstats(int mnr, const monstats &s);
// Replaces the first pair of the key, or appends one.
int setmonattr(int mnr, ukey key, int64_t value);
// Appends a pair even when the key is present (a list may hold a key twice).
int addmonattr(int mnr, ukey key, int64_t value);
// Removes every pair of the key.
void delmonattr(int mnr, ukey key);
// The first pair's value (low 32 bits), or def when absent: the stored list
// only, without what the attribute engine adds for a type.
int monrawattr(int mnr, ukey key, int def);
int addmonweapon(int mnr, int wnr);
int addmonarmor(int mnr, int anr);
void clearmonweapons(int mnr);
void clearmonarmor(int mnr);
// "magicboost" with a path argument; 0 for a path argument that has no key.
int setmagicboost(int mnr, int path, int value);
// "sailing": total space and the largest unit size carried.
void setsailing(int mnr, int space, int maxsize);
