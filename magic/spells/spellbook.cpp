/*
 * Builds and queries the list of spell numbers that each nation may cast. A book is a fixed row of
 * 16-bit numbers ended by a negative entry or by its full length. The normal rebuild scans the
 * spell table once into candidate lists, empties the book, adds the default spells and then the
 * researched ones, going through an append that refuses duplicates. The arena and independent
 * builds can instead overwrite the book from slot 0 by research level. Order matters: whatever
 * should survive must be added after the last step that empties or overwrites.
 */
#include "magic/spells/spellbook.h"

#include <strings.h>

#include <array>
#include <span>
#include <vector>

#include "world/tables/spell.h"
#include "magic/spells/indepspells.h"
#include "magic/spells/magicpaths.h"
#include "magic/spells/research.h"
#include "world/tables/spellattrs.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/lastrow.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey sk_restricted = static_cast<ukey>(278);
constexpr ukey sk_notfornation = static_cast<ukey>(279);
constexpr ukey sk_homerealm = static_cast<ukey>(602);
constexpr ukey sk_godpathspell = static_cast<ukey>(750);
constexpr ukey mk_indepspells = static_cast<ukey>(480);
constexpr nkey nk_homerealm = static_cast<nkey>(289);
constexpr nkey nk_ownpriestspells = static_cast<nkey>(156);

constexpr int school_divine = 7;
constexpr int school_national = -2;
constexpr int path_holy = 9;
constexpr int ritualeffect = 10000;
// A rewrite stops here so that a terminator always follows.
constexpr int rewritecap = SPELLBOOKLEN - 1;

// Research levels 128..253 are stored as bytes that read negative; they
// never qualify.
bool ordinarylevel(const spellrec &s) { return s.reslevel >= 0 && s.reslevel <= 127; }

bool goodnation(int nation) { return nation >= 0 && nation < MAXNATIONS; }

// Tells whether the key is present at all, even with value 0, which a test of the value could not
// show.
bool haskey(int snr, ukey key)
{
    const spellrec &s = spell[snr];
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++)
        if (s.attrkey[i] == keynr(key)) return true;
    return false;
}

// A spell whose first restricted value is 0 counts as open to all in the
// arena and independent rewrites; otherwise it must name the nation.
bool arenaopen(int snr, int nation)
{
    return spellattr(snr, sk_restricted) == 0 || spellhasattr(snr, sk_restricted, nation);
}

// Rewrites the book from slot 0 with every spell of research level 0..level.
int levelfill(int nation, int level)
{
    int16_t *book = spellbook[nation];
    int n = 0;
    // Rows are written directly without a duplicate check, which is enough because each table row
    // is visited once. A full book cuts the list short without a message.
    for (int i = 0; i < MAXSPELLS && !isspellend(i) && n < rewritecap; i++) {
        const spellrec &s = spell[i];
        if (s.path[0] < 0 || s.school == -1 || !ordinarylevel(s) || s.reslevel > level) continue;
        if (arenaopen(i, nation)) book[n++] = int16_t(i);
    }
    book[n] = -1;
    return n;
}

bool indepmage(int unr, int nation, int lnr)
{
    const unitrec &u = unit[unr];
    // Units that are elsewhere, owned by others or dead are dropped before the commander lookup. A
    // unit that is no commander has a negative number there and fails too.
    if (u.lnr != lnr || u.owner != nation || u.hp <= 0) return false;
    const int cnr = u2c(unr);
    return cnr >= 0 && haspaths(cnr);
}

}  // namespace

int addtospellbook(int snr, int nation)
{
    // Negative spell numbers are turned away quietly, so a failed name lookup can be passed
    // straight in, as addtospellbookname does.
    if (snr < 0 || nation < 0) return -1;
    fatalif(nation >= MAXNATIONS, "addtospellbook: bad player");
    int16_t *book = spellbook[nation];
    int i = 0;
    // One pass does two jobs: it finds an existing entry, whose index is returned, or stops at the
    // first free slot.
    for (; i < SPELLBOOKLEN && book[i] >= 0; i++)
        if (book[i] == snr) return i;
    if (i >= SPELLBOOKLEN) {
        mess("*** out of space in spellbook\n");
        return -1;
    }
    book[i] = int16_t(snr);
    // The old terminator was just overwritten, so a new one must follow. In the last slot none
    // fits, and readers stop at SPELLBOOKLEN.
    if (i + 1 < SPELLBOOKLEN) book[i + 1] = -1;
    return i;
}

int addtospellbookname(const char *name, int nation)
{
    return addtospellbook(spellname2nbr(name), nation);
}

namespace {

// The rows a rebuilt book is chosen from, in the table's order: which rows
// are candidates depends on the spell alone, so a rebuild of every nation's
// book looks over the whole table once rather than three times a nation.
struct bookrows {
    std::array<int, 9> basic;         // first spell of each path with a level, -1 none
    std::vector<int> holy;            // priest spells of an ordinary level
    std::vector<int> national;        // national start spells
    std::vector<int> researchable;    // spells of the research schools
};

// One row can land in several lists, for instance as the basic spell of its path and as a
// researchable spell. The append in addtospellbook keeps it from entering the book twice.
bookrows scanrows()
{
    bookrows r;
    r.basic.fill(-1);
    for (int i = 0; i < MAXSPELLS && !isspellend(i); i++) {
        const spellrec &s = spell[i];
        // The first row found for a path keeps the place, so the order of the spell table decides
        // which spell is the basic one.
        if (s.path[0] >= 0 && s.path[0] <= 8 && s.pathlevel[0] >= 1 && r.basic[s.path[0]] < 0) r.basic[s.path[0]] = i;
        if (s.school == school_divine && s.path[0] == path_holy && ordinarylevel(s)) r.holy.push_back(i);
        if (s.school == school_national && ordinarylevel(s)) r.national.push_back(i);
        if (ordinarylevel(s) && s.path[0] >= 0 && s.school >= 0 && s.school < school_divine)
            r.researchable.push_back(i);
    }
    return r;
}

void fillbasic(int nation, const bookrows &r)
{
    dbg2("creating default spellbook for player %d\n", nation);
    fatalif(!goodnation(nation), "defaultspellbook: bad player");
    // Empties the book by ending it at slot 0. Everything added earlier is gone, so this has to
    // come before the other fill steps.
    spellbook[nation][0] = -1;
    // One basic spell of each path, whatever its school or restrictions.
    for (int p = 0; p <= 8; p++)
        if (r.basic[p] >= 0) addtospellbook(r.basic[p], nation);
    const int godp = godpath(nation);
    dbg("priestspellpath is %d\n", godp);
    const bool ownpriests = nationdefattr(nation, nk_ownpriestspells) > 0;
    for (const int i : r.holy) {
        // A nation with its own priest spells loses the general ones, those whose restricted value
        // reads 0. Spells restricted to it still pass the next test.
        if (ownpriests && spellattr(i, sk_restricted) == 0) continue;
        if (spellrestricted(i, nation)) continue;
        // A spell tied to god paths needs one of its values to equal this nation's path; a spell
        // without the key is open to any god.
        if (haskey(i, sk_godpathspell) && !spellhasattr(i, sk_godpathspell, godp)) continue;
        addtospellbook(i, nation);
    }
    // National start spells carry the nation's number as research level.
    for (const int i : r.national)
        if (spell[i].reslevel == nation) addtospellbook(i, nation);
}

void fillresearched(int nation, const bookrows &r)
{
    const spellstuffrec &st = spellstuff[nation];
    for (const int i : r.researchable) {
        const spellrec &s = spell[i];
        // A spell counts as researched when its school has reached its level, so school level 4
        // admits levels 0 to 4. Spells on the nation's epic list get in without that, but the
        // restriction test still applies to them.
        const bool researched = st.reslevel[s.school] >= s.reslevel || epicspellindex(nation, i) >= 0;
        if (researched && !spellrestricted(i, nation)) addtospellbook(i, nation);
    }
}

}  // namespace

void defaultspellbook(int nation)
{
    fillbasic(nation, scanrows());
}

void updspellbook(int nation)
{
    // The same scan serves both fills. Basic must run first because it empties the book.
    const bookrows r = scanrows();
    fillbasic(nation, r);
    fillresearched(nation, r);
}

void updspellbooks()
{
    const bookrows r = scanrows();
    for (int n = 0; n < MAXNATIONS; n++) {
        fillbasic(n, r);
        fillresearched(n, r);
    }
}

int arenaspellbook(int nation, int level)
{
    // Stops on a bad nation before levelfill, which indexes the book table without a check of its
    // own.
    fatalif(!goodnation(nation), "arenaspellbook: bad player");
    return levelfill(nation, level);
}

void cispellbook(int nation, int lnr)
{
    dbg2("Create indep. spellbook %d\n", nation);
    fatalif(nation >= MAXNATIONS, "cispellbook: bad player");
    // Checked before defaultspellbook, which would stop the program on a negative nation.
    if (nation < 0) return;
    defaultspellbook(nation);
    for (int u = 0; u <= lastunit(); u++) {
        if (!indepmage(u, nation, lnr)) continue;
        // A value of 0 means no level of its own: the mage then gets 6 with a startdom of 1 or
        // more, else 3. A negative value skips the rewrite and leaves the book as it stands.
        int level = int(unitattr(u, mk_indepspells, 0));
        if (level == 0) level = unitattr(u, ukey::startdom, 0) >= 1 ? 6 : 3;
        // Each mage's level rewrite replaces what the book held before.
        if (level >= 0) levelfill(nation, level);
        const std::span<const char *const> names = indepspellnames(unit[u].mnr);
        std::array<int, 64> snrs;
        // The numbers go into a fixed array of 64, so a longer name list must stop the program
        // before it is filled.
        fatalif(names.size() > snrs.size(), "cispellbook: too many spells for a mage");
        spellnames2nbrs(names.data(), int(names.size()), snrs.data());
        // Names that were not found come back negative and are skipped. The rest are added after
        // the rewrite, so this mage's level fill cannot wipe them.
        for (size_t k = 0; k < names.size(); k++)
            if (snrs[k] >= 0) addtospellbook(snrs[k], nation);
    }
}

// Restricted and home realm entries work as one list of alternatives: a single match opens the
// spell, and entries without a match bar it. With restricted values 5 and 9, nation 9 is barred by
// the first and cleared by the second. A negative nation matches nothing and is barred by the
// first such entry.
int spellrestricted(int snr, int nation)
{
    if (snr < 0 || snr >= MAXSPELLS) return 0;
    const spellrec &s = spell[snr];
    bool barred = false;
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++) {
        const int key = s.attrkey[i];
        if (key == keynr(sk_restricted)) {
            if (nation < 0) return 1;
            if (s.attrval[i] == nation) {
                barred = false;
                break;
            }
            barred = true;
        } else if (key == keynr(sk_homerealm)) {
            if (nation < 0) return 1;
            if (nationdefhasattr(nation, nk_homerealm, int(s.attrval[i]))) {
                barred = false;
                break;
            }
            barred = true;
        }
    }
    // A separate pass, since the loop above can break off early. An exclusion naming the nation
    // bars it even when a restricted or home realm entry matched.
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++)
        if (s.attrkey[i] == keynr(sk_notfornation) && s.attrval[i] == nation) return 1;
    return barred ? 1 : 0;
}

int spellbookindex(int nation, int snr)
{
    if (!goodnation(nation)) return -1;
    const int16_t *book = spellbook[nation];
    for (int i = 0; i < SPELLBOOKLEN && book[i] >= 0; i++)
        if (book[i] == snr) return i;
    return -1;
}

int knowsspell(int nation, const char *name)
{
    if (!goodnation(nation) || !name) return 0;
    const int16_t *book = spellbook[nation];
    for (int i = 0; i < SPELLBOOKLEN && book[i] >= 0; i++) {
        const int s = book[i];
        // Row 0 is passed over here, so its name is not reported as known.
        if (s > 0 && s < MAXSPELLS && strcasecmp(spell[s].name, name) == 0) return 1;
    }
    return 0;
}

int countbookspells(int nation, int kind)
{
    if (!goodnation(nation)) return 0;
    const int16_t *book = spellbook[nation];
    int n = 0;
    for (int i = 0; i < SPELLBOOKLEN && book[i] >= 0; i++) {
        const int s = book[i];
        if (s >= MAXSPELLS) continue;
        // Effects from 10000 up are rituals. grbs repeats this test and the bound on the row
        // number, and the two must agree for its pick to land on a counted entry.
        const bool ritual = spell[s].effect >= ritualeffect;
        if (ritual == (kind != 0)) n++;
    }
    return n;
}

int grbs(int nation)
{
    fatalif(nation >= MAXNATIONS, "grbs: bad player");
    if (nation < 0) return 0;
    const int rituals = countbookspells(nation, 1);
    if (rituals == 0) return 0;
    // The pick is counted down over the rituals in book order: a pick of 2 passes two of them and
    // returns the third. Drawing after the empty check keeps rndn from being asked for a choice
    // among none.
    int pick = rndn(rituals);
    const int16_t *book = spellbook[nation];
    for (int i = 0; i < SPELLBOOKLEN && book[i] >= 0; i++) {
        const int s = book[i];
        if (s < MAXSPELLS && spell[s].effect >= ritualeffect && pick-- == 0) return s;
    }
    return 0;
}
