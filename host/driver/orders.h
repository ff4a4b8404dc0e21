// Merging the nations' order files into the world at the start of a host
// step: each file is checked in a fixed order and merged or refused with a
// message to its nation; a refused nation keeps the orders the world holds.
#pragma once

// Merges the order file of the nation when it may give orders (human, or
// computer with --comptrn); 1 when merged.
int mergeorders(const char *gname, int nation);

// Empties what the order file set that no honest order screen gives: the
// orders and queues (through the order rules), scripted battle spells
// outside 1..7999, and outgoing messages of an unknown kind or with a gift
// of 0 or less or of an item outside 1..1999. Each with a log line; answers
// how many fields were emptied.
int emptyhostilefields(int nation, int gembound);
