// The walk the entity parsers share: what a closed walk takes, where an
// open row ends, and the stop when another row opens before the #end.
#include <gtest/gtest.h>

#include <string>

#include "mods/core/modcmd.h"
#include "mods/core/modtext.h"
#include "mods/core/modwalk.h"
#include "mods/parsers/parsers.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "tests/mods/entity/entityfixture.h"
#include "world/tables/armor.h"
#include "world/tables/weapon.h"

namespace {

// A parser of "#open N" rows whose commands are logged: the log reads each
// opened row as "oN" and each command of a row as "N:word".
struct walkrun {
    std::string log;
    int last = -2;
};

walkrun walk(const std::string &text, int first, bool quotehash = false)
{
    modsource src;
    modloadtext(text.data(), static_cast<int>(text.size()), "walk.zqm", src);
    walkrun w;
    int cur = -1;
    modwalk(
        src, "thing", cur, first, quotehash,
        [&](const char *p) {
            if (!modcmd(p, "open")) return cur;
            const int r = modnum(p + modcmdlen);
            w.log += "o" + std::to_string(r) + " ";
            return r;
        },
        [&](const char *p) {
            int n = 0;
            while (p[n] >= 'a' && p[n] <= 'z') n++;
            w.log += std::to_string(cur) + ":" + std::string(p, n) + " ";
            return n;
        });
    w.last = cur;
    modrelease(src);
    return w;
}

TEST(ModWalk, RowsTakeTheirCommandsUpToTheirEnd)
{
    struct row {
        const char *text;
        int first;
        const char *log;
        int last;
    };
    const row rows[] = {
        {"#stray\n#open 3\n#a\n#b\n#end\n#c\n", 0, "o3 3:a 3:b ", -1},
        {"#open 3\n#a\n", 0, "o3 3:a ", 3},  // no #end: the row stays open for the caller to judge
        {"#open 0\n#a\n#end\n", 0, "o0 0:a ", -1},
        // A row below first opens nothing: its commands are skipped until
        // a row that counts.
        {"#open 0\n#a\n#open 2\n#b\n#end\n", 1, "o0 o2 2:b ", -1},
        // An #end while closed is no command of any row.
        {"#end\n#open 1\n#endx\n#end\n", 0, "o1 1:endx ", -1},
    };
    for (const row &r : rows) {
        const walkrun w = walk(r.text, r.first);
        EXPECT_EQ(w.log, r.log) << r.text;
        EXPECT_EQ(w.last, r.last) << r.text;
    }
}

TEST(ModWalk, AnotherRowBeforeTheEndStopsTheMod)
{
    nocrashbox = 1;
    EXPECT_EXIT(walk("#open 3\n#newsite 4\n", 0), ::testing::ExitedWithCode(1),
                "You must end modding the thing before using a #new\\.\\.\\. or #select\\.\\.\\. command \\(newsite 4\\)");
    EXPECT_EXIT(walk("#open 3\n#selectitem 1\n", 0, true), ::testing::ExitedWithCode(1),
                "You must end modding the thing before using a #new\\.\\.\\. or #select\\.\\.\\. command \\(#selectitem 1\\)");
}

// A stray '#' right after an #end opens nothing and hides nothing: the
// weapon and armour rows behind it still open and take their commands.
TEST(ModWalk, AStrayHashAfterAnEndHidesNoRow)
{
    settings.textonly = 1;
    shipentitytables();
    struct row {
        entityparser parser;
        const char *text;
        const char *(*name)();
        const char *want;
    };
    const row rows[] = {
        {parsemodweapons, "#selectweapon 1\n#end\n#\n#selectweapon 7\n#name \"Maul\"\n#end\n",
         [] { return static_cast<const char *>(weapon[7].name); }, "Maul"},
        {parsemodarmors, "#selectarmor 1\n#end\n#\n#selectarmor 3\n#name \"Mail\"\n#end\n",
         [] { return static_cast<const char *>(armor[3].name); }, "Mail"},
    };
    for (const row &r : rows) {
        runparser(r.parser, r.text);
        EXPECT_STREQ(r.name(), r.want) << r.text;
    }
    clearentitytables();
    settings.textonly = 0;
}

}  // namespace
