// Small armies made for one occasion: a commander leading a squad whose
// members (and the commander himself) carry a temporary mark, so the
// aftermath of the battle they were made for removes them.
#pragma once

// As popgang, marking the commander's unit and the new squad's units with
// the temporary kind `mark`; a commander type of -1 makes the units alone.
// The commander, or -1 when none was made.
int poptempgang(int unittype, int comtype, int count, int nation, int lnr, int mark);
