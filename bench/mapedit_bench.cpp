// The map editor's area tools at full size: 1500 province markers on a
// 5400 x 3600 plane, their areas grown from a border picture in which each
// province's cell has a colour of its own, and the neighbour links read
// back from those areas. Then the editor's screen on that map in the
// recording mode at 1024 x 768 (which writes every frame as text besides:
// an upper bound of the frame's own work): each frame built, and a click
// that links or unlinks a province answered, the goal under 10 ms a frame
// on one core; and the Random Map Creator's box and its size presets.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/recordframes.h"
#include "bench/bigworld.h"
#include "gui/record/record.h"
#include "map/border/borderimg.h"
#include "map/edit/areas.h"
#include "map/edit/editpic.h"
#include "map/edit/provedit.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "media/image/imgfile.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "screens/mapedit/mapeditor.h"
#include "screens/randmap/randmap.h"
#include "tests/gui/recstart.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

constexpr int cols = 50, rows = 30, provs = cols * rows;
constexpr int picw = 5400, pich = 3600;
constexpr int cellw = picw / cols, cellh = pich / rows;

// Distinct colours in 16 bits: the province number spread over the red,
// green and blue bits that survive the 16-bit load.
uint32_t cellcolour(int lnr)
{
    const int r = (lnr * 37) % 32, g = (lnr / 32) % 64, b = (lnr * 11) % 32;
    return static_cast<uint32_t>(r << 19 | g << 10 | b << 3);
}

// The picture file, removed when the program ends.
struct tempfile {
    std::string path;
    ~tempfile()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

const std::string &borderpicture()
{
    static const tempfile file{[] {
        char tmpl[] = "/tmp/vrnbench_borderXXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        std::string p = std::string(tmpl) + ".tga";
        std::remove(tmpl);
        std::vector<uint8_t> px(static_cast<size_t>(picw) * pich * 4);
        for (int y = 0; y < pich; y++)
            for (int x = 0; x < picw; x++) {
                const uint32_t c = cellcolour((y / cellh) * cols + x / cellw + 1);
                uint8_t *q = &px[(static_cast<size_t>(y) * picw + x) * 4];
                q[0] = static_cast<uint8_t>(c >> 16), q[1] = static_cast<uint8_t>(c >> 8);
                q[2] = static_cast<uint8_t>(c), q[3] = 255;
            }
        savetga(px.data(), picw, pich, p.c_str());
        return p;
    }()};
    return file.path;
}

void plane0()
{
    debuglevel = 0;
    FlushBigMapCache();
    clearlands(1);
    clearplanes();
    bigmap[0].width = picw;
    bigmap[0].height = pich;
    highestland = provs;
    plane[0].first = 1;
    plane[0].last = provs;
    activeplane = 0;
    for (int l = 1; l <= provs; l++) {
        landmap[l].x = static_cast<int16_t>(((l - 1) % cols) * cellw + cellw / 2);
        landmap[l].y = static_cast<int16_t>(((l - 1) / cols) * cellh + cellh / 2);
    }
    newborderimage(0, 0);
}

void BM_LoadBorderImage(benchmark::State &state)
{
    const std::string &pic = borderpicture();
    plane0();
    for (auto _ : state) {
        if (!loadborderimagefile(pic.c_str())) state.SkipWithError("the border picture was refused");
    }
    state.counters["lnr_1_pixels"] = getborderpix(0, cellw / 2, cellh / 2);
}
BENCHMARK(BM_LoadBorderImage)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FindNbors(benchmark::State &state)
{
    const std::string &pic = borderpicture();
    plane0();
    loadborderimagefile(pic.c_str());
    for (auto _ : state) {
        for (int l = 1; l <= provs; l++) {
            for (auto &n : landmap[l].nbr) n = 0;
            for (auto &n : landmap[l].nbrflag) n = 0;
        }
        FindNbors();
    }
    int links = 0;
    for (int l = 1; l <= provs; l++)
        for (int i = 0; i < MAXNBR && landmap[l].nbr[i] > 0; i++) links++;
    state.counters["links"] = links;
}
BENCHMARK(BM_FindNbors)->Unit(benchmark::kMillisecond);


void runrecorded(benchmark::State &state, void (*screen)(), const std::string &script)
{
    recordstart();
    recordedruns(state, screen, script);
}

// Arg: 0 the Neighbors mode, 1 the Province Areas mode. Thirty clicks on
// the province right of the current one, in turn plain (a link made) and
// with Ctrl (taken off again), or pencil strokes in the areas mode.
void BM_MapEditorClicks(benchmark::State &state)
{
    using namespace bigmapworld;
    debuglevel = 0;
    bigworld();
    for (int n = 1; n < PROVS; n++)
        if (n % COLS) addnborpair(n, n + 1);
    CalcAutozoom(0);
    std::string script = "move 900 700\n";
    if (state.range(0)) script += "key tab\n-\n";
    for (int i = 0; i < 15; i++) script += "click 600 384\n-\ndown ctrl\nclick 600 384\nup ctrl\n-\n";
    script += "clickon Exit\n";
    runrecorded(state, [] { mapeditor(); }, script);
    freekeptpictures();
    FlushBigMapCache();
    clearlands(1);
    clearplanes();
}
BENCHMARK(BM_MapEditorClicks)->ArgName("areas")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Random Map Creator's box through its six size presets and back.
void BM_RandomMapCreatorBox(benchmark::State &state)
{
    debuglevel = 0;
    std::string script = "-\n";
    for (int k = 0; k < 6; k++) script += "key " + std::to_string(49 + k) + "\n-\n";
    script += "key esc\n";
    runrecorded(state, [] { RMC(); }, script);
}
BENCHMARK(BM_RandomMapCreatorBox)->Unit(benchmark::kMillisecond);

}  // namespace
