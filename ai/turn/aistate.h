// The state of one computer nation's turn: the score of the order each
// commander is meant to carry out, the estimate mode, and the computer
// player's fields of the nation's record.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"
#include "world/units/unit.h"

// The computer player's values in the nation's `aiset`, in their order.
enum aisetfield : int {
    ai_level = 0,       // 1 Easy .. 6 Impossible
    ai_magnet1 = 1,     // provinces the armies are pulled to; below 1 none
    ai_magnet2 = 2,
    ai_magnet2t = 3,    // turns the second magnet is kept
    ai_personality = 4, // 0 not chosen yet, else 1, 2 or 3
    ai_levelbonus = 5,  // percent added to this month's income
    ai_template = 7,    // pretender template followed, negative none
    ai_planspell = 8,   // the ritual saved for, 0 or less none
    ai_plancaster = 9,  // the commander meant to cast it
};

// Score of the order each commander is meant to carry out this turn; 0 no
// order given. Valid for the nation whose turn is being played.
extern int32_t aiscore[MAXCOMS];
// 1 static estimates of target provinces this turn, 0 full.
extern int aiestimate;
// 1: a phase asks every army's strength anew instead of keeping it between
// its orders (the plain road, for the tests that hold both roads equal).
extern int aiplain;

// A unit attribute key by its number.
constexpr ukey K(int n) { return static_cast<ukey>(n); }
constexpr nkey NK(int n) { return static_cast<nkey>(n); }

// The computer player's field of the nation.
int aiget(int nation, aisetfield f);
void aiset(int nation, aisetfield f, int v);

// The best-score rule: gives the commander the order when its score is
// strictly above his current score and his present order can be taken
// back; the order goes through the order rules as a player's would. 1
// given (his score becomes score), 0 not. An order the rules refuse after
// the old one was taken back leaves him on Defend with score 0.
int aigive(int cnr, int score, int code, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0);
// As aigive once the caller has already taken the old order back.
int aigiveafterrho(int cnr, int score, int code, int a1 = 0, int a2 = 0, int a3 = 0,
                   int a4 = 0);

// Keep-alive between phases: lets the window draw a frame.
void aikeepalive();
