// The queue of sounds the battle asks the view to play. Battle code queues
// a sound with a small random delay so that the many blows of one tick do
// not sound as one; the view starts the due ones once per frame. The queue
// is written by the thread running the battle and read by the main thread,
// so it has its own lock; the audio lock is only ever taken inside it.
// Sounds draw from the cosmetic generator only and never change a battle.
#pragma once

constexpr int BATSOUNDS = 30;

// Creates the queue's lock once; later calls do nothing. Start-up calls it
// before any battle can run.
void initbatsoundlock();
// 1 once the lock exists.
int batsoundlockready();

// Queues a sample with a random delay of up to spread ms at speed 100.
// Nothing while no battle is shown.
void batsound(int sound, int volume, int pan, int spread);
// Once per frame of the battle view: follows the time-slow state and starts
// the sounds that are due.
void batambient();
// Stereo position 0..255 of a sound made at battlefield column x.
int soundpan(int x);
// The volume of battle sounds: the effects volume.
int bv_soundvol(int a = 0, int b = 0);
// Pitch factor for starting the sample now.
float soundpitch(int sound);
// Empties the queue (battle start, while no other thread uses it).
void clearbatsounds();
// How many queued sounds wait, and the highest entry in use (tests, view).
int batsoundswaiting();
int batsoundhighest();
// Entry i of the queue: its sample (-1 free), volume, pan and the ms until
// it is due.
int batsoundat(int i, int *volume, int *pan, int *dueinms);
