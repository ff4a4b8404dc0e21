/*
 * Keeps the table of magic sites, places, removes and reveals them in province slots, and collects
 * the attribute values that apply to a province. Knowledge is stored per nation and slot, so it
 * has to be reset whenever a slot changes its site. Adding and removing both finish with
 * updthronebits, which keeps the throne bits in step with the slots. gf2 and gf3 filter slots by
 * what the fort holder knows and pairs by the throne claim, then turn to the population type, the
 * dominion nation and the holder's own attributes.
 */
#include "world/provinces/sites.h"

#include <cstring>

#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"

siterec site[MAXSITES];
int lastsitefound = -1;
int32_t poptypedef[MAXPOPTYPES][POPTYPEATTRS][2];

namespace {

// Initialising this constant runs resetsites, so the "None" row, the end row and the free mod rows
// are set up without a separate call.
const int sites_ready = (resetsites(), 1);

constexpr int64_t k_claim = 276;    // site keys after it need a claimed throne
constexpr int32_t modsiteloc = 0x303FF;  // where a mod's new site may be placed
constexpr int maxpoptype = 249;

void checkland(int lnr, const char *msg)
{
    fatalif(lnr >= MAXLAND, msg);
}

void checksite(int snr, const char *msg)
{
    fatalif(snr >= MAXSITES, msg);
}

// The site's pairs that apply in the province: all of them once its throne
// is claimed, otherwise those before the claim divider.
template <class Fn>
void eachpair(int snr, int lnr, Fn fn)
{
    if (snr <= 0 || snr >= MAXSITES) return;
    const siterec &s = site[snr];
    bool claimed = land[lnr].claimed >= 1;
    for (int i = 0; i < siteattrcap && s.attr[i][0] != 0; i++) {
        // The position of a pair matters: one stored after key 276 has no effect until the
        // province's claimed value reaches 1.
        if (s.attr[i][0] == k_claim && !claimed) return;
        // A callback that returns false ends the walk early.
        if (!fn(s.attr[i][0], s.attr[i][1])) return;
    }
}

// The fort holder decides which of a province's sites count.
int holderof(int lnr, const char *msg)
{
    // The holder is used as a row of siteknown, so a fort owner outside that table is fatal, even
    // when the caller asks for unknown sites too.
    int p = land[lnr].fortowner;
    fatalif(p < 0 || p >= LANDNATIONS, msg);
    return p;
}

bool slotcounts(int lnr, int slot, int holder, int anysite)
{
    if (land[lnr].sites[slot] <= 0) return false;
    return anysite || land[lnr].siteknown[holder][slot] != 0;
}

void setknown(int lnr, int slot, uint8_t v)
{
    for (int n = 0; n < LANDNATIONS; n++) land[lnr].siteknown[n][slot] = v;
}

// Returns the first match, so with the same site in two slots removesite and revealsite act on the
// lower one only.
int findslot(int lnr, int snr)
{
    for (int i = 0; i < LANDSITES; i++)
        if (land[lnr].sites[i] == snr) return i;
    return -1;
}

}  // namespace

void clearsite(int snr)
{
    fatalif(snr < 0 || snr >= MAXSITES, "clearsite: bad site");
    std::memset(&site[snr], 0, sizeof site[snr]);
    // Zero would read as a real picture and path, so both get -1 after the wipe.
    site[snr].icon = -1;
    site[snr].path = -1;
}

void setsitename(int snr, std::string_view name)
{
    fatalif(snr < 0 || snr >= MAXSITES, "setsitename: bad site");
    char *dst = site[snr].name;
    // Names are cut to 35 bytes. The rest of the field is zeroed, which ends the string and leaves
    // nothing of a longer old name.
    size_t n = name.size() < sizeof site[snr].name - 1 ? name.size() : sizeof site[snr].name - 1;
    std::memcpy(dst, name.data(), n);
    std::memset(dst + n, 0, sizeof site[snr].name - n);
}

void setsiteend(int snr)
{
    clearsite(snr);
    setsitename(snr, "end");
    // The path value 99 is what stops the name search in sitename2nr.
    site[snr].path = sitepath_end;
    site[snr].level = sitepath_end;
    site[snr].rarity = sitepath_end;
    // Rows past the end are free for mods.
    for (int i = snr + 1; i < MAXSITES; i++) {
        clearsite(i);
        site[i].rarity = -1;
        site[i].loc = modsiteloc;
    }
}

void resetsites()
{
    // Only the rows below the end are cleared here, since setsiteend clears the end row and
    // everything past it.
    for (int i = 0; i < SITEEND_SHIPPED; i++) clearsite(i);
    setsitename(0, "None");
    setsiteend(SITEEND_SHIPPED);
}

// Returns the key's position when the pairs are read as one flat list, so pair 3 gives 6, or -1
// for a bad argument or a full list. With replace set, the first pair of that key is overwritten,
// and a new pair is appended when there is none. Without it, a second pair with the same key can
// be added.
int setsiteattr(int snr, nkey key, int64_t value, int replace)
{
    if (snr < 0 || snr >= MAXSITES || keynr(key) <= 0) return -1;
    siterec &s = site[snr];
    for (int i = 0; i < siteattrcap; i++) {
        if (replace && s.attr[i][0] == keynr(key)) {
            s.attr[i][1] = value;
            return 2 * i;
        }
        if (s.attr[i][0] != 0) continue;
        s.attr[i][0] = keynr(key);
        s.attr[i][1] = value;
        // Ends the list again behind the new pair, so old contents further on cannot come back
        // into use.
        if (i + 1 < siteattrcap) s.attr[i + 1][0] = 0;
        return 2 * i;
    }
    return -1;
}

int addfeatnr(int lnr, int snr, int randomslot)
{
    checkland(lnr, "addfeatnr: bad lnr");
    checksite(snr, "addfeatnr: bad featnr");
    if (snr < 1 || lnr < 0) return -1;
    landrec &l = land[lnr];
    int slot = -1;
    if (randomslot) {
        // One random slot is tried. If it is taken, the loop below picks the lowest free slot, so
        // a free slot is found whenever there is one.
        int r = rndn(LANDSITES);
        if (l.sites[r] <= 0) slot = r;
    }
    for (int i = 0; slot < 0 && i < LANDSITES; i++)
        if (l.sites[i] <= 0) slot = i;
    if (slot < 0) return -1;
    l.sites[slot] = int16_t(snr);
    // Marks left in the slot by an earlier site must not pass to the new one.
    setknown(lnr, slot, 0);
    // A site that needs no search is known at once to whoever holds the fort.
    if (site[snr].level <= 0 && l.fortowner >= 0 && l.fortowner < LANDNATIONS)
        l.siteknown[l.fortowner][slot] = 1;
    updthronebits(lnr);
    return slot;
}

int addfeatname(int lnr, const char *name)
{
    int snr = sitename2nr(name);
    if (snr < 0) return -1;
    return addfeatnr(lnr, snr, 0);
}

int addsiteat(int lnr, int snr, int who)
{
    if (snr < 1 || lnr < 0) return -1;
    int slot = addfeatnr(lnr, snr, 1);
    if (slot < 0) return slot;
    landrec &l = land[lnr];
    // Who is told: -3 nobody, -1 every row, -2 the fort holder, a positive number that nation. The
    // -3 case has to wipe the marks because addfeatnr may already have told the fort holder. Other
    // values leave what addfeatnr set.
    if (who == -3) {
        setknown(lnr, slot, 0);
    } else if (who == -1) {
        setknown(lnr, slot, 1);
    } else if (who == -2) {
        if (l.fortowner >= 0 && l.fortowner < LANDNATIONS) l.siteknown[l.fortowner][slot] = 1;
    } else if (who > 0 && who < LANDNATIONS) {
        l.siteknown[who][slot] = 1;
    }
    return slot;
}

int removesite(int lnr, int snr)
{
    checkland(lnr, "removesite: bad lnr");
    checksite(snr, "removesite: bad featnr");
    if (snr <= 0 || lnr < 0) return 0;
    int slot = findslot(lnr, snr);
    if (slot < 0) return 0;
    setknown(lnr, slot, 0);
    land[lnr].sites[slot] = 0;
    // The bits are summed from the slots, so this must come after the slot is emptied.
    updthronebits(lnr);
    return 1;
}

int revealsite(int lnr, int snr)
{
    checkland(lnr, "revealsite: bad lnr");
    checksite(snr, "revealsite: bad featnr");
    if (snr <= 0 || lnr < 0) return 0;
    int slot = findslot(lnr, snr);
    if (slot < 0) return 0;
    setknown(lnr, slot, 1);
    return 1;
}

// Ignores case and returns the lowest matching row. The search ends at the first row whose path is
// 99 or more, so rows past the end row are not looked at.
int sitename2nr(const char *name)
{
    fatalif(name == nullptr, "sitename2nr: bad ptr");
    for (int i = 0; i < MAXSITES && site[i].path < sitepath_end; i++)
        if (mystrcasecmp(site[i].name, name) == 0) return i;
    return -1;
}

void updthronebits(int lnr)
{
    checkland(lnr, "updthronebits: bad lnr");
    if (lnr < 0) return;
    landrec &l = land[lnr];
    int level = 0;
    // Each throne adds its rarity less 10, so rarities 12 and 13 together give 5.
    for (int s : l.sites)
        if (s > 0 && s < MAXSITES && site[s].rarity >= 11 && site[s].rarity <= 14)
            level += site[s].rarity - 10;
    // Three thrones of rarity 13 would sum to 9, which does not fit in three bits, so the sum is
    // held at 7 and the other flags in lval3 stay untouched.
    if (level > thronemask) level = thronemask;
    l.lval3 = int16_t((l.lval3 & ~thronemask) | (level > 0 ? level : 0));
}

int gf2(int lnr, nkey key, int summode, int anysite, int withdominion, int withholder)
{
    lastsitefound = -1;
    checkland(lnr, "gf2");
    if (lnr < 0) return 0;
    int holder = holderof(lnr, "gf2: bad p");
    const landrec &l = land[lnr];
    int64_t total = 0;
    bool found = false;
    // Without summode the largest non-zero value wins. Values 0 and -3 give -3, values -3 and 2
    // give 2, and 0 comes back only when nothing non-zero was found.
    auto take = [&](int64_t v) {
        if (summode) {
            total += v;
        } else if (v != 0 && (!found || total < v)) {
            total = v;
            found = true;
        }
    };
    for (int slot = 0; slot < LANDSITES; slot++) {
        if (!slotcounts(lnr, slot, holder, anysite)) continue;
        eachpair(l.sites[slot], lnr, [&](int64_t k, int64_t v) {
            if (k == keynr(key)) take(v);
            return true;
        });
    }
    if (l.popnr >= 0 && l.popnr <= maxpoptype && keynr(key) > 0) take(poptypeattr(l.popnr, key));
    if (withdominion && l.domstr > 0 && l.domnation >= 0 && l.domnation < MAXNATIONS)
        take(nationdefattr(l.domnation, key));
    if (withholder && holder < MAXNATIONS) {
        int64_t v = nationdefattr(holder, key);
        // The holder is compared last: 4 against a total of 3 returns 4, while 2 falls through and
        // the 3 is returned.
        if (summode) total += v;
        else if (v != 0 && (!found || v >= total)) return int32_t(v);
    }
    return int32_t(total);
}

int landsiteattr(int lnr, nkey key, int summode, int anysite)
{
    return gf2(lnr, key, summode, anysite, 1, 0);
}

// Returns the n-th value, from 0, in a fixed order: sites by slot, population type, dominion
// nation, holder. The count in seen runs on across these sources. If the sites hold two matches, n
// = 2 gives the population type's value when that is not zero. lastsitefound is set only when a
// site supplied the value.
int gf3(int lnr, nkey key, int anysite, int withdominion, int withholder, int def, int n)
{
    lastsitefound = -1;
    checkland(lnr, "gf3");
    if (lnr < 0) return def;
    int holder = holderof(lnr, "gf3: bad p");
    const landrec &l = land[lnr];
    int seen = 0;
    int64_t result = def;
    bool done = false;
    for (int slot = 0; slot < LANDSITES && !done; slot++) {
        if (!slotcounts(lnr, slot, holder, anysite)) continue;
        int snr = l.sites[slot];
        eachpair(snr, lnr, [&](int64_t k, int64_t v) {
            if (k != keynr(key)) return true;
            // A zero value in a site's list uses up a place in the count, unlike the zeros that
            // take skips further down.
            if (seen++ != n) return true;
            result = v;
            lastsitefound = snr;
            done = true;
            return false;
        });
    }
    if (done) return int32_t(result);
    auto take = [&](int64_t v) {
        if (done || v == 0) return;
        if (seen++ == n) {
            result = v;
            done = true;
        }
    };
    if (l.popnr >= 0 && l.popnr <= maxpoptype && keynr(key) > 0) take(poptypeattr(l.popnr, key));
    if (withdominion && l.domstr > 0 && l.domnation >= 0 && l.domnation < MAXNATIONS)
        take(nationdefattr(l.domnation, key));
    if (withholder && holder < MAXNATIONS) {
        for (int i = 0; i < 10 && !done; i++) {
            int v = nationdefattrnth(holder, key, def, i);
            // The default doubles as the end mark here, so a holder value equal to def stops the
            // walk.
            if (v == def) break;
            if (seen++ == n) {
                result = v;
                done = true;
            }
        }
    }
    return done ? int32_t(result) : def;
}

int fndf(int lnr, nkey key, int64_t value, int anysite)
{
    checkland(lnr, "fndf");
    if (lnr < 0) return 0;
    const landrec &l = land[lnr];
    int holder = l.fortowner;
    int hit = 0;
    for (int slot = 0; slot < LANDSITES && !hit; slot++) {
        if (l.sites[slot] <= 0) continue;
        // Unlike gf2 and gf3, a fort owner outside the table is not fatal here. It means that no
        // slot counts unless anysite is set.
        if (!anysite && (holder < 0 || holder >= LANDNATIONS || !l.siteknown[holder][slot])) continue;
        eachpair(l.sites[slot], lnr, [&](int64_t k, int64_t v) {
            if (k == keynr(key) && v == value) hit = 1;
            return !hit;
        });
    }
    return hit;
}

int indepknownsites(int lnr)
{
    checkland(lnr, "indepknownsites: bad lnr");
    if (lnr < 0) return 0;
    int n = 0;
    // The count ends at the first empty slot.
    for (int slot = 0; slot < LANDSITES && land[lnr].sites[slot] > 0; slot++)
        if (land[lnr].siteknown[0][slot]) n++;
    return n;
}
