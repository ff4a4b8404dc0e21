// The screens around a game, each built and answering the player in the
// recording mode (which writes every frame as text besides: an upper
// bound of the frame's own work): "Choose Game" over 250 saved games, the
// options menu, Preferences through its four tabs, Mod Preferences over 200
// mods and Game Tools; and the saved-game list's box without the recording. The goal: every frame built, and a click answered,
// in under 10 ms on one core; the counters give the time of one frame
// ("frame") and the frames of a run.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "bench/recordframes.h"
#include "bench/savefolder.h"
#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "mods/core/modfiles.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "screens/games/savedgames.h"
#include "screens/mods/modscreens.h"
#include "screens/options/options.h"
#include "screens/options/prefs.h"
#include "screens/tools/gametools.h"
#include "tests/gui/recstart.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"

namespace {


// Runs the screen under the script once per iteration; a record that does
// not end where the script does is an error.
void runscreen(benchmark::State &state, void (*screen)(), const std::string &script)
{
    recordstart();
    setbasetextsize(15);
    settings.animback = 0;
    recordedruns(state, screen, script);
}

char chosen[100];

// A game picked from the list and played: frames 0..n of the list, each
// with 250 games and their flags. Argument: idle frames before the click;
// the difference between the two runs is the frames' own time, the rest
// the folder read once.
void BM_ChooseGame250(benchmark::State &state)
{
    static savebench::fullsavefolder saves;
    mystrcpy(savepath, saves.path.c_str(), sizeof savepath);
    std::string script;
    for (int i = 0; i < state.range(0); i++) script += "-\n";
    script += "clickon game7\n-\nkey return\n";
    runscreen(state, [] { choosegame(chosen, sizeof chosen); }, script);
    if (!chosen[0]) state.SkipWithError("no game was chosen");
}
BENCHMARK(BM_ChooseGame250)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

// The list's box itself, without the recording: built over 250 games with
// their flags, laid out, and a press on the eighth game answered by the gui
// step, as one frame after a click does.
void BM_ChooseGameBox250(benchmark::State &state)
{
    static savebench::fullsavefolder saves;
    findgames(saves.path.c_str());
    // The sprites as the recording mode makes them (no GL), so the flags
    // are the flag sprites.
    recordstart();
    startrecording("-\n", 1024, 768, nullptr);
    setbasetextsize(15);
    int answered = 0;
    for (auto _ : state) {
        choosegamebox(-1);
        const int slot = findarea(1007);
        if (slot < 0) break;
        const guiarea &a = guiareas[slot];
        gui(0.02f, -100, -100, 0, 0, 1);
        answered = gui(0.02f, a.x + a.w / 2, a.y + a.h / 2, 0, 1, 1);
    }
    if (answered != 1007) state.SkipWithError("the click on the eighth game was not answered");
    state.counters["areas"] = areahigh + 1;
    clearbox();
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_ChooseGameBox250)->Unit(benchmark::kMillisecond);

void BM_OptionsMenu(benchmark::State &state)
{
    kingdom[7].controller = 1;
    runscreen(state, [] { optionsmenu(7, "fixgame", 3, 4242, 1); }, "-\nclickon View game settings\n-\nkey esc\n");
    kingdom[7].controller = 0;
}
BENCHMARK(BM_OptionsMenu)->Unit(benchmark::kMillisecond);

void BM_PreferencesEveryTab(benchmark::State &state)
{
    runscreen(state, preferences, "-\nclickon Graphics\n-\nclickon 3D\n-\nclickon Sound\n-\nclickon Gameplay\n");
}
BENCHMARK(BM_PreferencesEveryTab)->Unit(benchmark::kMillisecond);

// 200 mod folders of one mod file each; a click enables the eighth (which
// checks its file) and the next click disables it again.
struct modfolder {
    std::string path;
    modfolder()
    {
        char tmpl[] = "/tmp/vrnbench_mods_XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path = tmpl;
        for (int m = 0; m < 200; m++) {
            const std::string dir = path + "/mod" + std::to_string(m);
            mkdir(dir.c_str(), 0700);
            if (FILE *f = std::fopen((dir + "/mod" + std::to_string(m) + ".zqm").c_str(), "w")) {
                std::fprintf(f, "#modname \"Bench Mod %03d\"\n#description \"A mod of the bench.\"\n", m);
                std::fclose(f);
            }
        }
    }
    ~modfolder()
    {
        if (!path.empty())
            nftw(path.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return std::remove(p); },
                 16, FTW_DEPTH | FTW_PHYS);
    }
};

void BM_ModPreferences200(benchmark::State &state)
{
    static modfolder mods;
    mystrcpy(modpath, mods.path.c_str(), sizeof modpath);
    runscreen(state, modprefs, "-\nclickon Bench Mod 007\n-\nclickon Bench Mod 007\n");
    GetModInfo();
}
BENCHMARK(BM_ModPreferences200)->Unit(benchmark::kMillisecond);

void BM_GameTools(benchmark::State &state) { runscreen(state, gametools, "-\n-\nkey esc\n"); }
BENCHMARK(BM_GameTools)->Unit(benchmark::kMillisecond);

}  // namespace
