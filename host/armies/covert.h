// Covert operations and the month's scouting: uprisings, infiltration,
// assassination, seduction, corruption and lures; and every report the
// nations' eyes bring home.
#pragma once

// "Assassinations".
void host_assassin();
// "Spying".
void host_spy();
