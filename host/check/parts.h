// The parts of the whole-world check, in the order bugtrap runs them, and
// the small helpers they share. Private to host/check/.
#pragma once

#include <cstdint>

// a..b inclusive, compared unsigned after subtracting a, so that a negative
// value also fails a range that starts at 0.
inline bool btoutside(int64_t v, int64_t a, int64_t b)
{
    return static_cast<uint64_t>(v - a) > static_cast<uint64_t>(b - a);
}

// A repairable fault: from -d on it ends the program through the unit error;
// at debug level 0 the caller repairs it and goes on.
void btunitfault(int unr, const char *msg);

void bt_guards(const char *tag);
void bt_research();
void bt_neighbours(const char *tag);
void bt_provinces(const char *tag);
void bt_nations(const char *tag);
void bt_laboratories(const char *tag);
void bt_units(const char *tag);
void bt_commanders(const char *tag);
void bt_monsters(const char *tag);
void bt_weapons(const char *tag);
void bt_armours(const char *tag);
void bt_mercs(const char *tag);
void bt_sites(const char *tag);
void bt_nationdefs(const char *tag);
void bt_provincesites(const char *tag);
