/*
 * Turns a monster row into a small picture in two steps. lookofmonster reads the row, its armour,
 * weapon, magic and nation into a figlook, and drawfigure sizes a canvas from that look, sets up a
 * pose and hands it to the drawing routine for the kind of body. Those routines measure in body
 * units scaled by pose.s, up from a common ground line, and paint back to front, since later
 * shapes cover earlier ones. Standing figures, riders and nagas share upperbody. Variety comes
 * from a hash of the row number, so a row keeps its look from run to run.
 */
#include "media/art/figure.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "world/nations/nation.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/monpath.h"

namespace {

// Tries the word at each place in the name, so "cat" is found in "Wildcat". A new short word in
// one of the lists has to be weighed against the names that merely contain its letters.
bool hasword(const char *name, const char *word)
{
    // Whole or part of a word, any case: "Wolfhound" shows a wolf.
    const size_t n = std::strlen(word);
    for (const char *p = name; *p; p++) {
        size_t i = 0;
        while (i < n && p[i] && std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>(word[i]))) i++;
        if (i == n) return true;
    }
    return false;
}

bool anyword(const char *name, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (hasword(name, w)) return true;
    return false;
}

// The colour of the stuff an armour or weapon is made of, read from its name.
rgb materialof(const char *name, rgb fallback)
{
    struct mat {
        const char *word;
        rgb col;
    };
    // The first entry found in the name wins, so order matters: a "Black Steel Plate" comes out
    // black, because that word stands before steel and plate.
    static constexpr mat mats[] = {
        {"gold", {214, 172, 52}},    {"bronze", {176, 116, 56}},  {"copper", {184, 104, 64}},
        {"brass", {196, 160, 72}},   {"black", {52, 50, 60}},     {"obsidian", {40, 36, 52}},
        {"iron", {118, 118, 126}},   {"steel", {168, 172, 184}},  {"silver", {206, 210, 220}},
        {"mithril", {196, 214, 236}}, {"crystal", {150, 210, 230}}, {"glass", {160, 220, 230}},
        {"ice", {190, 226, 244}},    {"bone", {220, 210, 176}},   {"wood", {132, 92, 52}},
        {"bark", {104, 80, 50}},     {"leather", {128, 84, 48}},  {"hide", {140, 102, 64}},
        {"fur", {150, 120, 90}},     {"scale", {96, 132, 96}},    {"chitin", {80, 64, 52}},
        {"plate", {170, 174, 186}},  {"mail", {144, 148, 158}},   {"quilt", {176, 164, 132}},
        {"padded", {176, 164, 132}}, {"cloth", {160, 150, 130}},  {"robe", {120, 100, 140}},
        {"coral", {224, 120, 110}},  {"stone", {130, 124, 116}},  {"jade", {90, 170, 120}},
        {"blood", {140, 30, 30}},    {"flame", {230, 120, 40}},   {"star", {200, 200, 250}},
    };
    for (const mat &m : mats)
        if (hasword(name, m.word)) return m.col;
    return fallback;
}

int clampi(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// Small shifts of a colour by the row, so that two rows alike in all else
// still tell apart.
rgb jitter(rgb c, uint32_t h, int amount)
{
    // With amount 6 the remainder runs 0 to 12 and the shift -6 to 6. Each channel reads other
    // bits of h, so the hue moves as well as the brightness. The bounds 12 and 250 keep clear of
    // black and of full white.
    auto j = [&](int v, int shift) {
        return static_cast<uint8_t>(clampi(v + static_cast<int>((h >> shift) % (2 * amount + 1)) - amount, 12, 250));
    };
    return {j(c.r, 0), j(c.g, 8), j(c.b, 16)};
}

rgb fromfloat(const float *f)
{
    // Fractions of one become bytes, cut rather than rounded: 0.5 gives 127. Values outside 0 to 1
    // are held at the ends.
    return {static_cast<uint8_t>(clampi(static_cast<int>(f[0] * 255), 0, 255)),
            static_cast<uint8_t>(clampi(static_cast<int>(f[1] * 255), 0, 255)),
            static_cast<uint8_t>(clampi(static_cast<int>(f[2] * 255), 0, 255))};
}

// Walks the path list up to its negative end mark. A row whose code yields no path is passed over,
// so a later row of the same monster can still answer; -1 means that none did.
int firstpath(int mnr)
{
    for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0; i++) {
        if (monpathlist[i].mnr != mnr) continue;
        const int code = monpathlist[i].code;
        if (code >= 0 && code <= 9) return code;
        if (code == 51) return 0;   // a random element
        if (code == 52) return 4;   // a random sorcery
        if (code == 53) return 6;
        // In a mask, path p is bit 7 + p and the lowest one set wins: with bits 9 and 12 set the
        // answer is 2.
        if (code >= pathcode_mask) {
            for (int p = 0; p < 10; p++)
                if (code & (1 << (7 + p))) return p;
        }
    }
    return -1;
}

}  // namespace

// A path outside 0 to 9, such as the -1 for no magic, gives a light grey instead of reading past
// the table.
rgb pathcolour(int path)
{
    static constexpr rgb cols[10] = {{236, 96, 32},  {150, 210, 250}, {48, 110, 230}, {170, 120, 60},  {200, 160, 255},
                                     {110, 150, 100}, {70, 190, 60},  {236, 120, 210}, {170, 20, 40}, {250, 226, 120}};
    return (path >= 0 && path < 10) ? cols[path] : rgb{200, 200, 200};
}

// mnr indexes the monster table unchecked, and so does nat the nations once it is not negative;
// the caller must pass valid rows. A negative nat means no nation and leads to plain cloth.
figlook lookofmonster(int mnr, int nat, bool commander, bool pretender)
{
    figlook f;
    const monrec &m = monster[mnr];
    const char *nm = m.name;
    // The fixed second number gives this use its own series. Different bits of h pick skin, hair
    // and cloth below, so that these vary apart from one another.
    const uint32_t h = arthash(static_cast<uint32_t>(mnr), 0x51ed);
    f.seed = h;
    // The copy is cut to the size of f.name. The drawing routines look for their words in this
    // copy, while the choices in this function read the full name.
    std::snprintf(f.name, sizeof f.name, "%s", nm);
    f.size = clampi(m.size, 1, 6);
    f.pretender = pretender;
    f.commander = commander;
    f.female = (m.flags & mf_female) != 0;
    f.ghost = (m.flags & mf_ethereal) != 0;
    f.path = firstpath(mnr);
    f.national = nat >= 0;

    // The kind of body, most telling first.
    const int shapekind = m.shape & 0xff;
    // The first test that holds decides, so a mounted demon is a demon and an undead bird is
    // undead. Shapes are compared by their low byte on both sides. The undead test inside the
    // elemental line sends an undead magic being on to the undead kind, unless its name says
    // elemental.
    if (anyword(nm, {"swarm", "horde of", "flock", "cloud of"})) f.kind = figkind::swarm;
    else if (hasword(nm, "elemental") || ((m.flags & mf_inanimate) && (m.flags2 & m2_magicbeing) && !(m.flags & mf_undead)))
        f.kind = figkind::elemental;
    else if (m.flags & mf_demon) f.kind = figkind::demon;
    else if (m.flags & mf_undead) f.kind = figkind::undead;
    else if (shapekind == (shape_snake & 0xff) || shapekind == (shape_naga & 0xff) ||
             anyword(nm, {"serpent", "snake", "wyrm", "naga", "eel", "viper", "cobra"}))
        f.kind = figkind::serpent;
    else if ((m.flags & mf_aquatic) && !(m.flags & mf_amphibian)) f.kind = figkind::aquatic;
    else if ((m.flags & mf_flying) && ((m.flags & mf_animal) || shapekind == (shape_bird & 0xff))) f.kind = figkind::flyer;
    else if (m.flags & mf_mounted) f.kind = figkind::mounted;
    else if ((m.flags & mf_animal) || shapekind == (shape_quadruped & 0xff) || shapekind == (shape_lizard & 0xff))
        f.kind = figkind::beast;
    else if (m.size >= 4 || hasword(nm, "giant")) f.kind = figkind::giant;
    else f.kind = figkind::humanoid;
    // A flyer draws wings of its own. The flag matters for the kinds that go through upperbody.
    f.winged = (m.flags & mf_flying) && f.kind != figkind::flyer;
    // Means two things to drawhumanoid: a demon gets a thin tail beside its legs, while others get
    // a coiled body in place of legs. For a serpent it also makes drawfigure choose the body with
    // arms over the plain snake.
    f.tail = shapekind == (shape_naga & 0xff) || hasword(nm, "naga") || f.kind == figkind::demon;

    // Skin and hair by kind, a little shifted by the row.
    static constexpr rgb skins[] = {{232, 190, 150}, {206, 160, 118}, {170, 120, 84}, {120, 84, 60}, {236, 204, 170}};
    static constexpr rgb hairs[] = {{60, 40, 24}, {120, 80, 40}, {210, 180, 110}, {40, 36, 40}, {150, 60, 30}, {190, 190, 190}};
    f.skin = skins[h % 5];
    f.hair = hairs[(h >> 4) % 6];
    // Undead are bone or a sickly green and demons red or purple by one bit of the hash. A giant
    // keeps its drawn skin, pulled 30 percent toward grey brown.
    switch (f.kind) {
    case figkind::undead: f.skin = ((h >> 7) & 1) ? rgb{222, 214, 186} : rgb{150, 170, 130}; break;
    case figkind::demon: f.skin = ((h >> 7) & 1) ? rgb{170, 40, 36} : rgb{110, 50, 120}; break;
    case figkind::giant: f.skin = mixrgb(f.skin, {150, 130, 110}, 0.3); break;
    default: break;
    }
    // For a giant with both resistances the cold colour stands, being set last.
    if (m.flags & mf_fireres && f.kind == figkind::giant) f.skin = {190, 90, 60};
    if (m.flags & mf_coldres && f.kind == figkind::giant) f.skin = {170, 196, 220};
    // Comes after the choices above so that the fixed colours of undead, demons and giants vary by
    // row too.
    f.skin = jitter(f.skin, h >> 3, 6);

    // Cloth: the nation's colours where the row is national.
    if (nat >= 0) {
        // The nation's colours are six floats in a row: three for cloth and three for trim.
        f.cloth = fromfloat(nation[nat].colours);
        f.trim = fromfloat(nation[nat].colours + 3);
    } else {
        static constexpr rgb plains[] = {{110, 98, 80}, {84, 96, 72}, {120, 84, 64}, {90, 90, 110}, {130, 120, 96}};
        f.cloth = plains[(h >> 9) % 5];
        f.trim = {176, 160, 120};
    }
    // Only the cloth is shifted; the trim keeps the nation's colour.
    f.cloth = jitter(f.cloth, h >> 11, 5);

    // Armour from the #armor rows: body, helmet, shield.
    for (int k = 0; k < monarmorcap && m.armor[k] > 0; k++) {
        const armrec &a = armor[m.armor[k]];
        // The highest value among the places covered stands for the whole piece; entries with no
        // location are left out. The list of pieces ends at its first entry that is not positive,
        // and a later piece of the same type replaces an earlier one.
        int prot = 0;
        for (const armprot &p : a.prot)
            if (p.loc) prot = std::max<int>(prot, p.value);
        if (a.type == armtype_shield) {
            // 2 is a large shield with a point at the foot, 1 a round one.
            f.shield = (prot >= 4 || anyword(a.name, {"tower", "kite", "great", "pavise"})) ? 2 : 1;
            f.shieldcol = materialof(a.name, {140, 100, 60});
        } else if (a.type == armtype_helmet) {
            // 2 is a closed helmet with an eye slit, 1 an open cap.
            f.helm = (prot >= 8 || anyword(a.name, {"full", "great", "closed", "visor"})) ? 2 : 1;
            f.helmmetal = materialof(a.name, {140, 142, 152});
        } else if (a.type == armtype_body) {
            // The number sets the grade and the name may correct it. Protection 8 gives 2, but a
            // name with leather brings it down to 1. Mail raises a weak piece to 2 and leaves 3
            // alone. Plate is asked first, so "plate mail" is 3.
            f.bodyarm = prot >= 14 ? 3 : prot >= 7 ? 2 : 1;
            if (anyword(a.name, {"plate"})) f.bodyarm = 3;
            else if (anyword(a.name, {"mail", "scale", "lamellar"})) f.bodyarm = std::max(f.bodyarm, 2);
            else if (anyword(a.name, {"leather", "hide", "robe", "quilt", "padded"})) f.bodyarm = 1;
            f.bodymetal = materialof(a.name, f.bodyarm == 1 ? rgb{128, 84, 48} : rgb{150, 152, 162});
        }
    }

    // The first weapon gives the grip.
    const int w = m.weapon[0];
    if (w > 0) {
        const weaprec &wp = weapon[w];
        const char *wn = wp.name;
        f.twohanded = (wp.flags & wf_twohanded) != 0;
        // A range of either sign makes a missile weapon. Breaths and bolts leave the hands empty,
        // thrown spears are held as spears, and what remains is a bow. For close weapons a staff
        // is asked before the length, so a long one stays a staff, whereas an axe of length 3 or
        // more is drawn as a spear.
        if (wp.range > 0 || wp.range < 0) {
            f.hold = anyword(wn, {"bolt", "blast", "fire", "spit", "breath", "gaze"}) ? grip::claws : grip::bow;
            if (anyword(wn, {"javelin", "spear"})) f.hold = grip::spear;
        } else if (anyword(wn, {"staff", "rod", "wand", "sceptre", "scepter"})) f.hold = grip::staff;
        else if (anyword(wn, {"spear", "lance", "pike", "halberd", "glaive", "trident", "javelin", "partisan"}) || wp.len >= 3)
            f.hold = grip::spear;
        else if (anyword(wn, {"axe", "cleaver"})) f.hold = grip::axe;
        else if (anyword(wn, {"mace", "hammer", "club", "maul", "flail", "morningstar", "fist"})) f.hold = grip::mace;
        else if (anyword(wn, {"claw", "bite", "talon", "hoof", "tusk", "gore", "sting", "tentacle", "horn", "beak", "tail",
                              "fang", "crush", "touch", "slam", "kick", "trunk", "pincer", "grab"}))
            f.hold = grip::claws;
        else f.hold = grip::blade;
    }
    // A mage without a weapon still gets a staff, whose orb shows the path.
    if (f.hold == grip::none && f.path >= 0) f.hold = grip::staff;
    return f;
}

// Fixes the canvas from the look alone, before anything is drawn. The height also sets the scale
// in drawfigure.
void figuresize(const figlook &f, int *w, int *h)
{
    // Size 1 gives 30 pixels and size 6 gives 70. A pretender of size 2 goes from 38 to 50 + 8 =
    // 58, and one of size 6 would reach 101 and is held at 96.
    int hh = 22 + 8 * clampi(f.size, 1, 6);
    if (f.pretender) hh = std::min(96, hh * 4 / 3 + 8);
    double wide = 0.8;
    // Long bodies need more width than height. Upright ones get extra room only for wings, a
    // shield or a spear. The result is made even: 46 high at 1.25 is 57 and becomes 58. The widest
    // case, a flyer 96 high, comes to 124 and so stays under the cap of 128.
    switch (f.kind) {
    case figkind::mounted:
    case figkind::beast:
    case figkind::serpent:
    case figkind::aquatic: wide = 1.25; break;
    case figkind::flyer: wide = 1.3; break;
    case figkind::swarm: wide = 1.1; break;
    default: wide = (f.winged || f.shield || f.hold == grip::spear) ? 1.0 : 0.8; break;
    }
    *h = hh;
    *w = std::min(128, (static_cast<int>(hh * wide) + 1) & ~1);
}

namespace {

constexpr rgb edgecol{30, 24, 28};
constexpr rgb wood{120, 84, 48};
constexpr rgb steel{196, 200, 210};

// What the drawing routines share for one picture. Canvas and look are references, so a copied
// pose still paints on the same canvas, which drawmounted relies on, and a pose must not outlive
// them.
struct pose {
    canvas &c;
    const figlook &f;
    int strike;
    double s;      // pixels per body unit (a man is about 32 units tall)
    double cx, g;  // centre line and ground
};

// A weapon held at hand (hx, hy); the angle points from the hand to the
// tip (radians, 0 = right, -pi/2 = up).
void weaponat(pose &p, double hx, double hy, double ang)
{
    const double s = p.s;
    // (dx, dy) runs along the weapon and (-dy, dx) across it. As y grows downward, an angle of
    // -pi/2 gives (0, -1), straight up. The shapes below are built from these two directions, so
    // they turn with the angle.
    const double dx = std::cos(ang), dy = std::sin(ang);
    switch (p.f.hold) {
    case grip::blade: {
        const double len = (p.f.twohanded ? 15 : 11) * s;
        // The least widths here and below are in pixels, so that thin parts do not vanish on the
        // smallest figures.
        thickline(p.c, hx, hy, hx + dx * len, hy + dy * len, std::max(1.2, 1.4 * s), steel);
        // The guard: a short stroke across the blade at the hand, 2.2 units to either side.
        thickline(p.c, hx - dy * 2.2 * s, hy + dx * 2.2 * s, hx + dy * 2.2 * s, hy - dx * 2.2 * s, std::max(1.0, s), {170, 130, 50});
        break;
    }
    case grip::axe:
    case grip::mace: {
        const double len = (p.f.twohanded ? 15 : 10) * s;
        // The haft starts 2 units behind the hand so that it looks gripped rather than stuck on.
        thickline(p.c, hx - dx * 2 * s, hy - dy * 2 * s, hx + dx * len, hy + dy * len, std::max(1.0, 1.1 * s), wood);
        const double tx = hx + dx * len, ty = hy + dy * len;
        if (p.f.hold == grip::mace) {
            fillellipse(p.c, tx, ty, 2.4 * s, 2.4 * s, {150, 150, 160});
        } else {
            // The blade of the axe lies on one side of the haft. With the weapon near upright, the
            // direction across points right, the way the figure faces.
            const double xy[] = {tx - dx * 3 * s, ty - dy * 3 * s, tx - dy * 4 * s - dx * 4 * s, ty + dx * 4 * s - dy * 4 * s,
                                 tx - dy * 4 * s + dx * 1 * s, ty + dx * 4 * s + dy * 1 * s, tx, ty};
            fillpoly(p.c, xy, 4, steel);
        }
        break;
    }
    case grip::spear: {
        // The shaft reaches 8 units behind the hand and 18 before it, and the head adds 4, so 30
        // units in all. figuresize widens the canvas for this grip.
        const double back = 8 * s, len = 18 * s;
        thickline(p.c, hx - dx * back, hy - dy * back, hx + dx * len, hy + dy * len, std::max(1.0, 1.0 * s), wood);
        const double tx = hx + dx * len, ty = hy + dy * len;
        const double xy[] = {tx + dx * 4 * s, ty + dy * 4 * s, tx - dy * 1.5 * s, ty + dx * 1.5 * s, tx + dy * 1.5 * s, ty - dx * 1.5 * s};
        fillpoly(p.c, xy, 3, steel);
        break;
    }
    case grip::bow: {
        // The bow stands upright in front of the hand; striking, the string
        // is drawn back with an arrow on it.
        const double r = 9 * s;
        // Twenty short strokes from -1.2 to 1.2 radians, squeezed to 0.45 in width. The angle
        // passed in plays no part for a bow.
        for (int k = -10; k < 10; k++) {
            const double a0 = k * 0.12, a1 = (k + 1) * 0.12;
            thickline(p.c, hx + std::cos(a0) * r * 0.45, hy + std::sin(a0) * r, hx + std::cos(a1) * r * 0.45,
                      hy + std::sin(a1) * r, std::max(1.0, 0.9 * s), wood);
        }
        // With no pull the two halves of the string form one straight line; striking, they meet 5
        // units behind it.
        const double pull = p.strike ? 5 * s : 0;
        thickline(p.c, hx, hy - r * 0.98, hx - pull, hy, 1, {230, 230, 220});
        thickline(p.c, hx - pull, hy, hx, hy + r * 0.98, 1, {230, 230, 220});
        if (p.strike) thickline(p.c, hx - pull, hy, hx + 9 * s, hy, std::max(1.0, 0.6 * s), {200, 190, 160});
        break;
    }
    case grip::staff: {
        const double len = 14 * s;
        thickline(p.c, hx - dx * 10 * s, hy - dy * 10 * s, hx + dx * len, hy + dy * len, std::max(1.0, s), wood);
        const rgb orb = p.f.path >= 0 ? pathcolour(p.f.path) : rgb{200, 220, 255};
        fillellipse(p.c, hx + dx * len, hy + dy * len, 2 * s, 2 * s, orb);
        break;
    }
    case grip::claws: {
        // Three strokes fanned 0.4 radians apart about the angle.
        for (int k = -1; k <= 1; k++)
            thickline(p.c, hx, hy, hx + std::cos(ang + k * 0.4) * 3.5 * s, hy + std::sin(ang + k * 0.4) * 3.5 * s,
                      std::max(1.0, 0.6 * s), {236, 230, 210});
        break;
    }
    case grip::none: break;
    }
}

void drawshield(pose &p, double x, double y)
{
    const double s = p.s;
    // A nation's shield shows its cloth colour and others the colour of their material. The caller
    // has made sure that there is a shield; any size but 2 comes out round.
    const rgb face = p.f.national ? p.f.cloth : p.f.shieldcol;
    if (p.f.shield == 2) {
        const double xy[] = {x - 4 * s, y - 7 * s, x + 4 * s, y - 7 * s, x + 4 * s, y + 3 * s, x, y + 8 * s, x - 4 * s, y + 3 * s};
        fillpoly(p.c, xy, 5, face);
        thickline(p.c, x, y - 6 * s, x, y + 6 * s, std::max(1.0, s), p.f.national ? p.f.trim : shade(face, 0.7));
    } else {
        fillellipse(p.c, x, y, 4.5 * s, 4.5 * s, face);
        // The boss must stand out from the shield's material: gold, 214 + 172 = 386, gets a dark
        // one, and the brown fallback, 140 + 100 = 240, a steel one.
        fillellipse(p.c, x, y, 1.3 * s, 1.3 * s, p.f.shieldcol.r + p.f.shieldcol.g > 300 ? rgb{120, 110, 90} : steel);
        if (p.f.national) thickline(p.c, x - 3 * s, y, x + 3 * s, y, std::max(1.0, 0.8 * s), p.f.trim);
    }
}

void drawhead(pose &p, double hx, double hy, double r)
{
    const figlook &f = p.f;
    const double s = p.s;
    // Long hair goes on before the face so that it falls behind it. A closed helmet hides it.
    if (f.female && f.helm != 2) fillellipse(p.c, hx - r * 0.5, hy + r * 0.6, r * 0.8, r * 1.2, f.hair);
    fillellipse(p.c, hx, hy, r, r * 1.1, f.skin);
    // The horns come before the helmet. Their tips stand about two head radii up, above the
    // helmet's rim, so a helmed demon still shows them.
    if (f.kind == figkind::demon) {
        const double l[] = {hx - r * 0.8, hy - r * 0.5, hx - r * 0.3, hy - r * 0.8, hx - r * 1.2, hy - r * 2.0};
        const double rr[] = {hx + r * 0.2, hy - r * 0.8, hx + r * 0.8, hy - r * 0.5, hx + r * 1.1, hy - r * 2.1};
        fillpoly(p.c, l, 3, {236, 220, 190});
        fillpoly(p.c, rr, 3, {236, 220, 190});
    }
    if (f.helm == 0 && f.kind != figkind::undead && f.kind != figkind::demon)
        fillellipse(p.c, hx - r * 0.2, hy - r * 0.55, r * 0.95, r * 0.55, f.hair);
    if (f.helm == 1) {
        fillellipse(p.c, hx, hy - r * 0.35, r * 1.1, r * 0.8, f.helmmetal);
        fillrect(p.c, hx - r * 1.1, hy - r * 0.1, hx + r * 1.1, hy + r * 0.15, shade(f.helmmetal, 0.8), false);
    } else if (f.helm == 2) {
        // Larger than the head, so it covers the face; the dark slit to the right is then the only
        // hint of eyes.
        fillellipse(p.c, hx, hy, r * 1.15, r * 1.25, f.helmmetal);
        fillrect(p.c, hx + r * 0.1, hy - r * 0.1, hx + r * 1.05, hy + r * 0.15, {30, 28, 34}, false);
        if (f.national) thickline(p.c, hx - r * 0.2, hy - r * 1.2, hx - r * 1.2, hy - r * 2.0, std::max(1.0, s), f.trim);
    } else {
        // The eye looks the way the figure faces.
        const rgb eye = f.kind == figkind::undead ? rgb{20, 16, 24} : f.kind == figkind::demon ? rgb{250, 220, 60} : rgb{40, 30, 30};
        putpx(p.c, static_cast<int>(hx + r * 0.45), static_cast<int>(hy - r * 0.1), eye);
        // Above this scale a single pixel would be lost. Size 3 has a scale of 1.24 and one pixel,
        // size 4 has 1.47 and two.
        if (s > 1.3) putpx(p.c, static_cast<int>(hx + r * 0.45) + 1, static_cast<int>(hy - r * 0.1), eye);
    }
    if (f.pretender) {
        // The crown sits higher on a helmet, which is larger than the bare head, and is painted
        // last so that nothing of the head covers it.
        const double y = hy - r * (f.helm ? 1.3 : 1.05);
        const double xy[] = {hx - r, y, hx - r, y - r * 0.9, hx - r * 0.5, y - r * 0.4, hx, y - r * 1.1, hx + r * 0.5, y - r * 0.4,
                             hx + r, y - r * 0.9, hx + r, y};
        fillpoly(p.c, xy, 7, {230, 190, 60});
    }
}

// The upper body of a standing figure or a rider: the torso from hips to
// shoulders, arms, head, gear. Returns nothing; draws on p.c.
void upperbody(pose &p, double hipx, double hipy, double width)
{
    const figlook &f = p.f;
    const double s = p.s;
    // Hips at 12 units, 11 of trunk and about 7 of head make some 30, which fits the 34 units that
    // drawfigure allows.
    const double sh = hipy - 11 * s;  // shoulder line
    const double tw = width * s;
    // Cape behind the body for commanders.
    if (f.commander || f.pretender) {
        const double xy[] = {hipx - tw * 0.5, sh, hipx + tw * 0.3, sh, hipx - tw * 0.2, hipy + 8 * s, hipx - tw * 1.4, hipy + 7 * s};
        // A pretender's cape shows the path of its magic, with path 9 standing in when it has
        // none; a commander's shows the trim.
        fillpoly(p.c, xy, 4, f.pretender ? pathcolour(f.path < 0 ? 9 : f.path) : f.trim);
    }
    if (f.winged) {
        // Negative is up on the canvas: the wing is raised at rest and beaten down in the strike.
        // Its root points leave this out, so it stays fixed to the shoulder.
        const double up = p.strike ? 4 : -4;
        const rgb wc = f.kind == figkind::demon ? rgb{70, 30, 40} : f.kind == figkind::undead ? rgb{80, 80, 90} : rgb{236, 236, 230};
        // A wing of feathers: a long leading edge and a scalloped trailing one.
        const double xy[] = {hipx - tw * 0.2, sh + 1 * s,         hipx - tw * 1.7, sh - 9 * s + up * s,
                             hipx - tw * 1.95, sh - 3 * s + up * s, hipx - tw * 1.6, sh + 0 * s + up * 0.6 * s,
                             hipx - tw * 1.45, sh + 3 * s + up * 0.4 * s, hipx - tw * 1.1, sh + 4 * s + up * 0.2 * s,
                             hipx - tw * 0.9, sh + 7 * s,          hipx - tw * 0.5, sh + 7 * s};
        fillpoly(p.c, xy, 8, wc);
        // Three feather lines fan out from the shoulder. The shift shrinks from 0.75 to 0.25 of
        // the full beat, matching the lower points of the wing, which move less than its tip.
        for (int k = 1; k <= 3; k++)
            thickline(p.c, hipx - tw * 0.3, sh + 2 * s, hipx - tw * (0.7 + 0.35 * k), sh + (-5 + 3 * k) * s + up * (1 - 0.25 * k) * s, 1,
                      shade(wc, 0.75));
    }
    // Back arm, with the shield on it.
    const double bx = hipx - tw * 0.45, by = sh + 1.5 * s;
    // Sleeves turn to metal from grade 2 on. Leather leaves them in cloth, a little darker than
    // the body.
    const rgb sleeve = f.bodyarm >= 2 ? f.bodymetal : shade(f.cloth, 0.85);
    thickline(p.c, bx, by, bx - 1.5 * s, by + 8 * s, std::max(1.5, 2.6 * s), sleeve);
    // Torso.
    rgb chest = f.cloth;
    // Light armour lets 30 percent of the cloth colour through; from grade 2 on the metal replaces
    // it.
    if (f.bodyarm == 1) chest = mixrgb(f.cloth, f.bodymetal, 0.7);
    if (f.bodyarm >= 2) chest = f.bodymetal;
    const double torso[] = {hipx - tw * 0.55, sh, hipx + tw * 0.55, sh, hipx + tw * 0.45, hipy, hipx - tw * 0.45, hipy};
    fillpoly(p.c, torso, 4, chest);
    // Every second row is moved by one pixel to make the weave. The dots stay at least 2 pixels
    // apart across, or on small figures they would run together into a flat dark patch.
    if (f.bodyarm == 2) {
        // Rings of mail: a dotted weave.
        for (double y = sh + s; y < hipy; y += std::max(1.0, 1.2 * s))
            for (double x = hipx - tw * 0.4; x < hipx + tw * 0.4; x += std::max(2.0, 2.0 * s))
                putpx(p.c, static_cast<int>(x + (static_cast<int>(y) & 1)), static_cast<int>(y), shade(f.bodymetal, 0.7));
    }
    if (f.bodyarm == 3) fillellipse(p.c, hipx + tw * 0.15, sh + 3 * s, tw * 0.2, 2 * s, mixrgb(f.bodymetal, {255, 255, 255}, 0.5), false);
    // Painted over the armour on purpose: on a figure in full metal the sash carries the nation's
    // colour when the cloth is hidden.
    if (f.national) {
        // The tabard or sash in the nation's second colour.
        thickline(p.c, hipx - tw * 0.4, sh + 0.5 * s, hipx + tw * 0.35, hipy - 0.5 * s, std::max(1.0, 1.4 * s), f.trim);
    }
    // Ribs, 2.5 units apart, only on undead without body armour.
    if (f.kind == figkind::undead && f.bodyarm == 0)
        for (int k = 1; k <= 3; k++) thickline(p.c, hipx - tw * 0.35, sh + k * 2.5 * s, hipx + tw * 0.35, sh + k * 2.5 * s, 1, {90, 80, 70});
    fillrect(p.c, hipx - tw * 0.47, hipy - 1.6 * s, hipx + tw * 0.47, hipy, f.national ? shade(f.trim, 0.6) : rgb{70, 50, 34}, false);
    // Head.
    const double hr = 3.3 * s;
    drawhead(p, hipx + 0.6 * s, sh - hr * 1.05, hr);
    // The shield belongs to the back arm but is drawn after the torso, so that it is seen in front
    // of the body.
    if (f.shield) drawshield(p, bx + 1.5 * s, by + 5 * s);
    // Front arm and weapon: upright at rest, swung forward striking.
    const double fx = hipx + tw * 0.45, fy = sh + 1.5 * s;
    double hx, hy, ang;
    // A bow is held forward in both pictures; the strike shows only in its string and arrow.
    if (f.hold == grip::bow) {
        hx = fx + 6 * s;
        hy = fy + 2 * s;
        ang = 0;
    } else if (p.strike) {
        // The hand moves out to arm's length. A spear is thrust low and nearly level at 0.05, a
        // staff stays raised at -1.0, and other weapons end about 20 degrees above level.
        hx = fx + 7 * s;
        hy = fy + (f.hold == grip::spear ? 3 : -1) * s;
        ang = f.hold == grip::spear ? 0.05 : f.hold == grip::staff ? -1.0 : -0.35;
    } else {
        // At rest the hand hangs by the hip and the weapon points up, from about 69 degrees for a
        // blade to nearly upright for a staff.
        hx = fx + 2.5 * s;
        hy = fy + 7 * s;
        ang = f.hold == grip::spear ? -1.45 : f.hold == grip::staff ? -1.5 : -1.2;
    }
    thickline(p.c, fx, fy, hx, hy, std::max(1.5, 2.6 * s), sleeve);
    fillellipse(p.c, hx, hy, 1.3 * s, 1.3 * s, f.kind == figkind::undead ? f.skin : shade(f.skin, 0.95), false);
    weaponat(p, hx, hy, ang);
    // Any figure with a path shows this when striking, whatever it holds, except an archer, whose
    // arrow takes that place.
    if (f.path >= 0 && p.strike && f.hold != grip::bow) {
        // The spell leaves the hand in the path's colour.
        const rgb pc = pathcolour(f.path);
        fillellipse(p.c, hx + 5 * s, hy - 3 * s, 1.8 * s, 1.8 * s, mixrgb(pc, {255, 255, 255}, 0.4), false);
    }
}

void legs(pose &p, double hipx, double hipy, bool armoured)
{
    const figlook &f = p.f;
    const double s = p.s;
    const rgb trousers = armoured ? f.bodymetal : shade(f.cloth, 0.7);
    // The feet stand 2 units either side of the hips at rest and 4 in a strike, which with the
    // weapon arm makes the lunge.
    const double stride = p.strike ? 4 : 2;
    // The nearer leg is painted second and lighter. Both end 1.5 units above the ground, where the
    // boots cover the ends.
    thickline(p.c, hipx - 1.5 * s, hipy, hipx - stride * s, p.g - 1.5 * s, std::max(1.5, 2.8 * s), trousers);
    thickline(p.c, hipx + 1.5 * s, hipy, hipx + stride * s, p.g - 1.5 * s, std::max(1.5, 2.8 * s), shade(trousers, 1.1));
    fillellipse(p.c, hipx - stride * s + 0.5 * s, p.g - 1.2 * s, 2.0 * s, 1.2 * s, {70, 50, 36}, false);
    fillellipse(p.c, hipx + stride * s + 1.0 * s, p.g - 1.2 * s, 2.0 * s, 1.2 * s, {70, 50, 36}, false);
}

void drawhumanoid(pose &p)
{
    const figlook &f = p.f;
    const double s = p.s;
    const double hipy = p.g - 12 * s;
    // Demons carry the tail flag too but keep their legs, hence the second test.
    if (f.tail && f.kind != figkind::demon) {
        // A serpent's body below the waist.
        const rgb scale = mixrgb(f.skin, {60, 130, 70}, 0.7);
        // Seventeen overlapping ellipses run from hip to ground. Across, the centre goes from -2
        // units to about 0.25 near a third of the way and back to -6 at the tip, which bends the
        // body, while the half-width shrinks from 3.5 to 1.3.
        for (int k = 0; k <= 16; k++) {
            const double t = k / 16.0;
            fillellipse(p.c, p.cx - 2 * s + t * 12 * s * (k & 1 ? 1 : 1) - t * t * 16 * s, hipy + t * 11 * s + std::sin(t * 6) * s,
                        (3.5 - 2.2 * t) * s, (3.0 - 1.8 * t) * s, scale);
        }
    } else {
        if (f.kind == figkind::demon) {
            // The tail goes on before the legs, so its root lies behind them.
            for (int k = 0; k < 12; k++)
                fillellipse(p.c, p.cx - 2 * s - k * 0.9 * s, hipy + k * 0.8 * s - std::sin(k * 0.5) * 2 * s, 0.9 * s, 0.9 * s,
                            shade(f.skin, 0.8), false);
        }
        legs(p, p.cx, hipy, f.bodyarm == 3);
    }
    // A giant's breadth comes first, whether or not it is female.
    const double width = f.kind == figkind::giant ? 10.5 : f.female ? 7.5 : 8.5;
    upperbody(p, p.cx, hipy, width);
}

void drawquadruped(pose &p, rgb fur, double len, double high, bool horse)
{
    const double s = p.s;
    // high is the height of the body's centre, not of the back. len is half the body's length, as
    // it serves as the ellipse's radius.
    const double by = p.g - high * s;  // body centre
    const double rear = p.strike && !horse ? 2 * s : 0;
    // Tail.
    thickline(p.c, p.cx - len * s, by - s, p.cx - (len + 4) * s, by + 4 * s, std::max(1.0, 1.4 * s), shade(fur, 0.7));
    // Legs, the far pair darker.
    const double lx[] = {-len * 0.65, len * 0.6};
    // Each pass draws a far leg and, 1.5 units on, a near one, swung opposite ways. Striking, the
    // front pair spreads by 3 and lifts off the ground by rear, while the hind pair pushes back by
    // 2.
    for (double x : lx) {
        const double fwd = p.strike ? (x > 0 ? 3 : -2) : 1;
        thickline(p.c, p.cx + x * s, by, p.cx + (x + fwd) * s, p.g - 0.5 * s - (x > 0 ? rear : 0), std::max(1.5, 2.0 * s), shade(fur, 0.65));
        thickline(p.c, p.cx + (x + 1.5) * s, by, p.cx + (x + 1.5 - fwd) * s, p.g - 0.5 * s - (x > 0 ? rear : 0), std::max(1.5, 2.2 * s), shade(fur, 0.85));
    }
    // The body rises by half of what the front feet do, which suggests rearing without turning the
    // ellipse.
    fillellipse(p.c, p.cx, by - rear * 0.5, len * s, high * 0.45 * s, fur);
    // Neck and head, lowered to strike; a horse carries its long head
    // sloping down from the poll.
    const double hx = p.cx + (len + 1.5) * s, hy = p.strike && !horse ? by - 1 * s : by - (horse ? 6.5 : 4) * s;
    thickline(p.c, p.cx + len * 0.55 * s, by - 1.5 * s, hx, hy, std::max(2.0, (horse ? 4.2 : 3.2) * s), fur);
    // A horse gets a slanted muzzle and a dark mane; other beasts a round head.
    if (horse) {
        thickline(p.c, hx, hy, hx + 4.5 * s, hy + 3 * s, std::max(2.0, 2.8 * s), fur);
        thickline(p.c, p.cx + len * 0.5 * s, by - 3.5 * s, hx - 0.5 * s, hy - 1.5 * s, std::max(1.0, 1.2 * s), shade(fur, 0.45));
    } else {
        fillellipse(p.c, hx + 1.5 * s, hy, 3.2 * s, 2.2 * s, fur);
    }
    putpx(p.c, static_cast<int>(hx + 1.2 * s), static_cast<int>(hy - 0.5 * s), {20, 16, 20});
    thickline(p.c, hx - 0.5 * s, hy - 1.5 * s, hx - 0.8 * s, hy - 3.2 * s, std::max(1.0, 1.0 * s), shade(fur, 0.8));
    if (p.strike && !horse) fillellipse(p.c, hx + 4.5 * s, hy + 0.8 * s, 1.4 * s, 0.8 * s, {200, 40, 40}, false);
}

// Body words stand before the words for colour and element at the end of the table, so a "Black
// Wolf" has a wolf's grey and black is used only when no earlier word fits. With no word at all,
// the hash picks an earth tone.
rgb beastfur(const char *nm, uint32_t h)
{
    struct fur {
        const char *word;
        rgb col;
    };
    static constexpr fur furs[] = {
        {"wolf", {128, 124, 120}}, {"hound", {150, 112, 70}}, {"dog", {150, 112, 70}}, {"bear", {110, 72, 44}},
        {"lion", {204, 160, 90}},  {"cat", {200, 150, 80}},   {"boar", {80, 60, 50}},  {"bull", {60, 44, 36}},
        {"ox", {150, 110, 70}},    {"elk", {130, 96, 60}},    {"stag", {150, 104, 64}}, {"horse", {140, 96, 60}},
        {"lizard", {80, 130, 70}}, {"spider", {50, 44, 40}},  {"scorpion", {150, 110, 40}}, {"beetle", {40, 60, 50}},
        {"ant", {120, 50, 30}},    {"crocodile", {70, 100, 60}}, {"salamander", {200, 80, 30}}, {"tiger", {220, 130, 40}},
        {"mammoth", {120, 90, 60}}, {"elephant", {130, 128, 124}}, {"goat", {210, 200, 180}}, {"snow", {230, 232, 236}},
        {"white", {230, 230, 226}}, {"black", {50, 46, 50}}, {"fire", {210, 90, 40}}, {"frost", {190, 220, 240}},
    };
    for (const fur &x : furs)
        if (hasword(nm, x.word)) return jitter(x.col, h, 8);
    static constexpr rgb others[] = {{140, 110, 80}, {100, 90, 80}, {170, 140, 100}, {90, 110, 70}, {120, 80, 60}};
    return jitter(others[h % 5], h >> 5, 10);
}

void drawbeast(pose &p, const char *nm)
{
    const figlook &f = p.f;
    const rgb fur = beastfur(nm, f.seed);
    if (anyword(nm, {"spider", "scorpion", "beetle", "ant", "crab"})) {
        const double s = p.s, by = p.g - 5 * s;
        // Four pairs of legs from 5 units behind the centre to 5.5 before it. In a strike only the
        // forward leg of each pair stretches.
        for (int k = 0; k < 4; k++) {
            const double x = p.cx - 5 * s + k * 3.5 * s, kick = p.strike ? 2 * s : 0;
            thickline(p.c, x, by, x - 4 * s, p.g - 0.5 * s, std::max(1.0, 0.8 * s), shade(fur, 0.7));
            thickline(p.c, x, by, x + 4 * s + kick, p.g - 0.5 * s, std::max(1.0, 0.8 * s), shade(fur, 0.8));
        }
        fillellipse(p.c, p.cx - 4 * s, by - 1 * s, 6 * s, 4.5 * s, fur);
        fillellipse(p.c, p.cx + 4 * s, by - (p.strike ? 2 : 0) * s, 3.5 * s, 3 * s, shade(fur, 1.1));
        putpx(p.c, static_cast<int>(p.cx + 6 * s), static_cast<int>(by - 1 * s), {230, 40, 40});
        // Many-legged beasts end here, so the horns, tusks and mane further down are never put on
        // them.
        return;
    }
    const bool lowslung = anyword(nm, {"lizard", "crocodile", "salamander", "drake", "basilisk"});
    const bool big = anyword(nm, {"bear", "mammoth", "elephant", "bull", "boar"});
    // A low beast has its centre 5 units up, which wins over the height of a big one; a big one is
    // also a unit longer.
    drawquadruped(p, fur, big ? 10 : 9, lowslung ? 5 : big ? 10 : 9, false);
    const double s = p.s;
    // Must follow the head that drawquadruped sets. For a body 9 high that is 9 + 4 = 13 units up
    // at rest and 9 + 1 = 10 in a strike. If the head moves there, horns, antlers, tusks and mane
    // drawn from here would float.
    const double hx = p.cx + 11 * p.s, hy = p.strike ? p.g - 10 * s : p.g - 13 * s;
    if (anyword(nm, {"bull", "ox", "goat", "ram"}))
        thickline(p.c, hx, hy - 2 * s, hx + 2 * s, hy - 5 * s, std::max(1.0, s), {230, 220, 190});
    if (anyword(nm, {"stag", "elk", "deer"})) {
        thickline(p.c, hx, hy - 2 * s, hx - 1 * s, hy - 8 * s, 1, {200, 180, 140});
        thickline(p.c, hx - 0.5 * s, hy - 5 * s, hx + 3 * s, hy - 7 * s, 1, {200, 180, 140});
    }
    if (anyword(nm, {"boar", "mammoth", "elephant"}))
        thickline(p.c, hx + 3 * s, hy + 1.5 * s, hx + 6 * s, hy - 0.5 * s, std::max(1.0, s), {240, 236, 220});
    if (anyword(nm, {"lion"})) fillellipse(p.c, hx - 1 * s, hy, 4 * s, 4 * s, shade(fur, 0.7));
}

void drawmounted(pose &p, const char *nm)
{
    const figlook &f = p.f;
    static constexpr rgb horses[] = {{120, 80, 48}, {70, 54, 44}, {200, 196, 186}, {140, 130, 120}, {160, 96, 52}};
    rgb coat = horses[(f.seed >> 6) % 5];
    // The rider's name also tells of the mount. These tests run in turn, so the last that fits
    // decides the coat.
    if (anyword(nm, {"wolf"})) coat = {128, 124, 120};
    if (anyword(nm, {"bear"})) coat = {110, 72, 44};
    if (anyword(nm, {"lizard", "drake"})) coat = {80, 130, 70};
    // The copy gives the mount a resting stance while the rider's own pose keeps the strike.
    pose horse = p;
    horse.strike = 0;
    drawquadruped(horse, coat, 9, 10, true);
    const double s = p.s;
    // The rider's armour grade decides for the mount as well: plate gives metal barding, and a
    // national rider without it gets a cloth in the nation's colour.
    if (f.bodyarm >= 3 || f.national) {
        // Barding or a caparison in the nation's colours over the horse.
        fillellipse(p.c, p.cx - 1 * s, p.g - 10.5 * s, 8.5 * s, 3.5 * s, f.bodyarm >= 3 ? f.bodymetal : f.cloth);
        if (f.national) thickline(p.c, p.cx - 8 * s, p.g - 8 * s, p.cx + 6 * s, p.g - 8 * s, std::max(1.0, s), f.trim);
    }
    // The rider sits high; its leg hangs at the horse's side.
    thickline(p.c, p.cx - 1 * s, p.g - 14 * s, p.cx + 1 * s, p.g - 7 * s, std::max(1.5, 2.5 * s), f.bodyarm == 3 ? f.bodymetal : shade(f.cloth, 0.7));
    // The hips sit 13 units up, on the horse's back, and legs is not called, since the one hanging
    // leg was drawn above. Coming last, the rider covers the mount.
    upperbody(p, p.cx - 1 * s, p.g - 13 * s, 8);
}

void drawflyer(pose &p, const char *nm)
{
    const figlook &f = p.f;
    const double s = p.s;
    rgb body = beastfur(nm, f.seed);
    // The bird words override the colour from beastfur, which serves bats and other flyers.
    if (anyword(nm, {"eagle", "hawk", "roc"})) body = jitter({110, 76, 44}, f.seed, 10);
    if (anyword(nm, {"raven", "crow"})) body = jitter({40, 38, 48}, f.seed, 8);
    if (anyword(nm, {"owl"})) body = jitter({170, 140, 100}, f.seed, 10);
    const bool bat = anyword(nm, {"bat"});
    const double by = p.g - 14 * s;
    // Raised 9 units at rest and swept 6 below the body in a strike.
    const double up = p.strike ? 6 : -9;
    const rgb wing = shade(body, 0.85);
    const double w1[] = {p.cx - 2 * s, by, p.cx - 14 * s, by + up * s, p.cx - 10 * s, by + (up + 5) * s, p.cx + 1 * s, by + 3 * s};
    // The far wing is darker and goes on before the body, the near one after it, so the body sits
    // between them.
    fillpoly(p.c, w1, 4, shade(wing, 0.75));
    fillellipse(p.c, p.cx, by, 7 * s, 4 * s, body);
    const double tail[] = {p.cx - 6 * s, by, p.cx - 12 * s, by - 2 * s, p.cx - 12 * s, by + 3 * s};
    if (!bat) fillpoly(p.c, tail, 3, shade(body, 0.7));
    fillellipse(p.c, p.cx + 7 * s, by - 3 * s, 3 * s, 3 * s, anyword(nm, {"eagle"}) ? rgb{236, 232, 220} : body);
    putpx(p.c, static_cast<int>(p.cx + 8 * s), static_cast<int>(by - 4 * s), {20, 16, 20});
    const double beak[] = {p.cx + 9.5 * s, by - 4 * s, p.cx + 13 * s, by - 2.5 * s, p.cx + 9.5 * s, by - 1.5 * s};
    if (!bat) fillpoly(p.c, beak, 3, {220, 180, 60});
    const double w2[] = {p.cx - 1 * s, by, p.cx - 10 * s, by + (up - 3) * s, p.cx - 4 * s, by + (up + 3) * s, p.cx + 3 * s, by + 2 * s};
    fillpoly(p.c, w2, 4, wing);
    // Talons reach for the ground when it strikes.
    const double ty = p.strike ? p.g - 3 * s : by + 5 * s;
    // At rest the foot hangs 5 units below the body's centre; striking, it reaches to 3 units
    // above the ground.
    thickline(p.c, p.cx + 1 * s, by + 3 * s, p.cx + (p.strike ? 5 : 2) * s, ty, std::max(1.0, s), {200, 170, 60});
}

void drawserpent(pose &p)
{
    const figlook &f = p.f;
    const double s = p.s;
    const rgb sc = jitter(mixrgb(f.skin, {60, 120, 60}, 0.8), f.seed, 14);
    const double lift = p.strike ? 10 : 5;
    // From tail to head in 25 overlapping ellipses that swell along the way. Alternating shades
    // make the bands.
    for (int k = 0; k <= 24; k++) {
        const double t = k / 24.0;
        const double x = p.cx - 14 * s + t * 24 * s;
        // Only the last quarter of the body rises: at t = 1, 0.25 * 4 * lift is the full lift,
        // which brings the neck up to the head placed below. Both use the same lift and must go on
        // doing so.
        const double y = p.g - 3 * s - std::sin(t * 9) * 2 * s - (t > 0.75 ? (t - 0.75) * 4 * lift * s : 0);
        fillellipse(p.c, x, y, (1.5 + 1.5 * t) * s, (1.5 + 1.3 * t) * s, k & 1 ? sc : shade(sc, 0.9));
    }
    const double hx = p.cx + 11 * s, hy = p.g - 3 * s - lift * s;
    fillellipse(p.c, hx, hy, 4 * s, 2.8 * s, shade(sc, 1.1));
    putpx(p.c, static_cast<int>(hx + 1.5 * s), static_cast<int>(hy - 1 * s), {240, 220, 40});
    if (p.strike) thickline(p.c, hx + 3 * s, hy + 1 * s, hx + 7 * s, hy + 1.5 * s, 1, {220, 40, 40});
}

void drawelemental(pose &p, const char *nm)
{
    const figlook &f = p.f;
    const double s = p.s;
    int el = f.path;
    // A word in the name beats the monster's own path, and the first group that fits wins. A path
    // above 3 is kept and only lends its colour.
    if (hasword(nm, "fire") || hasword(nm, "flame") || hasword(nm, "ember")) el = 0;
    else if (hasword(nm, "air") || hasword(nm, "wind") || hasword(nm, "storm")) el = 1;
    else if (hasword(nm, "water") || hasword(nm, "tide") || hasword(nm, "wave")) el = 2;
    else if (hasword(nm, "earth") || hasword(nm, "stone") || hasword(nm, "rock") || hasword(nm, "iron") || hasword(nm, "clay")) el = 3;
    // With neither a word nor a path, the row's hash chooses one of the first four.
    if (el < 0) el = f.seed % 4;
    const rgb base = pathcolour(el);
    const double lean = p.strike ? 4 : 0;
    // Nine pieces are stacked from near the ground to 26 units above it, the top one half as wide.
    // One bit of the seed for each piece pushes it left or right, so the column looks uneven but
    // alike in both pictures. The lean grows with height and leaves the foot in place.
    for (int k = 0; k < 9; k++) {
        const double t = k / 8.0;
        const double r = (el == 3 ? 5.5 : 6.5) * (1 - 0.5 * t) * s;
        const double x = p.cx + lean * t * s + ((f.seed >> k) & 1 ? 0.8 : -0.8) * s;
        const double y = p.g - 3 * s - t * 26 * s;
        if (el == 3) fillrect(p.c, x - r, y - r * 0.8, x + r, y + r * 0.8, shade(base, 0.85 + 0.05 * (k % 3)));
        else fillellipse(p.c, x, y, r, r * 0.9, mixrgb(base, {255, 255, 230}, 0.1 * k));
    }
    // Arms of the element; one reaches out to strike.
    thickline(p.c, p.cx - 4 * s, p.g - 18 * s, p.cx - 9 * s, p.g - 12 * s, std::max(2.0, 3 * s), shade(base, 0.9));
    thickline(p.c, p.cx + 4 * s, p.g - 18 * s, p.cx + (p.strike ? 13 : 8) * s, p.g - (p.strike ? 20 : 12) * s, std::max(2.0, 3 * s), base);
    // The bright spot near the top moves with the lean, so it stays on the column.
    fillellipse(p.c, p.cx + lean * s + 1.5 * s, p.g - 27 * s, 1.2 * s, 1.2 * s, {255, 255, 220}, false);
}

void drawfish(pose &p)
{
    const figlook &f = p.f;
    const double s = p.s;
    static constexpr rgb fish[] = {{70, 120, 160}, {150, 170, 180}, {60, 140, 130}, {180, 120, 60}};
    const rgb body = jitter(fish[f.seed % 4], f.seed >> 3, 10);
    const double by = p.g - 8 * s;
    const double tail[] = {p.cx - 9 * s, by, p.cx - 15 * s, by - 5 * s, p.cx - 15 * s, by + 5 * s};
    // Tail and fin come before the body, which covers their roots.
    fillpoly(p.c, tail, 3, shade(body, 0.8));
    const double fin[] = {p.cx - 3 * s, by - 4 * s, p.cx + 2 * s, by - 9 * s, p.cx + 4 * s, by - 4 * s};
    fillpoly(p.c, fin, 3, shade(body, 0.75));
    fillellipse(p.c, p.cx, by, 11 * s, 5 * s, body);
    fillellipse(p.c, p.cx + 1 * s, by + 2 * s, 8 * s, 2 * s, mixrgb(body, {255, 255, 255}, 0.4), false);
    putpx(p.c, static_cast<int>(p.cx + 7 * s), static_cast<int>(by - 1.5 * s), {20, 16, 20});
    if (p.strike) fillellipse(p.c, p.cx + 10 * s, by + 1 * s, 2 * s, 1.3 * s, {150, 30, 40}, false);
}

void drawswarm(pose &p)
{
    const figlook &f = p.f;
    const double s = p.s;
    const rgb bug = jitter({60, 54, 40}, f.seed, 20);
    // From 14 to 21 insects, fixed by the row.
    const int n = 14 + static_cast<int>(f.seed % 8);
    for (int k = 0; k < n; k++) {
        // The hash depends on the row and the insect, not on the strike, so both pictures show the
        // same swarm. With h % 200 at 150 an insect sits 6 units right of centre at rest, and 3.6
        // + 4 = 7.6 when the swarm closes in.
        const uint32_t h = arthash(f.seed, static_cast<uint32_t>(k));
        const double spread = p.strike ? 0.6 : 1.0;
        const double x = p.cx + ((h % 200) / 100.0 - 1.0) * 12 * s * spread + (p.strike ? 4 * s : 0);
        const double y = p.g - 4 * s - ((h >> 8) % 100) / 100.0 * 22 * s * spread;
        fillellipse(p.c, x, y, 1.3 * s, 0.9 * s, bug, false);
        // Alpha below 255 keeps a wing on clear ground from gaining an edge of its own; where it
        // touches a body, the body's edge replaces it.
        putpx(p.c, static_cast<int>(x - s), static_cast<int>(y - s), {220, 220, 230}, 200);
    }
}

}  // namespace

canvas drawfigure(const figlook &f, int striking)
{
    int w = 0, h = 0;
    figuresize(f, &w, &h);
    canvas c = newcanvas(w, h);
    // The height holds 34 units and 4 spare pixels. Size 2, 38 high, makes one unit one pixel;
    // size 6, 70 high, makes it about 1.94.
    const double s = (h - 4) / 34.0;
    pose p{c, f, striking ? 1 : 0, s, w * 0.5, h - 2.0};
    // Standing figures move a little left to leave room for the weapon, or right when a wing has
    // to fit behind them. Other kinds stay in the middle.
    if (f.kind == figkind::humanoid || f.kind == figkind::giant || f.kind == figkind::undead || f.kind == figkind::demon)
        p.cx = w * (f.winged ? 0.58 : 0.45);
    const double shadow = w * 0.3;
    // The halo goes first and the figure is painted over it. Only leaders with magic have one, and
    // a pretender's is denser.
    if (f.path >= 0 && (f.commander || f.pretender))
        glow(c, p.cx, h * 0.55, std::min(w, h) * 0.5, pathcolour(f.path), f.pretender ? 160 : 110);
    // The name decides a few looks beside the flags: the tables hold them only
    // as words (a wolf's fur, a stag's antlers, a fire elemental's flames).
    const char *nm = f.name;
    switch (f.kind) {
    case figkind::humanoid:
    case figkind::giant:
    case figkind::undead:
    case figkind::demon: drawhumanoid(p); break;
    case figkind::mounted: drawmounted(p, nm); break;
    case figkind::beast: drawbeast(p, nm); break;
    case figkind::flyer: drawflyer(p, nm); break;
    case figkind::serpent:
        // A naga takes the body with arms and gear; drawhumanoid then draws the coil for the legs.
        if (f.tail) drawhumanoid(p);
        else drawserpent(p);
        break;
    case figkind::elemental: drawelemental(p, nm); break;
    case figkind::aquatic: drawfish(p); break;
    case figkind::swarm: drawswarm(p); break;
    }
    // Has to follow the last drawing call, since shapes added later would have no edge.
    outline(c, edgecol);
    // Done after the outline, so the edge is thinned as well, and before the shadow, which would
    // otherwise get the same holes.
    if (f.ghost) {
        // A spirit is half there: every other pixel left out.
        for (int y = 0; y < h; y++)
            for (int x = (y & 1); x < w; x += 2) c.px[(static_cast<size_t>(y) * w + x) * 4 + 3] = 0;
    }
    // Flyers and swarms are off the ground and cast none. It comes last because it fills only
    // pixels still clear, including a ghost's gaps near its feet.
    if (f.kind != figkind::flyer && f.kind != figkind::swarm) groundshadow(c, p.cx, h - 2.5, shadow, 2.0);
    return c;
}
