// Applying one event row to one province: the acting nation, the turn
// message with one line per visible result, and the effects in list order.
#pragma once

// Applies the event; callers have tested it already where they need to.
// Bad arguments stop the program.
void processevent(int lnr, int evt);

// Puts the event text in front of the province's history ("%s:\n%s\n\n"
// with the date text), cut to 4000 characters; provinces below 1 are
// ignored.
void addhistory(int lnr, const char *text);

// Emigration of pct percent of the population to a random passable
// neighbour; the neighbour, -1 when none.
int migrate(int lnr, int pct);
// Hits every living unit in the province; how many died.
int strikeunits(int lnr, int damage);
// Moves or drowns the units of a sinking province; the units affected. The
// line of the result goes to message msgnr when any was affected.
int fleefromprov(int lnr, int aquaticrule, int threshold, int msgnr);
// Takes gems of the nation, from the treasury first, then (province -2
// never) from its commanders in the province (-1 any) where it holds a
// fort with a lab. The gems taken; *fromcoms those the commanders paid.
int gemloss(int nation, int lnr, int type, int amount, int *fromcoms);
// Changes scale 0..5 of the province by step; the step applied.
int scalechange(int lnr, int scale, int step);
// Tells the fort holder of the province about gems found there; the count.
int founditemsmsg(int lnr, int type, int count);

// The rise (0..5) and fall (6..11 as 0..5) names of the scales.
const char *scalename(int scale, int falling);
// Gem names 0..8 ("Blood Slaves" last).
const char *gemname(int type);
