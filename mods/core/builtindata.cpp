#include "mods/core/builtindata.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "data/builtin.h"
#include "world/tables/merctempl.h"
#include "world/tables/event.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/core/modtext.h"
#include "mods/core/tableops.h"
#include "mods/genconst.h"
#include "mods/parsers/parsers.h"
#include "world/tables/aitemplate.h"
#include "world/nations/bless.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/recruit.h"
#include "world/provinces/sites.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

namespace {

int textsread = 0;
int wholeloads = 0;
void (*loadhook)() = nullptr;

// The shipped nation table ends at this row whatever the data fills below.
constexpr int nationendrow = 135;

template <typename Used>
int lastused(int cap, Used used)
{
    int last = 0;
    for (int i = 0; i < cap; i++)
        if (used(i)) last = i;
    return last;
}

void rebasemonsters()
{
    // As with the events: rows a fresh read never reached are zero already.
    const int made = monfreshfrom >= 0 ? monfreshfrom : monstercap;
    monfreshfrom = -1;
    const int last = lastused(made, [](int i) { return monster[i].name[0] && !ismonend(i); });
    for (int i = last + 1; i < made; i++) std::memset(&monster[i], 0, sizeof monster[i]);
    if (made < monstercap) std::memset(&monster[monstercap - 1], 0, sizeof monster[monstercap - 1]);
    if (last + 1 < monstercap) setmonend(last + 1);
}

void rebaseweapons()
{
    const int last = lastused(weaponcap, [](int i) { return weapon[i].name[0] && !isweapend(i); });
    for (int i = last + 1; i < weaponcap; i++) std::memset(&weapon[i], 0, sizeof weapon[i]);
    if (last + 1 < weaponcap) setweapend(last + 1);
}

void rebasearmors()
{
    const int last = lastused(armorcap, [](int i) { return armor[i].name[0] && !isarmend(i); });
    for (int i = last + 1; i < armorcap; i++) std::memset(&armor[i], 0, sizeof armor[i]);
    if (last + 1 < armorcap) setarmend(last + 1);
}

void rebaseitems()
{
    const int last = lastused(MAXITEMS, [](int i) {
        return item[i].constlevel != itemlevel_end && item[i].constlevel != itemlevel_free;
    });
    for (int i = last + 1; i < MAXITEMS; i++) {
        clearitem(i);
        item[i].constlevel = itemlevel_free;
    }
    if (last + 1 < MAXITEMS) setitemend(last + 1);
}

void rebasespells()
{
    const int last = lastused(MAXSPELLS, [](int i) {
        return spell[i].reslevel != spellres_end && spell[i].reslevel != spellres_free;
    });
    for (int i = last + 1; i < MAXSPELLS; i++) {
        clearspell(i);
        spell[i].reslevel = spellres_free;
    }
    if (last + 1 < MAXSPELLS) setspellend(last + 1);
}

void rebasesites()
{
    const int last = lastused(MAXSITES, [](int i) { return site[i].name[0] && site[i].path != sitepath_end; });
    for (int i = last + 1; i < MAXSITES; i++) {
        std::memset(&site[i], 0, sizeof site[i]);
        site[i].loc = 197631;
        site[i].rarity = -1;
    }
    if (last + 1 < MAXSITES) setsiteend(last + 1);
}

void rebaseevents()
{
    // Rows the data never reached on a fresh read are zero already (but for
    // the end row at the bottom).
    const int made = evtfreshfrom >= 0 ? evtfreshfrom : MAXEVENTS;
    evtfreshfrom = -1;
    const int last = lastused(made, [](int i) {
        return event[i].rarity != evtrare_end && event[i].rarity != evtrare_free;
    });
    const int end = last + 1;
    for (int i = end; i < made; i++) std::memset(&event[i], 0, sizeof event[i]);
    if (made < MAXEVENTS) std::memset(&event[MAXEVENTS - 1], 0, sizeof event[MAXEVENTS - 1]);
    if (end < MAXEVENTS) {
        putname(event[end].text, "end");
        event[end].rarity = evtrare_end;
    }
}

void rebasenations()
{
    const int last = lastused(MAXNATIONS, [](int i) {
        return nation[i].name[0] && nation[i].rowstate != NATROW_END && nation[i].rowstate != NATROW_EMPTY;
    });
    const int end = std::max(last + 1, nationendrow);
    // The end row the program image holds sits right behind the
    // independents. Left there, the first world reset would take it for the
    // end of the table and empty every nation the data gave behind it.
    for (int i = 0; i <= last; i++) {
        nationrec &n = nation[i];
        if (n.rowstate != NATROW_END) continue;
        std::memset(&n, 0, sizeof n);
        n.rowstate = NATROW_EMPTY;
        n.rec[0] = -2;
        n.rec[1] = -1;
    }
    // A nation's files are named after it: its era and its name in plain
    // lower-case letters ("early_haldemar.trn").
    static const char *const ERAS[4] = {"nation", "early", "middle", "late"};
    for (int i = 0; i <= last; i++) {
        nationrec &n = nation[i];
        if (n.filestem[0] || !n.name[0] || n.rowstate == NATROW_EMPTY) continue;
        int k = snprintf(n.filestem, sizeof n.filestem, "%s_", ERAS[n.era >= 1 && n.era <= 3 ? n.era : 0]);
        for (const char *c = n.name; *c && k < (int)sizeof n.filestem - 1; c++) {
            const unsigned char ch = (unsigned char)*c;
            if (std::isalnum(ch))
                n.filestem[k++] = (char)std::tolower(ch);
            else if (k > 0 && n.filestem[k - 1] != '_')
                n.filestem[k++] = '_';
        }
        n.filestem[k] = 0;
    }
    // The special-monster nations have no name of their own, but with
    // --indeptrn they get turn files as the independents do.
    for (int i = 1; i < FIRSTPLAYABLE; i++)
        if (!nation[i].filestem[0])
            snprintf(nation[i].filestem, sizeof nation[i].filestem, "special%d", i);
    for (int i = last + 1; i < MAXNATIONS; i++) {
        nationrec &n = nation[i];
        std::memset(&n, 0, sizeof n);
        n.rowstate = i == end ? NATROW_END : NATROW_EMPTY;
        n.rec[0] = -2;
        n.rec[1] = -1;
    }
    if (end < MAXNATIONS) putname(nation[end].name, "end");
}

// The tables as the game ships them, after the data texts were read.
void rebase()
{
    // The constants are their defaults, as every restore leaves them.
    resetgeneral();
    endforts();
    if (modtouched(modtab::monster)) rebasemonsters();
    if (modtouched(modtab::weapon)) rebaseweapons();
    if (modtouched(modtab::armor)) rebasearmors();
    if (modtouched(modtab::item)) rebaseitems();
    if (modtouched(modtab::spell)) rebasespells();
    if (modtouched(modtab::site)) rebasesites();
    if (modtouched(modtab::event)) rebaseevents();
    if (modtouched(modtab::nation)) rebasenations();
    countbless();
    builtinmonspr = 0;
    for (int i = 0; i < monstercap && !ismonend(i); i++) builtinmonspr = std::max(builtinmonspr, monster[i].spr);
    // Every built-in item shows its own picture of the item sprite file,
    // numbered in row order after any the data names itself.
    int nextitemspr = 0;
    for (int i = 0; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
        nextitemspr = std::max(nextitemspr, static_cast<int>(item[i].spr));
    for (int i = 1; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
        if (item[i].spr == 0 && item[i].constlevel != itemlevel_free) item[i].spr = static_cast<int16_t>(++nextitemspr);
    builtinitemspr = 0;
    for (int i = 0; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
        builtinitemspr = std::max(builtinitemspr, static_cast<int>(item[i].spr));
    lastmonspr = builtinmonspr;
    lastitemspr = builtinitemspr;
    itemsprmax = builtinitemspr;
    aitemplatebase = haitemplate;
    syncreclists();
    keepfixednames();
    keepbuiltintables();
}

void runbuiltin(modsource &src)
{
    runallparsers(src);
    parsebuiltinepithets(src);
    parsebuiltinforts(src);
    parsebuiltinprovnames(src);
    modrelease(src);
}

}  // namespace

void loadbuiltindata()
{
    std::vector<std::string> names;
    for (int i = 0; const char *n = builtin_name(i); i++) {
        if (std::strncmp(n, "game/", 5) != 0 || std::strncmp(n + 5, "README", 6) == 0) continue;
        names.emplace_back(n);
    }
    std::sort(names.begin(), names.end());
    dbg("Loading built-in data (%d texts)\n", static_cast<int>(names.size()));
    // The data may give types their fixed personal names over the compiled-in ones.
    setfixednames();
    modbuiltin = 1;
    textsread = 0;
    // New rows take their sprites from the first on, so a second read of the
    // data numbers them as the first did.
    lastmonspr = 0;
    lastitemspr = 0;
    // The bands are added behind the last one: a second read starts from an
    // empty table, so it holds the data's bands once.
    resetmerctempls();
    for (const std::string &n : names) {
        modsource src;
        if (!modloadbuiltin(n.c_str(), src)) continue;
        runbuiltin(src);
        textsread++;
    }
    modbuiltin = 0;
    rebase();
    wholeloads++;
    if (loadhook) loadhook();
}

void loadbuiltindataatstart()
{
    modfreshstart = 1;
    loadbuiltindata();
    modfreshstart = 0;
}

void loadbuiltintext(const char *text, const char *label)
{
    modbuiltin = 1;
    modsource src;
    modloadtext(text, static_cast<int>(std::strlen(text)), label, src);
    runbuiltin(src);
    modbuiltin = 0;
    rebase();
}

int builtintexts() { return textsread; }

int builtinloads() { return wholeloads; }

void onbuiltinload(void (*hook)()) { loadhook = hook; }
