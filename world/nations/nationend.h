// Keeping the end row of the nation table behind the nations mods add.
#pragma once

// Turns the end row and every row after it into empty rows that mods may
// fill, so that no nation a mod adds is hidden behind the end row.
void movenationend();
