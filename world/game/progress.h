// The progress box of long work (map making above all): a caption and a
// percentage, printed in text-only mode and kept for whoever draws the
// waiting box while the work runs on another thread.
#pragma once

// Mode 0 (or any mode while record-only is on) only stores the text (up to
// 200 characters; an empty text keeps the stored one) and the percentage,
// clamped to 0..100. Mode 1 in text-only mode prints "title, text [pct]"
// unless --quiet, skipping the same text again within 1000 ms; mode 1 with
// the window stores as mode 0 (the drawn box comes with the window's
// screens). Mode 2 only lets the window refresh.
void progressbox(int mode, const char *title, int pct, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
// The record-only switch: set while another thread draws the box.
void progressrecordonly(int on);
// The stored text and percentage (copied under a lock, so the drawing thread
// may read them while the work thread stores).
void progressread(char *text, int n, int *pct);
