// Reading the labels of the unit sprite file into the label table.
#pragma once

#include "world/units/sprlabels.h"

// Reads where each label of the unit sprite file begins and turns every
// labelled `spr` of the built-in monster table into a plain sprite number.
// Runs once per process; called after the window exists, never in text mode.
void unitsprlabels();
