// The month's random events: events requested by rituals, scripted events,
// no-limit events, delayed province events, the nations' luck events and
// those units bring; and the chooser every rarity-driven choice goes
// through.
#pragma once

// A row of the rarity valid in the province, drawn uniformly among all
// valid rows; every row of the rarity is tested. -1 when none.
int randomevent(int lnr, int rarity, int mode);
// The random-event phase; also run once at game creation (turn -1), when
// only rows with req_pregame can fire.
void rle();
// The first living unit of the nation in the province that foresees an
// event: rndn(100) * 100 < chance * foresight, one draw per unit tried.
int foreseer(int nation, int lnr, int chance);
// Fires the due delayed rows of the class (province rows below rarity 10,
// world rows from 10), in at most five passes.
void delayedevents(int global);
// The game's event-rarity setting: 1 common, 2 rare.
int eventrarity();
// The chance in percent of the nation's luck try k (0..3).
int luckchance(int nation, int k);
// One luck event of the nation in the province: good or bad by the
// province's misfortune, a bad one stopped by a unit that foresees it.
// The rarity chosen, 0 when a unit foresaw it.
int luckevent(int nation, int lnr);
