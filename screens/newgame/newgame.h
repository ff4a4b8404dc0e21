// The screens of a new game: the era, the nation picker, the participants
// and the game settings, and the main menu's road from them to the first
// turn of the new game.
#pragma once

// "Select Era": 1, 2 or 3; 0 cancelled. Flag 1 leaves eras without a
// playable nation unchoosable.
int chooseerascreen(int flag);

// Picker answers besides a nation 0..499.
constexpr int SN_RANDOM = 995, SN_RANDOMLAND = 994, SN_RANDOMWATER = 993;
constexpr int SN_EVERYONE = 999, SN_ALLIES = 998, SN_NONE = -2, SN_CANCEL = -1;

// "Select Nation" (mode 7: "Send Missive To"). Modes 1..3 the nations of
// that era, 5 those in the game, 6 the human ones, 7 the team leaders in the
// game off the team of the excluded nation. Nations the map does not allow
// (or, in mode 7, out of contact) are listed but cannot be picked; a right
// click on a nation of an era mode shows its description.
int selectnation(int mode, int none, int everyone, int excluded, int allies, int random, int highlight);

// "Select Your Nation(s)" of a network game: the nations the server offers
// (controller -3) and those taken (1) as check lines; a click takes or
// leaves one. Ok keeps the taken ones and lets the offered ones go (1);
// Cancel answers 0 with the clicks made kept.
int choosenations();

// "Choose Participants" for the era: 1 Ok, 0 Cancel.
int newlordsscreen(int era);

// "Game Settings" in mode 2 (new game), 3 (network server) or 4 (lobby
// game): 1 Ok, 0 Cancel (the changes made stay).
int choosegameinfoscreen(int mode);
// The level a human who leaves the game to the computer gets: -1 none
// (disabled) or 1..6.
int chooseailevel();

// Hangs the screens above on game creation's doors.
void newgamescreensstart();
// The main menu's "Create World": a new game made through the screens,
// then its first turn.
void newgamemenu();
