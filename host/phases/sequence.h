// The fixed order of the host step's phases: the caption shown before each,
// what runs, and the tag of the whole-world check that follows. The order is
// a rule of the game (rituals before movement, the month's battles after the
// events, income after pillage and before upkeep ...).
#pragma once

constexpr int PHASEROWS = 107;
constexpr int PHASESTEPS = 4;

// One step of a row. caption: null shows nothing (the row goes on under the
// caption before), "" only keeps the window alive. run: null for a row that
// only checks. tag: the check after the step, null for none.
struct phasestep {
    const char *caption;
    const char *name;
    void (*run)();
    const char *tag;
};

struct phaserow {
    int nr;
    phasestep step[PHASESTEPS];  // ended by a step with neither name nor tag
};

extern const phaserow phaserows[PHASEROWS];

// Runs the rows first..last (1..107) in order. The check after a step runs
// at the debug level as its depth, except in row 1 (depth 3, before the
// turn's start-up) and row 107 (depth 100). "Final?" runs its phase only
// when the step is the game's final one (--finalhost).
void runphases(int first, int last);

// Called for every step as it runs, with the row, its caption (null when
// none is shown), the phase's name (null when the phase is skipped), the
// check's tag (null when none) and its depth; tests record the sequence
// with it.
extern void (*phasetrace)(int row, const char *caption, const char *name, const char *tag,
                          int depth);

// The per-phase timer, for the benchmarks alone: while phasetiming is set,
// runphases adds the processor seconds each row takes (its steps and
// checks, the battle thread's included) to phaseseconds[row - 1]. Nothing else reads it; it is never written to a
// game file or the log.
extern int phasetiming;
extern double phaseseconds[PHASEROWS];
// The parts of a host step around the rows, timed alike while phasetiming
// is set: reading the world file (with the mods it enables), merging the
// players' order files, writing the world file, and writing the turn files
// with what ends the step. With the rows they make up the whole step.
enum hostpart { hp_readworld, hp_orders, hp_writeworld, hp_turnfiles, HOSTPARTS };
extern double hostpartseconds[HOSTPARTS];
extern const char *const hostpartnames[HOSTPARTS];
// Processor seconds of the whole process so far (the battle thread's too).
double phasecpuseconds();
// A row's name in the timings: its caption where it shows one, else its
// steps' names joined by '+' ("check" for a row that only checks).
void phaserowname(int row, char *buf, int size);

// Steps of the sequence's own.
// Row 8: the diplomatic turn messages go once the computer players have
// read them.
void removediplomsgs();
// Rows 64 and 95: the supply the owner's team and the owner's allies eat in
// every province, stored in the province record.
void supplyusage();
// The after-battle update: god presence of every nation, mind vessels,
// riders regained.
void afterbattleupdate();
// Row 92: the score-graph statistics of the turn, then who may see whose.
void scoregraphsofturn();
void graphknowersofturn();
