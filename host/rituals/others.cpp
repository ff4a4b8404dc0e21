// The families of rituals beyond summons and remote attacks: enchantments
// and dispels, travel and transfers, rituals on the caster, his units and
// provinces, and wishes. Each family keeps its own file; this sends an
// effect number to the family that answers it.
#include "host/rituals/enchant.h"
#include "host/rituals/ritual.h"
#include "host/rituals/self.h"
#include "host/rituals/travel.h"
#include "host/rituals/wishes.h"

namespace {

constexpr int eff_wish = 10034;

}  // namespace

bool isothereffect(int effect)
{
    return effect == eff_wish || isencheffect(effect) || istraveleffect(effect) || isselfeffect(effect);
}

int ritother(ritualcast &r, int effect)
{
    if (effect == eff_wish) {
        fulfilwish(r.cnr, r.msgslot ? *r.msgslot : -1);
        return rit_go;
    }
    if (isencheffect(effect)) return ritench(r, effect);
    if (istraveleffect(effect)) return rittravel(r, effect);
    if (isselfeffect(effect)) return ritself(r, effect);
    return rit_go;
}
