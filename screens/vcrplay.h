// Replaying a battle kept in a replay file.
#pragma once

#include <cstdio>

// Replays the battle record at the file's position: the world is cleared
// and filled from the record, the battle is set up with the record's seed
// and fought again, its checksums compared with the stored ones (a
// difference is reported by the battle run). With the battle view's window
// open the battle is shown (and may be left); without it, it is fought
// unseen. The world is cleared again afterwards and the turn number
// kept. The winner as the battle run answers it; -3 when the record cannot
// be read.
int playvcrfile(FILE *f);
