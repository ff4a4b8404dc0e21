// What the program asks of the machine: processors, memory, the system's
// release, the local date and time, and the duration texts of the network
// status lines. Every answer is a plain number or text; none stops the game.
#pragma once

#include <cstdint>

// Processor count 1..64 (4 when it cannot be read): the processors the
// process may run on. numcpus asks once and keeps the answer for the run;
// cpucount asks afresh.
int numcpus();
int cpucount();
// The Windows rule for the "NUMBER_OF_PROCESSORS" value: 4 when missing or
// not a number, else clamped to 1..64.
int cpusfromtext(const char *value);

// Total memory in MiB: physical memory plus the commit limit (physical
// memory plus swap), each rounded down to MiB first. 0 on failure.
int memorymb();
// Available memory plus free swap in MiB; -1 on failure.
int freememmb();

// The system's release as text (cut to n - 1 characters, trailing blanks
// removed) and its number, major x 10000 + minor x 100 + patch (6.18.44
// gives 61844); -1 and an empty text when unknown.
int osversion(char *out, int n);
// The number of a release text: from its first digit up to three numbers
// separated by points, a missing one counting 0. A text without a digit
// answers -1 after "*** no number in kern.osrelease".
int osrelease(const char *line);

// Local time, read through the run-to-run seam so that a fixed run stamps
// fixed dates.
int nowminute();
int nowhour();
int nowday();
int nowmonth();
int nowyear();
void datestamp(char *buf, int n);      // "%Y%m%d-%H:%M", 14 characters
void datestamp_day(char *buf, int n);  // "%Y%m%d", 8 characters

// "3 days and 2 hours", "5 minutes", "1 second" ... in a static buffer that
// the next call overwrites.
const char *timespantext(int64_t ms);
