#include "world/units/unitflags.h"

#include "world/tables/item.h"
#include "world/nations/bless.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

// Unit effect that hardens the body against slashing and piercing.
constexpr ukey k_protfloor = ukey::protfloor;
constexpr int heroability_lucky = 111;

enum class itemword { first, second, third };

// The flag word of one kind over the items a commander wears.
uint64_t wornitemflags(int cnr, itemword w)
{
    uint64_t r = 0;
    const comrec &c = com[cnr];
    if (noitems(c))
        return 0;
    for (int i = 0; i < ITEMSLOTS; i++) {
        int inr = c.itemslot[i];
        if (inr <= 0 || inr >= MAXITEMS)
            continue;
        const itemrec &it = item[inr];
        r |= w == itemword::first ? it.flags : w == itemword::second ? it.flags2 : it.affl;
    }
    return r;
}

int checkedunit(int unr, const char *msg)
{
    fatalif(unr >= MAXUNITS, msg);
    return unr;
}

// The nation whose blessings reach the unit; none for a slot past the last.
int blessnation(int unr)
{
    return unr > highestunit ? -1 : unit[unr].owner;
}

// The flag bits a unit of a nation with blessings gets by them.
[[gnu::noinline]] uint64_t blessedbits(int unr, int nat, bool second)
{
    // What the sacred get is a part of what the blessed get: with nothing
    // for the blessed in this word, the unit's holiness does not matter.
    const uint64_t whenblessed = second ? blessword2(nat, 0) : blessword(nat, 0);
    if (whenblessed == 0)
        return 0;
    if (isblessed(unr))
        return whenblessed;
    if (issacred(unr))
        return second ? blessword2(nat, 1) : blessword(nat, 1);
    return 0;
}

// Asked with every flag word: most nations have no blessing to look into.
inline uint64_t blessbits(int unr, bool second)
{
    int nat = blessnation(unr);
    if (nat < 0 || !nationblesses(nat))
        return 0;
    return blessedbits(unr, nat, second);
}

inline uint64_t rawflags(int unr)
{
    checkedunit(unr, "getunitflags: bad unr");
    const unitrec &r = unit[unr];
    uint64_t f = r.flags;
    if (r.master >= 0)
        f |= mountitemflags(r.master);
    int cnr = u2c(unr);
    if (cnr >= 0) {
        if (com[cnr].heroability == heroability_lucky)
            f |= ufbit(uf1_lucky);
        f |= wornitemflags(cnr, itemword::first);
    }
    return f;
}

inline uint64_t rawflags2(int unr)
{
    checkedunit(unr, "getunitflags2: bad unr");
    const unitrec &r = unit[unr];
    uint64_t f = r.flags2;
    if (r.master >= 0)
        f |= mountitemflags2(r.master);
    int cnr = u2c(unr);
    if (cnr >= 0)
        f |= wornitemflags(cnr, itemword::second);
    return f;
}

}  // namespace

uint64_t getunitflags_raw(int unr)
{
    if (unr < 0)
        return 0;
    return rawflags(unr);
}

uint64_t getunitflags_full(int unr)
{
    if (unr < 0)
        return 0;
    uint64_t f = rawflags(unr);
    f |= blessbits(unr, false);
    if (getunitfx(unr, k_protfloor) > 0)
        f |= ufbit(uf1_slashres) | ufbit(uf1_pierceres);
    return f;
}

uint64_t getunitflags2_raw(int unr)
{
    if (unr < 0)
        return 0;
    return rawflags2(unr);
}

uint64_t getunitflags2_full(int unr)
{
    if (unr < 0)
        return 0;
    return rawflags2(unr) | blessbits(unr, true);
}

uint64_t getunitflags3_full(int unr)
{
    if (unr < 0)
        return 0;
    checkedunit(unr, "getunitflags3: bad unr");
    uint64_t f = unit[unr].affl;
    int cnr = u2c(unr);
    if (cnr >= 0)
        f |= wornitemflags(cnr, itemword::third);
    return f;
}
