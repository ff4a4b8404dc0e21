// What the month's enchantments share: the record behind a number, the
// protection of a unit from an enchantment's reach, the nations an
// enchantment strikes, the battles it starts and its messages.
#pragma once

#include <cstdint>

namespace enchphase {

// Enchantment numbers the month knows.
enum : int {
    en_foulair = 10, en_wrathofgod = 14, en_wrathofsea = 18, en_nexus = 19, en_forests = 24,
    en_purgatory = 26, en_seaofice = 28, en_burden = 29, en_health = 30, en_projection = 37,
    en_secondsun = 41, en_looming = 42, en_armada = 43, en_quellvane = 44, en_galegate = 49,
    en_lure = 50, en_guardians = 52, en_utterdark = 56, en_thetis = 59, en_corruption = 68,
    en_wildhunt = 75, en_strands = 79, en_kindly = 80, en_carrion = 82, en_vortex = 87,
    en_rainbow = 90, en_vengeful = 93, en_vermin = 99, en_theft = 101, en_twilight = 118,
    en_dampening = 123, en_dyingseas = 124, en_dreams = 125, en_drought = 133,
    en_choleria = 134, en_sanguinia = 135, en_phlegmatia = 136, en_melancholia = 137,
};

constexpr int msg_plain = 0, msg_province = 1, msg_battle = 4;

// The first enchantment of the number over the whole world, -1 none.
int worldench(int enchnr);
// The owner nation of the record.
int owner(int e);
// The enchantment's commander (through its caster unit), -1 none.
int enchcom(int e);
// 1 when the enchantment may reach the unit in the province.
bool reaches(int e, int lnr, int unr);
// Nations in play outside the owner's team.
bool enemyof(int n, int own);
// A unit alive in a province of the map, not riding in another's group.
bool freeunit(int unr);
// The province's terrain has the bit.
bool terrain(int lnr, int bit);

// A new message for the nation, printf-style; -1 when none.
int tell(int nation, int type, int ref, const char *fmt, ...) __attribute__((format(printf, 4, 5)));
// A message with the tally's sentence on the fallen commanders after it.
void tellwithfallen(int nation, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// The repeated battles of a province: castle mode 2 while battles happen
// (at most 21), then mode 0; the causer (-1 none) gets the replays, and the
// special nation (-1 none) fights no battle under the peace mark. Then the
// temporary units go.
void fightout(int lnr, int causer, int special);
// One victim commander against attackers made by make() in province
// record 0 made a copy of his province, fought out and cleared; make
// answers the attacking commander (or -1), which the caller then reads
// back before the record is cleared through after(). causer as above.
void specialfight(int victim, int causer, int (*make)(void *), void *ctx, void (*after)(int, void *));

// The roaming enchantments of the month.
void armada(int e);
void wildhunt(int e);
void kindlyones(int e);
void bloodvortex(int e);
void carrionwoods(int e);
void vengefulwater(int e);
void galegate(int e);

}  // namespace enchphase
