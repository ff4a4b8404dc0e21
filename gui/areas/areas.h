// The gui areas: every rectangle a screen shows in 2D or the player points
// at, in one table of 60000 slots drawn and hit-tested in slot order; the
// help texts (tooltips) the areas point at; and the keyboard shortcuts.
// Coordinates are virtual screen units, y up, (x, y) an area's lower-left
// corner. Main thread only.
#pragma once

#include <cstdint>

constexpr int MAXAREAS = 60000;
constexpr int MAXTOOLTIPS = 5000;
constexpr int MAXSHORTCUTS = 150;

// Area types.
enum areatype : int16_t {
    area_text = 1,
    area_toggle = 3,
    area_knob = 4,
    area_line = 5,
    area_option = 6,
    area_sprite = 7,
    area_input = 11,
    area_rect = 15,
    area_texture = 16,
    area_texpart = 24,
    area_click = 25,
    area_bar = 26,
    area_timedsprite = 28,
    area_segment = 29,
    area_marker = 30,
    area_intslider = 31,
    area_floatslider = 32,
    area_multiline = 33,
    area_custom = 34,
    area_progress = 37,
    area_extsprite = 38,
    area_rotsprite = 41,
    area_rottexture = 51,
    area_image = 54,
    area_scaledtext = 55,
    area_lazyimage = 56,
    area_clip = 103,
    area_textstyle = 104,
    area_particles = 108,
};

// Area flags.
constexpr uint8_t AREA_NOHOVER = 1;  // no hover highlight
constexpr uint8_t AREA_LOWHIT = 2;   // low hit priority
constexpr uint8_t AREA_HIGHHIT = 4;  // high hit priority

// Ids with a meaning of their own.
constexpr int ID_INERT = 0;
constexpr int ID_DISABLED = -2;
constexpr int ID_SCROLLUP = -3;   // and the toggle that keeps the wait going
constexpr int ID_SCROLLDOWN = -4;
constexpr int ID_TIPONLY = -9;

struct guiarea {
    int id;
    float x, y, w, h;  // h 0: a free slot; w below 0 mirrors a sprite
    float rgba[4];
    float param1, param2, param3, param4, param5, param6;
    int img;
    int lo, hi;
    int tip;
    void *ptr;                                           // the variable the area edits
    void (*draw)(float x, float y, float w, float h, int arg);  // type 34
    char *text;                                          // owned
    int16_t type;
    int16_t step;
    int16_t file, nr;
    int16_t nr2;
    uint8_t flags;
    int8_t variant;
};

extern guiarea guiareas[MAXAREAS];
extern int areahigh;    // highest slot in use, -1 none
extern int areasearch;  // where the next search for a free slot starts

// The help texts: owned strings, the highest index taken, and the
// screen-wide text shown when the hovered area has none.
extern char *tooltiptable[MAXTOOLTIPS];
extern int tooltipcount;
extern int pagetooltip;
// Set when a help text changed: the gui step chooses its popup again.
extern int tooltiprefresh;

struct shortcut {
    int id;   // 0 a free slot
    int key;  // key; + 100000 Ctrl; + 200000 Alt; + 300000 Ctrl and Shift; -key on release
};
extern shortcut shortcuts[MAXSHORTCUTS];
extern int shortcuthigh;

// What the gui step saw and keeps between frames: the area under the mouse,
// the drag offsets of a pressed area, the held button and the cursor sprite.
struct guistepstate {
    int hoverarea = -1;  // the clickable area under the mouse
    int hoverid = -1;
    int hoverslot = -1;
    float hoverfx = 0, hoverfy = 0;
    float dragdx = 0, dragdy = 0;
    int buttonheld = 0;
    int cursorfile = -1, cursornr = 0;
    float mousex = 0, mousey = 0;  // the last position the step saw
    int pressedarea = -1;          // the slot this step's press went to
    int knob = -1;                 // the scroll-bar knob being dragged
    int slider = -1;               // the number slider being dragged
    float middley = -1;            // mouse y at the last middle-button drag step
    int lastwheel = 0;
    int popuptip = -1;             // the help text shown, -1 none
    int popupslot = -1;            // the slot hovered at the last choice
    int soundarea = -2;            // the area of the last hover sound
};
extern guistepstate guistep;
// Help texts pop up (--nopopups turns them off, and the hover sound with
// them); a click beside the box acts as Escape.
extern int popupson;
extern int clickoutclose;

// A free slot, reset, or -1 when the table is full (one log line).
int NGA();
// Frees slots start .. start+count-1; the next NGA looks there first.
void freeareas(int start, int count);
// Empties the table: every text freed, slots handed out from 0 again.
void clearareas();
// The lowest slot with the id, -1 none; grabarea also starts a drag of it.
int findarea(int id);
int grabarea(int id);
// The id under the mouse as the last step saw it (inert areas 0, -1 none).
int gethoverid();
int gethoverinfo(int *index, float *fx, float *fy);
void setbuttonheld(int flag);
// A sprite drawn at the mouse every frame; file -1 none.
void setcursorsprite(int file, int nr);

// The screen-wide help text: its index or -1.
int setpagetooltip(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void clearpagetooltip();
// A help text for the newest area: its index or -1. An inert area becomes a
// tooltip-only one that lets clicks through.
int areatooltip(const char *text);
int areatooltipf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Empties the help texts and forgets the screen-wide one.
void cleartooltips();

// Key bindings: the first binding's slot or -1. An id below 1 binds nothing
// with addshortcut; Escape and Return also bind keypad keys 270 and 271.
int addshortcut(int id, int key);
int addshortcut2(int id, int key);  // with Ctrl; an upper-case letter with Ctrl and Shift
int addaltshortcut(int id, int key);
int addreleaseshortcut(int id, int key);
// The lowest slot bound to the encoded key, -1 none.
int findshortcut(int key);
void clearshortcuts();
