// The file browser's listing of a full folder and its exchange sort of 2048
// entries, and the spreadsheet's exchange sort of 2000 rows, by number and
// by text.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/dialogs/browser.h"
#include "gui/dialogs/sheet.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// A folder of 2400 map files and 100 folders with names and times in no
// order, made once per program and removed at its end.
struct bigfolder {
    std::string path;
    std::vector<std::string> files, folders;
    bigfolder()
    {
        char tmpl[] = "/tmp/vrnbench_XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path = tmpl;
        for (int i = 0; i < 2500; i++) {
            // A scrambled number keeps names and times out of order.
            const unsigned k = (unsigned(i) * 2654435761u) % 100000u;
            char name[64];
            if (i % 25 == 0) {
                std::snprintf(name, sizeof name, "%s/Folder %05u", tmpl, k);
                if (mkdir(name, 0755) == 0) folders.push_back(name);
                continue;
            }
            std::snprintf(name, sizeof name, "%s/%c%05u land.map", tmpl, "aBcD"[i % 4], k);
            FILE *f = std::fopen(name, "w");
            if (!f) continue;
            std::fclose(f);
            files.push_back(name);
            const struct timeval t[2] = {{time_t(1600000000 + k * 60), 0}, {time_t(1600000000 + k * 60), 0}};
            utimes(name, t);
        }
    }
    ~bigfolder()
    {
        for (const std::string &f : files) unlink(f.c_str());
        for (const std::string &f : folders) rmdir(f.c_str());
        if (!path.empty()) rmdir(path.c_str());
    }
};

const char *const mapfilter[] = {".map", "END"};

bool listfolder(int sort)
{
    static bigfolder folder;
    if (folder.path.empty()) return false;
    browser = browserrec{};
    browser.filters = mapfilter;
    browser.sort = sort;
    mystrcpy(browser.folder, folder.path.c_str(), sizeof browser.folder);
    return true;
}

// The whole listing: reading the folder (the first 2048 entries), their
// times, and the sort (1 by name, 2 by date).
void BM_BrowserListing(benchmark::State &state)
{
    if (!listfolder(int(state.range(0)))) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(browselisting());
    state.counters["entries"] = browsehigh + 1;
}

// The exchange sort alone, from the folder's own order each time.
void BM_BrowserSort(benchmark::State &state)
{
    if (!listfolder(0)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    browselisting();
    const std::vector<browseentry> unsorted(browselist, browselist + browsehigh + 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(unsorted.begin(), unsorted.end(), browselist);
        state.ResumeTiming();
        browsesort(int(state.range(0)));
        benchmark::DoNotOptimize(browselist[0].name[0]);
    }
    state.counters["entries"] = browsehigh + 1;
}

// 2000 rows of a number and a text column in no order; each pass sorts
// from that order again.
void BM_SheetSort(benchmark::State &state)
{
    const int level = debuglevel;
    debuglevel = 0;
    sheetinit("bench", 1, 2000);
    sheetaddcolnum("Hp");
    sheetaddcoltext("Name", 30);
    for (int i = 0; i < 2000; i++) {
        const unsigned k = (unsigned(i) * 2654435761u) % 100000u;
        char name[32];
        std::snprintf(name, sizeof name, i % 50 == 0 ? "" : "%c%05u", "kQx"[i % 3], k);
        sheetnbr(int(k));
        sheettxt(name);
        sheetnextrow();
    }
    const std::vector<int> unsorted = sheet.order;
    const int col = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        sheet.order = unsorted;
        sheet.sortcol = -1;
        state.ResumeTiming();
        sheetsort(col, 0);
        benchmark::DoNotOptimize(sheet.order[0]);
    }
    state.counters["rows"] = sheetrows();
    sheetreset();
    debuglevel = level;
}

}  // namespace

BENCHMARK(BM_BrowserListing)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserSort)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
