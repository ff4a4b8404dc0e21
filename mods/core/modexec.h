// Applying the enabled mods: every table back as built in, then all fifteen
// parsers over each enabled mod in list order.
#pragma once

#include "mods/core/modtext.h"

// The highest monster and item sprite numbers handed out; the monster and
// item parsers take new sprite numbers above them.
extern int lastmonspr;
extern int lastitemspr;
// The same numbers of the built-in tables, which the restore puts back.
extern int builtinmonspr;
extern int builtinitemspr;

// Runs the fifteen parsers over one text in their fixed order.
void runallparsers(const modsource &m);
// Restores, then executes every enabled mod (mods/modlist.h).
void executeallmods();
// How many times executeallmods ran in this process.
int modexecutions();

// Composes the nations' flags anew after the mods or the restore changed the
// nations' colours. The start-up road points it at the flag maker; left
// null (tools, tests) no flag is drawn.
extern void (*flagshook)(int writefiles);
