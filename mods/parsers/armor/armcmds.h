// The command words of the armour parser that are plain data, in the order
// the parser tries them.
#pragma once

#include <cstdint>

enum class armfield { type, prot, def, enc, rcost };

// A value command: its clamp (type refuses values outside 4..6 instead)
// and the message of an empty line.
struct armvalrow {
    const char *word;
    armfield field;
    int64_t min, max;
    const char *empty;
};

inline constexpr armvalrow armvalcmds[] = {
    {"type", armfield::type, 4, 6, "bad type for new armor"},
    {"prot", armfield::prot, -50, 50, "bad prot for new armor"},
    {"def", armfield::def, -20, 20, "bad def for new armor"},
    {"enc", armfield::enc, -50, 50, "bad enc for new armor"},
    {"rcost", armfield::rcost, 0, 1000, "bad rcost for new armor"},
};

// The material flags: each stores its attribute as 1.
struct armmaterialrow {
    const char *word;
    int key;
};

inline constexpr armmaterialrow armmaterialcmds[] = {
    {"magicarmor", 557},
    {"ironarmor", 267},
    {"woodenarmor", 269},
};
