// The start-up check that the built-in data tables hold their named rows
// where the rules expect them.
#pragma once

// Looks up the named rows and stops the program ("<name> has moved to %d")
// when one is not at its fixed number. Skipped with --nobugcheck.
void checktables();
