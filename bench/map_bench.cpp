// The world map's geography at full size: 1500 provinces on a 50 x 30 grid
// of hexagon-like neighbours (six each) over a 5400 x 3600 picture, with
// mixed terrain and a border run for every province on each of its rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "map/border/borderimg.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/names/landnaming.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

namespace {

// Provinces are numbered 1 to 1500, and the constants below divide without remainder into cells of
// 108 x 120 pixels, so the cells cover the picture exactly.
constexpr int cols = 50, rows = 30, provs = cols * rows;
constexpr int picw = 5400, pich = 3600;
constexpr int cellw = picw / cols, cellh = pich / rows;

// Row by row from 1: cell (0, 0) is province 1, (0, 1) is 51 and (49, 29) is 1500. Zero stays free
// because the neighbour lists are read up to the first entry that isn't positive.
int lnrat(int c, int r)
{
    return r * cols + c + 1;
}

// The map file's text: header, links, terrain and the border runs of a
// picture cut into the grid's cells.
const std::string &maptext()
{
    // Built on the first call only; later callers share the same string.
    static const std::string text = [] {
        std::string t = "#vrn2title Bench Continent\n#imagefile bench.tga\n#mapsize 5400 3600\n";
        char line[200];
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++) {
                const int a = lnrat(c, r);
                const int odd = r & 1;
                // Only the right-hand and the two lower neighbours are listed, so each adjacent
                // pair is written once. Odd rows count as shifted half a cell right: column 5
                // touches columns 4 and 5 below it from row 0, but 5 and 6 from row 1.
                const std::pair<int, int> nb[] = {{c + 1, r}, {c - 1 + odd, r + 1}, {c + odd, r + 1}};
                for (auto [nc, nr] : nb)
                    if (nc >= 0 && nc < cols && nr < rows) {
                        std::snprintf(line, sizeof line, "#neighbour %d %d\n", a, lnrat(nc, nr));
                        t += line;
                    }
                static constexpr uint64_t kinds[] = {0, 4, 16, 32, 64, 128, 256, 128 | 16, 2048 | 4, 1ull << 23};
                // 7 and 10 share no factor, so any ten successive columns of a row get all ten
                // terrain kinds.
                std::snprintf(line, sizeof line, "#terrain %d %llu\n", a,
                              static_cast<unsigned long long>(kinds[(c * 7 + r * 3) % 10]));
                t += line;
            }
        // One run per cell on every pixel row makes 3600 * 50 = 180000 lines, the bulk of the
        // text. Rows 0 to 119 belong to grid row 0, and row 120 starts grid row 1.
        for (int y = 0; y < pich; y++)
            for (int c = 0; c < cols; c++) {
                std::snprintf(line, sizeof line, "#pb %d %d %d %d\n", c * cellw, y, cellw, lnrat(c, y / cellh));
                t += line;
            }
        return t;
    }();
    return text;
}

const std::string &mappath()
{
    static const std::string path = [] {
        // mkdtemp overwrites the X's in place, so this has to be a writable array.
        char tmpl[] = "/tmp/vrnbench_XXXXXX";
        const char *dir = mkdtemp(tmpl);
        const std::string p = std::string(dir ? dir : "/tmp") + "/bench.map";
        savefilestr(p.c_str(), maptext().c_str());
        return p;
    }();
    return path;
}

// A world of the grid: markers at the cells' centres, the map's links and
// terrain read by its terrain pass.
void buildgrid()
{
    debuglevel = 0;
    FlushBigMapCache();
    clearlands(1);
    clearplanes();
    highestland = provs;
    plane[0].first = 1;
    plane[0].last = provs;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            landmaprec &m = landmap[lnrat(c, r)];
            m.x = static_cast<int16_t>(c * cellw + cellw / 2 + (r & 1) * cellw / 2);
            m.y = static_cast<int16_t>(r * cellh + cellh / 2);
        }
    const std::string &t = maptext();
    parsemaptext(t.c_str(), static_cast<int>(t.size()), mp_terrain, 0);
}

void BM_ReadMapAllPasses(benchmark::State &state)
{
    buildgrid();
    // Fetched before the loop, so that building the text and writing the file stay out of the
    // timing.
    const std::string &path = mappath();
    for (auto _ : state) {
        for (int mode : {mp_image, mp_terrain, mp_players, mp_borders, mp_nations})
            benchmark::DoNotOptimize(ParseMapFile("__", path.c_str(), mode, 0));
    }
    // Each iteration goes over the file once per mode, hence five times its size.
    state.SetBytesProcessed(state.iterations() * 5 * static_cast<int64_t>(maptext().size()));
}
BENCHMARK(BM_ReadMapAllPasses)->Unit(benchmark::kMillisecond);

void BM_LandDistWithinSix(benchmark::State &state)
{
    buildgrid();
    // Every pair within six crossings, found once by a plain search.
    static std::vector<std::pair<int16_t, int16_t>> pairs;
    // The pairs are static, so a repeated run of this function doesn't search again.
    if (pairs.empty()) {
        std::vector<int> dist(provs + 1);
        for (int a = 1; a <= provs; a++) {
            std::fill(dist.begin(), dist.end(), -1);
            std::vector<int> ring{a}, next;
            dist[a] = 0;
            for (int d = 1; d <= 6; d++) {
                next.clear();
                for (int p : ring)
                    for (int i = 0; i < MAXNBR && landmap[p].nbr[i] > 0; i++) {
                        const int q = landmap[p].nbr[i];
                        // The rings grow one crossing at a time, so the first visit gives the
                        // shortest distance. From province 1, province 51 is found at distance 1,
                        // and meeting it again through province 2 changes nothing. The start has
                        // distance 0 and is never paired with itself.
                        if (dist[q] >= 0) continue;
                        dist[q] = d;
                        next.push_back(q);
                        pairs.emplace_back(static_cast<int16_t>(a), static_cast<int16_t>(q));
                    }
                ring.swap(next);
            }
        }
    }
    for (auto _ : state) {
        long long sum = 0;
        for (auto [a, b] : pairs) sum += landdist(a, b);
        // Using the sum keeps the compiler from dropping the landdist calls.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_LandDistWithinSix)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NameEveryProvince(benchmark::State &state)
{
    buildgrid();
    for (auto _ : state) {
        // Emptying the names and reseeding are set-up, kept off the clock. The same seed starts
        // every iteration from the same random state.
        state.PauseTiming();
        for (int l = 1; l <= provs; l++) land[l].name[0] = 0;
        setgamernd(4);
        state.ResumeTiming();
        for (int l = 1; l <= provs; l++) setlandname(l);
    }
    state.SetItemsProcessed(state.iterations() * provs);
}
BENCHMARK(BM_NameEveryProvince)->Unit(benchmark::kMillisecond);

void BM_GuessBorders(benchmark::State &state)
{
    buildgrid();
    // The size is set after buildgrid, which flushes the big map cache.
    bigmap[0].width = picw;
    bigmap[0].height = pich;
    for (auto _ : state) GuessBorders(0);
    // Items are pixels here, 19440000 per iteration; the cast comes first so that the product is
    // taken in 64 bits.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(picw) * pich);
}
BENCHMARK(BM_GuessBorders)->Unit(benchmark::kMillisecond);

}  // namespace
