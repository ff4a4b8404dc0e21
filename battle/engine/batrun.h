// Running one battle: initbtl prepares it, dobatl2 sets the field up and
// drives it to a winner, TickBattle advances it ten ticks at a time. The
// battle runs on the battle thread (created at the first threaded battle and
// kept) while the calling thread shows it or waits, or in line on the
// calling thread with --nothread.
//
// Who writes what: the calling thread owns the battle state during the
// set-up and the aftermath, the battle thread while it runs. The hand-over
// goes through the atomics below (release when handing over, acquire when
// taking over), and batmutex is held by TickBattle for each call and by the
// view while it copies what it draws.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// Set to start the battle thread's run; cleared by the thread when it has a
// result, or by dobatl2 to stop it.
extern std::atomic<int> batsimgo;
// 1 while the battle thread is inside a run, 0 while it waits.
extern std::atomic<int> batsimbusy;
// The winner the thread hands back; -1 none yet.
extern std::atomic<int> batsimresult;
// The battle thread exists.
extern std::atomic<int> batsimstarted;
// Held by TickBattle for each call and by the view while it copies.
extern std::mutex batmutex;

extern int batstrict;     // a checksum mismatch stops the program (test arena)
extern int testbatspeed;  // speed forced by the test arena, 0 none
extern int endcond;       // 1: units with fatigue 100 or more do not hold the field
// How the tick finds the units of a side: 0 from the order kept while no
// square changes, 1 by walking the squares every pass, 2 both, taking
// the walk's answer and counting the passes where they differ (for tests),
// 3 from the kept order as 0 does, each unit the pass leaves out as
// resting looked at in its turn and counted in the misses when it is not,
// 4 from the kept order as 0 does, each changed row of it made again by
// walking every square of the row (0, on a crowded field, takes again,
// unwalked, the units of the row's squares that did not change).
// Who holds the field is read likewise: 0 from the squares in use, 1 from
// every square of the field, 2 both, counted in the same misses.
extern int tickorderplain;
extern int tickordermisses;
// The squares whose units a changed row of the kept order took again
// without walking them (for tests).
extern int64_t tickordersquareskept;
// From the kept order a unit whose wait ends but that never acts (a field
// object) is counted down in passing, or left out of the pass when it has
// no wait to count down, not woken; walking the squares wakes every unit
// whose wait ends. The units passed so (for tests).
extern int64_t tickidlewakes;
// From the kept order field objects with no wait to count down are left
// out of a side's pass, until a turn gives an object a wait, changes an
// owner or a link or brings the table's top down: the rest of such a pass
// is taken from the whole order. The passes that went so (for tests).
extern int64_t tickrestbreaks;

// Prepares the battle in province lnr (0..1989).
void initbtl(int lnr, int defender, int attacker, int castlemode, int laststanddef,
             int laststandatt, int spec);
// Sets the battle up and fights it: the winning nation, -2 when no real unit
// is left, -1 when cancelled or interrupted. flag is not read.
int dobatl2(int defender, int attacker, int flag, int noview, int inter, int spec);
// Advances the battle by ticks (always 10): -1 while it goes on, else the
// winner as dobatl2 answers it.
int TickBattle(int ticks);
// Body of the battle thread.
int batsimthread(void *arg);
// Waits (2 ms at a time) until the battle thread is idle.
void waitforbatsimexit();
