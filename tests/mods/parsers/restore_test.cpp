// After the nation, spell, site, template and event parsers ran over every
// fixture mod, the restore gives each table back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/tables/event.h"
#include "world/tables/spell.h"
#include "mods/parsers/parsers.h"
#include "world/tables/aitemplate.h"
#include "world/nations/bless.h"
#include "tests/mods/parsers/modrun.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"

namespace {

// Copies the object's memory, padding included. T has to be the table itself, as a pointer would
// give just the bytes of the pointer.
template <typename T>
std::vector<char> bytes(const T &t)
{
    const char *p = reinterpret_cast<const char *>(&t);
    return std::vector<char>(p, p + sizeof t);
}

TEST(ModRestore, EveryTableComesBackAfterAllFiveParsers)
{
    // Earlier changes are undone first; the small tables built below then become the built-in
    // ones.
    restoremoddata();
    resetsites();
    resetspells();
    for (int s = 1; s < 30; s++) {
        setspellname(s, "Spell " + std::to_string(s));
        spell[s].reslevel = 1;
    }
    setspellend(30);
    resetevents();
    event[0].rarity = 1;
    // Event 1 closes the table, as row 30 does for the spells and row 60 for the nations.
    event[1].rarity = evtrare_end;
    std::memset(nation.data(), 0, sizeof nation);
    for (int n = 5; n < 60; n++) {
        std::snprintf(nation[n].name, sizeof nation[n].name, "Nation %d", n);
        nation[n].rowstate = 1;
        nation[n].rec[0] = -2;
        nation[n].rec[1] = -1;
    }
    std::snprintf(nation[13].name, sizeof nation[13].name, "Northmarch");
    nation[60].rowstate = NATROW_END;
    resetblesses();
    // This has to follow the last write by hand, since the restore can only bring back what the
    // tables hold now.
    keepbuiltintables();

    const auto sites0 = bytes(site), spells0 = bytes(spell), events0 = bytes(event), nations0 = bytes(nation);
    // The templates are compared by their count alone, not by their bytes.
    const int templ0 = haitemplate;
    for (const char *f : {"sites.zqm", "nations.zqm", "spells.zqm", "events.zqm", "templates.zqm"}) {
        const std::string mod = fixturetext(f);
        // Each mod goes through all five parsers, not just its own, and nothing is restored in
        // between, so the changes of 25 runs pile up.
        for (parserfn p : {parsemodsites, parsemodnations, parsemodspells, parsemodevents, parseaitemplates})
            runmod(p, mod);
    }
    // The mods must have changed every table first; otherwise the equal bytes after the restore
    // would prove nothing.
    EXPECT_NE(bytes(site), sites0);
    EXPECT_NE(bytes(spell), spells0);
    EXPECT_NE(bytes(event), events0);
    EXPECT_NE(bytes(nation), nations0);
    EXPECT_GT(haitemplate, templ0);
    restoremoddata();
    EXPECT_TRUE(bytes(site) == sites0);
    EXPECT_TRUE(bytes(spell) == spells0);
    EXPECT_TRUE(bytes(event) == events0);
    EXPECT_TRUE(bytes(nation) == nations0);
    EXPECT_EQ(haitemplate, templ0);
}

}  // namespace
