// The arena death match: champions sent with the order Death Match duel in
// pairs on the arena plane until one is left, who wins a prize for his
// nation. Mode 1 the ordinary match, mode 2 the people's arena, where every
// champion fights in a slave collar.
#pragma once

// Runs the death match.
void resolvearena(int mode);
// Keeps at most one champion per nation (those with the arena-prize
// ability first); the champions left.
int qualifychampions();
// Set while an arena bout is fought.
extern int arenabattle;
