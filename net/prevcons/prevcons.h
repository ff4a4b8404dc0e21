// The connections a player made before, offered again by the Network menu:
// game servers by address and port, lobby games by name. Kept in
// "prevcons" in the configuration folder.
#pragma once

constexpr int MAXPREVCONS = 12;
constexpr int PREVCONSMAGIC = 999395;
constexpr int PREVCONSVERSION = 2;

struct prevcon {
    char address[256];  // "lobby" marks a lobby game
    int number;         // the server's port, or the lobby's number
    char gname[100];
    char password[32];  // kept in memory only; the file holds it empty
};
extern prevcon prevcons[MAXPREVCONS];
extern int hprevcon;  // highest index, -1 none

// Reads the file; a missing one leaves the list as it is, a wrong magic or
// version leaves it unread.
void loadprevcons();
// Writes the list; a file that cannot be written ends the program.
void saveprevcons();
// Adds or updates an entry: its index.
int addprevcon(const char *address, int number, const char *gname, const char *password);
// Removes the entry; the later ones move up.
void delprevcon(int index);
