// The monster commands that take no value: flags, leadership levels and
// body shapes, in the order the parser tries them.
#pragma once

#include <cstdint>

#include "world/tables/monster.h"

// A flag command: the bits of the flag word it sets and clears, the bits of
// the second flag word it sets and clears, an attribute it stores (key 0:
// none; a value of 0 removes the attribute) and whether it makes the
// movement teleporting.
struct monflagrow {
    const char *word;
    uint64_t set, clear;
    uint32_t set2, clear2;
    int key;
    int64_t value;
    int teleport;
};

constexpr uint64_t mbit(int b) { return uint64_t{1} << b; }
constexpr uint32_t m2bit(int b) { return uint32_t{1} << b; }

inline constexpr monflagrow monflagcmds[] = {
    {"heal", mbit(0), 0, 0, 0, 0, 0, 0},
    {"mounted", mbit(1), 0, 0, 0, 0, 0, 0},
    {"animal", mbit(2), 0, 0, 0, 0, 0, 0},
    {"amphibian", mbit(3), mbit(11) | mbit(26), 0, 0, 0, 0, 0},
    {"wastesurvival", mbit(4), 0, 0, 0, 0, 0, 0},
    {"undead", mbit(5), 0, m2bit(2), 0, 0, 0, 0},
    {"neednoteat", mbit(8), 0, 0, 0, 0, 0, 0},
    {"aquatic", mbit(11), mbit(3) | mbit(26), 0, 0, 0, 0, 0},
    {"flying", mbit(12), 0, 0, 0, 0, 0, 0},
    {"trample", mbit(13), 0, 0, 0, 0, 0, 0},
    {"immobile", mbit(14), 0, 0, 0, 0, 0, 0},
    {"immortal", mbit(15), 0, 0, 0, 0, 0, 0},
    {"forestsurvival", mbit(17), 0, 0, 0, 0, 0, 0},
    {"swampsurvival", mbit(19), 0, 0, 0, 0, 0, 0},
    {"demon", mbit(20), 0, m2bit(2), 0, 0, 0, 0},
    {"holy", mbit(21), 0, 0, 0, 0, 0, 0},
    {"mountainsurvival", mbit(22), 0, 0, 0, 0, 0, 0},
    {"glamour", mbit(23), 0, 0, 0, 0, 0, 0},
    {"noheal", mbit(24), 0, 0, 0, 0, 0, 0},
    {"ethereal", mbit(25), 0, 0, 0, 0, 0, 0},
    {"pooramphibian", mbit(26), mbit(3) | mbit(11), 0, 0, 0, 0, 0},
    {"noitem", mbit(28), 0, 0, 0, 182, 0, 0},
    {"coldblood", mbit(29), 0, 0, 0, 0, 0, 0},
    {"inanimate", mbit(30), 0, 0, 0, 0, 0, 0},
    {"female", mbit(31), 0, 0, 0, 0, 0, 0},
    {"bluntres", mbit(32), 0, 0, 0, 0, 0, 0},
    {"slashres", mbit(33), 0, 0, 0, 0, 0, 0},
    {"pierceres", mbit(34), 0, 0, 0, 0, 0, 0},
    {"slowrec", mbit(35), 0, 0, 0, 0, 0, 0},
    {"noslowrec", 0, mbit(35), 0, 0, 0, 0, 0},
    {"float", mbit(36), 0, 0, 0, 0, 0, 0},
    {"blink", mbit(38), 0, 0, 0, 0, 0, 0},
    {"teleport", mbit(38), 0, 0, 0, 0, 0, 1},
    {"mapteleport", 0, 0, 0, 0, 0, 0, 1},
    {"snow", mbit(39), 0, 0, 0, 0, 0, 0},
    {"swimming", mbit(40), 0, 0, 0, 0, 0, 0},
    {"domimmortal", mbit(41), 0, 0, 0, 0, 0, 0},
    {"illusion", mbit(43), 0, 0, 0, 0, 0, 0},
    {"spiritform", mbit(44), 0, 0, 0, 0, 0, 0},
    {"nospiritform", 0, mbit(44), 0, 0, 0, 0, 0},
    {"magicbeing", 0, 0, m2bit(0), 0, 0, 0, 0},
    {"almostundead", 0, 0, m2bit(2), 0, 0, 0, 0},
    {"almostliving", 0, 0, 0, m2bit(2), 0, 0, 0},
    {"spy", 0, 0, 0, 0, 214, 1, 0},
    {"assassin", 0, 0, 0, 0, 213, 1, 0},
    {"blind", 0, 0, 0, 0, 171, 1, 0},
    {"horrormark", 0, 0, 0, 0, 127, 5, 0},
    {"entangle", 0, 0, 0, 0, 128, 1, 0},
};

// Leadership: each command clears its whole group, then sets its bit.
constexpr uint32_t m2leaders = 0x1fu << 24;
constexpr uint32_t m2magicleaders = 0x1fu << 3;
constexpr uint32_t m2undeadleaders = 0x1fu << 8;

struct monleaderrow {
    const char *word;
    uint32_t group;
    uint32_t bit;
};

inline constexpr monleaderrow monleadercmds[] = {
    {"noleader", m2leaders, m2bit(24)},
    {"poorleader", m2leaders, m2bit(25)},
    {"okleader", m2leaders, 0},
    {"goodleader", m2leaders, m2bit(26)},
    {"expertleader", m2leaders, m2bit(27)},
    {"superiorleader", m2leaders, m2bit(28)},
    {"nomagicleader", m2magicleaders, 0},
    {"poormagicleader", m2magicleaders, m2bit(3)},
    {"okmagicleader", m2magicleaders, m2bit(4)},
    {"goodmagicleader", m2magicleaders, m2bit(5)},
    {"expertmagicleader", m2magicleaders, m2bit(6)},
    {"superiormagicleader", m2magicleaders, m2bit(7)},
    {"noundeadleader", m2undeadleaders, 0},
    {"poorundeadleader", m2undeadleaders, m2bit(8)},
    {"okundeadleader", m2undeadleaders, m2bit(9)},
    {"goodundeadleader", m2undeadleaders, m2bit(10)},
    {"expertundeadleader", m2undeadleaders, m2bit(11)},
    {"superiorundeadleader", m2undeadleaders, m2bit(12)},
};

// Body shapes: the shape code and the item slots (attribute 182; 0 removes
// it, which gives the shape's default slots).
struct monshaperow {
    const char *word;
    int32_t shape;
    int64_t slots;
};

inline constexpr monshaperow monshapecmds[] = {
    {"humanoid", 0x701, 0},
    {"mountedhumanoid", 0x701, 0xd2206},
    {"quadruped", 0x4d03, 0xc0000},
    {"lizard", 0x5505, 0x10c2000},
    {"naga", 0x4e07, 0xd2206},
    {"snake", 0x5408, 0xc0000},
    {"bird", 0x2d0a, 0xc0000},
    {"djinn", 0x60c, 0xd2206},
    {"troglodyte", 0x30d, 0xf0206},
    {"miscshape", 0xe, 0xc0000},
};

// The value commands of the plain combat fields: accepted range (a value
// outside it leaves the field unchanged) and the message of an empty line.
struct monvalrow {
    const char *word;
    int16_t monrec::*field;
    int64_t min, max;
    const char *empty;
};

inline constexpr monvalrow monvalcmds[] = {
    {"ap", &monrec::ap, 2, 99, "bad ap for new monster"},
    {"size", &monrec::size, 1, 10, "bad size for new monster"},
    {"hp", &monrec::hp, 1, 9999, "bad hp for new monster"},
    {"prot", &monrec::prot, 0, 99, "bad prot for new monster"},
    {"str", &monrec::str, 1, 99, "bad str for new monster"},
    {"enc", &monrec::enc, 0, 99, "bad enc for new monster"},
    {"prec", &monrec::prec, 0, 99, "bad prec for new monster"},
    {"att", &monrec::att, 0, 99, "bad att for new monster"},
    {"def", &monrec::def, 0, 99, "bad def for new monster"},
    {"mr", &monrec::mr, 1, 99, "bad mr for new monster"},
    {"mor", &monrec::mor, 0, 99, "bad mor for new monster"},
};
