// Battle replays. Before each battle the host step writes, for every nation
// that may watch it, a replay file "<temp>/<nation>_<n>.vcr" holding the
// battle's parameters, its seed and the world pieces it starts from; after the
// battle it appends the checksum table and the battle counts. The turn files
// carry the replays of their nation, and the viewer reads them in place.
// Replays have no file header: readers set the file version to 620 first.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int MAXVCR = 999;           // replay numbers 0..998 per nation and turn
constexpr int VCRVERSION = 3;         // written; 1..3 read
constexpr int VCRCHECK = 225546;      // closes the replay's world part
constexpr int VCRSUMMARK = 88288;     // opens the checksum table
constexpr int VCRSUMEND = 123678;     // closes it
constexpr int VCRMAPNAMELEN = 100;    // battle map names keep 99 characters

// The battle set-up values a replay carries besides the crvcr arguments: the
// battle set-up fills them before crvcr and reads them back after readvcr.
struct vcrsetuprec {
    int32_t setting;                  // a battle setting of the set-up
    int32_t mode;                     // the battle mode
    int32_t extra;                    // a further set-up value (version 3)
    char mapname[VCRMAPNAMELEN];      // the encounter map, empty for none
};
extern vcrsetuprec vcrsetup;

// Creates the nation's next free replay file and writes everything up to the
// world part's check; the open stream, or null when 0..998 are all taken.
FILE *crvcr(int nation, int lnr, int defnation, int attnation, int val1, int seed,
            int val2, int val3, int val4);
// Reads the summary after the "_vcr" marker (the battle province, the last
// battle value, the two nations, the seed, the battle mode and the map name
// into mapname of mapcap bytes). 1 when read.
int rvcri(int *lnr, int *val4, int *defnation, int *attnation, int *seed, int *mode,
          char *mapname, int mapcap, FILE *f);
// Reads a replay after the "_vcr" marker into the world. With world clear it
// stops after the battle provinces. 1 when read, 0 when the marker is wrong.
// Like every damage, a stored array longer than its table is refused.
int readvcr(int *lnr, int *defnation, int *attnation, int *val1, int *seed, int *val2,
            int *val3, int *val4, int world, FILE *f);
// The battle checksum table: putchecksums writes its leading non-zero
// entries; readchecksums reads them back (clearing the rest) and answers the
// count, or -1 when the stream holds no table.
void putchecksums(FILE *f);
int readchecksums(FILE *f);

// Positions a turn file read by getturndata at its n-th replay (0 = first),
// just after the "_vcr" marker; 1 when there, 0 when it has fewer. The
// replays are walked one by one, never searched for as bytes.
int findvcr(int n, FILE *f);

// From just after a replay's "_vcr" marker: 1 when the replay reads whole
// (read softly, nothing stored), 0 when it is cut short or damaged. The
// stream is put back where it was.
int vcrwhole(FILE *f);

// Removes every replay file of the temporary folder; the number removed.
int clearvcrfiles();
