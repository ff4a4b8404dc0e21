#include "screens/info/summonsarea.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "media/gl/glseam.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprstore.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"

namespace {

constexpr int dicekey = 440;  // 441..449: k d6 of a type
constexpr int fixedkey = 435; // 436..440: exactly k of a type
constexpr int d3key = 690;    // 1d3 of a type
constexpr ukey drawsize = static_cast<ukey>(371);

bool goodtype(int mnr) { return mnr > 0 && mnr < monstercap; }

// Calls fn(summoned type, occurrence) for the first three pairs of the key
// in the type's own order.
template <class Fn> void each(int mnr, int key, Fn fn)
{
    int seen = 0;
    for (const monattrpair &a : monster[mnr].attr) {
        if (a.key == 0) break;
        if (a.key != key || seen >= 3) continue;
        const int t = static_cast<int>(a.value);
        seen++;
        if (goodtype(t)) fn(t, seen - 1);
    }
}

// The size a creature is drawn at among others, in per cent.
int drawpercent(int mnr) { return 100 + monattr(mnr, drawsize); }

}  // namespace

int battlestarttext(int mnr, char *out, int size)
{
    if (size > 0) out[0] = 0;
    if (!goodtype(mnr) || size < 2) return 0;
    int groups = 0;
    std::string s = "Has ";
    char part[200];
    auto add = [&](const char *text) {
        if (groups++ > 0) s += "and ";
        s += text;
    };
    for (int k = 1; k <= 9; k++)
        each(mnr, dicekey + k, [&](int t, int) {
            std::snprintf(part, sizeof part, "%dd6 %s ", k, monnamecount(t, 2));
            add(part);
        });
    for (int k = 1; k <= 5; k++)
        each(mnr, fixedkey + k, [&](int t, int) {
            std::snprintf(part, sizeof part, "%d %s ", k, monnamecount(t, k));
            add(part);
        });
    each(mnr, d3key, [&](int t, int) {
        std::snprintf(part, sizeof part, "1d3 %s ", monnamecount(t, 2));
        add(part);
    });
    if (groups == 0) return 0;
    std::snprintf(part, sizeof part, "at %s side at the start of each battle.",
                  (monster[mnr].flags & mf_female) ? "her" : "his");
    s += part;
    std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
    return groups;
}

int summonsgroups(int mnr, summonsgroup *out, int max)
{
    int n = 0;
    if (!goodtype(mnr)) return 0;
    auto put = [&](int t, int count, int occurrence) {
        if (n < max) out[n++] = {t, count, occurrence};
    };
    // A die of six draws three, so a band of 2d6 looks twice as large as
    // one of 1d6; 1d3 draws two.
    for (int k = 1; k <= 9; k++) each(mnr, dicekey + k, [&](int t, int i) { put(t, 3 * k, i); });
    for (int k = 1; k <= 5; k++) each(mnr, fixedkey + k, [&](int t, int i) { put(t, k, i); });
    each(mnr, d3key, [&](int t, int i) { put(t, 2, i); });
    return n;
}

void battlestartdraw(float x, float y, float w, float h, int unr)
{
    if (unr < 0 || unr >= MAXUNITS || !glhascontext()) return;
    const int mnr = unit[unr].mnr;
    summonsgroup groups[45];
    const int n = summonsgroups(mnr, groups, 45);
    glColor4f(1, 1, 1, 0.75f);
    for (int g = 0; g < n; g++) {
        const summonsgroup &e = groups[g];
        const int spr = monster[e.mnr].spr;
        fetchspr(33, spr, 0);
        const float scale = 0.75f * drawpercent(e.mnr) / 100;
        const float sw = spritewidth(33, spr) * scale, sh = spriteheight(33, spr) * scale;
        const float left = x + 0.3f * w * e.occurrence;
        for (int c = 0; c < e.n; c++) dsa(33, spr, 0, left + 150.0f * c / e.n, y + h - sh, sw, sh, 1, 1);
    }
    glColor4f(1, 1, 1, 1);
    // The summoner itself stands in front of its band.
    const int own = getshapeform(unr);
    fetchspr(33, own, 0);
    const float scale = drawpercent(mnr) / 100.0f;
    const float ow = spritewidth(33, own) * scale, oh = spriteheight(33, own) * scale;
    dsa(33, own, 0, x + 55 - ow / 2, y + h - oh, ow, oh, 1, 1);
}
