#include "screens/battleview/bvlog.h"

#include <mutex>

#include "battle/engine/batrun.h"
#include "battle/setup/atmosphere.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "world/battle/batlog.h"
#include "world/battle/battlefield.h"
#include "world/units/unit.h"

namespace {

constexpr float LOGALPHA = 0.8f;

struct logstyle {
    float x, size, alpha, advance;
};

logstyle styleof(int level, int detail)
{
    switch (level) {
    case 1: return {20, 15, LOGALPHA, 16};
    case 2: return {20, 15, LOGALPHA * 0.75f, 16};
    case 3: return {20.0f + 15 * detail, 14, LOGALPHA * 0.8f, 15};
    default: return {20.0f + 15 * detail, 13, LOGALPHA * 0.8f, 14};
    }
}

// A hit on a bush, tree or wall is kept in the log but not worth the
// player's eye.
bool scenery(const batlogline &l)
{
    return l.level >= 3 && l.other >= 0 && l.other < MAXUNITS && unit[l.other].owner == OBJECTNATION;
}

}  // namespace

int batloglevel()
{
    const int s = batlogshow.load();
    return s <= 1 ? 1 : s > 4 ? 4 : s;
}

int drawbatlog()
{
    const int show = batlogshow.load();
    const int maxlines = show <= 2 ? 5 : 10;
    const float height = maxlines * 16.0f;
    if (show >= 1) {
        const float shade = batlogcolor[0] == 1 ? 0 : 1;
        colorarea(0, 10, 10, 525, height, shade, shade, shade, show == 4 ? 0.5f : 0.35f);
    }
    const int level = batloglevel();
    int skip = batlogscroll.load();
    int drawn = 0;
    float y = 10 + height;  // the top of the next line, y up
    // The battle thread moves lines down when the log is full: the lines
    // are read while it stands between two ticks.
    std::lock_guard<std::mutex> hold(batmutex);
    for (int i = batlog_last.load(std::memory_order_acquire); i >= 0 && drawn < maxlines; i--) {
        const batlogline &l = batloglines[i];
        if (!l.text[0] || scenery(l)) continue;
        if (l.level < 1 || l.level > level) continue;
        if (skip > 0) {
            skip--;
            continue;
        }
        const logstyle s = styleof(l.level, l.detail);
        const float g = l.level == 4 ? 0.3f : batlogcolor[1];
        textbutton(0, s.x, y - s.advance, s.size, batlogcolor[0], g, batlogcolor[2], s.alpha, "%s", l.text);
        y -= s.advance;
        drawn++;
    }
    return drawn;
}
