/*
 * Puts a value on casting one spell now and picks the square to aim at. evalspell first refuses
 * what place, light, paths or gems rule out, then values summons and certain enchantments by
 * formulas of its own and sends the other effects to spellscore, and last scales the result by
 * fatigue. spellscore lists the possible aim squares with aimsin, weighs a random share of them
 * and sums unit scores around each, through a memo of square worths. Both functions draw from the
 * game generator as they go, so the order of the steps is part of the outcome.
 */
#include "battle/magic/spelleval.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "battle/magic/castspell.h"
#include "battle/magic/communion.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "magic/spells/magicpaths.h"
#include "battle/magic/spellscore.h"
#include "battle/magic/spellchoice.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"
#include "world/units/unitpred.h"

namespace {
constexpr uint64_t B(int n) { return 1ull << n; }

// Each full thousand in v stands for one caster level: 2003 at level 4 becomes 1007, then 11. With
// halfstep, 500 stands for half the levels above req: 502 at level 6 with req 2 becomes 4. L must
// stay below 1000, or the first loop would not shrink v.
int grown(int v, int L, int req, bool halfstep)
{
    while (v >= 1000) v = v - 1000 + L;
    if (halfstep)
        while (v >= 500) v = v - 500 + (L - req) / 2;
    return v;
}

int sunlight()
{
    // Gives 1 only outside a cave and before battletime 100.
    return battlefield.cave ? 0 : (battlefield.battletime < 100 ? 1 : 0);
}

int monvalue(int m)
{
    int v = 0;
    // Attribute 194 names a further monster whose worth is added. The limit of ten ends the walk
    // even when the chain leads back to itself.
    for (int k = 0; m > 0 && m < monstercap && k < 10; k++) {
        const monrec &t = monster[m];
        // Strength, attack, defence and hit points of 10 each give 2 * (30 + 20) = 100; being
        // ethereal would add 40.
        v += 2 * (t.str + t.att + t.def + 2 * t.hp);
        if (t.flags & mf_ethereal) v += 4 * t.hp;
        // Key 652 is looked for in the first attribute slot alone, and having it together with
        // trample adds the bonus just once.
        if ((t.flags & mf_trample) || t.attr[0].key == 652) v += 4 * t.hp;
        m = monattr(m, ukey(194));
    }
    return v;
}

int squarevalue(int c, int s, int x, int y, bool single, int round)
{
    int sum = 0, n = 0;
    for (int i = 0; i < BFSQUNITS; i++) {
        const int u = battlefield.unit[x][y][i];
        // A slot of -1 ends the square's list, while other negative values are gaps to step over.
        if (u == -1) break;
        if (u < 0) continue;
        sum += spellunitmountscore(c, s, u, round);
        n++;
    }
    // A spell on a single target gets the average of the units there: 90 over three units counts
    // 30. A positive total never averages down to 0, so 3 over four units gives 1.
    if (single && n > 1) {
        const int avg = sum / n;
        return sum > 0 ? std::max(1, avg) : avg;
    }
    return sum;
}

// The worths of the squares one spellscore has weighed. The squares it
// tries lie close together, so the neighbourhoods it sums overlap, and
// weighing a square changes nothing a square's worth reads: each is weighed
// once. Weighing that draws from the game generator is never kept, nor
// anything after it in that call, so the draws are the plain road's.
struct sqworth {
    // An entry holds only while this equals sqstamp, so opening the memo empties it without
    // clearing the array.
    uint32_t stamp;
    int32_t value;
};
sqworth sqworths[BFMAX][BFMAX];
uint32_t sqstamp = 0;
bool sqopen = false;

// The memo, open for one spellscore while it lives; not opened when it is
// off, or already open. It closes however the call ends.
struct opensquares {
    bool opened = false;
    explicit opensquares(int effect)
    {
        // A spellscore running inside another finds the memo open and goes without, as its worths
        // belong to another spell or trial and would mix with the outer call's.
        if (squarememomode < 0 || sqopen || effect == 165 || effect == 166) return;
        // After a wrap old stamps could match again, so the array is zeroed and stamps restart at
        // 1.
        if (++sqstamp == 0) {
            std::memset(sqworths, 0, sizeof sqworths);
            sqstamp = 1;
        }
        sqopen = opened = true;
    }
    ~opensquares()
    {
        // Only the object that opened the memo closes it; an inner one leaves the outer call's
        // memo open.
        if (opened) sqopen = false;
    }
    opensquares(const opensquares &) = delete;
    opensquares &operator=(const opensquares &) = delete;
};

// A square a spell may be aimed at.
struct aim {
    int16_t x, y;
};

// The squares of the box [xa, xb] x [ya, yb] whose first unit passes `ok`,
// in the field's order (x, then y), into `out`; their number. The plain
// road reads every square of the box; the kept one reads only the squares
// the battle keeps in use, row by row (a square no living unit stands on
// has no unit to aim at), and sorts them by column.
template <class F>
int aimsin(int xa, int xb, int ya, int yb, const F &ok, std::vector<aim> &out)
{
    out.clear();
    if (xa > xb || ya > yb) return 0;
    // The squares in use can be trusted to be complete only while fieldsquareslisted holds;
    // otherwise the box is read whole.
    if (aimwalkmode < 0 || !fieldsquareslisted) {
        for (int x = xa; x <= xb; x++)
            for (int y = ya; y <= yb; y++)
                if (ok(battlefield.unit[x][y][0])) out.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        return static_cast<int>(out.size());
    }
    // By row first, counting each column's squares; then each square to its
    // column's place, rows ascending within a column.
    static aim byrow[BFMAX * BFMAX];
    // Counts go one place to the right, so that after the running sum percol[x - xa] is the first
    // place of column x. With 2, 0 and 1 squares in three columns it holds 0, 2, 2, 3, and the
    // third column starts at place 2.
    int percol[BFMAX + 1] = {};
    int n = 0;
    for (int y = ya; y <= yb; y++) {
        int k = 0;
        const uint8_t *cols = fieldsquares(y, xa, xb, &k);
        for (int j = 0; j < k; j++) {
            const int x = cols[j];
            if (!ok(battlefield.unit[x][y][0])) continue;
            byrow[n++] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
            percol[x - xa + 1]++;
        }
    }
    for (int x = 1; x <= xb - xa + 1; x++) percol[x] += percol[x - 1];
    out.resize(static_cast<size_t>(n));
    // Each placement moves its column's start on by one. As byrow is in row order, rows stay
    // ascending within a column, which gives the same order as the plain road and thus the same
    // draws for the same squares.
    for (int i = 0; i < n; i++) out[static_cast<size_t>(percol[byrow[i].x - xa]++)] = byrow[i];
    if (aimwalkmode > 0) {
        std::vector<aim> plain;
        for (int x = xa; x <= xb; x++)
            for (int y = ya; y <= yb; y++)
                if (ok(battlefield.unit[x][y][0])) plain.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        bool same = plain.size() == out.size();
        for (size_t i = 0; same && i < out.size(); i++) same = plain[i].x == out[i].x && plain[i].y == out[i].y;
        if (!same) {
            aimwalkmisses++;
            out = plain;
        }
        aimwalkchecks++;
    }
    return static_cast<int>(out.size());
}

bool samernd(const gamerndstate &a, const gamerndstate &b)
{
    // Equal state before and after a weighing is taken to mean that it drew nothing.
    return a.i == b.i && a.s == b.s && a.x == b.x;
}

// squarevalue through the memo while `keep` holds; `keep` falls for the
// rest of the call at the first weighing that draws.
int keptsquare(bool &keep, int c, int s, int x, int y, bool single, int round)
{
    // Once keep has fallen, even squares already stored are weighed again, since the plain road
    // would weigh and perhaps draw for them.
    if (!keep) return squarevalue(c, s, x, y, single, round);
    sqworth &w = sqworths[x][y];
    if (w.stamp == sqstamp) {
        squarememohits++;
        if (squarememomode > 0 && squarevalue(c, s, x, y, single, round) != w.value) squarememomisses++;
        return w.value;
    }
    const gamerndstate before = gamernd;
    const int v = squarevalue(c, s, x, y, single, round);
    if (!samernd(before, gamernd)) {
        keep = false;
        return v;
    }
    w.stamp = sqstamp;
    w.value = v;
    return v;
}
}  // namespace

int squarememomode = 0;
int64_t squarememohits = 0;
int64_t squarememomisses = 0;
int aimwalkmode = 0;
int64_t aimwalkchecks = 0;
int64_t aimwalkmisses = 0;

int summonvalue(int cnr, int snr, int64_t code, int nreff)
{
    const int u = com[cnr].unr;
    // A number outside the monster table is worth 0 in monvalue, so the whole summon is then worth
    // 0.
    const int m = getsummonmnr(unit[u].owner, u, unit[u].lnr, int(code), nullptr);
    int v = monvalue(m) * nreff;
    const int e = spell[snr].effect;
    // A monster worth 100 coming three at a time counts 300, doubled to 600 for effect 2001 and
    // tripled to 900 for effect 4001.
    if (e >= 4000) v *= 3;
    else if (e >= 2000) v *= 2;
    return v;
}

int spellscore(int c, int s, int L, int round, int *tx, int *ty)
{
    fatalif(c < 0 || c >= MAXCOMS, "spellscore: bad caster");
    const int cu = com[c].unr;
    fatalif(cu < 0 || cu >= MAXUNITS, "spellscore: bad unr");
    const spellrec &r = spell[s];
    const casterpass pass(c, s);
    const int R = spellrange(c, s, L);
    // From 10000 up only the last four digits are the area: 11002 becomes 1002, which at level 5
    // grows to 7.
    int A = r.aoe >= 10000 ? r.aoe % 10000 : r.aoe;
    A = grown(A, L, r.pathlevel[0], false);
    const int N = std::max(1, grown(r.nbr, L, r.pathlevel[0], true));
    // A spell precision of 100 or more replaces the caster's own instead of adding to it.
    const int P = r.prec >= 100 ? 100 : choiceprec(c) + r.prec;
    int x0 = -1, y0 = -1;
    getbatpos(cu, &x0, &y0);
    *tx = x0;
    *ty = y0;
    // When no square gets weighed this stays the result, and the target stays the caster's own
    // square.
    int W = -9999;
    bool contributed = false;
    // An area of 601 or more covers the field: the living units in the caster's land are summed
    // without regard to range, and no aim is chosen.
    if (A >= 601) {
        int sum = 0;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].lnr != unit[cu].lnr) continue;
            sum += spellunitscore(c, s, u, round);
            contributed = true;
        }
        if (contributed) sum += drn(10);
        W = sum;
    } else if (R == 0 && A == 0) {
        W = spellunitmountscore(c, s, cu, round);
    } else {
        const int h = hostileeffect(r.effect);
        const int xa = std::max(0, x0 - R), xb = std::min<int>(battlefield.width - 1, x0 + R);
        const int ya = std::max(0, y0 - R), yb = std::min<int>(battlefield.height - 1, y0 + R);
        // A hostile effect wants a first unit of another owner, a friendly one wants the caster's
        // own, and the rest take any living unit. Objects are left out of hostile aims unless the
        // range is 0.
        auto eligible = [&](int u) {
            if (u < 0 || unit[u].hp <= 0) return false;
            const bool obj = unit[u].owner == OBJECTNATION;
            if (h == 1) return unit[u].owner != unit[cu].owner && (!obj || R == 0);
            if (h == -1) return unit[u].owner == unit[cu].owner;
            return true;
        };
        // The squares in range whose first unit the spell may aim at, in the
        // field's order: their number sets each one's chance, and then each
        // gets its chance in that order. Weighing changes no square's units.
        // A weighing may score a spell within this one (a trial): each
        // call past the first takes a list of its own.
        static std::vector<aim> kept;
        static bool keptbusy = false;
        std::vector<aim> own;
        const bool first = !keptbusy;
        std::vector<aim> &aims = first ? kept : own;
        struct release {
            // Only the call that took the shared list gives it back, however it ends; an inner
            // call must not free it under the outer one.
            bool on;
            ~release()
            {
                if (on) keptbusy = false;
            }
        } held{first};
        keptbusy = true;
        const int count = aimsin(xa, xb, ya, yb, eligible, aims);
        // The chance is in thousandths and aims at about ten weighed squares: 39 squares get 250
        // each, and up to 9 are all weighed. The doubling and the tenfold below may pass 1000,
        // which just means certain.
        int C = std::max(1, 10000 / (count + 1));
        if (h == -1) C *= 2;
        if (r.effect == 27) C *= 10;
        int evals = 0;
        const opensquares memo(r.effect);
        bool keep = memo.opened;
        for (const aim &a : aims) {
            const int x = a.x, y = a.y;
            const int u = battlefield.unit[x][y][0];
            // An object's square has counted towards the chance but is skipped here without a
            // draw.
            if (unit[u].owner == OBJECTNATION || rndn(1000) >= C) continue;
            const int D = distance(x0, y0, x, y);
            // The box reaches further than the range at its corners, so distance is tested as
            // well, after the draw has been spent.
            if (D > R) continue;
            evals++;
            int M, Q, I;
            if (P < 90 || D > 2) {
                const int M0 = N * std::max(A, 1);
                // Wide or scattered effects spread over 5 by 5 squares in 26 shares, two for the
                // middle and one for each of the other 24. With M0 at 13 that is 100 and 50, in
                // all 13 times 100 percent.
                if (A > 10 || (N > 15 && D > 5)) {
                    I = 2;
                    Q = M0 * 100 / 26;
                    M = M0 * 200 / 26;
                } else if (A > 1 || N > 1) {
                    // Over 3 by 3 squares the middle gets 20 percent and each neighbour 10, which
                    // again adds up to M0 times 100.
                    I = 1;
                    Q = M0 * 10;
                    M = M0 * 20;
                } else if (P / 3 >= D || P >= 90) {
                    // A single shot keeps a total of 100 percent but scatters more with distance.
                    // At precision 12 it is exact up to distance 4, puts 68 on the aimed square
                    // and 4 on each neighbour at 5 and 6, and 36 and 8 from 7 on.
                    I = 0;
                    M = 100;
                    Q = 0;
                } else if (P / 2 < D) {
                    I = 1;
                    M = 36;
                    Q = 8;
                } else {
                    I = 1;
                    M = 68;
                    Q = 4;
                }
            } else {
                I = 0;
                M = 100;
                Q = 0;
            }
            int64_t sum = 0;
            for (int dx = -I; dx <= I; dx++)
                for (int dy = -I; dy <= I; dy++) {
                    const int qx = x + dx, qy = y + dy;
                    if (!onfield(qx, qy)) continue;
                    const int U = keptsquare(keep, c, s, qx, qy, r.aoe == 0, round);
                    sum += int64_t(U) * ((dx == 0 && dy == 0) ? M : Q);
                }
            // The sum is in hundredths. A small gain such as 60 still counts 1 instead of
            // vanishing in the division.
            int64_t S = sum > 0 && sum < 200 ? 1 : sum / 100;
            if (S > 0) {
                S = std::max<int64_t>(1, dn(10) - 5 + S);
                // Within distance 10, effects that take a side gain from nearness: 40 points at
                // distance 4 become 100, and at 2 or less 200. Otherwise the score is unchanged up
                // to distance 10, or 15 for spells of precision 20 or more, and shrinks beyond.
                if (h != 0 && D < 10) S = S * 10 / std::max(D, 2);
                else if (r.prec < 20) S = S * 10 / std::max(D, 10);
                else S = S * 15 / std::max(D, 15);
                S = std::max<int64_t>(S, 1);
            }
            // Only a strictly better score moves the target, so a tie stays with the square first
            // in field order.
            if (S > W) {
                W = int(std::min<int64_t>(S, 1000000000));
                *tx = x;
                *ty = y;
            }
        }
        dbg2("ss: %s, pot %d, evals %d (rng %d, ch %d) = %d pnts\n", r.name, count, evals, R, C, W);
    }
    // Drawn whether or not the score is positive, so the number of draws here does not hang on it
    // alone.
    const int Bst = drn(40);
    if (W > 0) W = std::max(1, drn(10) + W * (Bst + 80) / 100 - 5);
    // Only the field-wide branch sets contributed, so such a spell scores at least 1 once any unit
    // was counted.
    if (W < 1 && contributed) W = 1;
    dbg2("spellscore, %s score %d (boost %d scorat %d)\n", r.name, W, Bst, 0);
    return W;
}

int evalspell(int c, int s, int item, int round, int gems, int *tx, int *ty)
{
    fatalif(c < 0 || c >= MAXCOMS, "evalspell: bad cnr");
    const int u = com[c].unr;
    fatalif(u >= MAXUNITS, "evalspell: bad unr");
    if (u < 0 || unit[u].lnr < 0) return -9;
    fatalif(unit[u].mnr > 19999, "evalspell: bad monster");
    int tdx = -1, tdy = -1;
    getbatpos(u, &tdx, &tdy);
    int dx = 0, dy = 0;
    // Callers may pass null for either coordinate; the answer then goes to a local that is
    // dropped.
    int *ox = tx ? tx : &dx, *oy = ty ? ty : &dy;
    *ox = tdx;
    *oy = tdy;
    const spellrec &r = spell[s];
    const int lnr = unit[u].lnr;
    if (r.effect >= 10000) return -4;
    // Underwater a spell needs flag 23, and one with flag 25 works nowhere else.
    if (!(r.sflags & B(23)) && battlefield.underwater) return -5;
    if ((r.sflags & B(25)) && !battlefield.underwater) return -6;
    const uint64_t terr = lnr < MAXLAND ? landmap[lnr].terrain : 0;
    // Both are masks of terrain bits: one shared bit satisfies the first, and one shared bit is
    // enough for the second to refuse.
    const int64_t only = spellattr(s, ukey(702)), never = spellattr(s, ukey(703));
    if (only >= 1 && !(terr & uint64_t(only))) return -7;
    if (never > 0 && (terr & uint64_t(never))) return -8;
    const int64_t sun = spellattr(s, ukey(741));
    if ((sun > 0 && sunlight() < 1) || (sun < 0 && sunlight() > 0)) return -18;
    if (!item && r.path[1] >= 0) {
        const int L2 = choicegm(c, r.path[1]);
        int surplus = L2 - r.pathlevel[1];
        // The communion bonus helps only a caster who has some level in the second path and falls
        // short.
        if (L2 > 0 && surplus < 0) surplus += choicecommbonus(c, r.path[1]);
        if (surplus < 0) return -2;
    }
    int L, Bf;
    const int p1 = r.path[0];
    if (item) {
        // An item casts at exactly the spell's own level with a fixed burden of 5, and passes by
        // the path and gem tests.
        L = r.pathlevel[0];
        Bf = 5;
    } else {
        L = p1 >= 0 ? choicegm(c, p1) : 0;
        if (L > 0) L += choicecommbonus(c, p1);
        const int cost = r.fatigue / 100;
        const int have = choicegems(c, p1);
        // One gem may stand in for one missing level, if gems are allowed, one is held and the
        // cost is below the level.
        const int extra = gems && have > 0 && cost < L ? 1 : 0;
        const int E = L + extra - r.pathlevel[0];
        if (E < 0) return -1;
        if (r.fatigue >= 100 && !gems) {
            dbg2("Don't waste  vis for %s\n", r.name);
            return -3;
        }
        // The gem that lifts the level cannot also pay the cost. At level 3 for a spell of level 4
        // costing one gem, one gem is refused and two will do.
        if (have - (L < r.pathlevel[0] ? 1 : 0) < cost) {
            dbg2("Not enough vis for %s\n", r.name);
            return -3;
        }
        // Spare levels divide the fatigue: 100 with one level to spare is a burden of 50.
        Bf = r.fatigue / (E + 1);
    }
    const int R = spellrange(c, s, L);
    const int N = std::max(1, grown(r.nbr, L, r.pathlevel[0], true));
    // The thousands are stripped for choosing the branch below; summonvalue reads the full number
    // for its multiplier.
    int e = r.effect;
    while (e >= 1000 && e <= 9999) e -= 1000;
    int V = 0;
    // Shifts the target from the caster by 0 to rr columns, rightward for side 0 and leftward for
    // the other, and by at most two rows either way.
    auto moveaway = [&](int rr) {
        const int k = std::min(rr, 2);
        const int step = rndn(rr + 1);
        *ox += unit[u].batside == 0 ? step : -step;
        *oy += rndn(2 * k + 1) - k;
    };
    if (e == 1 || e == 21 || e == 43 || e == 126) {
        int64_t code = r.damage;
        if (getscale(lnr, 2) > 0 && spellattr(s, ukey(1701))) code = spellattr(s, ukey(1701));
        // Tested after the scale's replacement, so underwater this code wins when a spell has
        // both.
        if (battlefield.underwater && spellattr(s, ukey(1700))) code = spellattr(s, ukey(1700));
        V = summonvalue(c, s, code, N);
        if (V > 0) {
            V = std::max(10, V * (dn(120) + 40) / 100);
            moveaway(R >= 10 ? 5 : R / 2);
        }
        if (e == 126) V = std::min(V, drn(10));
    } else if (e == 31) {
        V = drn(10);
        moveaway(std::min(R, 7));
    } else if (e == 81 || e == 133) {
        // An enchantment already found here is worth nothing again.
        if (findench(int(r.damage), lnr, unit[u].owner) >= 0) {
            V = 0;
        } else {
            switch (int(r.damage)) {
            case 2: V = drn(1000) + 50; break;
            case 4: V = isundead(u) ? drn(1000) + 150 : 1; break;
            case 5: V = drn(1000) + 200; break;
            case 6: V = armyresists(c, 0x200, 0x400) >= 1 ? drn(1000) + 100 : drn(5); break;
            case 9: V = armyresists(c, 0x40, 0x1000) >= 1 ? drn(1000) + 100 : drn(5); break;
            case 7: V = weatherrain(lnr) ? 0 : drn(5); break;
            case 10: case 13: V = drn(1000) + 75; break;
            case 12: V = drn(1000) + 100; break;
            case 25: V = armyresists(c, 0x200, 0x400) >= 1 ? drn(1000) + 200 : drn(5); break;
            case 34: V = armyresists(c, 0x40000, 0x800) >= 1 ? drn(1500) + 75 : drn(5); break;
            case 45: V = armyresists(c, 0x400, 0x1000000) >= 1 ? drn(1000) + 75 : drn(5); break;
            case 3: case 11: case 21: case 85: case 92: case 102: case 122: V = drn(5); break;
            case 84: V = drn(100); break;
            case 112: V = armyresists(c, mf_undead, 0) >= 1 ? drn(1500) + 75 : drn(5); break;
            case 143: V = drn(1000) + 300; break;
            default: V = 1; break;
            }
        }
    } else {
        // Negative scores become 0, so a negative result of this function always comes from the
        // refusals above.
        V = std::max(0, spellscore(c, s, L, round, ox, oy));
    }
    if (V < 1) {
        dbg2("Eval: %s score %d (fat %d)\n", r.name, V, Bf);
        return V;
    }
    // A burden of 10 leaves the value as it is, while one of 100 brings 100 down to 52.
    int64_t H = int64_t(V) * 100 / (Bf + 90);
    const int fat = unit[u].fatigue;
    if (e == 8 && fat > 74) {
        dbg2("Spell awarded for removing fatigue\n");
        // At fatigue 90, with burden 20 and damage 50, the relief counted is the smaller of 70 and
        // 50, adding 250.
        H += 5 * std::min<int64_t>(fat - Bf, r.damage);
    }
    if (fat + Bf > 99 && e != 103 && e != 8) {
        dbg2("Spell punished for excessive fatigue %d -> %d\n", int(H), int(H / 3));
        H /= 3;
    }
    // The lower bound matters: value 1 with burden 20 divides to 0, which callers would read as a
    // refusal.
    const int res = int(std::clamp<int64_t>(H, 1, 2000000000));
    dbg2("Eval: %s score %d (fat %d)\n", r.name, res, Bf);
    return res;
}
