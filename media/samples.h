// The sound table: every sample the game plays is a numbered row naming its
// file and how to read it. Mods point rows at their own files or add rows.
#pragma once

#include <cstdint>

constexpr int SOUNDROWS = 250;
constexpr int SOUNDNAMELEN = 2500;

struct soundrec {
    char name[SOUNDNAMELEN];  // below the sound folder, or a full path (modmark)
    int16_t bits;             // 8 or 16
    int16_t smpmode;          // pitch mode of the battle sound player
    int16_t freq;             // sample rate of 8-bit files
    int16_t loop;             // what follows the end: -1 nothing, a sample, or a music list
};

extern soundrec sound[SOUNDROWS];
extern uint8_t modmark[SOUNDROWS];  // the row was set by a mod
extern int samplestate[SOUNDROWS];  // 0 not loaded, 1 in memory, 2 streamed

// The built-in rows 0..127 and the end row at 128.
void resetsoundtable();
// The number of the row before the end row.
int highestsample();
// Forgets the sample's loaded data (nothing above 249).
void unloadsample(int s);
// unloadsample for every row a mod set, then clears every modmark.
void unloadmodsamples();
// Makes row s (0..248) play the file at path: the row or -1 (bad row or no
// such file). bits and freq of -1 take 16 and 22050.
int changesample(int s, const char *path, int bits, int freq);
// A new row for the file: the first empty row or the end row; -1 when the
// table is full or the file is missing.
int addsample(const char *path, int bits, int x, int freq);
