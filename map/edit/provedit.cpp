/*
 * Changes the province records and planes behind the map editor: terrain bits, border kinds, start
 * teams, numbering, neighbour links and zoom. A province number is used in three places, as index
 * into landmap and land, as value in the neighbour lists and as pixel value in the border image,
 * so inserting or removing a province has to move all of them. Terrain toggles end in
 * maskconsistent, which drops bits that cannot stand together. addeditorplane ties the plane work
 * together: it copies a picture, registers it as a plane, makes it active, and derives markers,
 * areas, links and zoom in that order.
 */
#include "map/edit/provedit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "map/border/borderimg.h"
#include "map/edit/areas.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/view/mapview.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "world/provinces/border.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

namespace {

// Slot 0 passes this test; functions that need a real province check for 1 or more themselves.
bool inmap(int lnr)
{
    return lnr >= 0 && lnr < MAXLAND;
}

}  // namespace

// Sea decides: a sea province loses freshwater, swamp, waste and farm, and any other province
// loses deep sea. Forest and highlands are left on both.
void maskconsistent(int lnr)
{
    if (!inmap(lnr)) return;
    uint64_t &m = landmap[lnr].terrain;
    if (m & tmask(tb_sea))
        m &= ~(tmask(tb_freshwater) | tmask(tb_swamp) | tmask(tb_waste) | tmask(tb_farm));
    else
        m &= ~tmask(tb_deepsea);
}

int edittoggle(int lnr, int bit)
{
    if (!inmap(lnr) || bit < 0 || bit > 63) return 0;
    uint64_t &m = landmap[lnr].terrain;
    const bool on = !(m & tmask(bit));
    if (on) {
        m = setterrainbit(m, bit);
        // Deep sea brings sea with it before maskconsistent runs, which would otherwise take the
        // new bit away again.
        if (bit == tb_deepsea) m |= tmask(tb_sea);
        if (bit == tb_small) m &= ~tmask(tb_large);
        if (bit == tb_large) m &= ~tmask(tb_small);
    } else {
        m = clearterrainbit(m, bit);
        if (bit == tb_sea) m &= ~tmask(tb_deepsea);
    }
    maskconsistent(lnr);
    // Read back after the clean-up, so the answer can be 0 for a bit just switched on: farm on a
    // sea province is removed at once.
    return (m & tmask(bit)) ? 1 : 0;
}

int nextborderkind(int flags)
{
    constexpr int kindbits = 1 | 2 | 4 | 16 | 32;
    const int kind = flags & kindbits;
    // A combination not found in BORDERCYCLE counts as entry 0 and so moves on to entry 1.
    int at = 0;
    for (int i = 0; i < 6; i++)
        if (BORDERCYCLE[i] == kind) at = i;
    // Bits outside kindbits, such as 8, pass through unchanged; after the sixth entry the cycle
    // starts over.
    return (flags & ~kindbits) | BORDERCYCLE[(at + 1) % 6];
}

int cycleborder(int a, int b)
{
    if (a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND) return -1;
    if (!isneighbour(a, b)) return -1;
    const int now = nbrflags(a, b);
    const int next = nextborderkind(now);
    // Only bits the next kind lacks are cleared: going from 2 to 4 clears 2 and then sets 4, while
    // a bit present in both is never dropped.
    clearborderflag(a, b, now & ~next);
    setborderflag(a, b, next);
    return nbrflags(a, b);
}

void borderkindcolour(int f, float rgb[3])
{
    auto put = [rgb](float r, float g, float b) {
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
    };
    // The order settles mixed flags: 1 with 4 is not orange but grey, or red when 32 is set too,
    // and 2 and 8 count only without 1 and 4.
    if ((f & 1) && !(f & 4))
        put(1, 0.5f, 0);
    else if ((f & 4) && (f & 32))
        put(1, 0.1f, 0);
    else if (f & 4)
        put(0.5f, 0.5f, 0.5f);
    else if (f & 2)
        put(0, 0, 1);
    else if (f & 8)
        put(0, 1, 0);
    else
        put(1, 1, 0);
}

void setstartteam(int lnr, int digit)
{
    if (lnr < 1 || lnr > highestland || lnr >= MAXLAND || digit < 0 || digit > 8) return;
    // Stored one lower than typed: digit 3 becomes 2, and digit 0 becomes -1, which countmapstats
    // counts for no team.
    landmap[lnr].teamstart = static_cast<int8_t>(digit - 1);
}

namespace {

// Every link to a province at or above a in the lists of 1..top moves by d.
void shiftlinks(int a, int top, int d)
{
    // A list ends at its first link of 0 or less. With a = 5 and d = 1, the links 3, 5, 9 become
    // 3, 6, 10.
    for (int l = 1; l <= top && l < MAXLAND; l++)
        for (int i = 0; i < MAXNBR && landmap[l].nbr[i] > 0; i++)
            if (landmap[l].nbr[i] >= a) landmap[l].nbr[i] = static_cast<int16_t>(landmap[l].nbr[i] + d);
}

// Links and their flags share positions, so both arrays move together. The pixels of from become
// to, so the old area of to must be gone already or the two would merge.
void takeslot(int to, int from)
{
    std::memcpy(landmap[to].nbr, landmap[from].nbr, sizeof landmap[to].nbr);
    std::memcpy(landmap[to].nbrflag, landmap[from].nbrflag, sizeof landmap[to].nbrflag);
    landmap[to].terrain = landmap[from].terrain;
    std::memcpy(land[to].name, land[from].name, sizeof land[to].name);
    relabelprov(from, to);
}

}  // namespace

void provinserted(int a)
{
    const int top = highestland;
    if (a < 1 || a > top || top >= MAXLAND) return;
    // From the top down, so that each slot has been passed on before it is overwritten: with a = 3
    // and top = 5, 4 goes to 5, then 3 to 4. What slot top held is lost, so highestland must
    // already count the new province.
    for (int j = top; j >= a + 1; j--) takeslot(j, j - 1);
    clearprovarea(a);
    shiftlinks(a, top, 1);
}

void provremoved(int a)
{
    const int top = highestland;
    if (a < 1 || a > top || top >= MAXLAND) return;
    // Cleared before the slots move down, or the area of a + 1 would join what is left of a. The
    // loop then runs upwards: with a = 3 and top = 5, 4 goes to 3, then 5 to 4.
    clearprovarea(a);
    for (int c = a; c <= top - 1; c++) takeslot(c, c + 1);
    shiftlinks(a, top - 1, -1);
}

void replicatenbors(int p)
{
    if (p < 1 || p > highestplane || p >= MAXPLANES) return;
    const planerec &here = plane[p], &prev = plane[p - 1];
    // All lists of the plane are emptied before any link is added; emptying them one by one while
    // adding could wipe links just made.
    for (int l = here.first; l <= here.last && l < MAXLAND; l++) {
        if (l < 1) continue;
        std::memset(landmap[l].nbr, 0, sizeof landmap[l].nbr);
        std::memset(landmap[l].nbrflag, 0, sizeof landmap[l].nbrflag);
    }
    for (int i = here.first; i <= here.last && i < MAXLAND; i++) {
        if (i < 1) continue;
        // The province of the plane before that lies nearest the same position serves as the model
        // for i.
        const int f = nearestland(landmap[i].x, landmap[i].y, p - 1);
        if (f < 1) continue;
        for (int k = 0; k < MAXNBR && landmap[f].nbr[k] > 0; k++) {
            // Numbers are carried over by their place within the plane: with prev.first = 1 and
            // here.first = 41, neighbour 7 has place 6 and becomes 47. Links that leave either
            // plane's range are dropped.
            const int within = landmap[f].nbr[k] - prev.first;
            const int mine = here.first + within;
            if (within < 0 || landmap[f].nbr[k] > prev.last || mine > here.last) continue;
            addnborpair(i, mine);
        }
    }
}

mapstatsrec countmapstats()
{
    mapstatsrec s;
    constexpr uint64_t notplain = tmask(tb_sea) | tmask(tb_highlands) | tmask(tb_swamp) | tmask(tb_waste) |
                                  tmask(tb_forest) | tmask(tb_farm) | tmask(tb_cave) | tmask(tb_infernal);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const uint64_t m = landmap[l].terrain;
        const bool sea = issea(l);
        if (sea)
            s.sea++;
        else
            s.land++;
        auto on = [m](int b) { return (m & tmask(b)) != 0; };
        if (!(m & notplain)) s.plains++;
        // These terrains are counted on land only, so a sea province with the forest bit adds
        // nothing to forests.
        if (!sea) {
            s.swamps += on(tb_swamp);
            s.wastes += on(tb_waste);
            s.caves += on(tb_cave);
            s.farms += on(tb_farm);
            s.forests += on(tb_forest);
            s.highlands += on(tb_highlands);
            s.mountains += on(tb_mountains);
        }
        const int t = landmap[l].teamstart;
        if (t >= 0 && t < 7) s.team[t]++;
        s.starts += on(tb_goodstart);
        s.large += on(tb_large);
        s.small += on(tb_small);
    }
    return s;
}

float CalcAutozoom(int p)
{
    dbg("CalcAutozoom [%d] hl%d\n", p, highestland);
    if (highestland < 2 || p < 0 || p >= MAXPLANES) {
        mapv.planezoom = 0.5f;
        return 0.5f;
    }
    const int f = plane[p].first, last = plane[p].last;
    dbg("CalcAutozoom [%d] lnr %d - %d\n", p, f, last);
    std::vector<float> m(MAXLAND, 0);
    for (int i = std::max(1, f); i <= last && i < MAXLAND; i++) {
        // Squared distance to the nearest other province; it stays at 99999 when the plane has no
        // other.
        int best = 99999;
        for (int o = std::max(1, f); o <= last && o < MAXLAND; o++) {
            if (o == i) continue;
            const int d = provdist(i, o);
            // A squared distance of 4 means two pixels or fewer; o > i reports each pair once.
            if (d <= 4 && o > i)
                mess("*** province %d and %d are too close together (%d,%d) (%d,%d)\n", i, o, landmap[i].x,
                     landmap[i].y, landmap[o].x, landmap[o].y);
            best = std::min(best, d);
        }
        m[i] = std::sqrt(static_cast<float>(best));
    }
    const int j = last - f;
    float zoom = 0.5f;
    if (j > 0 && f >= 1) {
        // From here m is ordered by distance and its index is no longer a province number; m[f] is
        // the smallest distance.
        std::sort(m.begin() + f, m.begin() + last + 1);
        auto at = [&](int k) { return m[std::min(last, std::max(1, k))]; };
        // Samples from the lower half of the sorted distances, so remote provinces hardly count: f
        // = 1 and last = 61 give the places 11, 13, 16 and 31.
        const float a = at(f + j / 6), b = at(f + j / 5), c = at(f + j / 4), d = at(f + j / 2);
        dbg("CalcAutozoom: pdists: %.1f %.1f %.1f %.1f\n", a, b, c, d);
        // Closer markers give a larger zoom: four samples of 47 add up to 188, and 376 / 188 = 2.
        if (a + b + c + d > 0) zoom = 376.0f / (a + b + c + d);
        float sum = 0;
        for (int i = f; i <= last; i++) sum += m[i];
        dbg("CalcAutozoom [%d]: zoom=%f, mindist=%f, allmindist=%f\n", p, zoom, m[f], sum / (j + 1));
    }
    bigmap[p].autozoom = zoom;
    mapv.planezoom = zoom;
    return zoom;
}

float getautozoom(int p)
{
    if (p < 0 || p >= MAXPLANES) return 1.0f;
    // 0 stands for not yet computed. CalcAutozoom also sets mapv.planezoom, so this query can
    // change the current view.
    if (bigmap[p].autozoom == 0) CalcAutozoom(p);
    return bigmap[p].autozoom;
}

int addedplanefile(const char *chosen, char *out, int size)
{
    if (highestplane > 5) {
        mystrcpy(out, "Too many planes", size);
        return 0;
    }
    char name[600];
    strippath(chosen, name, sizeof name);
    if (std::strstr(name, "_plane")) {
        mystrcpy(out, "bad filename (_plane)", size);
        return 0;
    }
    const char *ext = hasext(name, ".zmp") ? "zmp" : hasext(name, ".tga") ? "tga" : nullptr;
    if (!ext) {
        mystrcpy(out, "bad filetype", size);
        return 0;
    }
    char first[BIGMAPPATHLEN];
    mystrcpy(first, bigmap[0].imagepath, sizeof first);
    stripext(first);
    // highestplane counts from 0 but file names from 1, and the new plane is one further: with
    // only plane 0 present, demo.tga leads to demo_plane2.tga beside it.
    snprintf(out, size, "%s_plane%d.%s", first, highestplane + 2, ext);
    dbg("dest: '%s'\n", out);
    return 1;
}

int addeditorplane(const char *chosen, char *out, int size)
{
    char dest[BIGMAPPATHLEN + 40];
    if (!addedplanefile(chosen, dest, sizeof dest)) {
        mystrcpy(out, dest, size);
        return -1;
    }
    if (copyfile(chosen, dest) < 0) {
        snprintf(out, size, "Failed to create '%s'", dest);
        return -1;
    }
    char file[600];
    strippath(dest, file, sizeof file);
    const int p = AddPlane("addedplane", file, "", 0, "__mapeditor");
    fatalif(p < 0, "addplane failed");
    planes();
    activeplane = p;
    mystrcpy(bigmap[p].imagepath, dest, BIGMAPPATHLEN);
    if (!LoadBigMap() || !FindCapitalsFromImg(dest, p)) {
        // The plane exists by now, so its number is returned even though this step failed; callers
        // must look at out as well as at the sign.
        snprintf(out, size, "%s", maperror);
        return p;
    }
    // FindNbors reads the areas of the active plane and ends fatally without a border image, so
    // the borders are guessed first.
    GuessBorders(p);
    FindNbors();
    CalcAutozoom(p);
    bigmap[p].outdated = 1;
    out[0] = 0;
    return p;
}

int removelastplane()
{
    // Plane 0 is never removed.
    if (highestplane < 1) return 0;
    FlushBigMapCache();
    highestplane--;
    if (activeplane > highestplane) activeplane = highestplane;
    return 1;
}

uint8_t *mapdomcol()
{
    // Points into gameinfo itself: writes through it change plane 0's entry, and it is not the
    // caller's to free.
    return gameinfo.planedomcol[0];
}
