// Starting samples on the sound device and shifting the pitch of playing
// voices. Both take the audio lock.
#pragma once

// The audio layer's slow-down factor: 0, or 3 while time is slowed.
extern int soundslowdown;

// Starts a sample: volume 1..255, pan 0..255, a pitch factor; -1 when
// nothing plays (sound off, or a volume below 1).
int playsamplepitch(int sample, int volume, int pan, int flag, float pitch);
// Adds amount to the pitch of the playing voices (-1 all, -2 all but music,
// else those of one sample), each kept within low..high.
void pitchshift(int which, float amount, float low, float high);
