// The restore-and-execute cycle: every load and host step that finds another
// mod list pays it, so it must stay small next to the host step.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "mods/core/builtindata.h"
#include "mods/core/modenable.h"
#include "mods/core/modexec.h"
#include "mods/modlist.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "startup/config.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"

namespace {

// A mod that changes every table the parsers reach, taking each copy.
const char *const everytable =
    "#modname \"Every table\"\n"
    "#selectsound 30\n#smpmode 2\n#end\n"
    "#newweapon\n#name \"Bench Blade\"\n#end\n"
    "#newarmor\n#name \"Bench Mail\"\n#end\n"
    "#newmonster\n#name \"Bench Beast\"\n#end\n"
    "#selectnametype 120\n#addname \"Benchley\"\n#end\n"
    "#selectbless 9\n#cost0 2\n#end\n"
    "#newsite\n#name \"Bench Spring\"\n#end\n"
    "#newnation\n#name \"Benchland\"\n#end\n"
    "#newspell\n#name \"Bench Bolt\"\n#end\n"
    "#newitem\n#name \"Bench Ring\"\n#end\n"
    "#poppergold 90\n"
    "#selectpoptype 20\n#clearrec\n#addrecunit 1\n#end\n"
    "#newmerc\n#name \"Bench Band\"\n#end\n"
    "#newevent\n#rarity 5\n#msg \"Bench.\"\n#end\n"
    "#newtemplate 5\n#end\n";

void setupmods(const scratchdir &d)
{
    std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
    mkdirsf("%s/every", modpath);
    d.put("mods/every/every.zqm", everytable);
    prefs.workshoppath[0] = 0;
}

void BM_RestoreAndExecute(benchmark::State &state)
{
    debuglevel = 0;
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    scratchdir d;
    setupmods(d);
    clearenabledmods();
    if (state.range(0)) enablemod("every.zqm", "every");
    for (auto _ : state) {
        forgetexecutedmods();
        maybeexecutemods();
    }
    clearenabledmods();
    maybeexecutemods();
}
// 0: the built-in data alone; 1: with a mod that touches every table.
BENCHMARK(BM_RestoreAndExecute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
