/*
 * Gives gods their titles by random draws from a table of epithets, each a text with requirements.
 * The table holds the built-in rows from program start and can be reset, emptied or extended; a
 * row with the text "end" closes it. allepitets clears the used counts and goes through the
 * nations in play, and getepitet draws rows for one god, keeping those that are important enough
 * and whose requirements hold. It then fills in the placeholders and joins the texts in the
 * owner's dominion record. Used counts last over the whole pass, while group marks start afresh
 * for each god.
 */
#include "world/nations/epithet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/units/combatval.h"
#include "world/armies/commagic.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// Rows are in use up to the first null text or "end" row; code that changes the table must keep
// that end row in place.
epitetrec epitet[EPITETCAP];
// How often each row has been given. A count above 0 bars the row for every later god until
// allepitets clears the counts.
int16_t epitetused[EPITETCAP];
// Marks the groups already claimed for the god now being titled; getepitet clears them at its
// start.
int16_t epitetgroup[EPITETGROUPS];

// The texts of rows the game data added.
static char epitetstore[EPITETCAP][EPITETTEXTCAP];

namespace {

// Requirement kinds of the table rows.
enum : int16_t {
    // Kind 0 is left free because it ends a row's requirement list. ek_path, ek_scale and
    // ek_negscale are bases to which a path (0 to 8) or a scale (0 to 5) is added: ek_negscale + 2
    // is 2102 and tests scale 2 on its negative side.
    ek_dom = 1, ek_male = 2, ek_nation = 3, ek_group = 4, ek_fear = 5, ek_awe = 6, ek_str = 7,
    ek_undead = 11, ek_demon = 12, ek_any = 13, ek_immortal = 14, ek_immobile = 15,
    ek_inanimate = 16, ek_disciple = 17, ek_type = 18, ek_godmale = 19, ek_eyes = 20, ek_hp = 21,
    ek_path = 1000, ek_elements = 1051, ek_sorcery = 1052, ek_allpaths = 1053,
    ek_scale = 2000, ek_negscale = 2100,
};

constexpr int F = ek_path, A = ek_path + 1, W = ek_path + 2, E = ek_path + 3, S = ek_path + 4,
              D = ek_path + 5, N = ek_path + 6, G = ek_path + 7, B = ek_path + 8;

// The compiled-in epithets. Groups (kind 4) keep one god from being called
// the same thing twice in other words.
const epitetrec builtin[] = {
    {"# of Every Flame", {F, ek_group}, {5, 2}},
    {"the Flame of Evil", {F, D, ek_group}, {4, 2, 2}},
    {"the Kindler of Hearths", {F, ek_group}, {2, 2}},
    {"the Sea Mother", {W, ek_male}, {6, 0}},
    {"the Tide Father", {W, ek_male}, {5, 1}},
    {"# of the Deep Currents", {W, ek_group}, {3, 3}},
    {"# of the Elements", {ek_elements}, {3}},
    {"the Master of Arcana", {ek_sorcery}, {2}},
    {"the All-Knowing", {ek_allpaths}, {2}},
    {"The Many Eyed #", {ek_eyes}, {3}},
    {"the Mouth of $", {ek_disciple}, {1}},
    {"the Voice of $", {ek_disciple}, {1}},
    {"the Hand of $", {ek_disciple, ek_str}, {1, 15}},
    {"! Who Stole the Fire", {ek_type, ek_group}, {400, 12}},
    {"# of the Gales", {A, ek_group}, {4, 4}},
    {"the Whisper on the Wind", {A, ek_group}, {2, 4}},
    {"# of Stone and Root", {E, N}, {2, 2}},
    {"the Unshaken Mountain", {E, ek_group}, {4, 5}},
    {"the Starry Crown", {S, ek_group}, {3, 6}},
    {"# of the Last Breath", {D, ek_group}, {4, 7}},
    {"the Keeper of Graves", {D, ek_undead}, {2, 1}},
    {"the Green #", {N, ek_group}, {3, 8}},
    {"the Mother of Herds", {N, ek_male}, {2, 0}},
    {"# of Dreams", {G, ek_group}, {3, 9}},
    {"the Crimson #", {B, ek_group}, {3, 10}},
    {"the Dread #", {ek_fear, ek_group}, {5, 11}},
    {"the Radiant", {ek_awe, ek_group}, {1, 11}},
    {"the Mighty", {ek_str, ek_group}, {20, 13}},
    {"the Colossus", {ek_hp, ek_group}, {100, 13}},
    {"the Deathless", {ek_undead, ek_group}, {1, 14}},
    {"# of the Pit", {ek_demon}, {1}},
    {"the Unmoving", {ek_immobile}, {1}},
    {"the Hollow Idol", {ek_inanimate}, {1}},
    {"# of Strong Dominion", {ek_dom}, {6}},
    {"the Ever-Present", {ek_dom, ek_group}, {4, 15}},
    {"# of Order", {ek_negscale, ek_group}, {2, 16}},
    {"# of the Restless Throng", {ek_scale, ek_group}, {2, 16}},
    
    {"the Warmth of the South", {ek_negscale + 2, ek_group}, {2, 17}},
    {"the Frost Crown", {ek_scale + 2, ek_group}, {2, 17}},
    {"the Bringer of Luck", {ek_negscale + 4, ek_group}, {2, 18}},
    {"# of the Harvest", {ek_negscale + 3, ek_group}, {2, 19}},
    {"the Patient", {ek_group}, {20}},
    {"the Watchful", {ek_group}, {20}},
    {"the Old One", {ek_group}, {21}},
    {"the Nameless", {ek_group}, {21}},
    {"# of the Crossroads", {}, {}},
    {"the Wanderer", {ek_group}, {22}},
    {"the Stranger at the Gate", {ek_group}, {22}},
    {"# of Oaths", {ek_group}, {23}},
    {"the Lawgiver", {ek_group}, {23}},
    {"the Lantern in the Dark", {}, {}},
    {"the Shepherd of Kings", {ek_dom}, {2}},
    {"the Unbowed", {ek_dom}, {3}},
    {"# of Many Faces", {G, A}, {1, 1}},
    {"the Smith of Worlds", {E, F}, {2, 1}},
    {"the Healer", {N, W}, {1, 1}},
    {"!! Chosen Shield", {}, {}},
    {"the Husband of the Sky", {ek_godmale, ek_male}, {0, 1}},
};

// Fills the table during static initialization, so the built-in rows stand without anyone calling
// setepitets.
const int epitets_ready = (setepitets(), 1);

bool female(int mnr)
{
    // A number outside the monster table counts as not female, so the tests for a male pass for
    // it.
    return mnr >= 0 && mnr < monstercap && (monster[mnr].flags & mf_female);
}

// v 1 asks for the flag, v 0 for its absence, anything else for neither.
bool flagtest(bool has, int v)
{
    // With v 0 the requirement is turned round: {ek_male, 0} on "the Sea Mother" passes only for a
    // female god.
    return v == 1 ? has : v == 0 ? !has : true;
}

int rowcount()
{
    int n = 0;
    while (n < EPITETCAP && epitet[n].text && std::strcmp(epitet[n].text, "end") != 0) n++;
    return n;
}

// Replaces every occurrence of key in s (cap bytes) by the text rep gives.
template <typename R>
void replaceall(char *s, int cap, const char *key, R rep)
{
    const int klen = static_cast<int>(std::strlen(key));
    // The result is built here and copied back at the end, so cap must not exceed 256. A longer
    // result is cut at cap - 1 characters.
    char out[256];
    int o = 0;
    for (int i = 0; s[i] && o < cap - 1;) {
        if (std::strncmp(s + i, key, klen) == 0) {
            // rep is called anew for each occurrence, so two "#" in one text may get different
            // words. The inserted text is not searched again for the key.
            for (const char *r = rep(); *r && o < cap - 1; r++) out[o++] = *r;
            i += klen;
        } else {
            out[o++] = s[i++];
        }
    }
    out[o] = 0;
    mystrcpy(s, out, cap);
}

// Indexed by word group, then female or not, then a draw of five. A repeated word is likelier: the
// second group gives "Emperor" on two draws of five.
constexpr const char *words[3][2][5] = {
    {{"God", "Lord", "Emperor", "Minister", "Master"},
     {"Goddess", "Lady", "Empress", "Minister", "Mistress"}},
    {{"God", "Lord", "Emperor", "Emperor", "Master"},
     {"Goddess", "Lady", "Empress", "Empress", "Mistress"}},
    {{"God", "Lord", "King", "Prince", "Master"},
     {"Goddess", "Lady", "Queen", "Princess", "Mistress"}},
};

int wordgroup(int nat)
{
    if (nat == 22 || nat == 69 || nat == 109) return 0;
    if (nat == 23 || nat == 70 || nat == 110) return 1;
    return 2;
}

}  // namespace

void setepitets()
{
    // The built-in rows must number less than EPITETCAP, since the end row is written right behind
    // them. Rows added by addepitet are dropped here; the used counts are left alone.
    const int n = static_cast<int>(sizeof builtin / sizeof builtin[0]);
    for (int i = 0; i < EPITETCAP; i++) epitet[i] = epitetrec{nullptr, {}, {}};
    for (int i = 0; i < n; i++) epitet[i] = builtin[i];
    epitet[n] = epitetrec{"end", {}, {}};
}

void clearepitets()
{
    for (int i = 0; i < EPITETCAP; i++) epitet[i] = epitetrec{nullptr, {}, {}};
    // With the end row first the count is 0, and addepitet then starts filling from row 0.
    epitet[0] = epitetrec{"end", {}, {}};
}

int addepitet(const char *text, const int16_t *kind, const int16_t *value, int n)
{
    const int row = rowcount();
    // The last slot keeps the end row.
    if (row >= EPITETCAP - 1 || !text) return -1;
    // The text is copied into the row's own slot, so the caller's buffer need not outlive the
    // call.
    mystrcpy(epitetstore[row], text, EPITETTEXTCAP);
    epitetrec r{epitetstore[row], {}, {}};
    // kind and value must each hold n entries; those beyond EPITETREQS are ignored. Unfilled
    // places stay 0, which ends the list early.
    for (int i = 0; i < n && i < EPITETREQS; i++) {
        r.kind[i] = kind[i];
        r.value[i] = value[i];
    }
    epitet[row] = r;
    // The new row has taken the place of the old end row, so a new one must follow it or rows left
    // behind it could be counted.
    epitet[row + 1] = epitetrec{"end", {}, {}};
    return row;
}

int epitetcount() { return rowcount(); }

int epitetimp(int row)
{
    if (row < 0 || row >= EPITETCAP) return 0;
    // Importance grows with how demanding the row is. "the Flame of Evil" asks for paths at 4 and
    // 2 and gets 6; "the Colossus" asks for 100 hit points and gets 10; "the Master of Arcana"
    // gets 4 * 2 = 8. Kinds without a branch here, such as groups, fear, awe and scales, add
    // nothing, so "the Patient" has importance 0.
    int imp = 0;
    for (int i = 0; i < EPITETREQS && epitet[row].kind[i] != 0; i++) {
        const int k = epitet[row].kind[i];
        const int v = epitet[row].value[i];
        if (k == ek_dom || k == ek_undead || k == ek_demon || k == ek_any || k == ek_immortal ||
            k == ek_immobile || (k >= ek_path && k <= ek_path + 8))
            imp += v;
        else if (k == ek_nation)
            imp += 2;
        else if (k == ek_str)
            imp += v / 5;
        else if (k == ek_type)
            imp += 1;
        else if (k == ek_eyes)
            imp += v < 3 ? 1 : v - 2;
        else if (k == ek_hp)
            imp += std::max(1, v / 10);
        else if (k == ek_elements || k == ek_sorcery)
            imp += 4 * v;
        else if (k == ek_allpaths)
            imp += 8 * v;
    }
    return imp;
}

// Returns 1 when the row is unused and all its requirements hold for this commander, else 0. It is
// not a pure test: a group requirement that passes claims the group, so calling it twice for one
// god can give 1 and then 0.
int epitetok(int nat, int cnr, int row)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) {
        fatal("epitetok: bad cnr %d (nat %d, epnr %d)", cnr, nat, row);
        return 0;
    }
    if (row < 0 || row >= EPITETCAP) {
        fatalerror("epitetok: bad epnr");
        return 0;
    }
    const int u = com[cnr].unr;
    if (u < 0 || u > highestunit || u >= MAXUNITS) {
        fatal("epitetok: bad unr %d (nat %d, cnr %d, epnr %d)", u, nat, cnr, row);
        return 0;
    }
    const int type = unit[u].mnr;
    if (type < 0) {
        fatalerror("epitetok: bad mnr");
        return 0;
    }
    const int godcom = nat >= 0 && nat < MAXNATIONS ? nationgod(nat) : -1;
    const int godunit = godcom >= 0 && godcom < MAXCOMS ? com[godcom].unr : -1;
    // A nation without a god falls back on monster type 0 for the ek_godmale test.
    const int godtype = godunit >= 0 && godunit < MAXUNITS ? unit[godunit].mnr : 0;
    if (godtype < 0) {
        fatalerror("epitetok: bad godmnr");
        return 0;
    }
    const int owner = unit[u].owner;
    if (owner > 499 || owner < 0) {
        fatalerror("epitetok: bad player");
        return 0;
    }
    if (epitetused[row] > 0) return 0;
    const monrec &m = monster[type];
    bool hasdisc = false;
    for (int i = 0; i < EPITETREQS && epitet[row].kind[i] != 0; i++) {
        const int k = epitet[row].kind[i];
        const int v = epitet[row].value[i];
        // Kinds without a branch below, ek_any among them, pass as they are; ek_any thus only
        // raises the row's importance.
        bool ok = true;
        if (k == ek_dom)
            ok = com[cnr].domstr >= v;
        else if (k == ek_male)
            ok = flagtest(!female(type), v);
        else if (k == ek_nation)
            ok = nat == v;
        else if (k == ek_group) {
            // The group is claimed at once, before any later requirement is tested. The built-in
            // rows list their group last, so their other requirements have passed by then; keep
            // that order in new rows.
            const int g = std::clamp(v, 0, EPITETGROUPS - 1);
            ok = epitetgroup[g] == 0;
            if (ok) epitetgroup[g] = 1;
        } else if (k == ek_fear)
            ok = unitattr(u, ukey::fear, 1) >= v;
        else if (k == ek_awe)
            ok = unitattr(u, ukey::awe, 1) >= v;
        else if (k == ek_str)
            ok = getstr(u) >= v;
        else if (k == ek_undead)
            ok = flagtest(m.flags & mf_undead, v);
        else if (k == ek_demon)
            ok = flagtest(m.flags & mf_demon, v);
        else if (k == ek_immortal)
            ok = flagtest(m.flags & mf_immortal, v);
        else if (k == ek_immobile)
            ok = flagtest(m.flags & mf_immobile, v);
        else if (k == ek_inanimate)
            ok = flagtest(m.flags & mf_inanimate, v);
        else if (k == ek_disciple) {
            ok = isdisciple(nat) != 0;
            // Remembered for the check after the loop. The requirement's value is not looked at.
            hasdisc = true;
        } else if (k == ek_type)
            ok = type == v;
        else if (k == ek_godmale)
            ok = flagtest(!female(godtype), v);
        else if (k == ek_eyes)
            ok = monattr(type, ukey::eyes) + 2 >= v;
        else if (k == ek_hp)
            ok = m.hp >= v;
        else if (k >= ek_path && k <= ek_path + 8)
            ok = gm(cnr, k - ek_path) >= v;
        else if (k >= ek_elements && k <= ek_allpaths) {
            // Each path in the range must reach v: paths 0 to 3 for the elements, 4 to 7 for
            // sorcery, 0 to 8 for all. "# of the Elements" thus needs 3 in all four of its paths.
            const int lo = k == ek_sorcery ? 4 : 0;
            const int hi = k == ek_elements ? 3 : k == ek_sorcery ? 7 : 8;
            for (int p = lo; p <= hi && ok; p++) ok = gm(cnr, p) >= v;
        } else if (k >= ek_scale && k <= ek_scale + 5)
            ok = dominion[owner].scale[k - ek_scale] >= v;
        else if (k >= ek_negscale && k <= ek_negscale + 5)
            ok = dominion[owner].scale[k - ek_negscale] <= -v;
        if (!ok) return 0;
    }
    // A disciple takes only rows that ask for one, and other nations fail that requirement, so the
    // two draw from separate sets of rows.
    if (isdisciple(nat) && !hasdisc) return 0;
    return 1;
}

// Writes the god's titles and returns how many were given; 0 means bad input. The nation decides
// the wording and the disciple rules, while the unit's owner decides whose dominion record
// receives the titles.
int getepitet(int nat, int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) {
        fatal("ge: bad cnr %d (nat %d)", cnr, nat);
        return 0;
    }
    const int u = com[cnr].unr;
    if (u < 0 || u > highestunit || u >= MAXUNITS) {
        fatal("ge: bad unr %d (nat %d, cnr %d '%s')", u, nat, cnr, com[cnr].name);
        return 0;
    }
    if (unit[u].mnr < 0) {
        fatalerror("ge: bad mnr");
        return 0;
    }
    if (nat < 5 || nat >= MAXNATIONS) {
        fatal("ge: bad nation %d", nat);
        return 0;
    }
    const int player = unit[u].owner;
    if (player < 5 || player >= MAXNATIONS) {
        fatal("ge: bad player %d %d", player, nat);
        return 0;
    }
    std::fill(std::begin(epitetgroup), std::end(epitetgroup), 0);
    const int rows = rowcount();
    if (rows >= 9999) {
        fatalerror("ge: bang");
        return 0;
    }
    char *titles = dominion[player].titles;
    constexpr int cap = sizeof dominion[0].titles;
    titles[0] = 0;
    const int domstr = com[cnr].domstr;
    // A dominion strength of 6 gives (0..2 + 6) / 2, so 3 or 4 titles, before the nation's
    // attribute is added; the sum is held to 8.
    int wanted = std::min(8, std::max(1, (rndn(3) + domstr) / 2) + nationdefattr(nat, static_cast<nkey>(386)));
    // The bar for importance starts at the dominion strength, so strong gods are offered the
    // grander rows first.
    int minimp = domstr;
    if (isdisciple(nat)) {
        wanted = 1;
        // On the first draw only "the Hand of $" (15 / 5 = 3) among the built-in disciple rows
        // clears this bar. It drops to 0 right after, which lets in "the Mouth of $" and "the
        // Voice of $".
        minimp = 1;
    }
    dbg("getepitet n%d, tl%d, player%d\n", nat, kingdom[nat].nationnr, player);
    const bool fem = female(unit[u].mnr);
    const int wg = wordgroup(nat);
    const int leader = kingdom[nat].nationnr;
    const int leadergod = leader >= 0 && leader < MAXNATIONS ? kingdom[leader].god : -1;
    int given = 0;
    // An empty table skips the loop, so no row is drawn from nothing, and the god gets the
    // fallback title.
    for (int k = 0; rows > 0; k++) {
        const int r = rndn(rows);
        // Importance must be tested first: epitetok claims the row's group, and a row then turned
        // down as too minor would block its group for this god.
        if (epitetimp(r) >= minimp && epitetok(nat, cnr, r)) {
            char text[cap];
            mystrcpy(text, epitet[r].text, cap);
            replaceall(text, cap, "#", [&] { return words[wg][fem][rndn(5)]; });
            // "!!" must go before "!", or "!! Chosen Shield" would become "HeHe Chosen Shield"
            // instead of "His Chosen Shield". "$" comes last, so signs within the leader god's
            // name are left as they are.
            replaceall(text, cap, "!!", [&] { return fem ? "Her" : "His"; });
            replaceall(text, cap, "!", [&] { return fem ? "She" : "He"; });
            if (leadergod >= 0 && leadergod < MAXCOMS)
                replaceall(text, cap, "$", [&] { return com[leadergod].name; });
            // Room for both texts, the comma and space, and the closing zero; the cut to cap comes
            // only with the copy below. Titles of importance 9 or more go in front, so a cut at
            // the end hits the lesser ones first.
            char joined[2 * cap + 4];
            if (titles[0] == 0)
                std::snprintf(joined, sizeof joined, "%s", text);
            else if (epitetimp(r) < 9)
                std::snprintf(joined, sizeof joined, "%s, %s", titles, text);
            else
                std::snprintf(joined, sizeof joined, "%s, %s", text, titles);
            mystrcpy(titles, joined, cap);
            epitetused[r]++;
            minimp--;
            given++;
        }
        // The bar falls after draws 0, 32, 64 and so on, besides falling with each title given.
        // From a strength of 6 with nothing given it reaches 0 after draw 160, when rows without
        // weighty requirements come in.
        if (k % 32 == 0) {
            minimp--;
            dbg2("  k%d tries%d minimp%d\n", k, given, minimp);
        }
        // The goal loosens with time: a god due 4 titles may stop at 3 from draw 150 and at 2 from
        // draw 250, but not before it has one.
        if (given >= 1 && (given >= wanted || (k >= 150 && given >= std::max(wanted - 1, 1)) ||
                           (k >= 250 && given >= std::max(wanted - 2, 1))))
            break;
        // Past ten thousand draws the table has nothing more for this god;
        // it keeps what it got rather than drawing forever.
        if (k > 10000) break;
    }
    if (given == 0) {
        // No row fits this god at all: it still gets a title to show.
        mystrcpy(titles, "Ruler of nothing", cap);
        // Counts as one title for the caller, though no table row was used up.
        return 1;
    }
    dbg("  success: %s\n", titles);
    return given;
}

void allepitets()
{
    // Cleared once for the whole pass and not per nation, so no two gods share a row.
    // Lower-numbered nations draw first.
    std::fill(std::begin(epitetused), std::end(epitetused), 0);
    for (int n = 0; n < MAXNATIONS; n++) {
        // Set for each nation, also those skipped below.
        kingdom[n].kval1 = static_cast<int16_t>(n);
        if (kingdom[n].controller != 1 && kingdom[n].controller != 2) continue;
        // A seat whose god has not been made yet has nothing to name.
        if (kingdom[n].god < 0) {
            // Passing a negative commander on would end in getepitet's fatal check.
            mess("*** allepitets: nation %d has no god\n", n);
            continue;
        }
        getepitet(n, kingdom[n].god);
    }
}
