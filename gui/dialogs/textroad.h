// The text-only roads of the prompts: in text-only mode there is no window,
// so the string prompts read standard input and the boxes that need the
// player's click end the program with a message that names them.
#pragma once

#include <cstdio>

// The string prompt on a stream pair: prints "title: ", reads the first
// word of one line (at most 999 characters of it; the rest of the line is
// dropped, so it is never taken for the next answer) and copies it into
// buf, cut to capacity - 1 characters. An empty line or the end of the
// input gives the empty word. Always 1.
int textask(const char *title, char *buf, int capacity, FILE *in, FILE *out);
// The same on standard input and output.
int textask(const char *title, char *buf, int capacity);
// Ends the program: the dialog cannot be answered without the window. The
// message names the dialog and carries the box's text.
[[noreturn]] void textrefuse(const char *dialog, const char *text);
