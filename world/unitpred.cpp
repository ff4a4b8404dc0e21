/*
 * Answers questions about what a unit is, resists, sees or can do, and the answer is 0 throughout.
 * No function reads its arguments or any shared state, so calls may come in any order and with any
 * unit number, even a negative one. A yes-or-no question therefore reads as no, and a numeric
 * getter as none.
 */
#include "world/unitpred.h"

int isanimal(int)
{
    return 0;
}

int isdemon(int)
{
    return 0;
}

int isundead(int)
{
    return 0;
}

int isinanimate(int)
{
    return 0;
}

int isspiritform(int)
{
    return 0;
}

int isbodily(int)
{
    return 0;
}

int ismagicbeing(int)
{
    return 0;
}

int isfemale(int)
{
    return 0;
}

int isethereal(int)
{
    return 0;
}

int isliving(int)
{
    return 0;
}

int inanimatemindless(int)
{
    return 0;
}

int isfixedmorale(int)
{
    return 0;
}

int ismindless(int)
{
    return 0;
}

int isgod(int)
{
    return 0;
}

// Returns 0 just as isgod does, so a caller can't derive one answer by negating the other.
int notgod(int)
{
    return 0;
}

int issacred(int)
{
    return 0;
}

int isgodorsacred(int)
{
    return 0;
}

int isblessed(int)
{
    return 0;
}

int isimmobile(int)
{
    return 0;
}

int canfloat(int)
{
    return 0;
}

int canflymounted(int, int)
{
    return 0;
}

int canfly(int, int)
{
    return 0;
}

int needsfood(int)
{
    return 0;
}

int unitaway(int)
{
    return 0;
}

int unitaquatic(int)
{
    return 0;
}

int canliveonland(int)
{
    return 0;
}

int fitsterrain(int)
{
    return 0;
}

int hassurvival(int)
{
    return 0;
}

int swimkind(int)
{
    return 0;
}

int invoid(int)
{
    return 0;
}

int lacksvoidsanity(int)
{
    return 0;
}

int hastattoo(int)
{
    return 0;
}

int coldvulnerable(int)
{
    return 0;
}

int firevulnerable(int)
{
    return 0;
}

int hasbluntres(int)
{
    return 0;
}

int haspierceres(int)
{
    return 0;
}

int hasslashres(int)
{
    return 0;
}

int isinvisible(int)
{
    return 0;
}

int ispolyimmune(int)
{
    return 0;
}

int truesighted(int)
{
    return 0;
}

int truesighted2(int)
{
    return 0;
}

int notblind(int)
{
    return 0;
}

int isblinded(int)
{
    return 0;
}

int getdarkvision(int)
{
    return 0;
}

// A penalty of 0 changes nothing for a caller that subtracts it.
int darkpenalty(int)
{
    return 0;
}

int getairshield(int)
{
    return 0;
}

int getberserk(int)
{
    return 0;
}

int getregenpct(int)
{
    return 0;
}

int invulnerability(int)
{
    return 0;
}

int getdiseaseres(int)
{
    return 0;
}

int hasironhelmet(int)
{
    return 0;
}

int hasironarmor(int)
{
    return 0;
}

int hasironweapon(int)
{
    return 0;
}

int tramplebonus(int)
{
    return 0;
}

int undisciplinedunled(int)
{
    return 0;
}

int countcasterench(int)
{
    return 0;
}

// The three flag words are unnamed and have no influence on the answer.
int randflagunit(int, uint64_t, uint64_t, uint64_t)
{
    return 0;
}

// The result is a full 64-bit word, so bit tests on it need 64-bit masks.
uint64_t nationunitflags2(int, int)
{
    return 0;
}
