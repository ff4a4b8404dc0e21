#include "magic/spells/undeadforms.h"

#include "magic/summon.h"
#include "world/provinces/recruit.h"
#include "world/tables/monster.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {
constexpr ukey uk_noundeadform = static_cast<ukey>(1150);
constexpr ukey uk_lich = static_cast<ukey>(1132);
constexpr ukey uk_twiceborn = static_cast<ukey>(656);
constexpr int panicapostate = 709;

// The base type of the unit's shape; -1 when none.
int basetype(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    return basemonster(unit[unr].mnr);
}

bool recruitableby(int mnr, int nation)
{
    if (monreq(mnr, nation, nullptr) > 0) return true;
    const int b = basemonster(mnr);
    return b >= 0 && b != mnr && monreq(b, nation, nullptr) > 0;
}
}  // namespace

// The wight a twice-born mage rises as: its own twice-born form when the
// type names one, else the form that suits its nation, size and body.
int twicebornform(int unr)
{
    const int base = basetype(unr);
    if (base < 0) return 0;
    if (unitattr(unr, uk_noundeadform, 1) >= 1) return 0;
    const int64_t own = monattr(base, uk_twiceborn);
    if (own != 0) return getsummonmnr(unit[unr].owner, -1, -1, int(own), nullptr);
    const monrec &m = monrow(base);
    const int64_t ress = monattr(base, ukey::ressize);
    const int size = ress != 0 ? int(ress) : m.size;
    const bool female = m.flags & mf_female;
    const bool flying = m.flags & mf_flying;
    if (recruitableby(base, 19) || recruitableby(base, 66)) return 3178;
    if (recruitableby(base, 64) && size >= 6) return 3179;
    if ((recruitableby(base, 15) || recruitableby(base, 59)) && size == 6) return 3189;
    if (base == panicapostate) return 710;
    if (recruitableby(base, 53) && size == 3) return 711;
    if (recruitableby(base, 53) && size == 4) return 714;
    if (size == 3 && (m.flags & mf_coldblood) && (m.flags & mf_swampsurvival)) return 3181;
    if (size >= 9 && female) return 3446;
    if (size <= 8 && (((size == 6 || size == 8) && (m.flags & mf_aquatic)) ||
                      (size >= 6 && (m.flags & mf_amphibian))))
        return 3195;
    if (size == 3 && flying) return 3180;
    if (size == 8 && female) return 3446;
    if (size == 6 || size == 7) return female ? 3444 : 3450;
    if (size == 2) return flying ? 3447 : female ? 3449 : 3448;
    if (size < 6) return 299;
    return 3445;
}

// The lich a unit becomes: its own lich form when anything it has names one,
// else the lich that fits its body.
int lichform(int unr)
{
    const int base = basetype(unr);
    if (base < 0) return 0;
    if (unitattr(unr, uk_noundeadform, 1) >= 1) return 0;
    const int64_t own = unitattr(unr, uk_lich, 0);
    if (own > 0) return int(own);
    const monrec &m = monrow(base);
    const int size = m.size;
    const bool flying = m.flags & mf_flying;
    const bool female = m.flags & mf_female;
    if (flying && size == 4) return 3941;
    if (flying && size == 3) return 3950;
    if (size == 3 && (m.flags & mf_coldblood)) return 3946;
    if (size > 7) return female ? 3951 : 3952;
    if ((size == 6 || size == 7) && female) return 3942;
    if (size >= 6) return 3945;
    if (size >= 3) return 178;
    return 3944;
}

// A commander whose soul returns after death comes back as the type its
// attribute names; the same attribute bars every other undead form.
int deathreturn(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int64_t t = unitattr(unr, uk_noundeadform, 0);
    return t > 0 && t < monstercap ? static_cast<int>(t) : 0;
}
