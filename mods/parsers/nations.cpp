// The mod commands of the nations.
#include "mods/parsers/parsers.h"

// Reads no command yet: mods and the built-in data leave the table as it is.
void parsemodnations(const modsource &) {}
