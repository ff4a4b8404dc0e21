// The monster rows of the start-up data check: attribute lists, names,
// weapons, priests, mounts, shapes, the value ranges the rules can handle,
// the monster references of summoning attributes, and resource costs.
#include <cstring>
#include <iterator>
#include <vector>

#include "host/datacheck/checks.h"
#include "world/units/monpath.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

namespace {

constexpr int maxmonkey = 1200;
constexpr int hoof = 56;
constexpr int maxweapon = 3999;
constexpr int k_mountmnr = 1015, k_shapechange = 193, k_maxage = 284;

// The type being checked while it reads every attribute as its default,
// else -1: most rows are inert placeholders, and the checks then run on the
// defaults without looking each key up.
int plainmnr = -1;

// The shortcut holds for plainmnr alone; another type, such as the shape looked at in checkshapes,
// is still looked up.
int attr(int m, int key) { return m == plainmnr ? 0 : monattr(m, ukey(key)); }
int attrdef(int m, int key, int def) { return m == plainmnr ? def : monattr_def(m, ukey(key), def); }

// Both ends are allowed. msg is a printf format, and its arguments must match the loop that reads
// the table: number and name, or value, number and name for flags01.
struct range {
    int key;
    int lo, hi;
    const char *msg;
};

// Values the rules index or loop by: each outside its range ends the check.
constexpr range ranges1[] = {
    {367, 0, 1, "bc: bad undi %d (%s)"},
    {602, 0, 99, "bc: bad hr %d (%s)"},
    {183, 0, 99, "bc: bad fear %d (%s)"},
    {265, 0, 9, "bc: bad ress %d (%s)"},
    {105, 0, 20, "bc: bad awe %d (%s)"},
    {646, 0, 20, "bc: bad aawe %d (%s)"},
    {380, 0, 1, "bc: bad slave %d (%s)"},
    {391, 0, 4, "bc: bad horror %d (%s)"},
    {1062, 0, 670, "bc: bad deathdisease %d (%s)"},
    {1078, 0, 670, "bc: bad deathpoison %d (%s)"},
};
constexpr range ranges2[] = {
    {381, -2, 20, "bc: bad reclimit %d (%s)"},
    {382, 0, 40, "bc: bad invul %d (%s)"},
};
constexpr range ranges3[] = {
    {465, 0, 1, "bc: bad cleanshape %d (%s)"},
    {214, 0, 1, "bc: bad spy %d (%s)"},
    {112, 0, 999, "bc: bad sail %d (%s)"},
    {114, 0, 20, "bc: bad ment %d (%s)"},
    {121, -100, 100, "bc: bad stud %d (%s)"},
    {176, -5, 5, "bc: bad cold %d (%s)"},
    {177, -5, 5, "bc: bad heat %d (%s)"},
    {157, -100, 100, "bc: bad comm %d (%s)"},
    {159, -100, 100, "bc: bad ucomm %d (%s)"},
    {158, -100, 100, "bc: bad mcomm %d (%s)"},
    {160, -99, 100, "bc: bad comm2 %d (%s)"},
};
// Present only with the value 1.
constexpr range onlyone[] = {
    {588, 0, 1, "bc: bad nowish %d (%s)"},
    {498, 0, 1, "bc: bad drake %d (%s)"},
    {500, 0, 1, "bc: bad plant %d (%s)"},
    {427, 0, 1, "bc: bad bug %d (%s)"},
    {428, 0, 1, "bc: bad uwbug %d (%s)"},
};
// Absent, or -10..10 but never 0.
constexpr range spellranges[] = {
    {24, -10, 10, "bc: bad srange %d (%s)"},
    {46, -10, 10, "bc: bad nrange %d (%s)"},
    {25, -10, 10, "bc: bad allrange %d (%s)"},
};
constexpr range ranges4[] = {
    {366, -10, 10, "bc: bad formfighter %d (%s)"},
    {307, -10, 100, "bc: bad appetite %d (%s)"},
};
// Flags that are 0 or 1, with the value first in the message.
constexpr range flags01[] = {
    {607, 0, 1, "bc: bad spiritsight %d for %d (%s)"},
    {670, 0, 1, "bc: bad lanceok %d for %d (%s)"},
    {213, 0, 1, "bc: bad assassin %d for %d (%s)"},
    {214, 0, 1, "bc: bad spy %d for %d (%s)"},
    {688, 0, 1, "bc: bad unseen %d for %d (%s)"},
    {275, 0, 1, "bc: bad unqiquemon %d for %d (%s)"},
    {1136, 0, 1, "bc: bad noweapon %d for %d (%s)"},
    {689, 0, 10, "bc: bad ironvul %d for %d (%s)"},
};

struct monref {
    int key;
    const char *msg;
};
// Attributes that name a monster to summon or call; absent reads as -1.
constexpr monref monrefs[] = {
    {107, "bc: bad ds %d (%s)"},  {219, "bc: bad mds %d (%s)"}, {241, "bc: bad hds %d (%s)"},
    {417, "bc: bad rds %d (%s)"}, {139, "bc: bad s1 %d (%s)"},  {140, "bc: bad s2 %d (%s)"},
    {141, "bc: bad s3 %d (%s)"},  {142, "bc: bad s4 %d (%s)"},  {143, "bc: bad s5 %d (%s)"},
    {147, "bc: bad cs1 %d (%s)"}, {173, "bc: bad cs %d (%s)"},  {436, "bc: bad bss %d (%s)"},
    {437, "bc: bad bss %d (%s)"}, {438, "bc: bad bss %d (%s)"}, {690, "bc: bad bss %d (%s)"},
    {441, "bc: bad bss %d (%s)"}, {442, "bc: bad bss %d (%s)"}, {443, "bc: bad bss %d (%s)"},
    {444, "bc: bad bss %d (%s)"}, {445, "bc: bad bss %d (%s)"}, {446, "bc: bad bss %d (%s)"},
};

// Just the key and the message count here: checkshapes compares the value with the type's own
// number instead of with the bounds.
constexpr range selfshapes[] = {
    {195, 0, 0, "bc: firstshape to self for mnr %d (%s)"},
    {194, 0, 0, "bc: secondshape to self for mnr %d (%s)"},
    {197, 0, 0, "bc: woundedshape to self for mnr %d (%s)"},
    {1133, 0, 0, "bc: battleshape to self for mnr %d (%s)"},
    {1134, 0, 0, "bc: worldshape to self for mnr %d (%s)"},
};

// The checks below test before they call bugcheck, whose message is made
// only for a row that fails: some seventy of them run on each of thousands
// of types.
void checkranges(int m, const range *rows, int n)
{
    for (int i = 0; i < n; i++)
        if (outside(attr(m, rows[i].key), rows[i].lo, rows[i].hi)) bugcheck(1, rows[i].msg, m, monster[m].name);
}

void checkattrlist(int m)
{
    const monrec &r = monster[m];
    for (int i = 0; i < monattrcap && r.attr[i].key != 0; i++) {
        const int64_t k = r.attr[i].key;
        if (k > maxmonkey || k < 0) {
            dbg("Bad unitfx for monster %d (%s)\n", m, r.name);
            fatalerror("Bad unitfx");
        }
        // attr reads an absent key as 0, so a stored 0 would say nothing new; keys 674 and 675 are
        // the two allowed to hold it.
        if (r.attr[i].value == 0 && k != 674 && k != 675) {
            dbg("Pointless unitfx for monster %d (%s)\n", m, r.name);
            fatalerror("Pointless unitfx");
        }
    }
}

void checkweapons(int m)
{
    const monrec &r = monster[m];
    for (int i = 0; i < monweaponcap && r.weapon[i] != 0; i++) {
        const int w = r.weapon[i];
        // 0 ended the loop, so this catches negative numbers and those above 3999.
        if (outside(w, 0, maxweapon)) {
            dbg("Bad weapon (%d) for monster %d (%s)\n", w, m, r.name);
            fatal("Bad weapon for %s", r.name);
        }
        if (w == hoof && attr(m, k_mountmnr) != 0) fatal("Mounted %s (%d) has hoof attack", r.name, m);
    }
}

void checkshapes(int m)
{
    const monrec &r = monster[m];
    const int other = attr(m, k_shapechange);
    // 0 means no other shape, and a negative value is passed over as well. Types 1429 and 1430
    // skip both the self test and the age test.
    if (other > 0 && m != 1429 && m != 1430) {
        bugcheck(other == m, "bc: shapechange to self for mnr %d (%s)", m, r.name);
        // A shape number past the table is not looked up and counts as age 0, so it passes only
        // when this type's maximum age is 0 too.
        const int age = other < monstercap ? attr(other, k_maxage) : 0;
        bugcheck(age != attr(m, k_maxage), "Different maxages for mnr %d (%s)", m, r.name);
    }
    for (const range &s : selfshapes) {
        const int v = attr(m, s.key);
        // Without the test for 0, type 0 would be reported for each shape it lacks, since an
        // absent attribute reads as 0 and equals its number.
        if (v != 0 && v == m) bugcheck(1, s.msg, m, r.name);
    }
}

// holy: the type's level in the Holy path.
void checkone(int m, int holy)
{
    const monrec &r = monster[m];
    checkattrlist(m);
    // strnlen stops at the end of the field even without a closing 0. A name of 35 characters
    // passes, one of 36 does not, and %.36s keeps the message bounded as well.
    bugcheck(strnlen(r.name, sizeof r.name) >= 36, "bc: name too long for mnr %d (%.36s)", m, r.name);
    checkweapons(m);
    bugcheck(holy > 0 && !(r.flags & mf_holy), "bc: priest with no res_priest for mnr %d (%s)", m, r.name);
    // The flag and the mount attribute exclude each other: a type may have either one, not both.
    bugcheck((r.flags & mf_mounted) && attr(m, k_mountmnr) != 0, "bc: res_mounted & fx_mountmnr for mnr %d (%s)", m,
             r.name);
    checkshapes(m);
    checkranges(m, ranges1, std::size(ranges1));
    const int slime = attr(m, 403);
    bugcheck(outside(slime, 0, 670), "bc: bad mindslime %d (%s) = %d", m, r.name, slime);
    const int fend = attr(m, 406);
    // 99 is allowed besides 0 to 10, so 11 and 98 fail.
    bugcheck(outside(fend, 0, 10) && fend != 99, "bc: bad woundfend %d (%s) = %d", m, r.name, fend);
    checkranges(m, ranges2, std::size(ranges2));
    // The default of -1 stands for an absent reference; 0 would not do, as it is itself a type's
    // number.
    for (const monref &x : monrefs)
        if (invalidmon(attrdef(m, x.key, -1))) bugcheck(1, x.msg, m, r.name);
    checkranges(m, ranges3, std::size(ranges3));
    checkranges(m, onlyone, std::size(onlyone));
    for (const range &x : spellranges) {
        // 0 is taken as absent, which holds because checkattrlist has already refused stored zeros
        // for these keys.
        const int v = attr(m, x.key);
        if (v != 0 && outside(v, x.lo, x.hi)) bugcheck(1, x.msg, m, r.name);
    }
    const int dark = attr(m, 281);
    // Absent, or at least 20 in size either way: 20 and -20 pass, 19 and -19 fail.
    bugcheck(dark != 0 && dark > -20 && dark < 20, "bc: bad darkvision %d (%s)", m, r.name);
    checkranges(m, ranges4, std::size(ranges4));
    // A loop of its own, since these messages take the value as a first argument that checkranges
    // does not pass.
    for (const range &x : flags01) {
        const int v = attr(m, x.key);
        if (outside(v, x.lo, x.hi)) bugcheck(1, x.msg, v, m, r.name);
    }
}

}  // namespace

void checkmonsters()
{
    const int last = highestmon();
    // With last at -1 there is nothing to check, and a lower value would turn into a huge size in
    // the cast below.
    if (last < 0) return;
    std::vector<int> holy(static_cast<size_t>(last) + 1);
    monpathlevels(9, holy.data(), last + 1);
    for (int m = 0; m <= last; m++) {
        // Must be set before checkone, whose lookups read it; -1 matches no type and sends each
        // lookup to monattr or monattr_def.
        plainmnr = monattrsplain(m) ? m : -1;
        checkone(m, holy[m]);
    }
    // plainmnr outlives the loop, so it is cleared to keep a later lookup from taking a type as
    // plain on an old answer.
    plainmnr = -1;
}

void checkrescosts()
{
    const int last = highestmon();
    for (int m = 0; m <= last; m++) {
        const int c = monrescost(m);
        // Costs of 0 and 1000 pass. The log line names the type, because the final message is
        // fixed text.
        if (outside(c, 0, 1000)) {
            dbg("Bad resource cost (%d) for monster %d (%s)\n", c, m, monster[m].name);
            fatalerror("Bad monres");
        }
    }
}
