// The game constants that mods may change.
#pragma once

// Puts every mod-changeable game constant back to its built-in value.
// Start-up calls it once, after the workshop items are known.
void resetmodtables();
// How many times the constants were reset in this process.
int modtableresets();
