// Content checksums of packet-sized and file-sized buffers, the name hash of
// texture names, and the stream search used on text files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/checksum.h"
#include "runtime/fileops.h"

// Times checksum, strhash and filecontains on inputs made before the timed loop, passing each
// result to DoNotOptimize so that the calls are kept.
static void BM_checksum(benchmark::State &state)
{
    std::vector<unsigned char> buf(static_cast<size_t>(state.range(0)));
    // 131 is odd, so the bytes take all 256 values before repeating; byte 2 is 262 - 256 = 6.
    for (size_t i = 0; i < buf.size(); i++) buf[i] = static_cast<unsigned char>(i * 131);
    for (auto _ : state) benchmark::DoNotOptimize(checksum(buf.data(), static_cast<int64_t>(buf.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_checksum)->Arg(1400)->Arg(1 << 20);

static void BM_strhash(benchmark::State &state)
{
    const char *name = "data/sprites/monsters/stone_giant_0423.tga";
    for (auto _ : state) benchmark::DoNotOptimize(strhash(name));
}
BENCHMARK(BM_strhash);

static void BM_filecontains(benchmark::State &state)
{
    char path[] = "/tmp/vrnbench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no scratch file");
        return;
    }
    // The needle's seven a's and b fit only at the very end, offset 1048571 of 1048579 bytes,
    // while every earlier start in the run of a's matches seven letters before failing.
    std::string text(1 << 20, 'a');
    text += "aab";
    FILE *f = fdopen(fd, "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    for (auto _ : state) benchmark::DoNotOptimize(filecontains(path, "aaaaaaab"));
    std::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_filecontains);
