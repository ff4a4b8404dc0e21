// The phases that open the month: the month's resets, the wealth check of
// the human nations' orders, the end of a game without humans or with a
// winner, and the battle orders a commander can no longer carry out.
#pragma once

#include <cstdint>

#include "orders/squadcheck.h"  // fixbattleorders, which the month opens with

void host_init();
void host_kiv();
void host_winners();
// The game-over box of a hosting in a window, given the winner (-1 none):
// 2 when the player quits, 3 when the hosting goes on. The program sets it
// at start; without it (text only, tests of the host step) the game ends
// as it does without a window.
extern int (*gameoverbox)(int winner);

// The province's owner and fort holder as the month began.
int32_t &monthowner(int lnr);
int32_t &monthfortowner(int lnr);
// The nation that holds the Arcane Nexus this month, -1 none.
extern int nexusnation;
// Gems the laboratories may spend this month before accidents loom.
extern int labusecount;
// How strongly artifacts yearn for their makers this month.
extern int yearningcount;

// The wealth check of one human nation against its snapshot: takes back
// gold, gems and items that appeared from nowhere. 1 when it found any.
int kiv(int nation);
