// World events kept in a calendar, immediate global events, delayed world
// rows, forced events from the command line, and units that foresee what
// the calendar holds.
#pragma once

// Schedules a world event seven turns ahead when that calendar turn is
// still empty.
void globalevent();
// Fires the calendar's event, the immediate global events and the due
// delayed world rows.
void ege();
// Fires the forced events whose chance comes up.
void forcedevent();
// Tells nations whose units foresee the calendar what is coming.
void foreseeglobal();
// A unit of the nation that foresees the calendar turn's event, else -1.
int calforeseer(int nation, int calturn, int factor);
// The rarity class a scheduling for calendar turn T goes for, -1 none.
int globalrarity(int T);
