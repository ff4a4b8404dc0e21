// The player's preferences: the "Preferences" screen with its four tabs, the
// display switch and the fullscreen resolutions, whether music plays, and
// opening web pages and documents in the desktop's browser.
#pragma once

// The "Preferences" screen; the settings file is written when it is left.
void preferences();
// Switches the window to the display mode setting (0 window, 1
// fullscreen, 2 borderless); a failed switch ends the program.
void applydisplaymode();
// The "Fullscreen Resolution" list.
void resolutionmenu();
// The display chooser as a screen of its own: the display number chosen,
// -1 the default.
int displaymenu();
// The display number of this run (-1 the default; not stored).
extern int displaynumber;

constexpr int RESOLUTIONS = 45;
struct resolution {
    int w, h;
};
extern const resolution resolutiontable[RESOLUTIONS];
// 1 when the size may be chosen: no larger than the desktop and offered by
// the display as it is.
int resolutionoffered(int w, int h);

// The edge-scroll setting "Exit" stores: 0 off, 2 when the windowed choice
// is on too, else 1.
int edgescrollstore(int edgescroll, int windowed);

// 1 when music of the kind plays: -1 the main menu's tune, -4 battle music,
// any other value the general music.
int musicplaying(int kind);

// Opens the address (or file) in the desktop's browser, the address one
// argument of the opener and never seen by a shell: 1.
int openwebpage(const char *address);
// The game's documentation page.
void openmanual();
void setdefaulthtmlprog();
// The name of a graphics detail level.
const char *qualityname(int level);
