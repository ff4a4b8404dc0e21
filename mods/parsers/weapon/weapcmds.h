// The command words of the weapon parser that are plain data: flags, the
// strength rules, weapon attributes and hit effects, each in the order the
// parser tries them.
#pragma once

#include <cstdint>

// The 1 is widened to 64 bits before the shift because the table uses bits up to 62; shifting a
// plain int that far is undefined. wbit(5) is 32.
constexpr uint64_t wbit(int b) { return uint64_t{1} << b; }

// A flag word: the bits it sets and clears; a weapon attribute it also
// stores (key 0: none).
struct weapflagrow {
    const char *word;
    // The parser sets first and clears second, (flags | set) & ~clear, so a bit named in both
    // would end up clear.
    uint64_t set, clear;
    // The pair is stored only when key is not 0, apart from any change to the flags. ironweapon is
    // the one row that does both: bit 26 and key 266 with value 1.
    int key, value;
};

// The strength rows share bits 0, 58 and 62. Each clears what it does not set, so the last word
// wins: #halfstr after #fullstr turns bit 0 off and bit 58 on. A new strength word has to clear
// the others' bits too. Most other rows only add bits and so combine: #demononly gives the same
// bits as #demonundead with #undeadimmune, 3 and 19. skip and skip2 share key 900, so the later
// one replaces the value of the earlier.
inline constexpr weapflagrow weapflagcmds[] = {
    // How much of the wielder's strength is added.
    {"nostr", 0, wbit(0) | wbit(58) | wbit(62), 0, 0},
    {"fullstr", wbit(0), wbit(58) | wbit(62), 0, 0},
    {"halfstr", wbit(58), wbit(0) | wbit(62), 0, 0},
    {"thirdstr", wbit(62), wbit(0) | wbit(58), 0, 0},
    {"bowstr", wbit(62), wbit(0) | wbit(58), 0, 0},
    // Properties of the hit.
    {"twohanded", wbit(1), 0, 0, 0},
    {"sacredonly", wbit(15), 0, 0, 0},
    {"demonundead", wbit(3), 0, 0, 0},
    {"mind", wbit(17), 0, 0, 0},
    {"fire", wbit(5), 0, 0, 0},
    {"friendlyimmune", wbit(18), 0, 0, 0},
    {"armorpiercing", wbit(6), 0, 0, 0},
    {"undeadimmune", wbit(19), 0, 0, 0},
    {"armornegating", wbit(7), 0, 0, 0},
    {"magic", 0, wbit(21), 0, 0},
    {"soulslaying", wbit(8), 0, 0, 0},
    {"enemyimmune", wbit(22), 0, 0, 0},
    {"cold", wbit(9), 0, 0, 0},
    {"uwok", wbit(23), 0, 0, 0},
    {"shock", wbit(11), 0, 0, 0},
    {"nouw", 0, wbit(23), 0, 0},
    {"mrnegates", wbit(12), 0, 0, 0},
    {"mrnegateseasily", wbit(24), 0, 0, 0},
    {"poison", wbit(13), 0, 0, 0},
    {"ironweapon", wbit(26), 0, 266, 1},
    {"undeadonly", wbit(3) | wbit(28), 0, 0, 0},
    {"bonus", wbit(27), 0, 0, 0},
    {"demononly", wbit(3) | wbit(19), 0, 0, 0},
    {"inanimateimmune", wbit(29), 0, 0, 0},
    {"charge", wbit(31), 0, 0, 0},
    {"norepel", wbit(37), 0, 0, 0},
    {"pierce", wbit(38), 0, 0, 0},
    {"blunt", wbit(39), 0, 0, 0},
    {"slash", wbit(40), 0, 0, 0},
    {"acid", wbit(41), 0, 0, 0},
    {"sizeresist", wbit(42), 0, 0, 0},
    {"hardmrneg", wbit(44), 0, 0, 0},
    {"unrepel", wbit(45), 0, 0, 0},
    {"flyingimmune", wbit(46), 0, 0, 0},
    {"natural", wbit(53), 0, 0, 0},
    {"internal", wbit(55), 0, 0, 0},
    // Weapon attributes only.
    {"flail", 0, 0, 935, 1},
    {"beam", 0, 0, 938, 1},
    {"skip", 0, 0, 900, 1},
    {"skip2", 0, 0, 900, 2},
    {"woodenweapon", 0, 0, 268, 1},
    {"iceweapon", 0, 0, 482, 1},
    {"notdismounted", 0, 0, 942, 1},
};

// One effect number per word. It replaces the weapon's effect outright, and it is cast to 16 bits
// when stored, so new numbers must fit that.
struct weapeffectrow {
    const char *word;
    int effect;
};

// A weapon holds one effect, so these words do not add up: #dt_poison followed by #dt_stun leaves
// 3, not 7. The damage value is a separate field and stays as it was.
inline constexpr weapeffectrow weapeffectcmds[] = {
    {"dt_normal", 2},          {"dt_magic", 73},      {"dt_stun", 3},      {"dt_raise", 74},
    {"dt_poison", 7},          {"dt_constructonly", 96}, {"dt_aff", 11},   {"dt_drain", 103},
    {"dt_holy", 24},           {"dt_weapondrain", 104}, {"dt_large", 32},  {"dt_demon", 107},
    {"dt_small", 33},          {"dt_cap", 109},       {"dt_sizestun", 46}, {"dt_realstun", 128},
    {"dt_paralyze", 66},       {"dt_interrupt", 129}, {"dt_weakness", 67}, {"dt_bouncekill", 134},
};

// The value commands with their clamp and the message of an empty line.
enum class weapfield { dmg, att, def, nratt, len, range, ammo, aoe, rcost, explspr, sound };

// A number outside min..max is moved to the nearer bound and not refused; empty is the text passed
// on for a line without a number.
struct weapvalrow {
    const char *word;
    weapfield field;
    int64_t min, max;
    const char *empty;
};

// With these bounds #att 40 stores 25 and #len -5 stores -1. Rows from INT64_MIN to INT64_MAX are
// not limited at all, which dmg needs because it keeps the full 64 bits. A row with a new field
// also needs its own case in valuecmd, or its number is read and then dropped.
inline constexpr weapvalrow weapvalcmds[] = {
    {"dmg", weapfield::dmg, INT64_MIN, INT64_MAX, "bad dmg for new weapon"},
    {"att", weapfield::att, -25, 25, "bad att for new weapon"},
    {"def", weapfield::def, -25, 25, "bad def for new weapon"},
    {"nratt", weapfield::nratt, -3, 100, "bad nratt for new weapon"},
    {"len", weapfield::len, -1, 7, "bad len for new weapon"},
    {"range", weapfield::range, -10, 100, "bad range for new weapon"},
    {"ammo", weapfield::ammo, 0, 30, "bad ammo for new weapon"},
    {"aoe", weapfield::aoe, 0, 1000, "bad aoe for new weapon"},
    {"rcost", weapfield::rcost, 0, 1000, "bad rcost for new weapon"},
    {"explspr", weapfield::explspr, INT64_MIN, INT64_MAX, "bad explspr for weapon"},
    {"sound", weapfield::sound, INT64_MIN, INT64_MAX, "bad sound for weapon"},
};
