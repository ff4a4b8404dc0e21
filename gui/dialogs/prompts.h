// The modal boxes through which the program tells the player things and
// asks simple questions. Each builds its box, then runs frames until an id
// it knows arrives; the caller's box is gone afterwards. In text-only mode
// the string prompts read standard input (see textroad.h) and the boxes that
// need a click end the program with a message naming them. Main thread only.
#pragma once

#define VRN_PFMT(a, b) __attribute__((format(printf, a, b)))

// A box with a title and the text wrapped at 500; Return, F3, F4 and Escape
// close it. 1.
int boxmsgtitle(const char *title, const char *fmt, ...) VRN_PFMT(2, 3);
// The box shown for ms milliseconds of frames; the last frame's id.
int timedmsg(int ms, const char *title, const char *fmt, ...) VRN_PFMT(3, 4);
// A box that waits (wait 1) for a click made after every button was let go;
// the frame's mouse-button value when it ended.
int msgboxf(int wait, const char *fmt, ...) VRN_PFMT(2, 3);
// "Yes" (1, also y and Return) or "Cancel" (0, also n and Escape).
int confirm(const char *fmt, ...) VRN_PFMT(1, 2);
// A number of up to 8 characters: the number, -2 for an empty field, -1 on
// Cancel.
int asknumber(const char *title, const char *fmt, ...) VRN_PFMT(2, 3);
// A whole number between low and high: it, min(low, 0) - 1 outside the range
// or for no number, min(low, 0) - 2 on Cancel.
int askint(int low, int high, const char *title);
// A text into buf (a field of at most 64 characters): 1 Ok, 0 Cancel (buf
// emptied). cancel 1 offers Cancel.
int askstring(const char *title, char *buf, int capacity, int cancel);
// The same with a masked field of at most 42 characters.
int askstring2(const char *title, char *buf, int capacity, int cancel);
// The same with a multi-line field of the whole capacity.
int asktextarea(const char *title, char *buf, int capacity, int cancel);
// Two options: 1 or 2, 0 on Cancel; key1 and key2 (0 none) choose them.
int askchoice2(const char *title, const char *text, const char *opt1, const char *opt2, int cancel, int key1,
               int key2);
// A sprite beside a text field of at most 42 characters: 1 Ok, 0 Cancel.
int askspritestring(int file, int nr, char *buf, int capacity, int cancel, const char *title, const char *fmt, ...)
    VRN_PFMT(7, 8);
// A picture of RGBA pixels with an "Ok" button.
void viewimagebox(const unsigned char *rgba, int width, int height);
