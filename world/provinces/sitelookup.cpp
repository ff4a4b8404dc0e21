/*
 * Answers questions about magic sites by walking a site's key-value pairs or the fixed site slots
 * of a province. The two lookups that set lastsiteslot reset it to -1 first, so a caller must read
 * it before the next such call. The world-wide functions run gf2 over provinces 1 to lastland,
 * with the dominion nation's attributes counted and the fort holder's left out.
 */
#include "world/provinces/sitelookup.h"

#include <algorithm>

#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/lastrow.h"
#include "world/provinces/sites.h"

int lastsiteslot = -1;

namespace {

bool validsite(int s)
{
    return s >= 1 && s < MAXSITES;
}

// The flags word of the world-wide sums: bit 0 counts sites nobody has found.
int anysiteflag(int flags)
{
    return flags & 1;
}

}  // namespace

int siteattr(int s, nkey key)
{
    return siteattrnth(s, key, 0, 0);
}

// Only pairs with the wanted key advance the count, and key 0 ends the list. With the key stored
// twice, n = 1 gives the second value and n = 2 gives def.
int siteattrnth(int s, nkey key, int def, int n)
{
    if (!validsite(s) || n < 0) return def;
    int k = 0;
    for (int i = 0; i < siteattrcap && site[s].attr[i][0] != 0; i++) {
        if (site[s].attr[i][0] != keynr(key)) continue;
        if (k++ == n) return static_cast<int>(site[s].attr[i][1]);
    }
    return def;
}

int sitehasattr(int s, nkey key, int value)
{
    if (!validsite(s)) return 0;
    for (int i = 0; i < siteattrcap && site[s].attr[i][0] != 0; i++)
        if (site[s].attr[i][0] == keynr(key) && site[s].attr[i][1] == value) return 1;
    return 0;
}

int landhassite(int nat, int lnr, int s, int ifknown, int ifhidden)
{
    lastsiteslot = -1;
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "landhassite: bad lnr");
    for (int i = 0; i < LANDSITES; i++) {
        if (land[lnr].sites[i] != s || s == 0) continue;
        // A nation number outside the table skips the knowledge test, so any slot holding the site
        // counts. A slot that fails the test does not end the search, as a later slot may hold the
        // same site.
        if (nat >= 0 && nat < MAXNATIONS) {
            const bool known = land[lnr].siteknown[nat][i] != 0;
            if (!(known ? ifknown : ifhidden)) continue;
        }
        lastsiteslot = i;
        return 1;
    }
    return 0;
}

int landhasthrone(int lnr)
{
    lastsiteslot = -1;
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "landhasthrone: bad lnr");
    for (int i = 0; i < LANDSITES; i++) {
        const int s = land[lnr].sites[i];
        // Thrones are the rarities 11..14, as the throne bits count them; a
        // site of search level above 10 counts too.
        if (validsite(s) && ((site[s].rarity >= 11 && site[s].rarity <= 14) || site[s].level > 10)) {
            lastsiteslot = i;
            return s;
        }
    }
    return 0;
}

int getsiteknown(int nat, int lnr, int slot)
{
    if (lnr < 0 || slot < 0 || slot >= LANDSITES) return 0;
    fatalif(lnr >= MAXLAND, "getsiteknown: bad lnr");
    if (nat >= 0) return nat < MAXNATIONS ? land[lnr].siteknown[nat][slot] : 0;
    const int s = land[lnr].sites[slot];
    if (!validsite(s)) return 0;
    if (site[s].level == 0) return 1;
    // Only knowledge rows from 5 up are asked here.
    for (int n = 5; n < MAXNATIONS; n++)
        if (land[lnr].siteknown[n][slot]) return 1;
    return 0;
}

int worldsiteattr(nkey key, int sum, int flags)
{
    int v = 0;
    for (int l = 1; l <= lastland(); l++) {
        const int g = gf2(l, key, sum, anysiteflag(flags), 1, 0);
        // The maximum starts from 0, so negative values alone give 0.
        v = sum ? v + g : std::max(v, g);
    }
    return v;
}

int randlandwithattr(nkey key, int value, int flags)
{
    int n = 0;
    for (int l = 1; l <= lastland(); l++)
        if (gf2(l, key, 1, anysiteflag(flags), 1, 0) == value) n++;
    if (n == 0) return -1;
    // Both passes must use the same test, or pick would not match the count. With three matches
    // and pick 2, two are passed over and the third is returned.
    int pick = rndn(n);
    for (int l = 1; l <= lastland(); l++) {
        if (gf2(l, key, 1, anysiteflag(flags), 1, 0) != value) continue;
        if (pick-- == 0) return l;
    }
    return -1;
}

int sitesfound(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    int n = 0;
    for (int slot = 0; slot < LANDSITES; slot++)
        if (land[lnr].siteknown[0][slot] != 0) n++;
    return n;
}
