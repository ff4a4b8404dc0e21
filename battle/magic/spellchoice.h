// The candidate filter the two battle-spell choosers share.
#pragma once

#include <cstdint>

#include <bitset>

#include "world/tables/attrkeys.h"
#include "world/tables/spell.h"

struct spellchooser {
    int cnr, unr, nation;
    int fav;           // ordered favourite, 0 none
    int conservative;  // spare with gems
    int gems;          // gems may be used
    int choices;       // spells the commander could cast
    int skipcap;       // percent cap of the skip chance above 50 choices
    const char *who;   // "comp_castspell" or "calcbestspell"
    // The spells of the nation's book: the choice asks of every spell of
    // the table whether the book holds it.
    std::bitset<MAXSPELLS> inbook;
};

// Fills the chooser; -9 when the commander cannot cast now.
int startchoice(spellchooser &ch, int cnr, int fav, int gems, int skipcap, const char *who);
// The random favourite chance of the choice.
int randomfavchance(const spellchooser &ch);
// 0 or a negative refusal when the spell is no candidate, 1 when it is.
int spellcandidate(const spellchooser &ch, int snr, int withmod);

// While one lives, the choice of a spell for the commander takes his level
// in each path, and what communion adds to it, once for every spell it
// looks at instead of once a look: looking at and weighing spells changes
// neither. The levels are the plain ones.
struct choicelevels {
    explicit choicelevels(int cnr);
    ~choicelevels();
    choicelevels(const choicelevels &) = delete;
    choicelevels &operator=(const choicelevels &) = delete;
    // Forgets what was taken: for a change to the commander in the choice.
    void forget();
    // Stops answering: for what follows the choice (the cast).
    void close() { cnr = -1; }
    int cnr;
    int level[10], bonus[10];
    int gems[10];  // combatgems by path
    int prec;      // the caster's precision
    uint32_t gen;  // new for each choice and each forgetting
    choicelevels *outer;
};
// gm and commbonus, answered by the open choice of the commander for the
// paths 0..9.
int choicegm(int cnr, int path);
int choicecommbonus(int cnr, int path);
// combatgems and getprec of the commander's unit, answered by his open
// choice.
int choicegems(int cnr, int path);
int choiceprec(int cnr);
// getprot of a unit the open choice weighs a spell on: looking at and
// weighing spells changes no unit's protection, save a trial's (spellaimark)
// whose unit is read afresh.
int choiceprot(int unr, uint64_t wflags);
// getmr, and unitattr of the fire, cold, poison and shock resistances (any
// other key read afresh), kept the same way.
int choicemr(int unr);
int64_t choiceres(int unr, ukey key);
// 1: every answer the choice gives again is taken anew too, and a
// difference counts in choicelevelmisses; -1: nothing is kept (the plain
// road); 0: normal.
extern int choicelevelmode;
extern long long choicelevelhits, choicelevelmisses;
