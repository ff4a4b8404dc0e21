// What the screens and the host step ask of the turn messages: who receives
// which, how many the message list shows, which report belongs to a battle,
// the clean-up of empty reports and the date line of a month.
#pragma once

// 1 when the nation receives message m: the slot is in use and addressed to
// the nation, to every nation (-2) or to a team that includes it.
int receivesmsg(int nation, int m);
// Messages the nation receives, without the scout reports (5 and 8) and
// type 6, which the list never shows. A nation outside 0..499 ends the
// program.
int nbrofmsg(int nation);
// 1 when the message list shows message m to the nation: received, and not
// a scout report (5, 8), type 6 or a retreat report (10, read from its
// battle's report). 0 also for m outside 0..highest message.
int islistedmsg(int nation, int m);
// Mends the reference of message m after the host step: a commander report
// whose commander is gone speaks of his province, a province report of no
// province is plain, and a plain or province report without text is freed.
void checkemptymsg(int m);
// The nation's own battle report (type 4) of the battle seed; -1 when none.
int seed2msgnbr(int nation, int seed);
// Prints the table, one line a slot, to standard output (a debugging aid).
void dumpmsg();

// "Early Spring in the year 0 of the ascension wars" and so on; -1 the
// current turn, below that the wars' undated past. The text lives in a
// buffer that the next call overwrites.
const char *datestr(int turnnbr);
