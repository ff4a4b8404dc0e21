// The spell card. The follow-on spells come from the spell table, which a
// mod may bend into a loop or point past its end: the chain stops at a spell
// it has shown already, at a number outside the table and after 100 links.
#include "screens/magic/spellcard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/research.h"
#include "runtime/log.h"
#include "screens/magic/gems.h"
#include "screens/magic/spelldescr.h"
#include "screens/magic/spellline.h"
#include "screens/text/spellphrases.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/tables/dscr.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/tables/spellnames.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Fills and runs two boxes, the card and the box of raw numbers, and walks the spell table for the
// spells whose blocks join the card. The card settles its spell, detail text and chain once, then
// loops: clear the box, fill it, show it, act on the id that comes back. Both boxes are drawn in
// the same shared box, so after the raw numbers close the card has to be built again from the
// start. The chain walk keeps its marks in a static array, so two walks must not overlap.
constexpr int exitid = 1, infoid = 2;
// Both boxes index spell[] with any number up to this one, so it must stay below MAXSPELLS.
constexpr int LASTCARDSPELL = 7999;
constexpr ukey sk_restricted = static_cast<ukey>(278);
constexpr ukey sk_nochain = static_cast<ukey>(727);
constexpr uint64_t spec_nexttable = uint64_t{1} << 59, spec_nextondamage = uint64_t{1} << 60;
constexpr int ENDLESS = 500;  // months left from which an enchantment lasts for ever

}  // namespace

int spellchain(int snr, int *out, int cap)
{
    if (snr <= 0 || snr >= MAXSPELLS) return 0;
    int n = 0;
    static bool seen[MAXSPELLS];
    std::memset(seen, 0, sizeof seen);
    // Marking the start makes a return to it count as a loop: 5 leading to 6 and 6 back to 5 gives
    // just 6.
    seen[snr] = true;
    for (int i = snr, links = 0;; links++) {
        // A negative link is followed by its size, so -12 leads to spell 12.
        int next = std::abs(spell[i].nextspell);
        // Without an explicit link, either flag makes the following row the next spell. From the
        // last row that gives MAXSPELLS, which the range check below catches.
        if (next == 0 && (spell[i].sflags & (spec_nexttable | spec_nextondamage))) next = i + 1;
        dbg("spell %s(%d) has next spell %d\n", spellname(snr), snr, next);
        if (next < 1) break;
        if (next >= MAXSPELLS) {
            mess("*** spell card: %s(%d) leads on to spell %d past the table\n", spellname(snr), snr, next);
            break;
        }
        // This must come after the range check, because next indexes seen. links counts the links
        // already followed, so 100 pass and the next one stops the walk.
        if (seen[next] || links >= MAXSPELLCHAIN) {
            mess("*** spell card: the next spells of %s(%d) loop at %d\n", spellname(snr), snr, next);
            break;
        }
        seen[next] = true;
        // Counting goes on past cap while storing stops, and the return value is clipped to what
        // was stored.
        if (n < cap) out[n] = next;
        n++;
        i = next;
    }
    return n < cap ? n : cap;
}

void spellmodinfo(int snr)
{
    if (snr < 0 || snr > LASTCARDSPELL) return;
    for (;;) {
        const spellrec &s = spell[snr];
        clearbox();
        setboxwidth(350);
        boxtitle("Spell Modding Info");
        boxtext(0, "%s", spellname(snr));
        boxtext(0, "Spell nbr: %d", snr);
        boxtext(0, "Effect: %d", s.effect);
        // A damage outside 0 to 2^31-1 is printed as two 32-bit halves: 2^36 gives 0x10 and
        // 00000000, read together as 0x1000000000. A negative one appears in two's complement.
        if (s.damage >= 0 && s.damage < (int64_t{1} << 31))
            boxtext(0, "Damage: %d (0x%x)", static_cast<int>(s.damage), static_cast<unsigned>(s.damage));
        else
            boxtext(0, "Damage: 0x%x%08x", static_cast<unsigned>(static_cast<uint64_t>(s.damage) >> 32),
                    static_cast<unsigned>(s.damage));
        if (s.flightspr[0] > 0) boxtext(0, "flightspr: %d", s.flightspr[0]);
        if (s.explspr[0] > 0) boxtext(0, "explspr: %d", s.explspr[0]);
        if (s.sflags < (uint64_t{1} << 31))
            boxtext(0, "Spec: %d (0x%x)", static_cast<int>(s.sflags), static_cast<unsigned>(s.sflags));
        else
            boxtext(0, "Spec: 0x%x%08x", static_cast<unsigned>(s.sflags >> 32), static_cast<unsigned>(s.sflags));
        boxtext(0, "Next spell: %d", s.nextspell);
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        addshortcut(infoid, 'i');
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == infoid) {
            spellmodinfo(snr);
            continue;
        }
        if (id == exitid || id == 0) break;
    }
    clearbox();
}

void spellcard(int snr, int e)
{
    // The enchantment record supplies the spell only when snr is negative; a record number out of
    // range leaves snr negative and the next line returns.
    if (snr < 0 && e >= 0 && e < MAXENCH) snr = ench[e].enchval;
    if (snr < 0 || snr > LASTCARDSPELL) return;
    char built[1000] = "";
    const int det = getspldetdscr(snr);
    // Phrases are built only for a spell without a detail text of its own; otherwise built stays
    // empty and the stored text is shown.
    if (det == 0 && snr > 0) spelleffectphrases(snr, built, sizeof built);
    int chain[MAXSPELLCHAIN];
    const int links = spellchain(snr, chain, MAXSPELLCHAIN);
    for (;;) {
        clearbox();
        setboxwidth(450);
        const bool enchanted = e >= 0 && e < MAXENCH;
        boxtitle(enchanted ? "Enchantment" : "Spell");
        boxcontrol(8);
        if (enchanted) {
            const int caster = ench[e].caster;
            boxtext(0, "Cast by: %s", caster >= 0 && caster < MAXUNITS ? unitname(caster) : "");
            if (ench[e].power < ENDLESS) boxtext(0, "Months left: %d", ench[e].power);
        }
        if (snr > 0) {
            // Passing snr twice marks this block as the leading one; the chain's blocks pass their
            // own number first and so leave out the header and casting limits.
            spelldescr(snr, snr);
            if (spellattr(snr, sk_nochain) <= 0)
                for (int i = 0; i < links; i++) spelldescr(chain[i], snr);
            if (debuglevel >= 1) {
                const spellrec &s = spell[snr];
                // The attribute list ends at its first zero key, and a key may occur several
                // times, giving one line for each nation.
                for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++) {
                    if (s.attrkey[i] != static_cast<int32_t>(sk_restricted)) continue;
                    const int nat = static_cast<int>(s.attrval[i]);
                    if (nat >= 0 && nat < MAXNATIONS) boxtext(0, "nation: %s, %s", nation[nat].name, nation[nat].epithet);
                }
            }
        }
        boxvspace(6);
        boxtext_texty(0, "%s", spelldscrtext(getspldscr(snr)));
        const char *detail = det != 0 ? spelldscrtext(det) : built;
        if (detail && detail[0]) {
            SBS(0.85f);
            boxtextaligned(0, 0.7f, 0.7f, 0.2f, 1, "%s", detail);
            SBS(1);
        }
        boxvspace(6);
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        addshortcut(infoid, 'i');
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // spellmodinfo leaves the shared box cleared, so the loop has to refill it before showing
        // the card again.
        if (id == infoid && snr > 0) {
            spellmodinfo(snr);
            continue;
        }
        if (id == exitid || id == 0) break;
    }
    clearbox();
}

void spellcard_all(int snr) { spellcard(snr, -1); }
