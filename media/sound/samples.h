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

// What a row has loaded. The mixer reads these on the audio thread; the main
// thread changes a loaded row only under the audio lock.
extern int samplestate[SOUNDROWS];   // 0 not loaded, 1 in memory, 2 streamed
extern int samplekind[SOUNDROWS];    // 2 16-bit values, 3 A-law bytes
extern int samplelen[SOUNDROWS];     // in frames
extern int samplestereo[SOUNDROWS];  // 0 or 1
extern void *sampledata[SOUNDROWS];  // the frames of an in-memory sample
extern int samplehdr[SOUNDROWS];     // bytes before the data in the file (44 for RIFF)
extern uint8_t samplefailed[SOUNDROWS];  // a mod's file that could not be read

// ITU-T G.711 A-law: byte -> 16-bit value.
extern const int16_t alawtab[256];
// The folder the built-in rows' names are relative to (set by sound_init).
extern char soundfolder[SOUNDNAMELEN];

// The built-in rows 0..127 and the end row at 128.
void resetsoundtable();
// The number of the row before the end row.
int highestsample();
// Loads a sample or opens it for streaming unless it is loaded. With the
// music flag a tune row loads every tune. A built-in row whose file is
// missing ends the program; a row set by a mod is logged once and stays
// silent. 1 when the sample can play, 0 when not.
int sound_fetch(int s, int musicflag);
// sound_fetch without the music flag.
void fetchsample(int s);
// The file of a row: the name itself for a mod's row, else below the sound
// folder; "" for a negative number. Valid until this thread's next call.
const char *samplepath(int s);
// Reads the file once so that streaming it later finds it in the file cache.
void touchsample(int s);
// 2 (stereo) or 1 by the end of the row's name.
int samplechannels(int s);
// Frees every voice that plays the sample and forgets its loaded data
// (nothing above 249).
void unloadsample(int s);
// unloadsample for every row (the device is closing).
void unloadallsamples();
// unloadsample for every row a mod set, then clears every modmark.
void unloadmodsamples();
// Makes row s (0..248) play the file at path: the row or -1 (bad row or no
// such file). bits and freq of -1 take 16 and 22050.
int changesample(int s, const char *path, int bits, int freq);
// A new row for the file: the first empty row or the end row; -1 when the
// table is full or the file is missing.
int addsample(const char *path, int bits, int x, int freq);
