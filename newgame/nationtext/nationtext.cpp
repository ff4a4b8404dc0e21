/*
 * Turns a nation's attributes into readable text and its recruits into lists that can be sorted.
 * One function words the place mask of a type; two others append a part for each attribute found,
 * reading 0 as absent or using a default of -1 where 0 is a real value. Recruits are gathered in
 * row order into four lists. The sorts then take a plain list and its count, give each type a
 * numeric key and put the smallest first. A bad nation number yields an empty text, but is fatal
 * when collecting recruits or sorting commanders.
 */
#include "newgame/nationtext/nationtext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "runtime/english.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/nation.h"
#include "world/provinces/recruit.h"
#include "world/provinces/sites.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/tables/worldrecs.h"
#include "world/units/monpath.h"
#include "world/units/unitattr.h"

namespace {

nkey nk(int k) { return static_cast<nkey>(k); }
int natattr(int n, int k) { return nationdefattr(n, nk(k)); }

constexpr int nk_startsite = 52;
constexpr int nk_startsite2 = 25;
constexpr int nk_uwnation = 293;
constexpr int nk_blessbonus = 329;
constexpr int nk_pathbless = 330;  // 330 + path, Fire .. Blood
// The scale index is added to this base, so 642 is Heat; scalemore and scaleless must keep that
// same order.
constexpr int nk_scalelimit = 640;  // 640 + scale: moreorder .. moremagic

constexpr ukey mk_mason = static_cast<ukey>(594);
constexpr ukey mk_sortbias = static_cast<ukey>(1101);

// The side a positive limit favours, then the other, for each scale.
constexpr const char *scalemore[6] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
constexpr const char *scaleless[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
constexpr const char *pathnames[9] = {"Fire", "Air", "Water", "Earth", "Astral",
                                      "Death", "Nature", "Glamour", "Blood"};
// One entry more than pathnames, because the temple attribute can also name kind 9. buildingstext
// checks for 0 to 9 before indexing.
constexpr const char *gemnames[10] = {"fire gems",   "air gems",    "water gems",   "earth gems",
                                      "astral pearls", "death gems", "nature gems", "glamour gems",
                                      "blood slaves", "holy gems"};

struct masktext {
    uint32_t mask;
    const char *text;
};

// Where a type is recruited, by the exact places monreq reports. The
// nation's ordinary forts (land or underwater) say nothing; they are
// handled before this table.
constexpr masktext locations[] = {
    {0x1fbe0000, "can be recruited in both land and underwater forts"},
    {0x7000, "can be recruited in non-fort seas"},
    {0x20000000, "can be recruited in all forts except in the capital"},
    {0xef8, "can be recruited in non-fort provinces"},
    {0x7ef8, "can be recruited in non-fort provinces"},
    {0x400000, "can only be recruited in coastal forts"},
    {0x40011, "can be recruited in the capital and all forests"},
    {0x40001, "can be recruited in the capital and forest forts"},
    {0x11, "can be recruited in the capital and non-fort forests"},
    {0x3be0010, "can also be recruited in all forests"},
    {0x3be0030, "can also be recruited in all highlands, mountains and forests"},
    {0x40010, "can be recruited in all forests"},
    {0x40000, "can only be recruited in forest forts"},
    {0x10, "can only be recruited in non-fort forests"},
    {0x30, "can only be recruited in non-fort forests, highlands and mountains"},
    {0x50, "can only be recruited in non-fort forests and swamps"},
    {0x80020, "can be recruited in all highlands and mountains"},
    {0x80000, "can only be recruited in highland and mountain forts"},
    {0x20, "can only be recruited in non-fort highlands and mountains"},
    {0x21, "can be recruited in the capital and all non-fort highlands and mountains"},
    {0x3be0020, "can also be recruited in all highlands and mountains"},
    {0x80001, "can be recruited in the capital, as well as highland and mountain forts"},
    {0x3000c00, "can be recruited in all caves"},
    {0x3040c10, "can be recruited in all forest and caves"},
    {0x3080c20, "can be recruited in all highlands, mountains and caves"},
    {0x3be0c00, "can be recruited in forts and all caves"},
    {0x3be0c10, "can be recruited in forts as wwll as all forests and caves"},
    {0x100001, "can be recruited in the capital and swamp forts"},
    {0x40, "can be recruited in all non-fort swamps"},
    {0x100040, "can be recruited in all swamps"},
    {0x200001, "can be recruited in the capital and wasteland forts"},
    {0x81, "can be recruited in the capital and non-fort wastelands"},
    {0x200081, "can be recruited in the capital as well as all wastes"},
    {0x200000, "can be recruited in all wasteland forts"},
    {0x200080, "can be recruited in all wastes"},
    {0x80, "can be recruited in all non-fort wastes"},
    {0x8, "can be recruited in all non-fort plains"},
    {0x20008, "can be recruited in all plain forts"},
    {0x20001, "can be recruited in the capital and plain forts"},
    {0x3000001, "can be recruited in the capital and all cave forts"},
    {0xc01, "can be recruited in the capital and all non-fort caves"},
    {0x3000c01, "can be recruited in the capital and all caves"},
    {0x2000801, "can be recruited in the capital and all drip caves"},
    {0x2000001, "can be recruited in the capital and drip cave forts"},
    {0x1, "can only be recruited in the capital"},
    {0x3be0ef8, "can be recruited outside forts as well"},
    {0x10000001, "can be recruited in the capital and deep sea forts"},
    {0x10000000, "can be recruited in deep sea forts"},
    {0x1c400001, "can be recruited in the capital and all underwater and coastal forts"},
    {0x4400000, "can be recruited in shallow plain sea forts and coastal forts"},
    {0xc400000, "can be recruited in shallow sea forts and coastal forts"},
    {0, "cannot be recruited anywhere"},
};
// Built from the same bits as the table: coastuw is uwforts plus 0x400000, and landforts with
// uwforts makes the 0x1fbe0000 of the first row.
constexpr uint32_t landforts = 0x3be0000, uwforts = 0x1c000000, coastuw = 0x1c400000;

// Appends to out of size bytes, always terminated.
void add(char *out, int size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
void add(char *out, int size, const char *fmt, ...)
{
    const int len = static_cast<int>(std::strlen(out));
    // A full buffer drops further parts silently, and a part that does not fit is cut by
    // vsnprintf. The test also keeps the room passed below at 2 bytes or more.
    if (len >= size - 1) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(out + len, static_cast<size_t>(size - len), fmt, ap);
    va_end(ap);
}

// 1 when one of the nation's start sites recruits the type.
int atstartsite(int nation, int type)
{
    const nationrec &r = ::nation[nation];
    for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0; i++) {
        if (r.attrkey[i] != nk_startsite && r.attrkey[i] != nk_startsite2) continue;
        const int64_t s = r.attrval[i];
        if (s < 0 || s >= MAXSITES) continue;
        for (int k = 0; k < siteattrcap && site[s].attr[k][0] != 0; k++) {
            const int64_t key = site[s].attr[k][0];
            if ((key == 11 || key == 12 || key == 29 || key == 30) && site[s].attr[k][1] == type) return 1;
        }
    }
    return 0;
}

// Both flags together give 15000. While the rest of the key stays below 5000, an underwater sort
// falls into bands: neither flag, aquatic, amphibian, both.
int seakey(int type)
{
    const uint64_t f = monster[type].flags;
    return (f & mf_amphibian ? 10000 : 0) + (f & mf_aquatic ? 5000 : 0);
}

// gmcfull gives the base. Holiness adds 1000, which moves a holy type of base 30 to 1030, behind
// the ordinary ones with smaller keys. The bias of the type is added on top.
int unitkey(int type, int uwsort)
{
    int key = gmcfull(type, 0, -1);
    if (monster[type].flags & mf_holy) key += 1000;
    key += monattr(type, mk_sortbias);
    if (uwsort) key += seakey(type);
    return key;
}

// The additions form bands that can outweigh the base: 500 when the no-leader flag is clear, 1000
// or 2000 by monpath, 10000 for a type from a start site. A base of 100 with the flag clear,
// monpath 53 above 0 and a start site gives 12600 before any bias.
int comkey(int nation, int type, int uwsort)
{
    int key = gmcfull(type, 1, -1);
    if (!(monster[type].flags2 & m2_noleader)) key += 500;
    // Tested first, so a type with both gets 2000 and not 3000.
    if (monpath(type, 53) > 0)
        key += 2000;
    else if (monpath(type, 9) > 0)
        key += 1000;
    if (atstartsite(nation, type)) key += 10000;
    key += monattr(type, mk_sortbias);
    if (uwsort) key += seakey(type);
    return key;
}

// Bubble sort of list by the keys in key, both moved together.
void bubble(int *list, int *key, int count)
{
    // After a pass the largest remaining key sits at the end, hence the shrinking limit. Only a
    // strictly smaller key moves forward, so types with equal keys keep the order they came in.
    for (int pass = 0; pass < count; pass++)
        for (int i = 0; i + 1 < count - pass; i++) {
            dbg2("%s  p %d\n", monster[list[i + 1]].name, key[i + 1]);
            if (key[i + 1] < key[i]) {
                std::swap(list[i], list[i + 1]);
                std::swap(key[i], key[i + 1]);
            }
        }
}

// Must run before the sorts fill their key arrays: the cap at NATRECLIST keeps those arrays from
// overflowing, and the row check covers the later indexing of monster. An empty list may be null.
void checklist(const int *list, int count, const char *who)
{
    fatalif(count < 0 || count > NATRECLIST || (count > 0 && !list), who);
    for (int i = 0; i < count; i++) fatalif(list[i] < 0 || list[i] >= monstercap, who);
}

}  // namespace

// Leaves a terminated string in out whenever size is at least 1, empty for a bad nation or type.
// Three fort masks are answered first, as their wording depends on whether the nation is an
// underwater one; other masks go to the table.
void reclocationtext(int nation, int type, char *out, int size)
{
    if (size < 1) return;
    out[0] = 0;
    if (nation < 0 || nation >= MAXNATIONS || type < 0 || type >= monstercap) return;
    uint32_t mask = 0;
    monreq(type, nation, &mask);
    const bool uw = natattr(nation, nk_uwnation) > 0;
    const char *text = nullptr;
    if (mask == landforts) {
        // For the nation's own ordinary forts the text is empty but not null, so out stays empty
        // and the general wording below is not used.
        text = uw ? "can be recruited in land forts" : "";
    } else if (mask == uwforts) {
        text = uw ? "" : "can be recruited in underwater forts";
    } else if (mask == coastuw) {
        text = uw ? "can also be recruited in coastal forts" : "can be recruited in underwater and coastal forts";
    } else {
        // The mask must equal a row exactly: 0x11 is found, but a mask with one further place that
        // no row includes ends in the general wording.
        for (const masktext &m : locations)
            if (m.mask == mask) {
                text = m.text;
                break;
            }
    }
    if (text) {
        std::snprintf(out, static_cast<size_t>(size), "%s", text);
    } else if (debuglevel > 1) {
        std::snprintf(out, static_cast<size_t>(size), "terrain restrictions [0x%x]", mask);
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%s", "terrain restrictions");
    }
}

// The result lives in a static buffer that the next call overwrites, so a caller who needs the
// texts of two nations must copy the first. Parts past 499 characters are lost.
const char *buildingstext(int nation)
{
    static char text[500];
    text[0] = 0;
    if (nation < 1 || nation >= MAXNATIONS) return text;
    const int size = sizeof text;
    const int era = ::nation[nation].era;
    const int fortera = nationdefattrnth(nation, nk(351), -1, 0);
    // -1 stands for no attribute, so the forts follow the nation's era unless another one is set.
    const int fe = fortera >= 0 ? fortera : era;
    const int b = natattr(nation, 354), c = natattr(nation, 356), h = natattr(nation, 353);
    if (b == 11) {
        add(text, size, "%s", fe < era ? "Primitive Fortified Cities" : fe > era ? "Advanced Fortified Cities"
                                                                              : "Fortified Cities");
    } else if (b == 15) {
        add(text, size, "Giant Forts");
    } else if (b == 20) {
        add(text, size, "Ice Forts");
    } else if (c == 20) {
        add(text, size, "Ice Forts in coastal provinces");
    } else {
        // The forts' era minus the nation's: forts of era 3 in era 1 give 2, Highly Advanced, and
        // forts of era 1 in era 3 give -2, Very Primitive.
        const int d = fe - era;
        add(text, size, "%s", d == 0 ? "Standard Forts" : d == -1 ? "Primitive Forts" : d < -1 ? "Very Primitive Forts"
                             : d == 1 ? "Advanced Forts" : "Highly Advanced Forts");
    }
    if (const int v = natattr(nation, 352)) add(text, size, " (%d%% more expensive)", v);
    if (h == 13 && b != 11) add(text, size, ", starts with a Fortified City");
    if (h == 18 && b != 15) add(text, size, ", starts with a Giant Fort");
    if (h == 19) add(text, size, ", starts with a Grand Citadel");
    if (h == 31) add(text, size, ", starts with the City of Brass");
    for (int t = 0; t <= lastmonster && t < monstercap; t++) {
        if (canrecruit(t, nation, 1) <= 0 || monattr(t, mk_mason) <= 0) continue;
        char plural[80];
        add(text, size, " (%s can build better forts)", pluralname(2, monster[t].name, plural));
        break;
    }
    const struct {
        int key;
        const char *fmt;
    } costs[] = {
        {133, ", temples cost %d"},
        {388, ", temples cost %d in forests"},
        {392, ", temples cost %d in caves"},
        {396, ", temples cost %d in mountains and highlands"},
        {390, ", temples cost %d in swamps"},
        {394, ", temples cost %d in wastes"},
    };
    for (const auto &k : costs)
        if (const int v = natattr(nation, k.key)) add(text, size, k.fmt, v);
    // The default is -1 because 0 is a real answer here, fire gems.
    const int gems = nationdefattrnth(nation, nk(308), -1, 0);
    if (gems >= 0 && gems < 10) add(text, size, ", temples produce %s", gemnames[gems]);
    const struct {
        int key;
        const char *fmt;
    } labs[] = {
        {134, ", labs cost %d"},
        {387, ", labs cost %d in forests"},
        {391, ", labs cost %d in caves"},
        {395, ", labs cost %d in mountains and highlands"},
        {389, ", labs cost %d in swamps"},
        {393, ", labs cost %d in wastes"},
    };
    for (const auto &k : labs)
        if (const int v = natattr(nation, k.key)) add(text, size, k.fmt, v);
    if (natattr(nation, 378) > 0) add(text, size, ", forts increase unrest");
    if (const int v = natattr(nation, 136)) add(text, size, ", forts produce %d%% more resources", v);
    const int capheat = natattr(nation, 709), capcold = natattr(nation, 710);
    if (capheat) add(text, size, ", capital reduces heat scale deaths by %d steps", capheat);
    if (capcold) add(text, size, ", capital reduces cold scale deaths by %d steps", capcold);
    const bool capital = capheat || capcold;
    // When the capital has a value of its own, in heat or cold, the text says other forts, as the
    // plain wording would seem to include the capital.
    if (const int v = natattr(nation, 707))
        add(text, size, capital ? ", other forts reduce heat scale deaths by %d steps"
                                : ", forts reduce heat scale deaths by %d steps", v);
    if (const int v = natattr(nation, 708))
        add(text, size, capital ? ", other forts reduce cold scale deaths by %d steps"
                                : ", forts reduce cold scale deaths by %d steps", v);
    fixtext(text, size, 0);
    return text;
}

// Returns the number of parts, counted even when the buffer is too short to hold them; 0 means the
// nation has no such bonus. A Luck limit of -2 reads as Misfortune limit +2.
int scalebonustext(int nation, char *out, int size)
{
    if (size < 1) return 0;
    out[0] = 0;
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int parts = 0;
    for (int s = 0; s < 6; s++) {
        const int v = natattr(nation, nk_scalelimit + s);
        if (v > 0) add(out, size, "%s limit +%d, ", scalemore[s], v);
        if (v < 0) add(out, size, "%s limit +%d, ", scaleless[s], -v);
        parts += v != 0;
    }
    for (int p = 0; p < 9; p++)
        if (const int v = natattr(nation, nk_pathbless + p)) {
            add(out, size, "%s bless points +%d, ", pathnames[p], v);
            parts++;
        }
    if (const int v = natattr(nation, nk_blessbonus)) {
        add(out, size, "Bless points +%d, ", v);
        parts++;
    }
    // The last part's ", " goes.
    const int len = static_cast<int>(std::strlen(out));
    // The ending is tested because it may be missing, either with no parts at all or with a text
    // cut short by the buffer.
    if (len >= 2 && std::strcmp(out + len - 2, ", ") == 0) out[len - 2] = 0;
    fixtext(out, size, 0);
    return parts;
}

// The keys are worked out once beforehand and travel with the list, so the sort does not need to
// compute a type's key again.
void sortunittypes(int *list, int count, int uwsort)
{
    checklist(list, count, "sortunittypes");
    int key[NATRECLIST];
    for (int i = 0; i < count; i++) key[i] = unitkey(list[i], uwsort);
    bubble(list, key, count);
}

void sortcomtypes(int nation, int *list, int count, int uwsort)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "sortcomtypes");
    checklist(list, count, "sortcomtypes");
    int key[NATRECLIST];
    for (int i = 0; i < count; i++) key[i] = comkey(nation, list[i], uwsort);
    bubble(list, key, count);
}

// Only the counts are reset, so entries beyond them may be left from an earlier use and mean
// nothing. Types are met in row order, which is the order of the lists until they are sorted.
void collectrecruits(int nation, natrecruits *out)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || !out, "collectrecruits");
    natrecruits &r = *out;
    r.ncoms = r.nspecialcoms = r.nunits = r.nspecialunits = 0;
    auto put = [](int *list, int &n, int t) {
        // A full list drops further types silently, which keeps the counts within what the sorts
        // accept.
        if (n < NATRECLIST) list[n++] = t;
    };
    for (int t = 0; t <= lastmonster && t < monstercap; t++) {
        const int regular = canrecruit(t, nation, 0);
        // Asked only when the regular answer is 0, so a type lands in at most one of the four
        // lists. An answer of 2 marks a commander and 1 a unit.
        const int special = regular ? 0 : canrecruit(t, nation, 1);
        if (regular == 2) put(r.coms, r.ncoms, t);
        else if (special == 2) put(r.specialcoms, r.nspecialcoms, t);
        if (regular == 1) put(r.units, r.nunits, t);
        else if (special == 1) put(r.specialunits, r.nspecialunits, t);
    }
}
