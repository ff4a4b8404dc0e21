// The progress box of long work: a title, a text and a bar, drawn at most
// once a frame (or printed once a second in text-only mode) however often
// the work reports.
#pragma once

// mode 0 only records (so does every mode while drawing is switched off);
// 1 reports: draws the box, or prints "title, text [pct]" in text-only mode
// unless --quiet; 2 only keeps the window alive. A percentage of -1 keeps
// the last one; others are held to 0..100. An empty text keeps the last.
void progressbox(int mode, const char *title, int pct, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
// What the main thread shows while the map is made on another thread: the
// recorded text and percentage under the caption.
void progresswaitframe(const char *caption);
