// Measuring and wrapping text read the font's metrics: a screen of box texts
// measures thousands of strings, and a long word must not cost a
// measurement per character.
#include <benchmark/benchmark.h>

#include <string>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/text/print.h"

namespace {

// Times text measuring and wrapping under different loads: strings that keep changing, a small set
// that repeats, a long run of ordinary words and one unbroken word. Each benchmark calls ready()
// first, which selects the font metrics, and all of them use this font at the same size.
const std::string font = std::string(VRN_BUILD_DATA) + "/guifont.ttf";

void ready()
{
    glusecontext(0);
    InitPrint();
    settextmetric(textmetric::fonts);
}

void BM_gettextsize_new(benchmark::State &state)
{
    ready();
    // Runs on across iterations, so no string comes twice within a run; building the strings is
    // part of the time.
    int i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10000; k++) {
            const std::string t = "Province " + std::to_string(i++) + " of the western marches";
            benchmark::DoNotOptimize(gettextsize(font.c_str(), 16, 0, t.c_str()));
        }
    }
}
BENCHMARK(BM_gettextsize_new)->Unit(benchmark::kMillisecond);

void BM_gettextsize_same(benchmark::State &state)
{
    ready();
    std::vector<std::string> texts;
    // Only 50 different strings, each 200 times, made before the timing starts.
    for (int k = 0; k < 10000; k++) texts.push_back("Gold " + std::to_string(k % 50));
    for (auto _ : state)
        for (const std::string &t : texts) benchmark::DoNotOptimize(gettextsize(font.c_str(), 16, 0, t.c_str()));
}
BENCHMARK(BM_gettextsize_same)->Unit(benchmark::kMillisecond);

void BM_wraptext_long(benchmark::State &state)
{
    ready();
    // The sentence has 49 characters, so 409 copies are joined, 20041 characters in all.
    std::string t;
    while (t.size() < 20000) t += "The hosts of the river keep march north at dawn. ";
    for (auto _ : state) benchmark::DoNotOptimize(wraptext(font.c_str(), 16, 0, t.c_str(), 500));
}
BENCHMARK(BM_wraptext_long)->Unit(benchmark::kMillisecond);

void BM_wraptext_word5000(benchmark::State &state)
{
    ready();
    // Without a space, the word offers no gap between words to break at.
    const std::string t(5000, 'w');
    for (auto _ : state) benchmark::DoNotOptimize(wraptext(font.c_str(), 16, 0, t.c_str(), 500));
}
BENCHMARK(BM_wraptext_word5000)->Unit(benchmark::kMillisecond);

}  // namespace
