// Extra islands: open sea provinces that touch no land, raised until about
// half of each is dry.
#pragma once

// The percentage of candidate sea provinces made islands (--extraislands).
extern int rmextraislands;

int extraislands(int progress);
void raisemidland(int p, float amount, int progress);
