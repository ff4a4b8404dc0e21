// Per-nation texts of the network code (who holds a seat, its state and the
// last note sent), 500 texts of 32 characters each.
#pragma once

constexpr int NETTEXTLEN = 32;
extern char netplayer[500][NETTEXTLEN];
extern char netstatus[500][NETTEXTLEN];
extern char netnote[500][NETTEXTLEN];
