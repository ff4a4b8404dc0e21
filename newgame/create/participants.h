// Who takes part in a new game: the participant list that the new-game
// screens fill (one row per player, its nation or a random wish, human or
// computer, its team) and the per-nation team wishes of the command line and
// the network set-up. players2kingdoms turns the list into the nations'
// controllers.
#pragma once

#include <cstdint>

constexpr int MAXPARTROWS = 497;

struct participant {
    int16_t controller;  // 0 row removed, 1 human, 2 computer, 3 closed
    int16_t ailevel;     // 1 easy .. 6 impossible
    int16_t magnet1;
    int16_t magnet2;
    int16_t magnet2timer;
    int16_t aitype;      // 0 random, 1 standard, 2 defensive, 3 aggressive
    int16_t aival6;
    int16_t aival7;
    int16_t templval;    // lands in the kingdom's pretender-template index
    int16_t nation;      // 0..499; -1 random, -2 random land, -3 random water
    int16_t team;        // 1..15, -1 none
    int16_t teamrole;    // 0 pretender god, 1 disciple
};

constexpr int16_t PART_RANDOM = -1;
constexpr int16_t PART_RANDOMLAND = -2;
constexpr int16_t PART_RANDOMWATER = -3;

extern participant participants[MAXPARTROWS];
extern int highestparticipant;  // -1 empty

// Team wishes per nation of the scripted and the network new game: newteam
// 0 none, else the team; newdisciple 0 leads its team, 1 a disciple.
extern int32_t newteam[500];
extern int32_t newdisciple[500];

// Gives every participant a nation and its controller and computer-player
// settings, draws random nations (era 0 or less: any era; maxland, maxsea
// -1: no limit), a personality for computer players of random type, and
// team leaders from the teams. Two rows on one nation, an empty nation row
// or a team without its pretender god end the program.
void s2k(int era, int maxland, int maxsea);
