// Readers of the argument that follows a '#' command word in the game's
// command files (map files and mods). Each starts at the given position,
// never reads past the text's terminator, and bounds what it copies.
#pragma once

constexpr int restoflinecap = 2500;  // getrestofline's buffer must hold this

// The rest of the line without leading blanks and tabs and without trailing
// ones; empty when the line ends at once. Copies at most 2499 characters
// into buf (which holds restoflinecap bytes) and answers the length.
int getrestofline(const char *text, char *buf);
// The same, copying at most size - 1 characters into buf.
int getrestofline(const char *text, char *buf, int size);
// The string between the first double quote of the line and the next one
// (or the end of the text), at most size - 1 characters; 0 and an empty
// buffer when the line holds no double quote. Only LF ends the line here: a
// lone CR that the clean-up left is passed over in the search.
int getquoted(const char *text, char *buf, int size);
constexpr int quotednamecap = 496;  // getquotedname's buffer must hold this
// A quoted name of a unit, an item or a province: getquoted with room for
// 495 characters.
int getquotedname(const char *text, char *buf);
// What the description reader has learnt of one text that it reads front to
// back: where its last search for an opening quote began and the quote it
// found (none up to the end when null), and the last opening quote whose
// text ran to the end without a closing one. With it no stretch of the text
// is searched twice, so a file of many description commands reads in time
// linear in its size. Belongs to one text; a fresh one for every text.
struct descrmemo {
    const char *from = nullptr;
    const char *quote = nullptr;
    const char *unclosed = nullptr;
};

// A quoted text that may run over several lines: from the first double
// quote on (any line), up to the closing one, at most size - 1 characters,
// trailing blanks, tabs and line ends cut. 0 when there is no opening quote
// or the text ends before the closing one. memo (may be null) carries what
// earlier calls on the same text found.
int getdescription(const char *text, char *buf, int size, descrmemo *memo = nullptr);
// The first double quote from text on, over any number of lines; null when
// there is none. As getdescription searches for it, with the same memo.
const char *descropen(const char *text, descrmemo *memo = nullptr);
