// Clouds on the battlefield: ten kinds, each with a level 0..7 per square,
// laid by weapons, spells and auras, spread by random walks, copied onto the
// units that stand in them and striking those units.
#pragma once

#include <cstdint>

// The lowest bit of each kind's three level bits in a cloud word.
constexpr int32_t CLOUD_FROST = 1;
constexpr int32_t CLOUD_HEAT = 8;
constexpr int32_t CLOUD_POISON = 64;
constexpr int32_t CLOUD_DISEASE = 512;
constexpr int32_t CLOUD_SULPHUR = 4096;
constexpr int32_t CLOUD_RUST = 0x8000;
constexpr int32_t CLOUD_DEATH = 0x40000;
constexpr int32_t CLOUD_SLEEP = 0x200000;
constexpr int32_t CLOUD_LIGHTS = 0x1000000;
constexpr int32_t CLOUD_LEECH = 0x8000000;

// Raises the square's cloud of the kind towards strength s.
void setcloud(int x, int y, int32_t kind, int s);
// Lays a cloud of the kind at strength s over squares around (x, y).
void spreadcloud(int x, int y, int32_t kind, int count, int s);
// Shows the clouds of the square in the battle view.
void cloudfx(int x, int y);
// Lowers the clouds of the square.
void thinclouds(int x, int y);
// Level 0..7 of kind b in a cloud word.
int cloudlevelof(int32_t word, int32_t b);
// Per kind the larger level of two cloud words.
int32_t mergeclouds(int32_t a, int32_t b);
// One strike of a cloud on a unit: the kind named in the log line (only on
// a kind's first strike, and nullptr when the unit resists the kind too well
// to be worth a line), and the hit. ifalive marks a kind that spares a unit
// already dead.
struct cloudhit {
    const char *log;
    bool first;
    bool ifalive;
    int64_t value;
    int effect;
    uint64_t flags;
};
constexpr int CLOUDHITS = 16;
// The strikes that the cloud word w makes on the unit, in order; how many.
int cloudhits(int unr, int32_t w, cloudhit *out);
// The clouds the unit was exposed to strike it; then its exposure is 0.
void applyclouds(int unr);
