// Spellbooks: the spells a nation may cast, rebuilt from its research after
// every research step, from a random level for arena battles, and from the
// mages present when an independent side fights.
#pragma once

// Appends the spell unless it is already there; its index, or -1 for a bad
// spell or nation or a full book ("*** out of space in spellbook").
int addtospellbook(int snr, int nation);
int addtospellbookname(const char *name, int nation);
// One basic spell of each path and the priest spells that fit the god.
void defaultspellbook(int nation);
// The default contents plus every spell the nation's research allows.
void updspellbook(int nation);
// updspellbook for every nation.
void updspellbooks();
// Every eligible spell of research level 0..level; how many were written.
int arenaspellbook(int nation, int level);
// The default contents, then the spells of each of the nation's mages in
// the province.
void cispellbook(int nation, int lnr);
// 1 when national restrictions bar the nation from the spell.
int spellrestricted(int snr, int nation);
// Index of the spell in the nation's book, -1 when absent.
int spellbookindex(int nation, int snr);
// 1 when the book holds a spell of that name (case ignored).
int knowsspell(int nation, const char *name);
// Rituals in the book for a non-zero kind, other spells for kind 0.
int countbookspells(int nation, int kind);
// A random ritual of the book, 0 when it holds none.
int grbs(int nation);
