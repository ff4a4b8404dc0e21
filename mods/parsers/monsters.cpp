// The mod commands of the monsters and their attributes.
#include "mods/parsers/parsers.h"

// Reads no command yet: mods and the built-in data leave the table as it is.
void parsemodmonsters(const modsource &) {}
