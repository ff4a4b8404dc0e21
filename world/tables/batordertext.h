// Texts of a commander's battle orders, as the battle-order screen shows
// them.
#pragma once

// The text of entry i (0..4) of the commander's single-round battle script
// into buf; 0 when the script ends before it (buf empty).
int batscripttext(int cnr, int i, char *buf, int size);
// The text of the commander's own battle order and its target into buf.
void batordertext(int cnr, char *buf, int size);
