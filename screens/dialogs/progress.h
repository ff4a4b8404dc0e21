// The progress box of long work: a title, a text and a bar, drawn at most
// once a frame (or printed once a second in text-only mode) however often
// the work reports.
#pragma once

// progressbox itself is declared beside its record, where the long work
// below the screens reaches it.
#include "world/game/progress.h"

// What the main thread shows while the map is made on another thread: the
// recorded text and percentage under the caption.
void progresswaitframe(const char *caption);
