// The record behind the progress box of long work (map making above all):
// what was last drawn or printed, and what the work recorded while the box
// may not be drawn because the work runs on a thread of its own. The work's
// thread writes it while the main thread reads it, so every field is read
// and written under one small lock.
#pragma once

#include <mutex>

struct progressrec {
    int lastdraw;        // ticks of the last drawing or printing
    char lasttext[200];  // the last text drawn or printed
    int lastpct;         // the last percentage handed in
    char rectext[200];   // recorded while drawing is off
    int recpct;
    int drawing;         // 1 (at start): a progress call may draw; 0 only record
};

// Holds the record's lock for as long as it lives.
class progressguard {
public:
    progressguard();
    ~progressguard();
    progressguard(const progressguard &) = delete;
    progressguard &operator=(const progressguard &) = delete;
    progressrec &rec;

private:
    std::lock_guard<std::mutex> hold;
};

// The drawing switch: off while the work's own thread calls the box.
void progressrecordonly(int on);
// The recorded text and percentage.
void progressread(char *text, int n, int *pct);
// Back to the start: drawing on, nothing recorded or drawn.
void resetprogressrec();

// The progress box of long work, drawn by the player's screens (or printed
// in text-only mode); the record above is what it keeps.
// mode 0 only records (so does every mode while drawing is switched off);
// 1 reports: draws the box, or prints "title, text [pct]" in text-only mode
// unless --quiet; 2 only keeps the window alive. A percentage of -1 keeps
// the last one; others are held to 0..100. An empty text keeps the last.
void progressbox(int mode, const char *title, int pct, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
