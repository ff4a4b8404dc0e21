// What the turn screen keeps while a nation plays its month, and the two
// requests through which the screens it opens send the player somewhere:
// gotoland makes a province current, gotocom selects a commander (-1 none;
// the next frame acts on a request and clears it).
#pragma once

#include <cstdint>

extern int gotoland;
extern int gotocom;

struct turnscreenrec {
    int nation = -1;
    int lnr = 1;              // the current province
    int turnnbr = 0;
    int gamenbr = 0;
    unsigned turnkey = 0;
    int replays = 0;
    const char *gamename = "";
    int openmsgs = 0;
    int centre = -1;          // province to centre the map on next frame
    int pendingmove = -1;     // target of the next map move instead of the pointer's
    int listoffset = 0;       // first commander token shown
    int anchor = -1;          // last commander added with Ctrl, start of a Shift range
    int hint = 0;             // show the hint to right click a flag
    int menus = 1;            // bar, panel and army figures shown
    int showmoves = 0;        // movement costs shown on the map
    int tabheld = 0;
    int livefilter = 0;       // the map filter this frame
    int tokensize = 12;
    int comsinprov = 0;       // the nation's commanders in the current province
    int income = 0;           // the nation's total income
    int upkeep = 0;           // the nation's monthly upkeep
    int figsdirty = 1;        // the province figures are worked out again
    int spreadlnr = -2;       // the path spread was made for this province
    int spreadcom = -2;       // and this first selected commander
    int spreadasked = 0;      // an action asks for a new path spread
    int done = 0;             // the end of the turn was accepted
    int optionsresult = 0;    // the options menu's answer that ends the screen
    int firstframe = 1;
};
extern turnscreenrec tscreen;

// The first selected commander, -1 when nothing is selected.
int firstsel();
// Makes the province current: the selection emptied, the list at its start,
// every order mark cleared and the figures worked out again.
void setcurrentprov(int lnr);
