// The fifteen mod parsers, in the order the executor runs them over each
// mod. Each walks the whole cleaned text of one mod (mods/core/modtext.h)
// and acts only on its own commands; m.builtin is set while the built-in
// game data is read.
#pragma once

#include "mods/core/modtext.h"

void parsemodsounds(const modsource &m);     // 1  sound rows
void parsemodweapons(const modsource &m);    // 2  weapons
void parsemodarmors(const modsource &m);     // 3  armours
void parsemodmonsters(const modsource &m);   // 4  monsters and their attributes
void parsemodnametypes(const modsource &m);  // 5  name lists
void parseblesses(const modsource &m);       // 6  blessings
void parsemodsites(const modsource &m);      // 7  magic sites
void parsemodnations(const modsource &m);    // 8  nations
void parsemodspells(const modsource &m);     // 9  spells
void parsemoditems(const modsource &m);      // 10 magic items
void parsemodgeneral(const modsource &m);    // 11 game-wide constants
void parsemodpoptypes(const modsource &m);   // 12 population types
void parsemodmercs(const modsource &m);      // 13 mercenary templates
void parsemodevents(const modsource &m);     // 14 events
void parseaitemplates(const modsource &m);   // 15 pretender templates
// The built-in data reader runs these too, after the fifteen; mods never
// reach them (they pass over a text that is not built-in data).
void parsebuiltinepithets(const modsource &m);  // epithets of the gods
void parsebuiltinforts(const modsource &m);  // forts, fort and blessing descriptions
void parsebuiltinprovnames(const modsource &m);  // province names by terrain
