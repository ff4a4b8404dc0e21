// The letters, gifts and diplomatic missives a nation sends this month:
// composing them, the list of those waiting to be sent, and taking them
// back. Goods leave the nation's stock at once and come back on retraction.
#pragma once

// The "Messages" screen of the nation's outgoing messages; returns when the
// player leaves it.
void pmsgscreen(int nation);
// The missive from nation a to nation b: a declaration of war or a pact
// proposal, as their war level allows; nothing for a disciple or a nation
// out of range.
void missiveto(int a, int b);
// A recipient: a nation, -2 every nation, -3 the nation's allies, -1 when
// cancelled. In the game set: nations in the game, else nations with a
// human player; never the nation itself. "<Everyone>" with allowall, and
// "<Allies>" when the nation's team has more than one human player too.
int pickrecipient(int nation, int allowall, int ingame);
// A multi-line text typed or pasted into buf (3400 bytes): 1 "Ok", 2
// "Cancel" (buf emptied). Pasted text keeps at most pastelimit characters
// in all; its tabs become four blanks and its line ends single line feeds.
// A null heading or buffer ends the program.
int inpscroll(const char *heading, char *buf, int pastelimit);
// The text entry's box with the text as typed so far, without waiting (for
// pictures).
void inpscrollbox(const char *heading, char *buf);
// Pastes text into buf of cap bytes after its tabs and line ends are made
// plain, keeping at most limit characters in all (the composer's rule).
void pastetext(char *buf, int cap, const char *clip, int limit);
