// Frames of the magic screens in the window at 1024 x 768 with the GL the
// machine has, over the 5000-row spell table of an archmage with every path
// at 10 (bench/magicworld.h): the spell chooser, a school screen, the card
// of a spell with two follow-on spells, and the research screen with a
// queue; each run by the scripted input as a player's frames (the box built
// anew, laid out and drawn every frame). The goal: at least 30 frames a
// second ("fps") with the software renderer.
// Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <chrono>
#include <string>

#include "bench/magicworld.h"
#include "bench/window/screenframes.h"
#include "bench/window/winopen.h"
#include "gui/areas/areas.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"
#include "runtime/platform.h"
#include "screens/magic/researchscreen.h"
#include "screens/magic/schools.h"
#include "screens/magic/spellcard.h"
#include "screens/magic/spellchoice.h"
#include "world/game/settings.h"

namespace magicframes {

using namespace magicworld;
using namespace screenframes;

constexpr int CARDSPELL = 10;

void world()
{
    makeworld();
    // Every fourth spell a ritual, for the ritual chooser.
    for (int s = 3; s < rows; s += 4) {
        spell[s].effect = 10001;
        spell[s].range = 0;
    }
    spell[CARDSPELL].nextspell = CARDSPELL + 1;
    spell[CARDSPELL + 1].nextspell = -(CARDSPELL + 2);
    spell[CARDSPELL].damage = 1012;
    spellstuff[nat].reslevel[2] = 4;
    const int16_t queue[] = {2, 2, 5, static_cast<int16_t>(CARDSPELL), -1};
    for (int i = 0; i < 5; i++) spellstuff[nat].resqueue[i] = queue[i];
    resetspellscroll();
    resetschoolfilter();
}

// The screen for the script's frames each iteration, then Escape: frames a
// second of the whole frame loop (input, gui step, layout, drawing, swap).
void framesof(benchmark::State &state, void (*screen)())
{
    const screensize back;
    if (!framewindow(state, 0)) return;
    world();
    const std::string script = framescript("", "key esc\n");
    double seconds = 0;
    int areas = 0;
    const bool ran = runframes(state, script, screen, seconds, areas);
    resetschoolfilter();
    if (!ran) return;
    state.counters["fps"] = framerate(state, script, seconds);
    state.counters["areas"] = areas;
}

void BM_SpellChooserFrames(benchmark::State &state)
{
    framesof(state, [] { choosespell("Choose spell", mage, 0, nullptr); });
}
BENCHMARK(BM_SpellChooserFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RitualChooserFrames(benchmark::State &state)
{
    framesof(state, [] {
        int monthly = 0;
        choosespell("Cast Ritual Spell", mage, 1, &monthly);
    });
}
BENCHMARK(BM_RitualChooserFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SchoolScreenFrames(benchmark::State &state)
{
    framesof(state, [] { viewschool(nat, 2, 100, 0, 0); });
}
BENCHMARK(BM_SchoolScreenFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SpellCardFrames(benchmark::State &state)
{
    framesof(state, [] { spellcard_all(CARDSPELL); });
}
BENCHMARK(BM_SpellCardFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ResearchScreenFrames(benchmark::State &state)
{
    framesof(state, [] { viewresearch(nat); });
}
BENCHMARK(BM_ResearchScreenFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace magicframes
