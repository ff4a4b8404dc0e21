// The spell chooser. A path key narrows the list to one path and pressing
// it again opens every path; the filter starts open at every call, the
// scroll place is kept until an order menu resets it.
#include "screens/magic/spellchoice.h"

#include <algorithm>
#include <array>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "host/nations/research.h"  // the schools' names
#include "magic/items/itemspells.h"
#include "magic/spells/ritualrules.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "screens/dialogs/textpages.h"
#include "screens/magic/spellcard.h"
#include "screens/magic/spellline.h"
#include "screens/treasury/treasury.h"
#include "world/armies/commagic.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Lists a commander's castable spells and lets the player pick one. choosespell loops: listspells
// rebuilds the rows under the current filters, the rows are drawn with a heading wherever school
// or level changes, and the id that comes back is decoded by its range into a control, a request
// for a spell's card or a choice. Filters live for one call, while the scroll slot, the row buffer
// and the buckets outlast it, so calls must not overlap. Brightness is advice worked out by
// castablehere; a spellbook ritual is judged again by ritualanswer when it is picked.
constexpr int SPELLSLOT = 11;  // the list's scroll slot
constexpr int monthlyid = 2, monthlykey = 3;
constexpr int pathkeyid = 10, globalsid = 20, allid = 21, helpid = 22, exitid = 99;
// An id carries its source: spell 45 is 145 from the book and 10045 from an item. Controls use ids
// below 100, and book ids stay clear of item ids only while MAXSPELLS is at most 9900.
constexpr int bookoffset = 100, itemoffset = 10000;
constexpr int firstritualfx = 10000, globalfx = 10081;
constexpr int MAXITEMSPELLS = 99;
constexpr int NSCHOOLGROUPS = 8, NLEVELS = 10;
// The position in this array is the path number, so the order matters: 'f' sends id 10 and filters
// on path 0.
constexpr char pathkeys[9] = {'f', 'a', 'w', 'e', 's', 'd', 'n', 'g', 'b'};
constexpr ukey sk_onlygeosrc = static_cast<ukey>(702);
constexpr ukey sk_nogeosrc = static_cast<ukey>(703);
constexpr ukey sk_reqsun = static_cast<ukey>(741);
constexpr ukey sk_needench = static_cast<ukey>(746);
constexpr uint64_t spec_inwater = 0x800000, spec_onlywater = 0x2000000;
constexpr int helppage = 1;

bool ritualspell(int snr) { return spell[snr].effect >= firstritualfx; }

// The second bonus counts for rituals alone, so the same mage may reach a level for a ritual and
// miss it for a battle spell. A negative path means none and gives 0.
int level(int cnr, int path, int rituals)
{
    if (path < 0) return 0;
    return gm(cnr, path) + (rituals ? grm(cnr, path) : 0);
}

// Whether the commander can cast the spell where he stands: his levels, the
// water, the land, the sun and an enchantment the spell needs.
bool castablehere(int cnr, int snr, int rituals)
{
    const spellrec &s = spell[snr];
    // Each path slot in use must be met in full; a negative slot asks for nothing.
    for (int k = 0; k < 2; k++)
        if (s.path[k] >= 0 && level(cnr, s.path[k], rituals) < s.pathlevel[k]) return false;
    const int lnr = unit[com[cnr].unr].lnr;
    // Without a valid province the checks on place cannot be made, so the spell counts as castable
    // once the levels suffice.
    if (lnr < 1 || lnr >= MAXLAND) return true;
    const uint64_t terr = landmap[lnr].terrain;
    const bool sea = (terr & tmask(tb_sea)) != 0;
    if (sea && !(s.sflags & spec_inwater)) return false;
    if (!sea && (s.sflags & spec_onlywater)) return false;
    const int64_t only = spellattr(snr, sk_onlygeosrc), no = spellattr(snr, sk_nogeosrc);
    // The first mask needs one shared terrain bit, not all of them: 160 is 128 + 32 and accepts
    // either. The second mask refuses on a single shared bit.
    if (only >= 1 && (terr & static_cast<uint64_t>(only)) == 0) return false;
    if (no >= 1 && (terr & static_cast<uint64_t>(no)) != 0) return false;
    // The sign picks the rule: positive needs a sun, negative needs its absence, zero sets no
    // limit.
    const int64_t sun = spellattr(snr, sk_reqsun);
    if (sun >= 1 && sunlevel(lnr) < 1) return false;
    if (sun < 0 && sunlevel(lnr) > 0) return false;
    const int64_t ench = spellattr(snr, sk_needench);
    // The enchantment is looked for twice, without a province and then with this one; a hit in
    // either search is enough.
    if (ench != 0 && findench(static_cast<int>(ench), -1, -1) < 0 && findench(static_cast<int>(ench), lnr, -1) < 0)
        return false;
    return true;
}

// A spellbook spell the list shows for the commander under the filters.
bool listed(int cnr, int snr, int rituals, int path, bool globalsonly)
{
    if (snr <= 0 || snr >= MAXSPELLS) return false;
    const spellrec &s = spell[snr];
    // These bounds keep the bucket index in listspells, school * 10 + level, between 0 and 79.
    if (s.school < 0 || s.school >= NSCHOOLGROUPS || s.reslevel < 0 || s.reslevel >= NLEVELS) return false;
    if (s.range == -1 || ritualspell(snr) != (rituals != 0)) return false;
    // One level in each path used is enough to be listed, and the ritual bonus does not count
    // here. A mage with level 1 therefore sees a level 3 spell, which castablehere then dims if he
    // falls short.
    for (int k = 0; k < 2; k++)
        if (s.path[k] >= 0 && gm(cnr, s.path[k]) < 1) return false;
    // The filter compares the first path alone; a spell that has the path second is left out.
    if (path >= 0 && s.path[0] != path) return false;
    if (globalsonly && s.effect != globalfx) return false;
    return true;
}

// The two filters exclude each other: choosespell clears one whenever it sets the other. A path of
// -1 lets every path through.
struct chooser {
    int path = -1;
    bool globalsonly = false;
};

// How the chooser answers a click on a spellbook ritual: true when the
// ritual is returned, else the player was told why not.
bool ritualanswer(int cnr, int snr)
{
    const int r = ccls(cnr, snr, nullptr);
    switch (r) {
    case ccls_lowpaths: boxmsg("The ritual is too complex for this mage"); return false;
    case ccls_nogems: boxmsg("Not enough magic gems available"); return false;
    case ccls_isgod: boxmsg("Cannot be cast by Pretender Gods or Disciples"); return false;
    case ccls_notgod: boxmsg("Can only be cast by Pretender Gods or Disciples"); return false;
    case ccls_toowarm: boxmsg("It is too warm to cast this ritual now"); return false;
    case ccls_scale: boxmsg("The dominion scales does not fulfil the requirements for this ritual"); return false;
    case ccls_polyimmune: boxmsg("Polymorph immune casters cannot use this ritual"); return false;
    case ccls_needench: boxmsg("A specific enchantement must be active for this ritual to work"); return false;
    case ccls_nosun: boxmsg("A sun must be present for this ritual to work"); return false;
    case ccls_notaffected: boxmsg("The caster cannot be affected by this ritual"); return false;
    case ccls_alivesummon:
        boxmsg("That monster has already been summoned and won't be able to answer the spell");
        return false;
    case ccls_alreadyench: boxmsg("The province is already affected by this ritual"); return false;
    default: break;
    }
    // The codes with their own message were dealt with above, so a positive result here means the
    // ritual can be ordered. The remaining ones get the general message.
    if (r > 0) return true;
    boxmsg("%s is unable to cast this spell right now", com[cnr].name);
    return false;
}

}  // namespace

void resetspellscroll() { clearslider(SPELLSLOT); }

int listspells(int cnr, int rituals, int path, bool globalsonly, spellrow *rows, int cap)
{
    // n counts rows beyond cap without storing them, so the result may exceed cap and the caller
    // has to clip it, as choosespell does.
    int n = 0;
    const auto add = [&](int snr, int id, bool bright) {
        if (n < cap) rows[n] = spellrow{snr, id, bright};
        n++;
    };
    // Item spells end at the first number that is not positive. The path and globals filters do
    // not touch them, and they are marked bright without a check.
    for (int k = 0; k < MAXITEMSPELLS; k++) {
        const int s = rituals ? itemritual(cnr, k) : gispl(cnr, k);
        if (s <= 0) break;
        if (s < MAXSPELLS) add(s, s + itemoffset, true);
    }
    // The commander, his unit and its owner are used as indexes without a test here, so they must
    // be valid beforehand; choosespell ends the program if they are not.
    const int nation = unit[com[cnr].unr].owner;
    // One walk of the book into buckets keeps the book's order inside each
    // school and level, however long a modded book grows.
    static std::array<std::vector<int16_t>, NSCHOOLGROUPS * NLEVELS> bucket;
    for (auto &b : bucket) b.clear();
    for (int i = 0; i < SPELLBOOKLEN && spellbook[nation][i] >= 0; i++) {
        const int s = spellbook[nation][i];
        if (!listed(cnr, s, rituals, path, globalsonly)) continue;
        // School 2 at level 3 goes to bucket 23, so walking the buckets by index yields the
        // schools in order and the levels in order inside each.
        bucket[spell[s].school * NLEVELS + spell[s].reslevel].push_back(static_cast<int16_t>(s));
    }
    for (const auto &b : bucket)
        for (int s : b) add(s, s + bookoffset, castablehere(cnr, s, rituals));
    return n;
}

int choosespell(const char *title, int cnr, int rituals, int *monthly)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "choosespell: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "choosespell: bad unr");
    const int nation = unit[u].owner;
    fatalif(nation < 0 || nation >= MAXNATIONS, "choosespell: bad owner");
    chooser f;
    // The size covers a full book plus the most item spells listspells can add, so no row is lost
    // to the cap.
    static std::vector<spellrow> rows(SPELLBOOKLEN + MAXITEMSPELLS);
    for (;;) {
        clearbox();
        useslider(SPELLSLOT);
        setboxwidth(400);
        boxtitle("%s", title ? title : "");
        boxcontrol(8);
        SBS(0.95f);
        if (rituals) {
            drawnationgems(nation);
            if (monthly) {
                boxtab(290);
                boxtoggle(monthlyid, monthly, "Monthly ritual");
                boxtooltip("With monthly ritual activated, the mage will try to cast the same ritual every month. "
                           "Site searching rituals will automatically target a new unsearched province each month, "
                           "other rituals will not change target from previous month.");
                addshortcut(monthlykey, 'm');
            }
            boxline();
        }
        boxmark();
        const int n = std::min<int>(listspells(cnr, rituals, f.path, f.globalsonly, rows.data(),
                                               static_cast<int>(rows.size())),
                                    static_cast<int>(rows.size()));
        // -1 matches no listed school or level, so the first row draws both headings. The level is
        // reset with the school, otherwise level 3 of one school followed by level 3 of the next
        // would miss its bar.
        int school = -1, lvl = -1;
        bool itemhead = false;
        for (int i = 0; i < n; i++) {
            const spellrow &r = rows[i];
            // Item rows come first in the list, which is why a single flag is enough for their
            // heading.
            if (r.id >= itemoffset) {
                if (!itemhead) boxtextbar(0, 0.3f, 0.25f, 0.1f, 0.8f, "Item spells");
                itemhead = true;
                spellline(r.snr, itemoffset, 390, 0, 0, 1, 1);
                continue;
            }
            const spellrec &s = spell[r.snr];
            if (s.school != school) {
                school = s.school;
                lvl = -1;
                boxtextbig(0, "%s", schoolname(school));
            }
            if (s.reslevel != lvl) {
                lvl = s.reslevel;
                SBS(0.8f);
                boxtextbar(0, 0.2f, 0.2f, 0.35f, 0.7f, "level %d", lvl);
                SBS(0.95f);
            }
            spellline(r.snr, bookoffset, 390, 0, 0, 0, r.bright ? 1.0f : 0.5f);
        }
        if (n == 0) boxtext(0, rituals ? "No ritual can be cast by this mage." : "No battle spell can be cast by this mage.");
        boxline();
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        for (int p = 0; p < 9; p++) addshortcut(pathkeyid + p, pathkeys[p]);
        addshortcut(globalsid, 'o');
        addshortcut(globalsid, 'G');
        for (int k : {'*', 'A', 'q', '.'}) addshortcut(allid, k);
        addshortcut(helpid, '?');
        SBS(1);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // Saving before the id is looked at keeps the scroll place on every way out and across the
        // redraw.
        saveslider(SPELLSLOT);
        if (id == 0 || id == exitid) break;
        // Just the key's id flips the flag here; the toggle was handed the pointer and has an id
        // of its own, which matches no branch and merely causes a redraw.
        if (id == monthlykey && monthly) {
            *monthly = !*monthly;
        } else if (id >= pathkeyid && id < pathkeyid + 9) {
            const int p = id - pathkeyid;
            f.path = f.path == p ? -1 : p;
            f.globalsonly = false;
        } else if (id == globalsid) {
            f.path = -1;
            f.globalsonly = !f.globalsonly;
        } else if (id == allid) {
            f.path = -1;
            f.globalsonly = false;
        } else if (id == helpid) {
            textpages(helppage);
        } else if (id < 0) {
            // A negative id asks for the spell's card: -145 and -10045 both open spell 45, after
            // which the chooser is drawn again.
            const int k = -id;
            const int s = k >= itemoffset ? k - itemoffset : k - bookoffset;
            if (s > 0 && s < MAXSPELLS) spellcard_all(s);
        } else if (id >= itemoffset && id < itemoffset + MAXSPELLS) {
            clearbox();
            // An item spell is returned without asking ritualanswer, even when it is a ritual.
            return id - itemoffset;
        } else if (id >= bookoffset && id < bookoffset + MAXSPELLS) {
            const int s = id - bookoffset;
            // A battle spell is returned even when dimmed. A ritual that is refused keeps the
            // chooser open with its filters unchanged.
            if (!ritualspell(s) || ritualanswer(cnr, s)) {
                clearbox();
                return s;
            }
        }
    }
    clearbox();
    return -1;
}
