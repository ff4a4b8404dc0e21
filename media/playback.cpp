// Homes of least behaviour until sample playback lands: with no voices
// nothing plays and there is no pitch to shift.
#include "media/playback.h"

int soundslowdown = 0;

int playsamplepitch(int, int, int, int, float) { return -1; }
void pitchshift(int, float, float, float) {}
