// Map planes and the province slots of the loaded map. A world may span up
// to ten planes (the surface, caverns, other realms); each plane owns a
// consecutive range of province numbers.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXPLANES = 10;

struct planerec {
    char name[36];
    char text1[256];
    char text2[256];
    uint8_t wrap;        // 1 wraps horizontally, 2 vertically
    int32_t first;       // first and last province on the plane
    int32_t last;
    int32_t pflags;      // 0x100: the plane lies underground
};

extern std::array<planerec, MAXPLANES> plane;
extern int highestplane;      // -1 no plane
extern int demiplane;         // plane numbers kept beside the table, -1 none
extern int undergroundplane;
extern int voidplane;

// The plane whose province range holds the province, -1 for none.
int land2plane(int lnr);
// Clears one province slot, game state and geography, to its reset values.
// A negative number is ignored.
void clearland(int lnr);
// Clears every province's game state and, with flag 1, its geography and the
// plane list too; the per-slot defaults are given in both cases.
void clearlands(int flag);

// The border flags of the link from province a to b as stored beside a's
// neighbour list; 0 when b is not a neighbour or either number is negative.
int nbrflags(int a, int b);

// 1 for the Void: special place -11 or a province whose terrain is void.
int isvoid(int place);
// 1 for caves, underground planes and the underground special places.
int isunderground(int place);
// 1 under the open sky: the complement of isunderground.
int issurface(int place);
