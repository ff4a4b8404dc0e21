// The battle AI's judgement of battle spells: whether a commander may cast a
// spell now, whether casting it would be foolish, and what it is worth
// against or for one unit.
#pragma once

// Forgets every cached count of the battle AI (spellaicache.h, armyresists);
// the battle set-up calls it before every battle and both spell choosers
// before every choice.
void resetspellaicache();
// 1 harmful, -1 helpful, 0 other.
int hostileeffect(int effect);
// 1 may cast; -1 first path too low, -2 second path too low, -4 ritual, -5
// not under water, -6 needs water, -7 mindless, -8 bad level for the AI,
// -10 required or forbidden attribute.
int bsmc(int cnr, int snr);
// The spells of the nation's book the commander may cast.
int esc(int cnr);
// 1 when casting the spell now would be foolish.
int stupidspell(int cnr, int snr);
// 1 when a commander of the nation already prepares the same whole-field
// benefit or affliction.
int spellpointcheck(int nation, int snr);
// 1 when too few enemies are on the field for a spell that needs many.
int toofewtargets(int unr, int snr);
// 2 when every live unit of the caster's nation in the province matches
// the monster or unit flag masks, 1 when they outnumber the others three to
// one, else 0. Cached for the last mask pair.
int armyresists(int cnr, unsigned long long monmask, unsigned long long unitmask);
// The signed worth (positive helps the caster's side) of the spell on one
// unit, and on its whole mount group.
int spellunitscore(int cnr, int snr, int target, int mode);
int spellunitmountscore(int cnr, int snr, int target, int mode);
// While one lives, the spell's value for the caster (his level in its first
// path, his strength) is taken once for all the targets spellunitscore
// weighs it on, not once a target: nothing scoring does changes either.
// The scores are the same.
struct casterpass {
    casterpass(int cnr, int snr);
    ~casterpass();
    casterpass(const casterpass &) = delete;
    casterpass &operator=(const casterpass &) = delete;
    int cnr, snr;
    long long value;
    const casterpass *outer;
};
// Other units of the unit's nation in the square of the radius around it
// whose action state is the given one (a spell they prepare).
int countsamenear(int unr, int actionstate, int radius);
// Commanders of the nation alive in the province with a level in the path.
int countpathcoms(int nation, int lnr, int path);
// The spell's fatigue cost shared over the commander's levels above its
// need in the first path: cost / (1 + surplus); 0 for a spell without a
// path or a requirement.
int spellcostperlevel(int cnr, int snr);
// Gems the commander puts into the spell.
int spellgems(int cnr, int snr, int gems, int extra, int extra2, int conservative, int *lackslevel);
// Moves the unit to a random square of the field when it may be moved.
void randomteleport(int unr);
