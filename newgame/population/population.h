// The population calls: commanders with their squads put into a province,
// and the gems and items that dress them. Game creation stocks every
// province through them, and the map reader's scenario commands, the event
// engine, rituals, summons and the host step make their commanders with them.
//
// The calls share a small context: the last commander a call created (the
// current commander) and the squad, nation and province of the last gang
// call. One gang call makes a leader with his first squad; the calls after
// it add squads, bodyguards, gems and items to him without naming him again.
// Code that chose a commander itself sets curcom and then uses the same
// calls on him.
#pragma once

// The population context. It lives for the whole process and is never
// saved; clearing the world leaves it alone.
extern int curcom;     // current commander, -1 before the first call
extern int cursquad;   // squad of the last gang call, -1 when it made none
extern int gangnation;  // nation of the last gang call
extern int curland;    // province of the last gang call; later squads go there
extern int cursquads;  // squad slots of the current commander filled so far, 0..4

// Squad formations a population call sets.
constexpr int fm_none = 0;
constexpr int fm_close = 1;
constexpr int fm_loose = 3;
constexpr int fm_closebig = 4;  // close formation of more than 40 units

// A leader (-1: none; a code below -1 is a summon code) with a squad of
// count units of the squad type (a summon code resolves unit by unit), for
// the nation in the province. The new commander, or -1.
int popgang(int squadtype, int leadertype, int count, int nation, int lnr);
// As popgang, with a squad or leader type that cannot live in the province
// left out.
int popgangfit(int squadtype, int leadertype, int count, int nation, int lnr);
// Temporary leaders and squads of summons, events and rituals: no summon
// code for the leader, no battle placement, the temporary-unit value given.
int poptempgang(int squadtype, int leadertype, int count, int nation, int lnr, int temp);
int poptempgang2(int squadtype, int leadertype, int count, int nation, int lnr, int leaderxp,
                 int unitxp, int temp);
// An independent leader without troops in the province (1..1989); answers
// curcom afterwards, the previous current commander when none was made.
int popcom(int leadertype, int lnr);

// A further squad for the current commander; its number, or -1 (no current
// commander, count below 1, four squads made already or no squad number).
int addunits(int unittype, int count);
// More units into the squad of the last gang call; answers cursquad.
int addtosquad(int unittype, int count);
// A further squad of the event engine: no order, target or placement.
int addsquad(int unittype, int count);
// A squad's battle order from its make-up: 2 Fire, 3 Fly Attack, 1 Attack,
// 0 for an empty or undisciplined squad (and for -1).
int squadpreord(int squad);
// At most five guards for the current commander, into his Guard Commander
// squad when he has one; the guard squad, or -1.
int addbodyguards(int unittype, int count);
// Gems by the current commander's paths and a chance of random items, by
// power level (1..5; below 1 nothing).
void randcomboost(int power);
// The named item for the current commander with the chance in percent; the
// item, or 0. One number is drawn even when the chance is 0.
int additem(const char *name, int chance);

// Empties a province (below 0: nothing). killand kills every unit in it,
// with the effects of death; purgeland removes them without a death. Both
// also reset the scratch province 0's dominion, fort, defence and terrain.
void killand(int lnr);
void purgeland(int lnr);
// A new capital's population and resources.
void capitalpop(int lnr);
