// The spell lists a commander picks from: one button a spell of his
// nation's spellbook that the caller offers, and "Cancel". The ritual
// chooser of the order menus and the battle-spell chooser of the
// battle-orders dialog are both this list.
#pragma once

// Offered: whether the commander may pick the spell from this list.
using spelloffer = bool (*)(int cnr, int snr);

// Runs the list under the title until a spell or "Cancel" is chosen: the
// spell, 0 when cancelled (also for a commander without a unit or a
// nation). none is shown when nothing is offered. The list keeps its
// scroll position from one opening to the next.
int pickspell(int cnr, const char *title, spelloffer offered, const char *none);
// Forgets the list's scroll position: the next opening starts at the top.
void resetspellscroll();
