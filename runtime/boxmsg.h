// The message box as every floor of the program calls it: rules deep in the
// game tell the player things through here without knowing about windows.
// The window's toolkit hangs its box on the door when the program starts;
// until then, and in programs and tests without the toolkit, the message is
// a line on standard output (the text-only road).
#pragma once

// The box with an "Ok" button; the text is centred. Answers what the box
// answers (1 closed by the player, 0 closed by its time-out); on the
// text-only road what the print returned.
int boxmsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The same with the text left-aligned.
int boxmsgc(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// The text-only road: the text and a line break on standard output, flushed;
// answers what the print returned.
int boxmsgprint(const char *text);

// Filled by the window's toolkit: shows the formatted text (left-aligned
// when leftalign is 1) and answers the box's result. Null: the text-only road.
extern int (*boxmsghook)(const char *text, int leftalign);
