// Income, pillage, patrols, blood hunts and relinquished provinces.
#pragma once

#include <cstdint>

// Set by destealthstr when a patrolling unit counted.
extern int patrollerfound;

// The province's strength against hidden units: its owner's patrols (not
// those who arrived with the march this month), and with full also its
// defence and the warding enchantments. *spiritsight (may be null) gets the
// part that sees the invisible.
int destealthstr(int lnr, int full, int *spiritsight);

// The province's flags of the month (bit 5: pillaged) and the amount
// pillaged this month.
int16_t &monthflags(int lnr);
int16_t &monthpillage(int lnr);

void h_inc();
void host_pillage();
// "Patrol": patrols and militia find hidden enemies and attack them.
void host_patrol();
void host_bloodhunt();
void host_relinquish();
