// The monthly life of units: growing old, healing, sickness and exposure,
// madness, shattered souls, hybrid breeding, the eater of the dead, dormant
// gods awakening and the dead rising as mummies.
#pragma once

#include <cstdint>

// "Aging": the ageing that some units do every month, and every unit's year
// at the start of winter.
void host_age();
// "Heal": every living unit's monthly healing step, with one experience.
void doheal();
// One unit's monthly step of healing, disease, exposure, recovery and shape
// return; other phases use it too.
void healunit(int unr);
// 0: a healed troop whose record reads as it did at its healing keeps the
// maximum found then; -1: the maximum is asked again every time (the plain
// road the tests hold it against); 1: kept and asked again, a difference
// counted in healmaxmisses. healmaxhits counts the maxima kept.
extern int healmaxplain;
extern int64_t healmaxmisses, healmaxhits;
// "Insanity": last month's fits end, new ones begin.
void host_insanity();
// "Tartarian": shattered souls act on their own.
void host_tartarian();
// Hybrids born at the coastal forts of a breeding nation.
void host_hybrids();
// The eater of the dead feeds on the province's dead and grows.
void host_deadeater();
// "Awakening": dormant and imprisoned gods return.
void host_awake();
// "Mummies": commanders brought to the mummification place rise again.
void host_mummies();
