// Design points of a pretender chassis whose price the type leaves to the
// game: the type is rated in seven parts and the sum rounded down to 10.
#pragma once

struct chassisparts {
    int fys, comb, move, item, mag, spec, ret;
};

// The chassis cost, a multiple of 10; kind 2 takes the lower magic base.
// parts (may be null) gets the seven parts.
int pac(int mnr, int kind, chassisparts *parts);
// Combat strength of the monster type a summon code names; 10 when no unit
// can be made.
int monstr(int mnr);
