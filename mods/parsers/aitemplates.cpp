// The mod commands of the pretender templates.
#include "mods/parsers/parsers.h"

// Reads no command yet: mods and the built-in data leave the table as it is.
void parseaitemplates(const modsource &) {}
