// Questions the player's screens ask: yes or cancel, two or three answers,
// a short text.
#pragma once

// 1 when "Yes" was chosen, else 0.
int confirmbox(const char *question);
// The chosen answer's number 1, 2 or 3, or 9 for "Cancel" (offered with
// cancel set); an empty second or third answer is left out.
int askbox(const char *title, const char *text, const char *answer1, const char *answer2, const char *answer3,
           int cancel);
// A text of at most 42 characters into buf: 1 "Ok", 0 "Cancel" (buf
// emptied), -1 a frame that ended without an answer unless keepasking.
int askstringbox(const char *title, char *buf, int size, int cancel, int keepasking);
