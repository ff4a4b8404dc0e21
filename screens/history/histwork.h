// The pieces of the history replay that its tests and benchmarks reach:
// the worker that prepares a month's map overlay away from the main thread,
// the hand-over between them, and one province's marks of a month.
#pragma once

// The worker thread's body: waits for a requested month, paints the map
// overlay of that month into the plane's buffer (no graphics call), and
// reports it done. It never ends; between replays it waits.
void historyworker();

// The hand-over, from the main thread. Asks the worker for the month (one
// request at a time; the worker is started by the first replay).
void askhistorymonth(int month);
// The month the worker finished since it was asked, and forgets it; -1 while
// it still works or when nothing was asked.
int takehistorymonth();
// Waits until an outstanding request is done; the month, -1 when none was
// outstanding.
int waithistorymonth();
// Starts the worker and its semaphores once for the process; 1 when it runs.
int starthistoryworker();

// Flag drawing modes: the province names, thrones and forts.
constexpr int hf_names = 1;
constexpr int hf_thrones = 2;
constexpr int hf_forts = 4;

// One province's marks of the month on the map: the holder's flag, with
// the mode its name, its throne and its fort; in a new month a label with
// the units slain there. A negative province stops the program ("flag: bad
// lnr").
void flag(int turn, int lnr, int mode, int newturn);
