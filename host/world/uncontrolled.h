// Orders for commanders who have lost control of themselves (the insane and
// the shattered souls of Tartarus) and the small operations several host
// phases share: research where a laboratory stands, healing by a commander,
// random heroes, the sites a conqueror learns of, the hall of fame's order,
// squads for new units and the monthly countdown of timed effects.
#pragma once

// A random order for an insane commander; nothing when he has no unit or
// his order cannot be reset.
void insaneorder(int cnr);
// A random shattered-soul order for a Tartarian; the same guards.
void tartarianorder(int cnr);
// Sets Research and answers 1 when the commander produces research points
// in a province with a laboratory whose fort his nation holds; else 0.
int researchorder(int cnr);
// Heal kinds of a commander: 354 recovers the living, 1131 the undead,
// any other cures disease (356 also gives the healer one carried Death gem
// per cure).
constexpr int HEAL_LIVING = 354;
constexpr int HEAL_UNDEAD = 1131;
constexpr int HEAL_DISEASEGEMS = 356;
// The living units of the nation in the province, in a shuffled order,
// treated until limit of them were helped; answers the number helped.
int comheal(int healer, int nation, int lnr, int kind, int limit);
// A hero type of the nation's lists (the multi-hero list with multi set),
// -1 when none answers in 150 draws.
int randhero(int nation, int multi);
// The sites of the province a nation learns of by taking it: every site
// that needs no search, and every searched-for site another nation has
// found already. Answers how many became known.
int conquestsites(int nation, int lnr);
// The phase "Expire" (host/phases/phases.h): the timed unit effect 1086
// of every commander runs down by one.
// Puts the hall of fame in descending order of fame; entries that can
// never be famous count -1.
void hoforder();
// Gives the unit the commander's first squad, or a fresh squad of the
// unit's nation when he leads none; 1 when the unit got a squad.
int squadforunit(int unr, int cnr);
// A random hybrid type of the coastal breeders.
int randhybrid();
