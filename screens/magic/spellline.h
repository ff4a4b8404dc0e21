// How a spell shows in the magic screens' lists: its path requirements as
// small path icons, and one line per spell with its icons, name and gems.
#pragma once

// The spell's path requirement icons (one small icon a level, first path
// then second) from x on the current line, then a tab stop 10 further on.
void pathicons(int snr, float x);
// flags for spellline
constexpr int sl_highlight = 1;  // a highlight behind the whole line
// One spell line of a list: click id snr + offset (none for an offset
// below 1), between the left and right edges; mode 1 leaves the icons'
// room empty, mode 2 adds the ritual mark. alpha dims the line. Nothing for
// a spell outside the table.
void spellline(int snr, int offset, float right, float left, int flags, int mode, float alpha);
