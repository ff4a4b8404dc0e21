/*
 * Prices a monster type by adding up seven partial scores, squeezing extreme sums and rounding to
 * a multiple of 10. Plain figures come from the type's record and attributes, but strength,
 * protection and map movement are measured on a temporary unit placed just past the unit table's
 * end. pac keeps its own unit there through the rating, while retinue members rated through monstr
 * briefly stack a second one above it, so the units must be removed in reverse order. Later scores
 * build on earlier ones: physical strength feeds abilities, and both feed movement, special
 * abilities and combat, so moving a block changes prices.
 */
#include "world/tables/chassis.h"

#include "world/armies/aivalues.h"
#include "world/units/monpath.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/sidegen.h"

namespace {

// The rating reads many keys that have no name of their own; it only
// compares their values.
int ma(int mnr, int key)
{
    return monattr(mnr, static_cast<ukey>(key));
}

bool bit(int mnr, int b)
{
    // Bits above 31 are asked for, so flags must stay wider than 32 bits; mnr is not checked here.
    return (monster[mnr].flags >> b) & 1;
}

// A unit of the type that exists only while it is rated: nation 1, in no
// province, on the first slot past the table's end so that nothing else
// sees it. Answers -1 when the table is full.
int tempunit(int mnr)
{
    const int slot = highestunit + 1;
    if (slot < 0 || slot >= MAXUNITS) return -1;
    clearunit(slot);
    unitrec &u = unit[slot];
    u.mnr = int16_t(mnr);
    u.hp = monster[mnr].hp > 0 ? monster[mnr].hp : 1;
    u.owner = 1;
    u.lnr = -1;
    u.homelnr = -1;
    u.cnr = -1;
    u.master = -1;
    sidechanged();
    u.squad = -1;
    // Raising the end makes a nested call take the next slot instead of this one.
    highestunit = slot;
    return slot;
}

void removetemp(int slot)
{
    // Accepts the -1 of a failed tempunit, so callers need not test for it.
    if (slot < 0) return;
    clearunit(slot);
    // The end drops only when this slot is the highest; removed out of order, an emptied slot
    // would stay inside the table.
    if (highestunit == slot) highestunit = slot - 1;
}

// A retinue member's strength, more for fliers and again for sacred ones.
int retinue(int x)
{
    // Must come before monstr, which would answer 10 for an empty entry.
    if (x <= 0) return 0;
    int s = monstr(x);
    // monstr tolerates a number past the table, but the flag lookup would read outside it. With
    // both flags a strength of 20 becomes 30, then 45.
    if (x < monstercap) {
        if (bit(x, 12)) s = s * 3 / 2;
        if (bit(x, 21)) s = s * 3 / 2;
    }
    return s;
}

}  // namespace

int monstr(int mnr)
{
    if (mnr <= 0 || mnr >= monstercap) return 10;
    const int t = tempunit(mnr);
    if (t < 0) return 10;
    const int s = unitstr(t);
    removetemp(t);
    return s;
}

int pac(int mnr, int kind, chassisparts *parts)
{
    // Cleared before the number is checked, so a bad mnr still leaves zeros in parts.
    if (parts) *parts = chassisparts{};
    if (mnr < 0 || mnr >= monstercap) return 0;
    const monrec &m = monster[mnr];
    // May be -1 when the unit table is full; the rating then goes on without the protection bonus
    // and with the record's own map movement.
    const int tu = tempunit(mnr);
    const int D = imax(1, ma(mnr, 242));
    const int PC = imax(10, ma(mnr, 243));
    const int hp = m.hp;
    const bool flying = bit(mnr, 12), immobile = bit(mnr, 14), aquatic = bit(mnr, 11);

    // Physical strength.
    const int h10 = ceillog2((hp + 7) / 10) + ceillog2((hp + 3) / 10) + ceillog2(hp / 10);
    const int e = imax(m.prot, ma(mnr, 382) - 5);
    // Each threshold passed makes further protection dearer: 16 gives 24 + 10 + 8 + 6 + 12 = 60.
    // The cap below then holds a type with 30 hit points to 45.
    int pv = (e < 8 ? e : 2 * e - 8) + 5 * imax(e - 14, 0) + 2 * imax(e - 12, 0) + imax(e - 10, 0) +
             imax(e - 4, 0);
    pv = imin(pv, hp * 3 / 2);
    int o = 10 * h10 + imax(pv, 0) + imax(3 * m.att - 40, -10) + imax(3 * m.def - 40, -10) +
            imax(2 * m.prec - 25, -5);

    // Abilities.
    int nweap = 0;
    while (nweap < monweaponcap && m.weapon[nweap] != 0) nweap++;
    // The first weapon is free and each further one adds 5; a type with none loses 5.
    int t = (m.enc == 0 ? imin(o / 4, 20) : 0) - (bit(mnr, 5) ? 20 : 0) + 5 * (nweap - 1);
    if (tu >= 0) {
        const int prot = getprot(tu, 0);
        if (prot > m.prot) t += imin(prot - m.prot, 10);
    }
    int u = t + imin(10, ma(mnr, 198)) + imin(10, ma(mnr, 199)) + imin(10, ma(mnr, 201)) +
            imin(10, ma(mnr, 200)) + imin(10, ma(mnr, 202)) / 2 - (bit(mnr, 29) ? 10 : 0) +
            (bit(mnr, 33) ? 5 : 0) + (bit(mnr, 32) ? 5 : 0) + (bit(mnr, 34) ? 5 : 0) -
            imin(10, 5 * ma(mnr, 698));
    // The first value is halved in whole numbers, so a lone 1 there counts as nothing.
    if (ma(mnr, 1067) / 2 + ma(mnr, 1069) + ma(mnr, 1068) + ma(mnr, 1065) > 0)
        u += 5 * ceillog2(hp / 10) + 15;
    // The flat 10 cancels the -10, so attribute 217 gains 10 when at least 1 and otherwise costs
    // nothing.
    int v = u + (bit(mnr, 0) ? 25 : 0) + (ma(mnr, 217) < 1 ? -10 : 0) + 10 + (bit(mnr, 25) ? 25 : 0) -
            (bit(mnr, 44) ? 20 : 0) + (bit(mnr, 23) ? 20 : 0);
    if (ma(mnr, 608) > 0) v += 40;
    else if (ma(mnr, 688) > 0) v += 25;
    if (bit(mnr, 13)) v += imax(o, 0) / 4;
    if (const int f = ma(mnr, 183); f > 0 && o > 0) v += f + 25;
    if (const int a = ma(mnr, 105); a > 0) v += 5 * a + 25;
    if (const int r = ma(mnr, 117); r > 0) v += 5 * r + 5;
    if (ma(mnr, 104) > 0) v += 50;
    if (ma(mnr, 126) > 0) v += 10;
    if (ma(mnr, 128) > 0) v += 10;
    if (ma(mnr, 652) > 0) v += 10;
    if (ma(mnr, 626) > 0) v += 5;
    int E = v + ma(mnr, 316) + ma(mnr, 220) - 2 * ma(mnr, 689);
    if (const int b = ma(mnr, 414); b > 0) E += 5 * (b + 2);
    if (const int d = ma(mnr, 1064); d > 0) E += 10 * d + 40;

    // Retinue.
    int sum = 0;
    // Weights rise with the key, and the total is quartered below: strength 20 adds 5 under key
    // 436 but 15 under key 441.
    for (int n = 1; n <= 5; n++) sum += n * retinue(ma(mnr, 435 + n));
    sum += 2 * retinue(ma(mnr, 690));
    for (int n = 1; n <= 9; n++) sum += 3 * n * retinue(ma(mnr, 440 + n));
    int G = sum / 4;
    // These four use the bare strength, without retinue's increases, and are added after the
    // quartering.
    if (ma(mnr, 107) > 0) G += monstr(ma(mnr, 107));
    if (ma(mnr, 241) > 0) G += monstr(ma(mnr, 241)) / 2;
    if (ma(mnr, 219) > 0) G += monstr(ma(mnr, 219)) / 5;
    if (ma(mnr, 671) > 0) G += monstr(ma(mnr, 671)) / 8;

    // Movement, rated before the immobile and aquatic cuts.
    const int H = (o + E) / 4;
    const int mm = tu >= 0 ? getmapmove(tu) : m.mapmove;
    int I;
    // The first matching case wins. With H at 15 and map movement of 50 or more, the three give
    // 65, 55 and 45.
    if (bit(mnr, 38)) I = imin(H + 30, 50) + (mm >= 50 ? 20 : 0);
    else if (flying) I = imin(H + 20, 40) + (mm >= 50 ? 20 : 0);
    else I = mm >= 50 ? imin(H + 30, 50) : (ma(mnr, 112) > 0 ? 20 : 0);

    if (immobile) {
        const int div = ma(mnr, 376) > 0 ? 5 : 3;
        G /= div;
        E /= div;
        o /= div;
    } else if (aquatic) {
        G -= G / 5;
        E -= E / 5;
        o -= o / 5;
    }
    if (!immobile) {
        if (bit(mnr, 26)) I += 10;
        else if (bit(mnr, 3)) I += 15;
    }
    if (aquatic || immobile) I -= imax(30 - PC, 0);
    if (const int w = ma(mnr, 111); w > 0) I += w / 5;

    // Magic.
    const int base = kind == 2 ? -60 : 20 * D - 80;
    int M = base + 80 - PC;
    int K = 0, L = 0;
    for (int p = 0; p < 9; p++) {
        const int lv = monpath(mnr, p);
        if (lv > 0) {
            K += lv;
            L++;
        }
    }
    // K is the sum of path levels and L the number of paths. Case 20 starts again from base and
    // drops the M above; a PC not listed, such as 50, gets no credit for paths.
    switch (PC) {
    case 10: M = M + 20 * K - 30; break;
    case 20: M = base - 20 + 30 * K; break;
    case 30: M = M + 40 * K + 15 * L - 150; break;
    case 40: M = M + 45 * K + 20 * L - 175; break;
    case 60: M = M + 50 * K + 30 * L - 210; break;
    case 80: M = M + 50 * K + 40 * L - 230; break;
    default: break;
    }
    if (const int n = ma(mnr, 334); n > 0) M += 20 * n;
    else if (ma(mnr, 581) > 0) M += 7;

    // Item slots.
    uint32_t N = uint32_t(ma(mnr, 182));
    // The wider default scores six slots, 90 points, which the halving above 45 turns into 67 and
    // the final deduction into -23.
    if (N == 0) N = bit(mnr, 28) ? 0xC0000u : 0xF2206u;
    const auto has = [N](int b) { return (N >> b) & 1; };
    int P = 0;
    for (int b = 19; b <= 23; b++) P += has(b) ? 15 : 0;
    for (int b = 13; b <= 15; b++) P += has(b) ? (has(24) ? 10 : 15) : 0;
    for (int b : {1, 2, 3, 4, 5, 6, 16, 17}) P += has(b) ? 15 : 0;
    if (P > 45) P = 45 + (P - 45) / 2;
    P -= 90;

    // Special abilities.
    int R = 0;
    const bool swift = bit(mnr, 38) || flying;
    if (bit(mnr, 15)) {
        R = o / 4 + E / 4;
        // With o at 80 and E at 40, R starts at 30 and ends as 150 for a swift type, 60 for
        // another.
        R = swift ? 2 * R + 90 : R + 30;
    } else if (bit(mnr, 41)) {
        R = o / 5 + E / 5;
        R = swift ? 2 * R + 60 : R + 20;
    }
    int S = (ma(mnr, 665) > 0 ? R / 2 : R) + imax(40 * ma(mnr, 363), -10) - 50;
    if (const int f = ma(mnr, 453); f > 0) S += 5 * f;
    if (const int n = ma(mnr, 235); n > 0) S += n / 3;
    if (const int b = ma(mnr, 228); b > 0) S += b;
    int rb = ma(mnr, 121);
    // A negative value is halved before the floor: -6 costs 3, -20 costs 5.
    if (rb < 0) rb /= 2;
    S += imax(rb, -5);
    const int insp = ma(mnr, 341);
    S += insp > 0 ? 20 * insp : 10 * insp;
    if (ma(mnr, 472) == 100 || ma(mnr, 472) == 103) S -= 15;
    if (ma(mnr, 473) == 100 || ma(mnr, 473) == 103) S += 15;
    if (bit(mnr, 1) || ma(mnr, 1015) > 0) S += 10;
    if (ma(mnr, 607) > 0 || ma(mnr, 1011) > 0) S += 4;
    else if (!(ma(mnr, 171) < 1 && ma(mnr, 281) < 50)) S += 2;
    if (ma(mnr, 213) > 0) S += 10;
    if (const int p = ma(mnr, 288); p > 0) S -= p;
    if (const int h = ma(mnr, 212); h > 0) S += 10 * h + 20;
    if (const int h = ma(mnr, 354); h > 0) S += 10 * h + 25;
    if (const int h = ma(mnr, 355); h > 0) S += 10 * h + 10;
    if (ma(mnr, 526) >= 21) S -= 20;
    for (int k = 30; k <= 38; k++) S += 10 * ma(mnr, k);
    int X = S + 5 * ma(mnr, 24) + 5 * ma(mnr, 23) + 10 * ma(mnr, 25) + 90;
    if (ma(mnr, 1051) != 0) X += 20;
    if (!immobile) {
        X += 10 * int((m.flags2 >> 27) & 3);
        if (m.flags2 & (1u << 25)) X -= 10;
    }

    // Combat.
    int g = o > 19 ? E * (o / 2 + 50) / 100 : E / 5;

    // Movement and item slots are not scaled. Negative scores grow too, so a weak part lowers the
    // price further.
    if (const int k = ma(mnr, 622); k > 0) {
        G = G * 180 / 100;
        X = X * 180 / 100;
        g = g * 180 / 100;
        o = o * 180 / 100;
        if (k == 1) M *= 3;
        else if (k == 3 || k == 5) M = M * 7 / 4;
        else if (k == 4) M = M * 5 / 4;
    }
    const int W = I + (bit(mnr, 27) ? 10 : 0);
    int T = M + W + G + o + P + g + X + 70;
    // Halves the distance beyond 120 and 240: 300 becomes 270, 100 becomes 110.
    if (T > 240) T = 240 + (T - 240) / 2;
    else if (T < 120) T = 120 - (120 - T) / 2;
    dbg2("pac: %s %d,%d,%d,%d,%d,%d,%d = %d\n", m.name, o, g, W, X, P, M, G, T);
    removetemp(tu);
    // The parts are stored before the squeeze and without the flat 70, so their sum is not the
    // price.
    if (parts) *parts = {o, g, W, P, M, X, G};
    return T / 10 * 10;
}
