// Turn messages: the host writes what happened to a nation this month into
// the message table.
#pragma once

// A new turn message for the nation, its number; -1 (logged) when the table
// is full. Type 2 refers to the commander given as ref.
int newmsg(int slot, int nation, int type, int ref);
// Formats the message's text printf-style; the text is always cut to fit.
void t2msg(int m, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
