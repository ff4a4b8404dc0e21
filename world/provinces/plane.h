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
    int32_t pflags;      // the pf_ flags below
};

// Plane flags.
constexpr int pf_keepterrain = 0x4;   // homes keep their terrain; start scoring weighs terrain in full
constexpr int pf_hidden = 0x8;        // not offered among the map view's planes
constexpr int pf_realmbeneath = 0x10; // the cave plane made under the surface
constexpr int pf_nohide = 0x20;       // unexplored parts of the picture are shown
constexpr int pf_nodeepcaves = 0x40;  // no cave plane is made under this one
constexpr int pf_nooverlay = 0x80;    // no overlay over the picture (The Void)
constexpr int pf_underground = 0x100; // every province on it lies underground
constexpr int pf_caveplane = 0x200;   // every province is cave or cave wall

extern std::array<planerec, MAXPLANES> plane;
extern int highestplane;      // planes 0..highestplane are in use
extern int activeplane;       // the plane the map view shows
extern int demiplane;         // plane numbers kept beside the table, -1 none
extern int ucplane;
extern int voidplane;

// The plane whose province range holds the province, -1 for none.
int land2plane(int lnr);
// 1 when both lie on the same plane (two numbers on no plane count as one).
int sameplane(int a, int b);
// Provinces on the plane; 0 for a plane not in use.
int planelands(int p);
// 1 when the nation has explored at least one province of the plane.
int planeexplored(int nation, int p);
// Sets or clears the cave-plane flag: set when every province of the plane
// is cave or cave wall and there is at least one. Nothing for a negative p.
void updatecaveplane(int p);
// Clears one province slot, game state and geography, to its reset values.
// A negative number is ignored.
void clearland(int lnr);
// Clears every province's game state and, with a non-zero flag, its
// geography and the plane list too. The per-slot defaults (no dominion, no
// population type, battleground colours unaltered, no gate, no team start)
// are given in both cases, so a world that keeps its map still loses the
// gates and team starts of the last game. After a full clear plane 0 is the
// only plane and holds no province.
void clearlands(int flag);

// The border flags of the link from province a to b as stored beside a's
// neighbour list; 0 when b is not a neighbour or either number is negative.
int nbrflags(int a, int b);

// Where the province's n-th (from 0) link to another plane leads: its
// neighbours are scanned in list order (at most 20, ending at the first
// entry below 1) and those on another plane than the province counted.
// -1 when there is no such link or for a negative province.
int gateneighbour(int lnr, int n);

// 1 for the Void: special place -11 or a province whose terrain is void.
int isvoid(int place);
// 1 for caves, underground planes and the underground special places.
int isunderground(int place);
// 1 under the open sky: the complement of isunderground.
int issurface(int place);
