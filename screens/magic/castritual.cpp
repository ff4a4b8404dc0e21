// The ritual order's dialogs. Nothing is taken while they run: the order
// rules take the gems and a laboratory item only when the order is given
// at the end, so a dialog cancelled half-way leaves the treasury and the
// laboratory as they were.
#include "screens/magic/castritual.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "battle/units/batops.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/rituals/wishparse.h"
#include "magic/spells/ritualorders.h"
#include "magic/spells/ritualrules.h"
#include "magic/spells/ritualtarget.h"
#include "orders/rho.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/magic/gems.h"
#include "screens/magic/pickers.h"
#include "screens/treasury/treasury.h"
#include "screens/turn/turnmoves.h"
#include "screens/worldmap/pickprov.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/tables/spellnames.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// Leads the player through the choices a ritual needs and gives the finished order. castritual
// first checks that the caster can cast, then settles the target, a second unit, a fort type or
// laboratory item, the gems and the words of a wish, and passes them to giveorder. A cancelled or
// refused step returns before that call. Ranged rituals take a province, while those of range 0 go
// through closetarget, which decides by effect number. boostgems works out the gem amount without
// taking it; choosevis uses the same amount and takes it from the treasury.
constexpr int firstritualfx = 10000;
constexpr int fx_wish = 10034, fx_sitesearch = 10048;
constexpr int HOLY = 9, BLOOD = 8;
constexpr ukey sk_walkable = static_cast<ukey>(707);
constexpr ukey sk_nowatertrace = static_cast<ukey>(705);
constexpr ukey sk_nolandtrace = static_cast<ukey>(706);
constexpr ukey sk_commontype = static_cast<ukey>(737);
constexpr ukey sk_pickunit = static_cast<ukey>(784);
constexpr ukey sk_forttype = static_cast<ukey>(794);
constexpr ukey sk_sendlabitem = static_cast<ukey>(785);
constexpr ukey sk_boost = static_cast<ukey>(773);
constexpr ukey ik_heavy = static_cast<ukey>(1435);
constexpr ukey uk_mindvessel = static_cast<ukey>(531);
// Returned by castritual for a laboratory item too heavy to send, so the caller can tell this from
// the plain 0 of a cancelled dialog.
constexpr int heavyitem = -18;
constexpr int minusid = 10, plusid = 11, okid = 1, cancelid = 2;

// The range test comes first, so a unit number of -1 is refused before the rules look it up.
bool affected(int unr, int snr)
{
    return unr >= 0 && unr < MAXUNITS && affectedby(unr, 2, spell[snr].sflags) > 0;
}

// Tells whether extra gems do anything for the spell. Ritual effects are brought down by 10000
// first, so 10082 and 82 are treated alike; a spell outside the list can still qualify by its
// attribute.
bool boosted(int snr)
{
    const int e = spell[snr].effect >= firstritualfx ? spell[snr].effect - firstritualfx : spell[snr].effect;
    return e == 30 || e == 81 || e == 82 || e == 117 || e == 152 || e == 153 || spellattr(snr, sk_boost) > 0;
}

// Picks the explanation by effect. The line for effect 81 is for rituals alone, so a spell with a
// plain 81 gets the general text at the end.
const char *boostline(int snr)
{
    const bool ritual = spell[snr].effect >= firstritualfx;
    const int e = ritual ? spell[snr].effect - firstritualfx : spell[snr].effect;
    if (ritual && e == 81) return "Extra magic gems will make the enchantment harder to dispel";
    if (e == 117) return "All extra gems put into the ritual will be converted into gold";
    if (e == 82) return "Extra magic gems will make the enchantment last longer (one month per gem)";
    if (e == 30 || e == 152 || e == 153 || e == 157) return "Extra magic gems will increase the chance of a successful dispel";
    return "Extra gems put into the ritual will increase its power";
}

// The Boost Spell dialog: the amount settled on, from the cost up to the
// stock and the cap; -1 on Cancel.
int boostdialog(int snr, int path, int cost, int stock, int cap)
{
    // The amount starts at the cost and cannot go below it. The caller has already made sure that
    // the stock covers the cost.
    int v = cost;
    for (;;) {
        clearbox();
        setboxwidth(380);
        boxtitle("Boost Spell");
        boxcontrol(8);
        boxtext(0, "%s", boostline(snr));
        boxvspace(6);
        boxtext(0, "There are %d %s left", stock - v, gemname(path, stock - v));
        boxtext(0, v == 1 ? "%d is put into the spell" : "%d are put into the spell", v);
        boxvspace(6);
        boxcontrol(9);
        setnewlinemode(0);
        boxtext(minusid, " - ");
        boxtext(plusid, " + ");
        boxtext(okid, "  Ok  ");
        boxtext(cancelid, "Cancel");
        setnewlinemode(1);
        addshortcut(minusid, '-');
        addshortcut(minusid, 'd');
        addshortcut(plusid, '+');
        addshortcut(plusid, 'u');
        addshortcut(okid, key_return);
        addshortcut(cancelid, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        const int steps = shiftheld() ? 10 : 1;
        if (id == okid) break;
        if (id == cancelid) {
            v = -1;
            break;
        }
        // Steps are taken one at a time so that a shift click stops exactly at a limit: from 5
        // with a cap of 12, ten steps up end at 12, not 15.
        for (int k = 0; k < steps; k++) {
            if (id == minusid && v > cost) v--;
            if (id == plusid && v < stock && v < cap) v++;
        }
    }
    clearbox();
    return v;
}

// Leading and trailing blanks away, in place.
void trim(char *s)
{
    // The end is trimmed first so that n is right for the move below. A text of blanks becomes
    // empty here, and nothing is moved. The cast to unsigned char is needed because isspace is
    // undefined for negative values.
    size_t n = std::strlen(s);
    while (n > 0 && std::isspace(static_cast<unsigned char>(s[n - 1]))) s[--n] = 0;
    size_t a = 0;
    while (s[a] && std::isspace(static_cast<unsigned char>(s[a]))) a++;
    // The move includes the closing zero: "  gold " has n 6 and a 2, so 5 bytes are moved. The
    // ranges overlap, hence memmove.
    if (a > 0) std::memmove(s, s + a, n - a + 1);
}

// The target a ritual of range 0 takes by its effect: the target (0 none),
// or -1 when the player cancelled or the pick is refused.
int closetarget(int cnr, int snr, const char *title)
{
    const int u = com[cnr].unr, n = unit[u].owner, lnr = unit[u].lnr;
    const int e = spell[snr].effect;
    int picked = 0;
    switch (e) {
    case 10030:
    // Enchantment numbers go back directly, as the check on units at the end does not apply to
    // them. A negative answer makes castritual stop.
    case 10152: return chooseench("Dispel which enchantment");
    case 10156: return chooseench("Probe which enchantment");
    case 10039: picked = pickunit(title, n, lnr, 0, -1, 1, 1, 0, 1, 0, 0); break;
    case fx_sitesearch:
    case 10082:
    case 10083:
    case 10084:
    // These effects work on the caster's own province, which must be a valid one.
    case 10085: return lnr >= 1 && lnr <= highestland ? lnr : -1;
    case 10125: picked = pickunit(title, n, lnr, 1, -1, 0, 1, 1, 1, static_cast<int>(uk_mindvessel), 0); break;
    case 10131: picked = pickunit(title, n, lnr, 1, -1, 1, 1, 1, 1, 0, static_cast<uint64_t>(spell[snr].damage)); break;
    // Here the caster is the target, and the ritual is refused if the spell cannot affect that
    // unit.
    case 10132: return affected(u, snr) ? u : -1;
    default:
        if (e >= 10500 && e <= 10599) {
            const int64_t m = spellattr(snr, sk_commontype);
            // Without a required commander type the caster is the target and no dialog is shown.
            if (m <= 0) return u;
            const int c = choosecommander(title, n, lnr, -1, 1, 0, 0, 0, static_cast<int>(m));
            if (c < 0) return -1;
            // The dialog answers with a commander number, while targets are unit numbers, so it is
            // converted before the common check.
            picked = com[c].unr;
            break;
        }
        // Other effects need no target, and 0 lets the order go on.
        return 0;
    }
    if (picked < 0 || !affected(picked, snr)) return -1;
    return picked;
}

}  // namespace

// Answers the gems to spend, 0 when the spell takes none, or -1 when the player cancels or cannot
// pay. With owngems the commander's own store is used, otherwise the nation's treasury.
int boostgems(int cnr, int snr, int owngems)
{
    fatalif(cnr < 0 || cnr > 49999 || cnr >= MAXCOMS, "choosevis: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "choosevis: bad unr");
    if (snr <= 0 || snr >= MAXSPELLS) return -1;
    const spellrec &s = spell[snr];
    const int path = s.path[0];
    // Holy spells cost no gems. The range test also protects the gem tables, which are indexed by
    // path below.
    if (path == HOLY || path < 0 || path > HOLY) return 0;
    int cost = 0;
    if (s.effect < firstritualfx) {
        // A spell outside the rituals costs a gem per full 100 fatigue, and one more when the
        // caster is below the required level: 250 fatigue gives 2, or 3 for the weaker caster.
        cost = s.fatigue / 100;
        if (gm(cnr, path) < s.pathlevel[0]) cost++;
    } else {
        ccls(cnr, snr, &cost);
    }
    const int nation = unit[u].owner;
    int stock = 0, cap = 0;
    if (!owngems) {
        stock = nation >= 0 && nation < MAXNATIONS ? kingdom[nation].gems[path] : 0;
        // The treasury allows 100 gems per path level and the commander's own store one per level,
        // so level 3 gives caps of 300 and 3.
        cap = 100 * gm(cnr, path);
    } else {
        stock = path == BLOOD ? nofslaves(cnr, 0) : com[cnr].gems[path];
        cap = gm(cnr, path);
    }
    // The stock is checked before the boost question, so spells with a fixed cost are refused here
    // as well.
    if (stock < cost) {
        boxmsg("You do not have enough\n magic gems to\n cast this spell");
        return -1;
    }
    if (!boosted(snr)) return cost;
    return boostdialog(snr, path, cost, stock, cap);
}

// Settles the amount through boostgems and takes it from the treasury at once. castritual must not
// use it, since its gems are taken with the order. With owngems nothing is deducted here, and the
// caller gets the amount.
int choosevis(int cnr, int snr, int owngems)
{
    const int v = boostgems(cnr, snr, owngems);
    if (v > 0 && !owngems) {
        const int n = unit[com[cnr].unr].owner;
        // A positive amount means boostgems has already accepted the path, so it is a valid index
        // here.
        if (n >= 0 && n < MAXNATIONS) kingdom[n].gems[spell[snr].path[0]] -= v;
    }
    return v;
}

// Asks until the wish is accepted, which gives 1, or given up, which gives -1. An accepted wish
// leaves its kind and value in the commander's order arguments 2 and 3, where castritual picks
// them up.
int wishprompt(int cnr)
{
    for (;;) {
        char answer[WISHLEN + 1] = "";
        askstring(wishquestion, answer, sizeof answer, 1);
        dbg("wish for: %s\n", answer);
        trim(answer);
        const char *refusal = nullptr;
        const int r = wishanswer_text(cnr, answer, &refusal);
        if (r == wa_given) return 1;
        if (r == wa_giveup) return -1;
        // When the rules give no reason of their own, the general refusal is shown, and the
        // question comes again with an empty answer.
        boxmsg("%s", refusal ? refusal : wishcannot);
    }
}

// Returns 1 when the order is given, 0 when the player cancels or a choice is refused, and a
// negative code for a refusal the caller can explain. With itemspell set the ritual costs no gems.
int castritual(int cnr, int snr, int itemspell)
{
    fatalif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "castrit: bad cnr");
    if (snr < 1) return -9;
    if (snr >= MAXSPELLS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
    const int u = com[cnr].unr, n = unit[u].owner, lnr = unit[u].lnr;
    dbg("castritual %s is casting %s (itemspell %d)\n", com[cnr].name, spellname(snr), itemspell);
    const int rc = ccls(cnr, snr, nullptr);
    dbg("  cancast = %d\n", rc);
    // An item's ritual may go on although the caster could not cast it, as long as the result is
    // no lower than ccls_nogems. Without an item a negative result ends the matter.
    if ((rc < 0 && !itemspell) || rc < ccls_nogems) return rc;
    int target = 0, second = -1, extra = 0;
    char title[80];
    std::snprintf(title, sizeof title, "Cast %s on", spellname(snr));
    const int range = ritrange(cnr, snr);
    if (range >= 1) {
        int start = rdt(n, cnr, snr);
        // When no starting province is suggested, the map opens at the caster's own.
        if (start < 1) start = lnr;
        // The walkable attribute replaces the whole mask, so it is handled before the two trace
        // attributes, which change single bits. From 0x30300, nowatertrace gives 0x220200 and
        // nolandtrace gives 0x30100.
        int mode = 0x30300;
        if (spellattr(snr, sk_walkable) > 0) {
            mode = 0x110300;
            dbg("  block\n");
        }
        if (spellattr(snr, sk_nowatertrace) > 0) mode = (mode & ~0x10100) | 0x200000;
        if (spellattr(snr, sk_nolandtrace) > 0) mode &= ~0x200;
        const int t = pickprovince(n, lnr, start, range, mode, spell[snr].effect == fx_sitesearch,
                                   "Select target province for %s", spellname(snr));
        if (t < 1) return 0;
        // The picked province is tested again against the spell's own rules, since the picker was
        // given only range and mode.
        if (stc(cnr, snr, t, 1) <= 0) {
            dbg("targetcheck failed: %d\n", t);
            return 0;
        }
        target = t;
    } else {
        target = closetarget(cnr, snr, title);
        if (target < 0) return 0;
    }
    if (spellattr(snr, sk_pickunit) > 0) {
        // The commander is sought in the province just chosen, and it is the unit, not the
        // commander number, that goes into the order.
        const int c = choosecommander(title, n, target, -1, 1, 0, 0, 0, 0);
        if (c < 0) return 0;
        if (!affected(com[c].unr, snr)) {
            dbg("affectedby failed: %d\n", com[c].unr);
            return 0;
        }
        second = com[c].unr;
    }
    if (spellattr(snr, sk_forttype) > 0) {
        const int f = choosefort(n);
        if (f < 0) {
            dbg("chooseforttype failed: %d\n", f);
            return 0;
        }
        extra = f;
    }
    if (spellattr(snr, sk_sendlabitem) > 0) {
        const int slot = viewmit(n, -1, -1);
        if (slot < 0 || slot >= LABITEMS) return 0;
        // An empty laboratory slot can be clicked too, and it ends the ritual without an order.
        const int it = kingdom[n].labitem[slot];
        if (it <= 0) return 0;
        if (itemattr(it, ik_heavy) > 0) return heavyitem;
        // The order rules take the item from the laboratory with the order.
        extra = it;
    }
    // boostgems is told to use the treasury. Cancelling gives -1 and stops here, while 0 is a
    // valid amount.
    const int v = itemspell ? 0 : boostgems(cnr, snr, 0);
    if (v < 0) return 0;
    if (spell[snr].effect == fx_wish) {
        // The words become the wish's kind and value, given with the order.
        const int keep2 = com[cnr].orderarg[2], keep3 = com[cnr].orderarg[3];
        const int w = wishprompt(cnr);
        target = com[cnr].orderarg[2];
        second = com[cnr].orderarg[3];
        com[cnr].orderarg[2] = keep2;
        com[cnr].orderarg[3] = keep3;
        if (w < 0) return 0;
    }
    const int r = giveorder(cnr, ho_ritual, snr, v, target, second, extra);
    if (r != go_given) {
        dbg("castritual: refused %d\n", r);
        // Failing to pay gets the same code as the check at the start, so the caller can treat
        // both alike. The other refusals become 0.
        return r == go_notafford ? ccls_nogems : 0;
    }
    dbg("castritual: s%d v%d (%d %d %d)\n", snr, v, target, second, extra);
    return 1;
}
