// The game's side of the workshop plug-in: loading it from the program's own
// folder, starting it with the game's store application number, running its
// callbacks each frame, publishing a map or mod folder as a workshop item and
// listing the subscribed items that are installed (mods/wsitems.h) for the
// map list and the mods. Without the plug-in (option off, file missing,
// store not running) the game works as before with the items it listed last
// time ("oldworkshop" in the configuration folder). Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "mods/wsitems.h"  // the item list this fills

// The game's number at the workshop store.
constexpr int wsappid = 640106;
// The plug-in's file, looked for only beside the program.
constexpr const char *wsbridgefile = "wsbridge_osx.so";
// The page with the store's workshop agreement: a file of the data folder.
constexpr const char *wslegalfile = "wslegal.html";

// 1 once the plug-in's steam_init has succeeded; the map editor and the mod
// screens refuse to publish while it is 0.
extern int steamstarted;

// 1 loaded (or already), -1 the file could not be loaded, -2 one of its ten
// functions is missing (the library is unloaded again).
int loadwsbridge();
// The same from another folder: what loadwsbridge does with the program's
// own folder.
int loadwsbridgeat(const char *folder);
// Forgets a loaded plug-in (stopping it first) so that the next load starts
// afresh.
void unloadwsbridge();

// 1 started, -1 plug-in not loaded, -2 the store did not start.
int startsteam();
// The exit routine's workshop step: stops a started plug-in.
void stopsteam();
// Once a frame while started.
void runsteamcallbacks();

// Publishes the folder as a workshop item with the visibility (0 private,
// 1 friends, 2 public): 1 uploaded; 0 not connected; -1 bad arguments, -2
// and -3 bad paths, -4 no banner, -5 cancelled, -6 creation refused, -7
// update not started, -8 update refused. Every failure is shown in a box.
int publishitem(const char *folder, const char *title, const char *description, int visibility);
// The visibility a folder's "vrn6ws.txt" gives (0 private, 1 friends, 2
// public); -1 when the file is missing ("vrn6ws.txt missing" shown), -2
// for another value ("Bad Visibility tag").
int wsvisibility(const char *folder);

// Rebuilds the item list (starting the plug-in first when the workshop
// option is on); 1.
int findworkshopitems();
// Opens a page or file with the desktop's opener: 1 started, 0 not.
int openpage(const char *address);

// "oldworkshop": the item list as saved last time. save answers 1 written,
// 0 not (logged); load answers the records read, -1 when there is no file.
int saveworkshopitems();
int loadworkshopitems();
// The reader behind loadworkshopitems over an open file: the records read
// into the list, -1 for a file that is cut or holds an impossible count
// (the list then keeps the records read whole).
int readworkshopitems(FILE *f);

// Seams for tests: the change-notes prompt (answers 1 with the notes, 0 on
// Cancel) and one frame of the publishing loops. Null: the change-notes
// box and one frame of the window.
extern int (*wsasknotes)(char *notes, int capacity);
extern void (*wsframe)(const char *text);
