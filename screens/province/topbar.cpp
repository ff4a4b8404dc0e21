/*
 * Lays the strip along the top of the turn screen as gui areas in two rows, from scratch at each
 * call. drawtopbar keeps a running x for the upper row and for the gems, and gives an area its
 * tooltip right after making it. Pictures go through barpicture, which falls back to a coloured
 * tile. A press is not handled here: the areas only carry codes, which the caller's clickable flag
 * can turn to 0. The gold and gems come from kingdom[nation], the gem income from topbargems.
 */
#include "screens/province/topbar.h"

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "gui/frame/frame.h"
#include "magic/spells/research.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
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
    const char *picture;  // "tb_<picture>.tga" of the data folder
    const char *tip;
};

// The screens of the turn, in the order the bar shows them.
constexpr barbutton barbuttons[] = {
    {2, "army", "(t) Army Setup"},
    {1, "recruit", "(r) Recruit"},
    {92, "mercs", "(b) Bid for Mercenaries"},
    {96, "chronicle", "(i) Read Province Chronicles"},
    {993, "messages", "(m) Read Messages"},
    {4, "send", "(s) Send Messages"},
    {5, "overview", "(F1) Nation Overview"},
    {6, "scores", "(F2) Score Graphs"},
    {7, "fame", "(F3) Hall of Fame"},
    {8, "pretenders", "(F4) Pretenders of the World"},
    {44, "research", "(F5) Research"},
    {46, "enchant", "(F6) Global Enchantments"},
    {47, "treasury", "(F7) Magic Item Treasury"},
    {983, "items", "(F8) Magic Item Overview"},
    {94, "thrones", "(F9) Thrones of Ascension"},
    {994, "options", "(Esc) Options"},
};

constexpr const char *seasonpictures[4] = {"spring", "summer", "autumn", "winter"};
constexpr float seasoncol[4][3] = {{.4f, .8f, .3f}, {.9f, .8f, .2f}, {.8f, .45f, .15f}, {.75f, .85f, 1}};
// One colour per gem kind, 0 to 8. Kinds 0 to 7 use it both as the tint of the shared gem picture
// and as the plain tile; 8 only as the tile.
constexpr float gemcol[9][3] = {{1, .3f, .1f}, {.6f, .9f, 1}, {.2f, .4f, 1}, {.6f, .4f, .2f}, {1, .9f, .4f},
                                {.4f, .4f, .4f}, {.2f, .8f, .2f}, {.8f, .3f, .8f}, {.7f, 0, 0}};
constexpr float planecol[3] = {.45f, .65f, 1};

constexpr float white[3] = {1, 1, 1};
constexpr float tile[3] = {.25f, .22f, .18f};

// One of the bar's pictures tinted, answering the code; a plain tile of the
// colour plain when the data folder lacks the picture, so the bar still
// works.
void barpicture(int code, float x, float y, float size, const char *name, const float tint[3], const float plain[3],
                float alpha)
{
    if (imagebutton(code, x, y, size, size, tint[0], tint[1], tint[2], alpha, "%s/tb_%s.tga", datapath, name) >= 0)
        return;
    colorarea(code, x, y, size, size, plain[0], plain[1], plain[2], alpha);
}

// one gets the capitalised label, many the form used inside a sentence; size holds for both
// buffers. Kind 8 is handled first and never reaches pathname.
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
    // The plane's range is cut to 1..MAXLAND - 1, so province 0 is passed over and land is not
    // read past its end.
    for (int l = plane[p].first; l <= plane[p].last && l < MAXLAND; l++)
        if (l >= 1 && land[l].knows[nation] > 0) return true;
    return false;
}

}  // namespace

void drawtopbar(int nation, int income, int upkeep, int clickable)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "drawtopbar: bad nation");
    // The codes below are multiplied by k or are 0 already, so with clickable 0 the same bar is
    // drawn but all codes become 0.
    const int k = clickable ? 1 : 0;
    const float W = static_cast<float>(virtw), y = static_cast<float>(virth) - TOPBARH;
    // Two rows: the title, the screens and the treasury above; the gems and
    // the planes below.
    const float y1 = y + 22, y2 = y + 2;
    if (imagebutton(0, 0, y, W, TOPBARH, 1, 1, 1, 1, "%s/gui_topbar.tga", datapath) < 0)
        colorarea(0, 0, y, W, TOPBARH, 0.1f, 0.08f, 0.06f, 0.9f);
    // The remainder of a negative turn is negative in C++, so 12 is added before the second one.
    // Turn 14 gives 2 and season 0, spring; turn -1 gives 11 and season 3, winter.
    const int season = ((turn % 12) + 12) % 12 / 3;
    float x = 4;
    barpicture(0, x, y1, 18, seasonpictures[season], white, seasoncol[season], 1);
    areatooltipf("%s  (turn %d)", datestr(turn), turn);
    x += 22;
    const char *title = nationtitle(nation, 1, 0);
    const char *shown = cuttextsize(title, 150, 12);
    if (textbutton(93 * k, x, y1 + 3, 12, 1, 0.9f, 0.6f, 1, "%s", shown) >= 0)
        areatooltipf("(ctrl+home) goto %s, (home) goto Home Province.", title);
    // The step uses the full title's width held to 150, the same limit the cut works with, so the
    // buttons start right after the shown text.
    x += std::min(textbuttonwidth(0, 12, title), 150.0f) + 8;
    for (const barbutton &b : barbuttons) {
        barpicture(b.code * k, x, y1, 19, b.picture, white, tile, 1);
        areatooltip(b.tip);
        x += 22;
    }
    barpicture(999 * k, x + 2, y1, 19, seasonpictures[season], white, seasoncol[season], 1);
    areatooltip("(e) End Turn");
    x += 30;

    const kingdomrec &kd = kingdom[nation];
    if (textbutton(982 * k, x, y1 + 9, 10, 1, 0.9f, 0.4f, 1, "Treasury: %d", kd.gold) >= 0)
        areatooltip("The total amount of gold available.");
    if (textbutton(984 * k, x, y1, 10, 1, 0.9f, 0.4f, 1, "Income: %d (-%d)", income, upkeep) >= 0)
        areatooltip("The gold income per month for the entire nation (minus the total upkeep cost per month).");

    x = 26;
    for (int g = 0; g < 9; g++) {
        // A kind is left out only when both stock and income are 0; one with no stock but some
        // income still shows.
        if (kd.gems[g] == 0 && topbargems[g] == 0) continue;
        char one[60], many[60];
        gemnames(g, one, many, sizeof one);
        barpicture((450 + g) * k, x, y2 + 2, 14, g == 8 ? "blood" : "gem", g == 8 ? white : gemcol[g], gemcol[g], 1);
        areatooltipf("%s: %d (+%d per month). Shift-click to pool %s from all commanders in current province.", one,
                     kd.gems[g], topbargems[g], many);
        textbutton(0, x + 16, y2 + 4, 10, 1, 1, 1, 1, "%d", kd.gems[g]);
        textbutton(0, x + 36, y2 + 4, 10, 0.8f, 1, 0.8f, 1, "(+%d)", topbargems[g]);
        x += 68;
    }
    if (highestplane > 0) {
        const float dim[3] = {0.3f, 0.3f, 0.3f};
        for (int p = 0; p <= highestplane && p < MAXPLANES; p++) {
            // Slots are counted back from the right edge: with W 1000 and highestplane 2, plane 0
            // starts at 936 and plane 2 at 976.
            const float px = W - 4 - static_cast<float>(highestplane + 1 - p) * 20;
            // An unknown plane keeps its slot, dimmed and with code 0, so the others do not move.
            if (!knowsplane(nation, p)) {
                barpicture(0, px, y2 + 1, 16, "plane", dim, dim, 0.5f);
                areatooltip("Unknown Plane");
                continue;
            }
            if (p == activeplane) framearea(px - 1, y2, 18, 18, 1, 1, 1, 0.6f, 1);
            barpicture((410 + p) * k, px, y2 + 1, 16, "plane", planecol, planecol, 1);
            areatooltipf("(%d) %s", p + 1, plane[p].name);
        }
    }
}
