// The start of a battle, between the decision to fight and the first tick:
// the commanders' temporary gems, the battle map, a scene's bystanders and
// fire walls, squads and placement of both sides, start-of-battle summons
// and pre-battle spells, squad start sizes, the overkill judgement, the
// blessing of sacred units and the fingerprint of the whole set-up. Every
// draw comes from the game generator, so a replay sets up the same battle.
#pragma once

#include <cstdint>

constexpr int SQUADSIZES = 1000;

// The size of each squad when the battle began: squad -1 marks a free
// entry; squadsizehi is the highest used index, -1 empty.
struct squadsizerec {
    int32_t squad;
    int32_t size;
};
extern squadsizerec squadsizes[SQUADSIZES];
extern int squadsizehi;

// Per nation: 1 when it overwhelms its enemies in this battle, so its
// commanders need not cast all out in the first rounds.
extern int16_t overkill[500];

// Fills the temporary gems of every commander standing in province lnr.
void tmpgems(int lnr);
// Builds or loads the battle map of the given name ("empty", "random",
// "randomcastle", "randomarena", "randominferno", "randomkokytos",
// "randomvoid" or an encounter map). Leaves the game generator exactly two
// draws further than it found it.
void loadbatmap(const char *name, int planttrees, int colorize);
// The name of the battle map for the battle in batland, with its planting
// and colouring flags.
const char *batmapname(int *planttrees, int *colorize);
// The commoners and guards standing about an encounter map's scene.
void cetu(int defender, int attacker);
// The fire wall of the nation's local fire-wall enchantment in batland.
void createfirewalls(int nation);
// Squads and placement of both sides; the second form for a far-kill
// battle, where the armies stand about at ease.
void setupbtl(int lnr, int defender, int attacker);
void setupsquadsatease(int lnr, int defender, int attacker, int incastle);
// Start-of-battle summons and pre-battle spells of one side.
void batstartsum(int nation);
// Records the start size of every squad on the field.
void createsquadsizes();
// The start size of a squad: 1 for squad -1, 0 when it is not recorded.
int squadstartsize(int squad);
// Forgets every squad start size.
void clearsquadsizes();
// Clears every nation's overkill mark.
void clearoverkill();
// 1 when the nation is so much stronger than its enemies in batland that
// its commanders need not cast all out.
int calcoverkill(int nation);
// calcoverkill of the defender, then of the attacker, with the strengths on
// the field worked out once for both.
void calcoverkills(int defender, int attacker);
// Blesses the sacred units of the nation (-1 any) in province lnr (-1 any).
void blessside(int nation, int lnr);
// The fingerprint of all units, commanders and the battle province.
int32_t unitchecksum();
// While a battle's roster is kept, the units off it are left alone by the
// battle: their share of the fingerprint is summed once and kept, and each
// round sums the roster's units alone. The kept share is summed again when
// the roster is taken anew, the unit table's top falls below it, or what
// every unit's values may read of the battle changes (weather, light,
// hour, the enchantments in play). 0: the kept share where it may be
// taken; -1: every unit summed each time (the plain road the tests hold it
// against); 1: both, the plain answer given and each difference counted.
extern int checksummode;
// Fingerprints taken with the kept share, and differences seen on both roads.
extern int64_t checksumhits, checksummisses;
