// Turn messages: the host writes what happened to a nation this month into
// the message table.
#pragma once

// A new turn message from the nation (-1 the game itself) to the recipient:
// a nation 5..499, -2 every nation, or 1000 + n the team of nation n. Its
// number; -1 when the recipient is refused (another value, a nation out of
// the game for an ordinary message, a nation whose seat is closed) or the
// table is full (logged). A type 2 message about a commander who is not in
// play becomes a plain one; otherwise it remembers his province.
int newmsg(int from, int to, int type, int ref);
// Appends printf-formatted text to the message; the text stops at 3499
// characters. A negative message does nothing, so a refused one may be
// written to unchecked.
void t2msg(int m, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// As t2msg, with the English fix-up run on the formatted piece first.
void t2msg2(int m, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
