// The scripted new game of the command line (--newgame, --allai,
// --almostallai): the nations' seats come from the computer-player and
// closed-seat options, the team wishes and the pretender designs lying in
// the game's folder; then the game is created without a screen.
#pragma once

// Seats every nation and creates the game. With --newgame the program ends
// after "Creation of new game completed" with exit code 0; with an
// all-computer mode alone it returns so the new game can be opened.
void scriptednewgame();
// The seats alone (no game is created): 1 when any design was loaded as a
// team pretender or disciple.
int seatnations();
// The game-info defaults for the seated nations; with disciples the game
// becomes a disciple game.
void scriptedgameinfo(int disciples);
