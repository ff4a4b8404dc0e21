// The progress display of long work: the host step's phase captions, also
// shown by the computer players, the event engine, battles and the map
// generator. The caption goes to network clients as the host status (at
// most once a second, only when it changed); the box in the window comes
// with the screens.
#pragma once

// Shows a caption (at most 199 characters). "" only keeps the window
// alive; "refresh" forces a redraw without changing the text.
void showprogress(const char *caption);
// Starts the display: the title (at most 499 characters), with tipflag a
// tip of the turn, and with statusflag the caption goes out as the host
// status. In text-only mode only the status flag is set.
void startprogress(const char *title, int tipflag, int statusflag);
// Switches the display off.
void endprogress();

// The display's state, for the host step and its tests.
struct progressstate {
    int active;        // captions go out as the host status
    int window;        // the box is drawn
    int tipflag;
    int lastdraw;      // ticks of the last drawing
    int laststatus;    // ticks of the last status sent
    char title[500];
    char tip[2000];
    char caption[200];
    char sent[500];    // the last status text sent
    float opacity;
    float rate;        // per second
    int redraw;        // a redraw was asked for
};
extern progressstate progress;

// Empties the state to its start ("Please Wait", nothing sent).
void resetprogress();
// One step of the caption's pulse after elapsed milliseconds.
void pulseprogress(int elapsed);
