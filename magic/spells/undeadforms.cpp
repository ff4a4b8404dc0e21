#include "magic/spells/undeadforms.h"

#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {
constexpr ukey uk_nolichform = static_cast<ukey>(1150);
constexpr ukey uk_lich = static_cast<ukey>(1132);
constexpr int mon_lich = 178;
}  // namespace

// A unit barred from undead forms has none; one with a lich attribute takes
// that form. Everyone else has some lich form: the plain Lich stands for the
// choice by size and flags until the transformation rituals make it.
int lichform(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    if (unitattr(unr, uk_nolichform, 1) >= 1) return 0;
    const int64_t own = unitattr(unr, uk_lich, 0);
    if (own > 0) return int(own);
    return mon_lich;
}

int twicebornform(int) { return 0; }
