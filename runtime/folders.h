// The program's folders: its data, the user's configuration, saved games,
// local maps and mods, a private temporary folder for this process alone, and
// the program's own folder. Every file name is built by formatting one of
// these in front of it ("%s/tmp_fl", temppath).
#pragma once

constexpr int folderlen = 2528;  // each holds a path of at most 2499 characters

extern char modpath[folderlen];
extern char localmappath[folderlen];
extern char savepath[folderlen];
extern char confpath[folderlen];
extern char temppath[folderlen];
extern char datapath[folderlen];
extern char installpath[folderlen];
extern char exepath[2500];  // the program's path as the command line gives it

// Finds the data, configuration, save, local-map and mod folders and creates
// the configuration and save folders; ends the program when they cannot be
// made. The temporary folder is made later, by maketempdir.
void setuppaths(const char *progpath);
// Makes this process's private temporary folder (mode 0700, a fresh unique
// "vrn6_" name under the first temporary root that applies) with its marker
// file. Called once the command line has been read, so that the early exits
// of the command line leave nothing behind; the exit routine removes it,
// and so does an end by SIGTERM, SIGINT, SIGHUP or SIGQUIT from then on. A
// root that is probed for room is probed inside the new folder. The
// lobby-server mode is only logged, as the folder's root is chosen.
void maketempdir(int lobbyservermode = 0);
// 1 in the process that made the temporary folder, 0 in any other (the
// forked computer players share the folder name but must never remove it).
int owntempdir();
// The private temporary folder as opened when it was made, in the process
// that made it; -1 before that and in any other process. Removals go
// through it, so that a folder swapped for a link meanwhile cannot turn
// them to another place.
int tempfolderfd();
// Empties the private temporary folder through that descriptor and removes
// it from the folder it was made in, while that name is still the same
// folder. Safe inside a signal handler; does nothing in another process.
void removetempfolder();
// Creates the mod and local-map folders when missing; never ends the program.
void makeuserdirs();
// Re-creates the temporary folder when something deleted it; ends the
// program when it cannot.
void ensuretempdir();
// The text of an installation record "name" (at most 999 characters, line
// ends cut): 1 when found, 0 when not or when the name is not a plain name.
int findinstall(const char *name, char *buf);
