// The battle's memo of a troop's own speed terms. A troop's combat speed is
// asked at every step it takes or tries; what of it comes from the troop
// itself is kept from the battle's start (every term kept before is
// forgotten) until it stops, for the troops whose attributes come from
// their record and type alone, and taken again while their type, flag
// words, afflictions, age and owner stand as they were. What the province
// and the battle add is worked out afresh at every ask, but for the powers
// of a troop that draws on none: those add nothing wherever it stands.
#pragma once

#include <cstdint>

void apmemostart();
void apmemostop();
// 1: every answer from kept terms is walked whole too, and a difference
// counts in apmemomisses; -1: nothing is kept (the plain road); 0: normal.
extern int apmemomode;
extern int64_t apmemomisses;
// Answers given from kept terms since the program started (for the tests).
extern int64_t apmemohits;
