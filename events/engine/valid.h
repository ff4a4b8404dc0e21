// Whether an event row may happen in a province now, and the commander it
// acts on. The test draws from the game generator in a fixed order: how many
// numbers it draws is part of the game, since hosting must repeat.
#pragma once

// Positive when the event is valid in the province; 0 or a negative reason
// code otherwise (callers only log it). Modes: em_choice, em_delayed,
// em_forced, em_second (events/engine/keys.h).
int validevent(int lnr, int evt, int mode);

// The commander the event acts on: -1 when it needs none, -2 when it needs
// one and none qualifies; one candidate is drawn with rndn(count).
int evttarget(int lnr, int evt);
// 1 when the commander meets every target requirement of the event.
int evttargtest(int cnr, int evt);
// 1 when the event and the chain it belongs to have uses left.
int evtunique(int evt);

// The text between the first "[" and the following "]" (at most 100
// characters) into out; 0 when the text names nothing.
int evtbracketname(int evt, char *out, int size);

// validevent calls made since the program started (for the benchmarks).
extern long long validcalls;
