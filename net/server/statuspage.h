// The served game's status page: an HTML page of the turn, the time left
// and each nation's state, for an admin to publish.
#pragma once

#include <cstdint>

// Writes the page; a page that cannot be created is logged and skipped.
// states: one per nation 0..499 (0 none, 1 unfinished, 2 played).
void writestatushtml(const char *page, const char *gname, int turn, int timeleft, const int16_t *states);
