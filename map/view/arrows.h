// The movement arrows of the nation whose turn is played: one arrow per
// planned move (thicker for bigger armies, coloured by the kind of order),
// a grey second leg for two-step orders, a line for remote rituals. Built
// from the commanders' orders in the frame after a change, never saved.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXARROWS = 1000;

// Kinds of arrows.
constexpr int arrow_move = 0;
constexpr int arrow_sneak = 1;
constexpr int arrow_raid = 2;
constexpr int arrow_leg = 3;       // the second leg of a two-step order
constexpr int arrow_sneakleg = 4;
constexpr int arrow_ritual = 5;
constexpr int arrow_ritualpath = 10;  // + the ritual's path

struct arrowrec {
    int16_t from, to;  // provinces; a negative one is that province's gate point
    int16_t weight;    // summed army sizes, at most 32000
    int16_t kind;
    int32_t stamp;     // when the order was given (ms); 0 or 1 none
};

struct arrowtable {
    std::array<arrowrec, MAXARROWS> a;
    int highest = -1;
    int dirty = 0;
    int viewer = -1;        // the nation the table was built for
    int sparkcountdown = 0; // ms until the ritual lines emit again
};
extern arrowtable arrows;

void dirtyarrows();
// Rebuilds the table for the nation when marked (or forced).
void calcmovearrows(int nation, int force);
// Adds an arrow, split at the gateways when it crosses planes; the last
// entry's index or -1.
int addpatharrow(int kind, int from, int to, int weight, int stamp);
// Adds or merges one arrow; its index, or -1 when the table is full.
int addarrow(int kind, int from, int to, int weight, int stamp);
