// The user's interface preferences that only the preference screens and a
// few readers use (the workshop folder among them), kept in the settings
// file "vrn6config" beside the program settings.
#pragma once

constexpr int workshoppathlen = 2500;

struct uiprefs {
    int reserved;          // kept only to be written back unchanged
    int detaillevel;       // -1: chosen from the machine at start
    char workshoppath[workshoppathlen];
    int panelzoom;         // size level of the turn screen's unit panel
    int wheelzoom;
    int tokenpaths;        // magic paths on commander tokens
    int tokenmoves;        // movement points on commander tokens
    int showtips;
    int leftscroll;
    int warnendturn;
    int batwheelcam;
    int clickclose;
};
extern uiprefs prefs;

// The built-in preferences (before the settings file is read).
void resetprefs();

// Writes the settings file. The program's start hangs the file's writer
// here (the file's layout is the start-up's), so that the preference
// screens store what they changed; null writes nothing.
extern void (*saveprefs)();
// The graphics benchmark the 3D tab runs (the start-up's): its frames per
// second; null answers 0.
extern int (*benchmarkhook)();
