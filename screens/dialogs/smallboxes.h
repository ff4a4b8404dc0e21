// Small boxes kept for the screens that may want them: a description as a
// tooltip, a value stepped up and down, and a wait for any key.
#pragma once

// Puts the description text whose key the format gives on the newest item.
void tooltipdscr(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A value with "-" and "+" (each only when allowed) and "Ok": 0 for "Ok",
// +1 or -1 for a step (+10 or -10 with Shift held).
int stepbox(const char *title, const char *text, const char *note, int value, int mayraise, int maylower);
// Waits until Space, Return or Escape.
void waitanykey();
