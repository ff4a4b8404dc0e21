// Music: tunes are long stereo samples of the sound table, in lists by their
// loop value (-2 general, -4 battle, -5 messages; -3 continues the row
// before). A tune that ends hands its voice to the next one.
#pragma once

constexpr int TUNELISTS = 10;
constexpr int TUNESPERLIST = 50;
constexpr int TITLETUNE = 55;  // the main menu's first tune; 56 follows it

extern int musicon;      // 0: startmusic fades out and starts nothing
extern int curtune;      // the tune customloop last chose
extern int nexttune;     // and the one after it

// Changes the music for an era (-1 the menu tune, -4 and -5 their lists,
// others the general music), fading out everything that plays.
void startmusic(int era, int fadein);
// A tune of list k (negative k: list -k, else 2) that is none of the last
// three picked; -1 when the list has no tune.
int picktune(int k);
// The tune of an era, as startmusic chooses it.
int tunefor(int era);
// The sample that follows an ended tune on its voice (the mixer asks).
int customloop(int ended);
// Loads every music row.
void fetchmusic();
// Set when the title tune starts: the first game screen that opens after it
// changes to the era's music even though music is playing.
extern int musicchange;
// 1 when a voice plays one of the sound rows marked as music (kinds -2
// and -3).
int musicplaying();
// The title tune (row 55), unless it already plays: what the program's
// start plays once its window is up.
void titlemusic();
// Each pass of the main menu: the title tune again once no music plays.
void menumusicpass();
// A turn opening: the era's music with fade-in when no music plays, or when
// the title tune plays since the menu started it; the change is then done.
void turnmusic(int era);
// A sound effect at the effect volume.
void playsoundvol(int s, int volume);
// Forgets the tune lists and the history (a changed sound table).
void resetmusic();
