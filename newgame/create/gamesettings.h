// The new-game settings file "newgamesettings" in the configuration folder:
// the creator's choices of the Game Settings screen, stored with "s" and
// loaded with "l" when the next game is made. It holds the rules part of
// the game info only: no map, era, participants, wrap or random-map choice,
// master password or artifact yearning chance.
#pragma once

constexpr int GAMESETTINGSMAGIC = 1418;
constexpr int GAMESETTINGSVERSION = 3;
constexpr int GAMESETTINGSEND = 1318;

// Writes the file: 1 written, 0 when it could not be created or written.
int savegamesettings();
// Reads the file: 0 when it cannot be opened, 1 otherwise. The settings are
// taken only from a whole file of a known version with its end mark, each
// value held to the range the Game Settings screen allows; any other file
// changes nothing (logged). Files of version 1 leave the recruitment
// multiplier and the mercenary slots as they are, version 2 the slots.
int loadgamesettings();
