/*
 * Paints 32 by 32 pictures of weapons and magic items from lines, ellipses and polygons, picking
 * the shapes by words found in the table name. Both entry points start a new canvas, take colours
 * from the name, the row's paths or a hash of the row number, draw, and put the dark outline on
 * last. Items of a weapon type go through the same shape choice as weapon rows. No picture is kept
 * between calls, and the tables must be filled before one is asked for.
 */
#include "media/art/things.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "media/art/figure.h"
#include "world/nations/nation.h"
#include "world/tables/item.h"
#include "world/tables/weapon.h"

namespace {

constexpr rgb edgecol{30, 24, 28};
constexpr rgb wood{120, 84, 48};
constexpr rgb steel{196, 200, 210};
constexpr rgb gold{222, 180, 60};

// Finds word anywhere in name, whatever the letter case of name. Only name is lowered, so word
// must be given in lower case. The match need not be a whole word: "Crossbow" holds "bow". The
// inner loop stops at the end of name, and an empty name matches nothing.
bool named(const char *name, const char *word)
{
    const size_t n = std::strlen(word);
    for (const char *p = name; *p; p++) {
        size_t i = 0;
        while (i < n && p[i] && std::tolower(static_cast<unsigned char>(p[i])) == word[i]) i++;
        if (i == n) return true;
    }
    return false;
}

void finish(canvas &c)
{
    outline(c, edgecol);
}

// A weapon lying from lower left to upper right in a square.
void weaponpicture(canvas &c, const char *nm, bool ranged, bool twohanded, rgb metal, rgb gem)
{
    // Positions are shares of the width, so the picture scales with a square canvas. y grows
    // downward: at n = 32 the diagonal runs from (5.76, 26.24) to (26.24, 5.76), and lw is 2.
    const double n = c.w;
    const double x0 = n * 0.18, y0 = n * 0.82, x1 = n * 0.82, y1 = n * 0.18;
    const double lw = std::max(1.5, n / 16.0);
    // The first branch that matches draws and returns, so the order of the tests settles names
    // that hold two of the words. A ranged weapon ends here whatever its name; the branches below
    // see only weapons that are not ranged.
    if (ranged || named(nm, "bow") || named(nm, "sling")) {
        // Sixteen short lines bend the limb from -1.36 to 1.36 radians. Its ends fall near x =
        // 0.41 n, y = 0.13 n and 0.87 n, close to the ends of the string.
        for (int k = -8; k < 8; k++) {
            const double a0 = k * 0.17, a1 = (k + 1) * 0.17;
            thickline(c, n * 0.35 + std::cos(a0) * n * 0.3, n * 0.5 + std::sin(a0) * n * 0.38, n * 0.35 + std::cos(a1) * n * 0.3,
                      n * 0.5 + std::sin(a1) * n * 0.38, lw, wood);
        }
        thickline(c, n * 0.4, n * 0.14, n * 0.4, n * 0.86, 1, {230, 230, 220});
        thickline(c, n * 0.15, n * 0.5, n * 0.9, n * 0.5, std::max(1.0, lw * 0.6), {190, 170, 130});
        const double tip[] = {n * 0.9, n * 0.5, n * 0.8, n * 0.44, n * 0.8, n * 0.56};
        fillpoly(c, tip, 3, metal);
        return;
    }
    if (named(nm, "staff") || named(nm, "rod") || named(nm, "wand") || named(nm, "sceptre")) {
        thickline(c, x0, y0, x1, y1, lw, wood);
        fillellipse(c, x1, y1, n * 0.1, n * 0.1, gem);
        return;
    }
    if (named(nm, "spear") || named(nm, "lance") || named(nm, "pike") || named(nm, "halberd") || named(nm, "glaive") ||
        named(nm, "trident") || named(nm, "javelin")) {
        thickline(c, n * 0.08, n * 0.92, x1, y1, lw * 0.8, wood);
        const double tip[] = {n * 0.95, n * 0.05, x1 - n * 0.1, y1 + n * 0.02, x1 - n * 0.02, y1 + n * 0.1};
        fillpoly(c, tip, 3, metal);
        if (named(nm, "halberd") || named(nm, "glaive")) {
            const double ax[] = {x1 - n * 0.08, y1 + n * 0.08, x1 - n * 0.02, y1 + n * 0.3, x1 + n * 0.1, y1 + n * 0.12};
            fillpoly(c, ax, 3, metal);
        }
        if (named(nm, "trident")) {
            thickline(c, x1 - n * 0.1, y1 - n * 0.05, x1 - n * 0.1, y1 - n * 0.15, lw * 0.6, metal);
            thickline(c, x1 + n * 0.05, y1 + n * 0.1, x1 + n * 0.15, y1 + n * 0.1, lw * 0.6, metal);
        }
        return;
    }
    if (named(nm, "axe") || named(nm, "cleaver")) {
        thickline(c, x0, y0, x1 - n * 0.05, y1 + n * 0.05, lw, wood);
        const double head[] = {x1 - n * 0.2, y1 + n * 0.02, x1 + n * 0.06, y1 - n * 0.1, x1 + n * 0.12, y1 + n * 0.2, x1 - n * 0.05, y1 + n * 0.2};
        fillpoly(c, head, 4, metal);
        if (twohanded) fillpoly(c, head, 4, shade(metal, 0.9));
        return;
    }
    if (named(nm, "mace") || named(nm, "hammer") || named(nm, "club") || named(nm, "maul") || named(nm, "flail") ||
        named(nm, "morningstar")) {
        thickline(c, x0, y0, x1 - n * 0.08, y1 + n * 0.08, lw, named(nm, "club") ? wood : shade(metal, 0.7));
        if (named(nm, "hammer") || named(nm, "maul")) fillrect(c, x1 - n * 0.22, y1 - n * 0.05, x1 + n * 0.05, y1 + n * 0.18, metal);
        else fillellipse(c, x1 - n * 0.06, y1 + n * 0.06, n * 0.14, n * 0.14, named(nm, "club") ? wood : metal);
        // The spikes stand one radian apart, at 0 to 5 radians, so the gap from the last back to
        // the first is a little wider, about 1.28.
        if (named(nm, "morningstar"))
            for (int k = 0; k < 6; k++)
                thickline(c, x1 - n * 0.06, y1 + n * 0.06, x1 - n * 0.06 + std::cos(k) * n * 0.2, y1 + n * 0.06 + std::sin(k) * n * 0.2, 1, steel);
        return;
    }
    if (named(nm, "bite") || named(nm, "claw") || named(nm, "talon") || named(nm, "fang") || named(nm, "tusk") ||
        named(nm, "sting") || named(nm, "gore") || named(nm, "horn") || named(nm, "hoof") || named(nm, "beak") ||
        named(nm, "tail") || named(nm, "tentacle") || named(nm, "fist") || named(nm, "crush") || named(nm, "slam")) {
        for (int k = 0; k < 3; k++) {
            const double x = n * (0.3 + 0.2 * k);
            const double xy[] = {x - n * 0.08, n * 0.85, x + n * 0.08, n * 0.85, x + n * 0.12, n * 0.25, x + n * 0.02, n * 0.12};
            fillpoly(c, xy, 4, {236, 228, 206});
        }
        return;
    }
    if (named(nm, "breath") || named(nm, "bolt") || named(nm, "blast") || named(nm, "fire") || named(nm, "spit") ||
        named(nm, "gaze") || named(nm, "lightning") || named(nm, "touch")) {
        for (int k = 0; k < 6; k++)
            fillellipse(c, n * (0.2 + 0.12 * k), n * (0.7 - 0.08 * k), n * (0.08 + 0.02 * k), n * (0.08 + 0.02 * k), mixrgb(gem, {255, 255, 220}, 0.1 * k));
        return;
    }
    // A blade: sword, dagger, falchion.
    const double len = named(nm, "dagger") || named(nm, "knife") ? 0.55 : twohanded ? 1.0 : 0.85;
    // A name that matched nothing above also ends here, so the blade is the fallback picture. len
    // is how far up the diagonal the point sits; dagger and knife are tested before twohanded and
    // stay short. With n = 32 and len = 0.85 the point is near (23.2, 8.8).
    const double bx = x0 + (x1 - x0) * len, by = y0 + (y1 - y0) * len;
    const double hx = x0 + (x1 - x0) * 0.22, hy = y0 + (y1 - y0) * 0.22;
    const double blade[] = {hx - n * 0.04, hy - n * 0.04, bx, by, hx + n * 0.04, hy + n * 0.04};
    fillpoly(c, blade, 3, metal);
    thickline(c, hx - n * 0.06, hy - n * 0.06, hx + n * 0.06, hy + n * 0.06, 1, metal);
    thickline(c, hx - n * 0.12, hy + n * 0.02, hx + n * 0.02, hy - n * 0.12, lw, gold);
    thickline(c, x0, y0, hx, hy, lw, {90, 60, 40});
    fillellipse(c, x0, y0, lw, lw, gem);
}

// The first word found wins, so the order matters: "Black Iron" comes out dark because black is
// tested before iron. A name with none of the words gets steel.
rgb metalof(const char *nm)
{
    if (named(nm, "bronze")) return {190, 130, 70};
    if (named(nm, "gold")) return gold;
    if (named(nm, "black") || named(nm, "obsidian") || named(nm, "shadow")) return {70, 64, 84};
    if (named(nm, "ice") || named(nm, "frost")) return {190, 226, 246};
    if (named(nm, "bone")) return {224, 214, 184};
    if (named(nm, "iron")) return {128, 128, 136};
    return steel;
}

}  // namespace

canvas drawweapon(int wnr)
{
    canvas c = newcanvas(32, 32);
    const weaprec &w = weapon[wnr];
    // The hash takes the row number and a constant, not the name, so renaming a weapon leaves its
    // gem alone. The remainder keeps the path number within 0 to 9.
    const uint32_t h = arthash(static_cast<uint32_t>(wnr), 0x3eab);
    const rgb gem = pathcolour(static_cast<int>(h % 10));
    weaponpicture(c, w.name, w.range != 0, (w.flags & wf_twohanded) != 0, metalof(w.name), gem);
    // A fire or cold weapon burns or frosts at its edge.
    if (w.flags & wf_fire) glow(c, 20, 12, 12, {240, 120, 40}, 150);
    finish(c);
    return c;
}

canvas drawitem(int inr)
{
    canvas c = newcanvas(32, 32);
    const itemrec &it = item[inr];
    const rgb pc = pathcolour(it.mainpath);
    // A negative path2 means no second path; the main path's colour then serves for both, and the
    // cases below need no test for it.
    const rgb pc2 = it.path2 >= 0 ? pathcolour(it.path2) : pc;
    const uint32_t h = arthash(static_cast<uint32_t>(inr), 0x17e3);
    const char *nm = it.name;
    const double n = 32;
    // A faint glow of the forging path behind every magic thing.
    glow(c, n / 2, n / 2, n * 0.48, pc, 70);
    switch (it.type) {
    case it_onehand:
    case it_twohand:
    case it_missile:
        weaponpicture(c, nm, it.type == it_missile, it.type == it_twohand, it.type == it_missile ? steel : mixrgb(metalof(nm), pc, 0.25), pc2);
        break;
    case it_shield: {
        const double xy[] = {6, 5, 26, 5, 26, 17, 16, 28, 6, 17};
        fillpoly(c, xy, 5, mixrgb(metalof(nm), pc, 0.45));
        fillellipse(c, 16, 14, 4, 4, pc2);
        break;
    }
    case it_armor:
    case it_barding: {
        const double body[] = {8, 7, 24, 7, 26, 12, 23, 12, 23, 27, 9, 27, 9, 12, 6, 12};
        fillpoly(c, body, 8, mixrgb(metalof(nm), pc, 0.35));
        thickline(c, 16, 9, 16, 25, 1, shade(pc, 0.7));
        fillellipse(c, 16, 13, 2.5, 2.5, pc2);
        break;
    }
    case it_helmet:
        if (named(nm, "crown") || named(nm, "circlet") || named(nm, "diadem")) {
            const double xy[] = {6, 24, 6, 12, 11, 18, 16, 9, 21, 18, 26, 12, 26, 24};
            fillpoly(c, xy, 7, gold);
            fillellipse(c, 16, 20, 2.5, 2.5, pc);
        } else {
            fillellipse(c, 16, 17, 10, 10, mixrgb(metalof(nm), pc, 0.3));
            fillrect(c, 6, 18, 26, 27, {0, 0, 0}, false);
            // Cuts the dome off by setting alpha to 0 in rows 18 to 27, over the full width, so
            // the glow there goes too. Alpha is the fourth byte of a pixel: for x = 6, y = 18 it
            // is at (18 * 32 + 6) * 4 + 3 = 2331.
            for (int y = 18; y < 28; y++)
                for (int x = 0; x < 32; x++) c.px[(y * 32 + x) * 4 + 3] = 0;
            // The brim must follow the cut, since it reaches into the cleared rows and would be
            // wiped if drawn earlier.
            fillrect(c, 7, 17, 25, 20, shade(pc, 0.8));
        }
        break;
    case it_boots: {
        const double b1[] = {8, 6, 15, 6, 15, 22, 22, 24, 22, 28, 8, 28};
        fillpoly(c, b1, 6, mixrgb({110, 76, 46}, pc, 0.35));
        thickline(c, 8, 10, 15, 10, 1, pc2);
        break;
    }
    default: {
        // Misc: an amulet, a ring, a jar, a book, a gem or a charm, by the
        // name first and by the row otherwise.
        if (named(nm, "ring")) {
            // A step of 0.2618 radians is a twenty-fourth of a turn, so the 24 dots close the
            // band.
            for (int k = 0; k < 24; k++) {
                const double a = k * 0.2618;
                fillellipse(c, 16 + std::cos(a) * 8, 18 + std::sin(a) * 6, 1.6, 1.6, gold, false);
            }
            fillellipse(c, 16, 11, 3.5, 3, pc);
        } else if (named(nm, "book") || named(nm, "tome") || named(nm, "scroll")) {
            fillrect(c, 8, 7, 25, 26, mixrgb({110, 60, 40}, pc, 0.4));
            fillrect(c, 10, 8, 24, 10, {236, 230, 210}, false);
            fillellipse(c, 16, 17, 3, 3, pc2);
        } else if (named(nm, "jar") || named(nm, "bottle") || named(nm, "flask") || named(nm, "cup") || named(nm, "chalice")) {
            fillellipse(c, 16, 20, 8, 8, mixrgb({180, 200, 210}, pc, 0.5));
            fillrect(c, 13, 6, 19, 13, mixrgb({180, 200, 210}, pc, 0.4));
            fillrect(c, 12, 5, 20, 7, wood, false);
        } else if ((h & 3) == 0 || named(nm, "amulet") || named(nm, "pendant") || named(nm, "necklace") || named(nm, "talisman")) {
            for (int k = 0; k < 12; k++) {
                // Angles 3.6 to 5.8 have a negative sine, which is upward here, so the dots arch
                // from (7, 6) over the top to (24, 6).
                const double a = 3.6 + k * 0.2;
                putpx(c, static_cast<int>(16 + std::cos(a) * 10), static_cast<int>(10 + std::sin(a) * 8), gold);
            }
            fillellipse(c, 16, 20, 6, 6, gold);
            fillellipse(c, 16, 20, 4, 4, pc);
        } else if ((h & 3) == 1) {
            const double xy[] = {16, 4, 25, 14, 16, 28, 7, 14};
            fillpoly(c, xy, 4, pc);
            thickline(c, 12, 12, 16, 6, 1, mixrgb(pc, {255, 255, 255}, 0.6));
        } else if ((h & 3) == 2) {
            fillrect(c, 9, 9, 23, 25, mixrgb({90, 70, 50}, pc, 0.3));
            fillellipse(c, 16, 17, 4, 4, pc2);
            thickline(c, 9, 13, 23, 13, 1, gold);
        } else {
            fillellipse(c, 16, 17, 9, 9, mixrgb({140, 140, 150}, pc, 0.5));
            fillellipse(c, 13, 14, 2.5, 2.5, mixrgb(pc2, {255, 255, 255}, 0.5), false);
        }
        break;
    }
    }
    finish(c);
    return c;
}

