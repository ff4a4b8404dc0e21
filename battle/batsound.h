// The queue of sounds the battle thread asks the main thread to play.
#pragma once

// Creates the queue's lock once; later calls do nothing. Start-up calls it
// before any battle can run.
void initbatsoundlock();
// 1 once the lock exists.
int batsoundlockready();
