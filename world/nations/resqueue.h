// The nation's research queue: schools to raise (0..9) and single spells
// to research (10 and more), in order, ended by -1. The research screen,
// the host's research phase and the computer players change it only
// through these calls.
#pragma once

// Appends the school or spell to the queue: the first empty slot takes it
// and, unless it is the last slot, the slot after it ends the queue.
// Nothing for a negative nation or entry, or a full queue.
void addresearch(int nation, int entry);
// The position of the spell in the queue (entries before the end), -1
// when it is not queued, for a negative nation or a spell number of 0 or
// below.
int researchqueuepos(int nation, int snr);
// Takes out the entry at pos: later entries move up one place and the last
// slot ends the queue. Nothing for a negative nation or position, or an
// empty queue.
void removeresearch(int nation, int pos);
