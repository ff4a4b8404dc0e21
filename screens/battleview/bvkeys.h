// The battle viewer's keys and what they set: speed, pause, the switches
// of the view and of the log overlay, the round skip and leaving the
// battle. The speed and pause reach the battle thread through the atomics
// of the battle run; everything else is the view's own.
#pragma once

// The viewer's ids, shared by its keys, buttons and menu.
enum bvid : int {
    bv_grid = 1, bv_quit = 2, bv_pause = 3, bv_visblock = 4, bv_freemove = 6, bv_terrain = 7, bv_skip = 8,
    bv_menu = 9, bv_help = 10, bv_log1 = 11, bv_log2 = 12, bv_log3 = 13, bv_slow = 14, bv_standard = 15,
    bv_fast = 16, bv_turbo = 17, bv_logolder = 18, bv_lognewer = 19, bv_slowest = 20, bv_addunits = 30,
    bv_blast = 31, bv_teams = 34, bv_sides = 35, bv_coords = 36, bv_unitmarks = 37, bv_overview = 38, bv_dots = 39,
    bv_edit = 40, bv_log4 = 42, bv_round = 62, bv_weather = 63,
    // Edit mode.
    ed_tile = 41, ed_menu = 43, ed_raise = 44, ed_lower = 45, ed_mon = 46, ed_clear = 47, ed_block = 48,
    ed_escape = 49, ed_role0 = 50, ed_load = 60, ed_save = 61,
    // A click on an effect icon: this + the spell.
    bv_spellcard = 10000,
};

// Binds the viewer's keys: the edit set in place of the log and speed keys
// in edit mode; the developer keys (Ctrl+d, Ctrl+e, Ctrl+u, Ctrl+x, Ctrl+i)
// only at debug level 1 or more.
void bvregisterkeys(int edit, int debug);

// Acts on an id that opens no dialog and needs no cursor; 1 when it was
// such an id.
int bvaction(int id);

// The speed keys: the speed, or 100 when it is that speed already; the
// pause is lifted, so a speed change is always seen to move.
void bvspeedkey(int speed);
// Skips to the end of the current round, or one round further when a skip
// runs; the speed before the first skip is what comes back.
void bvskipround();
// Leaving the battle: the view closes and the battle runs out at full speed.
void batviewquit();

// Around every dialog opened from the view: the battle stands still under
// it and gets its own pause back afterwards. Pairs nest.
void batview_pausesave();
void batview_pauserestore();
// Forgets pairs left open (a new battle starts clean).
void batview_pausereset();
