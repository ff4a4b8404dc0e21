// The sound device and the mixer's settings.
#pragma once

extern int mixerspread;  // random spread of each new sample, set to 15 at start
extern int mastervol;    // mixer master level 1..128
extern int soundopen;    // 1 while the audio device is open

// Opens the audio device for the sound mode: 1 when sound is open, 0 when
// not (mode 8 opens nothing).
int sound_init(const char *title, int mode, const char *datapath, const char *iconpath,
               int bits, const char *kind, const char *exepath);
// Master level from a percentage: percent * 128 / 100, clamped to 1..128.
void setmastervol(int percent);
