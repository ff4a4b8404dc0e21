// Keys that hide the strings of the game's binary files from a casual look
// with a text viewer. Chosen once; every writer and reader takes them from
// here and nowhere else.
#pragma once

#include <cstdint>

// The fixed one-byte key of put_string / get_string: every string of the
// game files, the settings file and the lobby's game files.
inline constexpr uint8_t STRINGKEY = 0x6d;
