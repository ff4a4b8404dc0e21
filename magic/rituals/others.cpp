// Homes of least behaviour: the rituals of enchantments and dispels, travel
// and transfers, the caster's own units and provinces, and wishes. Each
// logs its name and changes nothing until its family lands; the dispatch
// already sends every such effect number here, so the common road (message,
// after-effects, follow-up spell) runs for them as for any ritual.
#include <algorithm>
#include <array>

#include "magic/rituals/ritual.h"
#include "runtime/log.h"
#include "world/tables/spell.h"

namespace {

constexpr std::array othereffects = {
    10010, 10019, 10022, 10023, 10026, 10030, 10034, 10039, 10044, 10048, 10063, 10077, 10079, 10081,
    10082, 10083, 10084, 10090, 10095, 10101, 10111, 10112, 10115, 10117, 10118, 10125, 10130, 10131,
    10132, 10135, 10152, 10153, 10154, 10155, 10156, 10157, 10160, 10161, 10163, 10164, 10167, 10168,
};

}  // namespace

bool isothereffect(int effect)
{
    if (effect >= 10500 && effect <= 10599) return true;
    return std::find(othereffects.begin(), othereffects.end(), effect) != othereffects.end();
}

int ritother(ritualcast &r, int effect)
{
    dbg("ritual home: %s (%d) has no effect yet\n", spell[r.snr].name, effect);
    return rit_go;
}
