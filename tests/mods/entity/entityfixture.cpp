/*
 * Builds small known weapon, armour, monster, path and item tables in the program's globals, feeds
 * mod texts to a parser and prints chosen rows as text to compare. shipentitytables comes before a
 * parser and ends by keeping its rows, so a later restoremoddata leads back to them. runparser
 * changes the same tables in place, and the dump functions read them directly, without checking
 * the row numbers they are given. clearentitytables leaves empty tables behind, so the next user
 * has to ship them again.
 */
#include "tests/mods/entity/entityfixture.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/core/tableops.h"
#include "world/tables/dscr.h"
#include "world/nations/names.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

namespace {

// Declared apart from its body because GCC takes no attribute behind the parameter list of a
// definition. The attribute makes the compiler check each call's arguments against its format.
std::string fmt(const char *f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char *f, ...)
{
    // Holds 511 characters and the closing zero; vsnprintf cuts longer output, so a row with very
    // long texts would lose the end of its dumped line.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

}  // namespace

void shipentitytables()
{
    restoremoddata();
    resetweapons();
    for (int w = 1; w < 21; w++) clearweapon(w);
    setweapname(1, "Spear");
    setweapname(7, "Club");
    setweapname(15, "Fire Bolt");
    weapon[15].dmg = 12;
    weapon[15].range = 30;
    // Fills every attribute slot of the row: 101=1, 102=2 and so on up to weapattrcap, so a copy
    // that drops or shifts a slot shows in the dump.
    for (int k = 1; k <= weapattrcap; k++) weapon[15].attr[k - 1] = {100 + k, k};
    // Rows 7 and 15 already have names and keep them; the others up to 20 get one, so no row
    // before the end row at 21 is nameless.
    for (int w = 2; w < 21; w++)
        if (!weapon[w].name[0]) setweapname(w, "Filler");
    setweapend(21);

    resetarmors();
    for (int a = 1; a < 293; a++) {
        cleararmor(a);
        setarmname(a, "Plate");
    }
    setarmname(2, "Leather Cap");
    armor[2].type = armtype_helmet;
    armor[2].prot[0] = {loc_head, 4};
    armor[2].attrkey[0] = 269;
    armor[2].attrval[0] = 1;
    setarmend(293);

    resetmonsters();
    resetmonpaths();
    // Sprites go up in steps of two, from 102 for monster 1 to 124 for monster 12, so no two rows
    // share a number.
    for (int m = 1; m < 13; m++) {
        setmonname(m, "Beast");
        monster[m].spr = 100 + 2 * m;
    }
    setmonname(1, "Wolf");
    monster[1].weapon[0] = 1;
    monster[1].weapon[1] = 15;
    monster[2].weapon[0] = 1;
    monster[2].weapon[1] = 15;
    monster[4].weapon[0] = 1;
    setmonname(3, "Three Arms");
    monster[3].hp = 33;
    monster[3].weapon[0] = 1;
    monster[3].weapon[1] = 7;
    monster[3].weapon[2] = 15;
    addmonpath(3, 4, 2);
    addmonpath(3, 200, 50);
    setmonname(12, "Name");
    monster[12].attr[0] = {198, 15};
    monster[12].attr[1] = {1017, 77};
    monster[12].attr[2] = {178, 5};
    monster[6].attr[0] = {183, 4};
    monster[7].attr[0] = {100, 1};
    monster[7].flags = mf_heal;
    setmonend(13);
    // The counter starts well above the highest sprite given out here, 124, so sprites taken by a
    // mod can't meet those of the shipped rows.
    builtinmonspr = lastmonspr = 300;
    lastmonster = 12;

    resetitems();
    clearitem(1);
    clearitem(2);
    setitemname(1, "Sword of Test");
    setitemtype(1, it_onehand, 1);
    item[1].spr = 40;
    item[1].attr[0] = {183, 5};
    setitemname(2, "Ring of Test");
    setitemtype(2, it_misc, 2);
    item[2].spr = 41;
    setitemend(3);
    // Unlike the monsters' counter, this one stands right on the last sprite in use, that of item
    // 2.
    builtinitemspr = lastitemspr = 41;
    itemsprmax = 41;
    // Has to stay last: a row changed after this call would not be part of what a restore gives
    // back.
    keepbuiltintables();
}

void clearentitytables()
{
    restoremoddata();
    resetweapons();
    resetarmors();
    resetmonsters();
    resetmonpaths();
    resetitems();
    // Keeps the emptied tables too; otherwise the next restore would bring the shipped rows back.
    keepbuiltintables();
}

void runparser(entityparser p, const std::string &text, const char *dir)
{
    modsource src;
    modloadtext(text.data(), static_cast<int>(text.size()), "fixture.zqm", src);
    std::snprintf(src.dir, sizeof src.dir, "%s", dir);
    p(src);
    modrelease(src);
}

std::string parserfixture(const std::string &name)
{
    // The source path as the compiler saw it, absolute or relative to the
    // build folder (one above the test's working folder).
    std::string here = __FILE__;
    // Leaves the folder of this source file, from which two steps up lead to the tests folder.
    here = here.substr(0, here.rfind('/'));
    for (const std::string &base : {here, "../" + here}) {
        std::ifstream f(base + "/../../fixtures/mods/parsers/" + name, std::ios::binary);
        if (!f) continue;
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // A missing file and an empty one look alike to the caller.
    return "";
}

std::string dumpweapons(const std::vector<int> &rows)
{
    std::string out;
    for (int i : rows) {
        const weaprec &w = weapon[i];
        out += fmt("weapon %d \"%s\" dmg %" PRId64 " att %d def %d effect %d len %d range %d nratt %d ammo %d\n", i,
                   w.name, w.dmg, w.att, w.def, w.effect, w.len, w.range, w.nratt, w.ammo);
        out += fmt("  flags %#" PRIx64 " secondary %d flyspr %d %d explspr %d %d aoe %d sound %d rcost %d\n", w.flags,
                   w.secondary, w.flyspr[0], w.flyspr[1], w.explspr[0], w.explspr[1], w.aoe, w.sound, w.rcost);
        out += "  attr";
        // Prints all slots, empty ones too, so the place of an attribute counts in a comparison;
        // the monster and item dumps skip slots with key 0.
        for (const auto &a : w.attr) out += fmt(" %d=%d", a.key, a.value);
        out += "\n";
    }
    return out;
}

std::string dumparmors(const std::vector<int> &rows)
{
    std::string out;
    for (int i : rows) {
        const armrec &a = armor[i];
        out += fmt("armor %d \"%s\" def %d enc %d type %d rcost %d\n  prot", i, a.name, a.def, a.enc, a.type, a.rcost);
        for (const auto &p : a.prot) out += fmt(" %d:%d", p.loc, p.value);
        out += "\n  attr";
        for (int k = 0; k < armattrcap; k++) out += fmt(" %d=%d", a.attrkey[k], a.attrval[k]);
        out += "\n";
    }
    return out;
}

std::string dumpmonsters(const std::vector<int> &rows)
{
    // The counters lead the dump, so a sprite taken without any change to the listed rows still
    // shows.
    std::string out = fmt("lastmonspr %d lastmonster %d\n", lastmonspr, lastmonster);
    for (int i : rows) {
        const monrec &m = monster[i];
        out += fmt("monster %d \"%s\" spr %d ap %d mapmove %d size %d hp %d prot %d str %d enc %d prec %d att %d def %d "
                   "mr %d mor %d\n",
                   i, m.name, m.spr, m.ap, m.mapmove, m.size, m.hp, m.prot, m.str, m.enc, m.prec, m.att, m.def, m.mr,
                   m.mor);
        out += fmt("  gcost %d rcost %d rpcost %d flags %#" PRIx64 " flags2 %#x shape %#x fixedname \"%s\"\n", m.gcost,
                   m.rcost, m.rpcost, m.flags, m.flags2, m.shape, fixedname[i]);
        out += "  weapons";
        for (int w : m.weapon) out += fmt(" %d", w);
        out += " armor";
        for (int a : m.armor) out += fmt(" %d", a);
        out += "\n  attr";
        for (const auto &a : m.attr)
            if (a.key) out += fmt(" %" PRId64 "=%" PRId64, a.key, a.value);
        out += "\n  paths";
        // The list ends at the first negative monster number or at its full size; the size is
        // tested first, so a full list is not read past its end.
        for (int r = 0; r < MONPATHROWS && monpathlist[r].mnr >= 0; r++)
            if (monpathlist[r].mnr == i) out += fmt(" %d:%d", monpathlist[r].code, monpathlist[r].level);
        out += "\n";
    }
    return out;
}

std::string dumpitems(const std::vector<int> &rows)
{
    std::string out = fmt("lastitemspr %d\n", lastitemspr);
    for (int i : rows) {
        const itemrec &it = item[i];
        out += fmt("item %d \"%s\" constlevel %d type %d mainpath %d mainlevel %d path2 %d level2 %d spr %d weapon %d "
                   "armor %d\n",
                   i, it.name, it.constlevel, it.type, it.mainpath, it.mainlevel, it.path2, it.level2, it.spr, it.weapon,
                   it.armor);
        out += fmt("  spell \"%s\" autospell \"%s\" flags %#" PRIx64 " %#" PRIx64 " %#" PRIx64 "\n  attr", it.spell,
                   it.autospell, it.flags, it.flags2, it.affl);
        for (const auto &a : it.attr)
            if (a.key) out += fmt(" %" PRId64 "=%" PRId64, a.key, a.value);
        out += "\n";
    }
    return out;
}
