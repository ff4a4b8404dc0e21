// The audio thread mixes 1024 frames every 46 ms: here with all 128 voices
// playing in-memory samples at odd rates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "media/sound/mixer.h"
#include "media/sound/samples.h"
#include "runtime/platform.h"

namespace {

void BM_mix128voices(benchmark::State &state)
{
    char dir[] = "/tmp/vrnmixbenchXXXXXX";
    if (!mkdtemp(dir)) return;
    std::vector<int16_t> v(22050);
    // The arithmetic is in size_t, so i = 0 wraps below zero and the cast to int16_t brings it
    // back to -10000. The result is a sawtooth from -10000 to 9999.
    for (size_t i = 0; i < v.size(); i++) v[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    const std::string path = std::string(dir) + "/b.sw";
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(v.data(), 2, v.size(), f);
    std::fclose(f);
    resetsoundtable();
    sound_init("b", 8, dir, "", 32, "game", "b");
    mystrcpy(sound[10].name, "b.sw", SOUNDNAMELEN);
    sound[10].bits = 16, sound[10].freq = 22050, sound[10].loop = -1;
    soundopen = 1;
    for (int i = 0; i < VOICES; i++) playsample_ex(10, 200, i * 2, 1, 0.5f + 0.01f * i);
    // Two values for each of the 1024 frames; the buffer must grow with the frame count passed to
    // mix.
    std::vector<int16_t> out(2048);
    for (auto _ : state) {
        mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    stopsample(-1);
    unloadallsamples();
    soundopen = 0;
    resetsoundtable();
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(dir);
}
BENCHMARK(BM_mix128voices);

}  // namespace
