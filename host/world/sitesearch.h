// Mages searching their provinces for magic sites, units lost out of the
// world finding their way back, and the horrors that hunt the marked, the
// gods and the heroes.
#pragma once

// "Search for magic sites".
void host_se();
// "Lost in time and space": the lost suffer and may return.
void host_lostintimeandspace();
// "Lost": the banished in Inferno and Kokytos suffer and may return.
void host_lost();
// "Horrors": horrors come for commanders who carry horror marks.
void host_horrors();
// The Eater of Gods hunts a pretender while none walks the world.
void host_eaterofgods();
// The Hunter of Heroes hunts a hero while none walks the world.
void host_hunterofheroes();

// Where a returning unit of the nation lands: a random province of its
// own nation with the chance in percent, else any; -1 when none.
int returnland(int nation, int homechance);
