// The victory-point provinces of a new world: where the thrones of
// ascension stand when the game is played for thrones. placethrones also
// puts the thrones there and then stocks every province.
#pragma once

// Milliseconds the last placethrones spent in its steps, for the benchmark.
struct placethronessteps {
    double victorypoints;
    double thrones;
    double stocking;
};
extern placethronessteps placethronestimes;

// Chooses the victory-point provinces of the wanted throne counts (cut to
// a third of the provinces), puts the thrones into them in a game played
// for thrones, stocks every province and renews the planes' cave flags.
void placethrones();
// Gives one more province the victory-point level; 0 when none was found
// in 25002 draws (logged "failed to put VP").
int placevp(int level);
