#include "screens/province/topbar.h"

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "gui/frame/frame.h"
#include "magic/spells/research.h"
#include "runtime/exit.h"
#include "world/messages/msglist.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/worldrecs.h"

int topbargems[9] = {};

namespace {

struct barbutton {
    int code;
    const char *label;
    const char *tip;
};

// The screens of the turn, in the order the bar shows them.
constexpr barbutton barbuttons[] = {
    {2, "t", "(t) Army Setup"},
    {1, "r", "(r) Recruit"},
    {92, "b", "(b) Bid for Mercenaries"},
    {96, "i", "(i) Read Province Chronicles"},
    {993, "m", "(m) Read Messages"},
    {4, "s", "(s) Send Messages"},
    {5, "F1", "(F1) Nation Overview"},
    {6, "F2", "(F2) Score Graphs"},
    {7, "F3", "(F3) Hall of Fame"},
    {8, "F4", "(F4) Pretenders of the World"},
    {44, "F5", "(F5) Research"},
    {46, "F6", "(F6) Global Enchantments"},
    {47, "F7", "(F7) Magic Item Treasury"},
    {983, "F8", "(F8) Magic Item Overview"},
    {94, "F9", "(F9) Thrones of Ascension"},
    {994, "Esc", "(Esc) Options"},
};

constexpr const char *seasonnames[4] = {"Spring", "Summer", "Autumn", "Winter"};
constexpr float seasoncol[4][3] = {{.4f, .8f, .3f}, {.9f, .8f, .2f}, {.8f, .45f, .15f}, {.75f, .85f, 1}};
constexpr float gemcol[9][3] = {{1, .3f, .1f}, {.6f, .9f, 1}, {.2f, .4f, 1}, {.6f, .4f, .2f}, {1, .9f, .4f},
                                {.4f, .4f, .4f}, {.2f, .8f, .2f}, {.8f, .3f, .8f}, {.7f, 0, 0}};

void gemnames(int kind, char *one, char *many, int size)
{
    if (kind == 8) {
        std::snprintf(one, size, "Blood Slaves");
        std::snprintf(many, size, "blood slaves");
        return;
    }
    std::snprintf(one, size, "%s Gems", pathname(kind));
    std::snprintf(many, size, "%s gems", pathname(kind));
}

// 1 when the nation knows some province of the plane.
bool knowsplane(int nation, int p)
{
    for (int l = plane[p].first; l <= plane[p].last && l < MAXLAND; l++)
        if (l >= 1 && land[l].knows[nation] > 0) return true;
    return false;
}

}  // namespace

void drawtopbar(int nation, int income, int upkeep, int clickable)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "drawtopbar: bad nation");
    const int k = clickable ? 1 : 0;
    const float W = static_cast<float>(virtw), y = static_cast<float>(virth) - TOPBARH;
    // Two rows: the title, the screens and the treasury above; the gems and
    // the planes below.
    const float y1 = y + 22, y2 = y + 2;
    colorarea(0, 0, y, W, TOPBARH, 0.1f, 0.08f, 0.06f, 0.9f);
    const int season = ((turn % 12) + 12) % 12 / 3;
    float x = 4;
    colorarea(0, x, y1, 18, 18, seasoncol[season][0], seasoncol[season][1], seasoncol[season][2], 1);
    areatooltipf("%s  (turn %d)", datestr(turn), turn);
    x += 22;
    const char *title = nationtitle(nation, 1, 0);
    const char *shown = cuttextsize(title, 150, 12);
    if (textbutton(93 * k, x, y1 + 3, 12, 1, 0.9f, 0.6f, 1, "%s", shown) >= 0)
        areatooltipf("(ctrl+home) goto %s, (home) goto Home Province.", title);
    x += std::min(textbuttonwidth(0, 12, title), 150.0f) + 8;
    for (const barbutton &b : barbuttons) {
        colorarea(0, x, y1, 22, 18, 0.25f, 0.22f, 0.18f, 1);
        if (textbutton(b.code * k, x + 2, y1 + 4, 10, 1, 1, 1, 1, "%s", b.label) >= 0) areatooltip(b.tip);
        x += 23;
    }
    colorarea(0, x, y1, 22, 18, seasoncol[season][0], seasoncol[season][1], seasoncol[season][2], 1);
    if (textbutton(999 * k, x + 7, y1 + 4, 10, 0, 0, 0, 1, "e") >= 0) areatooltip("(e) End Turn");
    x += 30;

    const kingdomrec &kd = kingdom[nation];
    if (textbutton(982 * k, x, y1 + 9, 10, 1, 0.9f, 0.4f, 1, "Treasury: %d", kd.gold) >= 0)
        areatooltip("The total amount of gold available.");
    if (textbutton(984 * k, x, y1, 10, 1, 0.9f, 0.4f, 1, "Income: %d (-%d)", income, upkeep) >= 0)
        areatooltip("The gold income per month for the entire nation (minus the total upkeep cost per month).");

    x = 26;
    for (int g = 0; g < 9; g++) {
        if (kd.gems[g] == 0 && topbargems[g] == 0) continue;
        char one[60], many[60];
        gemnames(g, one, many, sizeof one);
        colorarea((450 + g) * k, x, y2 + 3, 12, 12, gemcol[g][0], gemcol[g][1], gemcol[g][2], 1);
        areatooltipf("%s: %d (+%d per month). Shift-click to pool %s from all commanders in current province.", one,
                     kd.gems[g], topbargems[g], many);
        textbutton(0, x + 14, y2 + 4, 10, 1, 1, 1, 1, "%d", kd.gems[g]);
        textbutton(0, x + 34, y2 + 4, 10, 0.8f, 1, 0.8f, 1, "(+%d)", topbargems[g]);
        x += 66;
    }
    if (highestplane > 0) {
        for (int p = 0; p <= highestplane && p < MAXPLANES; p++) {
            const float px = W - 4 - static_cast<float>(highestplane + 1 - p) * 20;
            if (!knowsplane(nation, p)) {
                colorarea(0, px, y2 + 1, 16, 16, 0.3f, 0.3f, 0.3f, 0.5f);
                areatooltip("Unknown Plane");
                continue;
            }
            if (p == activeplane) framearea(px, y2 + 1, 16, 16, 1, 1, 1, 0.6f, 1);
            colorarea((410 + p) * k, px, y2 + 1, 16, 16, 0.3f, 0.45f, 0.7f, 1);
            areatooltipf("(%d) %s", p + 1, plane[p].name);
        }
    }
}
