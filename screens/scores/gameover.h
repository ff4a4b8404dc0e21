// The end of the game as a windowed hosting shows it.
#pragma once

// Shows the winner's ascension (winner -1: the game is simply over) with
// the score graphs of every nation and the history of the war to look at;
// answers 2 when the player quits, 3 when the hosting should go on.
int gameover(int winner);
