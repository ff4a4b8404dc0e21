// A world made by the program itself, as a player's game would be: a map
// made by --makemap (VRN6_BENCH_PROVINCES provinces, default 200;
// bench/madeworld.sh asks for 1500), every nation of era VRN6_BENCH_ERA
// (default 1) as computer players (--newgame --allai), hosted
// VRN6_BENCH_MONTHS months (default 1) by the automatic host. The making and
// the hosted months are timed as whole-program runs (counters "makemap_s",
// "newgame_s", "hostedmonths_s" and the programs' processor time
// "hostedmonths_cpu_s", with "months" and "s_per_month"). With
// VRN6_BENCH_BUDGET_S the months are hosted one program run each and no new
// month begins after that many seconds: "months" says how many were hosted.
// Then, in this process:
//  - one computer player's turn (ai_turn) for every computer nation on the
//    world file, the step begun as the host begins it: the slowest nation's
//    turn and the mean in ms of the clock, the same in processor time of
//    the thread ("_cpu_ms", what a busy machine does not inflate), and each
//    phase of the turn in processor us per nation;
//  - the next host step whole (host), each row of the phase sequence timed
//    by the per-phase timer: the step and the rows over 1 ms, in ms.
// With VRN6_BENCH_KEEP=FOLDER the world made is kept there (the map and
// game folders and the making's timings), and a later run that finds it
// there times its turns again without making it anew: the size, era and
// months settings are then those of the kept world. The step's draws from
// the clock are fixed (VRN6_BENCH_SEAM, default 84); VRN6_BENCH_PLAIN=1
// hosts it on the plain roads of the kept sums, to compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/resource.h>

#include "ai/aiservices.h"
#include "ai/phases.h"
#include "world/armies/aivalues.h"
#include "host/driver/host.h"
#include "host/nations/aiturns.h"
#include "host/driver/hoststate.h"
#include "host/world/life.h"
#include "battle/setup/batstart.h"
#include "host/phases/sequence.h"
#include "bench/steprows.h"
#include "mods/core/modenable.h"
#include "runtime/exit.h"
#include "runtime/seam.h"
#include "tests/host/scenario.h"
#include "world/game/settings.h"

namespace {

constexpr const char *GAME = "made";

int envint(const char *name, int dflt)
{
    const char *v = std::getenv(name);
    return v && *v ? std::atoi(v) : dflt;
}

struct madeworld {
    scen::sandbox box;
    bool ok = false;
    double makemap = 0, newgame = 0, months = 0, monthscpu = 0;
    int era = 1, nmonths = 0;
    std::map<std::string, std::string> files;
};

// Processor seconds of the finished child programs so far.
double childcpu()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + 1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

double threadcpums()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * double(t.tv_sec) + 1e-6 * double(t.tv_nsec);
}

double timed(const scen::sandbox &box, std::vector<std::string> args, const std::map<std::string, std::string> &env,
             bool *ok, double *cpu = nullptr)
{
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = childcpu();
    const scen::result r = scen::run(box, std::move(args), 62, env);
    if (r.code != 0) {
        std::fprintf(stderr, "madeworld: exit code %d: %s\n", r.code, r.err.c_str());
        *ok = false;
    }
    if (cpu) *cpu += childcpu() - c0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The kept world's folder and the file of its timings.
std::string keptfolder() { return std::getenv("VRN6_BENCH_KEEP") ? std::getenv("VRN6_BENCH_KEEP") : ""; }

bool copyfolders(const std::string &from, const std::string &to)
{
    const std::string cmd = "mkdir -p '" + to + "' && cp -r '" + from + "/maps' '" + from + "/save' '" + to + "/'";
    return std::system(cmd.c_str()) == 0;
}

// Takes the kept world into the sandbox; false when none is kept.
bool takekept(madeworld &w)
{
    const std::string k = keptfolder();
    if (k.empty()) return false;
    FILE *f = std::fopen((k + "/timings").c_str(), "r");
    if (!f) return false;
    const bool read = std::fscanf(f, "%d %d %lf %lf %lf %lf", &w.era, &w.nmonths, &w.makemap, &w.newgame, &w.months,
                                  &w.monthscpu) == 6;
    std::fclose(f);
    w.ok = read && copyfolders(k, w.box.root);
    if (!w.ok) std::fprintf(stderr, "madeworld: the kept world in %s could not be read\n", k.c_str());
    return true;
}

void keep(const madeworld &w)
{
    const std::string k = keptfolder();
    if (k.empty() || !w.ok || !copyfolders(w.box.root, k)) return;
    if (FILE *f = std::fopen((k + "/timings").c_str(), "w")) {
        std::fprintf(f, "%d %d %.3f %.3f %.3f %.3f\n", w.era, w.nmonths, w.makemap, w.newgame, w.months, w.monthscpu);
        std::fclose(f);
    }
}

void makeworld(madeworld &w);

madeworld &world()
{
    static madeworld w;
    static bool made = false;
    if (made) return w;
    made = true;
    scen::loaddata();
    if (!takekept(w)) {
        makeworld(w);
        keep(w);
    }
    w.files = scen::gamefiles(w.box, GAME);
    snprintf(savepath, sizeof savepath, "%s", w.box.save().c_str());
    snprintf(temppath, sizeof temppath, "%s/tmp", w.box.root.c_str());
    return w;
}

void makeworld(madeworld &w)
{
    const int provinces = envint("VRN6_BENCH_PROVINCES", 200);
    const int months = envint("VRN6_BENCH_MONTHS", 1);
    w.era = envint("VRN6_BENCH_ERA", 1);
    w.nmonths = months;
    const int width = int(std::sqrt(provinces * 30000.0)), height = width * 2 / 3;
    const std::map<std::string, std::string> env = {{"VRN6_LOCALMAPS", w.box.root + "/maps"}};
    w.ok = true;
    w.makemap = timed(w.box,
                      {"-T", "--nocrashbox", "--makemap", "made", "--mapsize", std::to_string(width),
                       std::to_string(height), "--mapprov", std::to_string(provinces), "--nothread", "--quiet"},
                      env, &w.ok);
    w.newgame = timed(w.box,
                      {"-T", "--nocrashbox", "--newgame", GAME, "--mapfile", "made.map", "--era", std::to_string(w.era), "--allai",
                       "--quiet"},
                      env, &w.ok);
    const int budget = envint("VRN6_BENCH_BUDGET_S", 0);
    if (months > 0 && budget <= 0) {
        w.months = timed(w.box, {"-T", "--nocrashbox", "--superhost=" + std::to_string(months), GAME}, env, &w.ok,
                         &w.monthscpu);
    } else if (months > 0) {
        w.nmonths = 0;
        while (w.ok && w.nmonths < months && w.months < budget) {
            w.months += timed(w.box, {"-T", "--nocrashbox", "--superhost=1", GAME}, env, &w.ok, &w.monthscpu);
            w.nmonths++;
            std::fprintf(stderr, "madeworld: month %d hosted, %.0f s in all\n", w.nmonths, w.months);
        }
    }
}

void report(benchmark::State &state, const madeworld &w)
{
    state.counters["makemap_s"] = w.makemap;
    state.counters["newgame_s"] = w.newgame;
    state.counters["hostedmonths_s"] = w.months;
    state.counters["hostedmonths_cpu_s"] = w.monthscpu;
    state.counters["era"] = w.era;
    state.counters["months"] = w.nmonths;
    if (w.nmonths > 0) state.counters["s_per_month"] = w.months / w.nmonths;
}

// The step begun as the host begins it, through the row before the
// computer players' thinking.
bool beginstep()
{
    clearworld(1);
    int t = -1;
    FILE *f = rfh(GAME, 0, -1, 1, -1, &t, nullptr, 1, nullptr, &worldkey);
    if (!f) return false;
    worldgamenumber = filegamenumber;
    turn = t;
    getfatherland(f);
    std::fclose(f);
    snprintf(hostinggame, sizeof hostinggame, "%s", GAME);
    EnableGameInfoMods();
    maybeexecutemods();
    remmsg(1, 0);
    runphases(1, 6);
    return true;
}

void BM_MadeWorldAiTurns(benchmark::State &state)
{
    madeworld &w = world();
    if (!w.ok) {
        state.SkipWithError("the world could not be made");
        return;
    }
    resetsettings();
    settings.textonly = 1;
    settings.superhost = 1000;  // a game of computer nations alone goes on
    double slowest = 0, sum = 0, slowestcpu = 0, sumcpu = 0;
    int turns = 0;
    std::map<std::string, double> phases;
    for (auto _ : state) {
        state.PauseTiming();
        if (!beginstep()) {
            state.SkipWithError("no world file");
            break;
        }
        aitiming = 1;
        state.ResumeTiming();
        for (int n = 5; n < MAXNATIONS; n++) {
            if (kingdom[n].controller != 2) continue;
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = threadcpums();
            ai_turn(n);
            const double cpu = threadcpums() - c0;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            slowest = std::max(slowest, ms);
            sum += ms;
            slowestcpu = std::max(slowestcpu, cpu);
            sumcpu += cpu;
            turns++;
            for (int i = 0; i < 64 && aiphasetimes[i].name; i++) phases[aiphasetimes[i].name] += aiphasetimes[i].usec;
        }
        aitiming = 0;
    }
    report(state, w);
    state.counters["nations"] = turns / std::max<double>(1, double(state.iterations()));
    state.counters["slowest_ms"] = slowest;
    state.counters["mean_ms"] = turns ? sum / turns : 0;
    state.counters["slowest_cpu_ms"] = slowestcpu;
    state.counters["mean_cpu_ms"] = turns ? sumcpu / turns : 0;
    for (const auto &[name, us] : phases)
        if (turns && us / turns >= 1.0) state.counters[name] = us / turns;
}
BENCHMARK(BM_MadeWorldAiTurns)->Unit(benchmark::kMillisecond)->Iterations(1);

// The step's "AI thinking" row alone (host_ai, the merge of the orders
// included), on the world the step has begun: 0 in this process, 1 with
// --multiai 2 on the lanes, 2 with --multiai 2 on the plain road of one
// child of the host per nation. The clock's time of the row ("mean_ms",
// "fastest_ms") and the processor time of this process and of the
// children it reaped ("cpu_ms", "children_cpu_ms"), each a mean per step.
// The two roads of children play the same game; in this process each
// nation's turn starts where the one before it left the world, so that
// game is another.
void BM_MadeWorldAiThinking(benchmark::State &state)
{
    madeworld &w = world();
    if (!w.ok) {
        state.SkipWithError("the world could not be made");
        return;
    }
    resetsettings();
    settings.textonly = 1;
    settings.superhost = 1000;
    settings.multiai = state.range(0) == 0 ? -1 : 2;
    multiaiplain = state.range(0) == 2;
    double sum = 0, fastest = 1e9, cpu = 0, children = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!beginstep()) {
            state.SkipWithError("no world file");
            break;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        rusage s0{}, c0{};
        getrusage(RUSAGE_SELF, &s0);
        getrusage(RUSAGE_CHILDREN, &c0);
        host_ai();
        rusage s1{}, c1{};
        getrusage(RUSAGE_SELF, &s1);
        getrusage(RUSAGE_CHILDREN, &c1);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        auto used = [](const rusage &a, const rusage &b) {
            auto t = [](const timeval &v) { return 1e3 * double(v.tv_sec) + 1e-3 * double(v.tv_usec); };
            return t(b.ru_utime) - t(a.ru_utime) + t(b.ru_stime) - t(a.ru_stime);
        };
        sum += ms;
        fastest = std::min(fastest, ms);
        cpu += used(s0, s1);
        children += used(c0, c1);
    }
    multiaiplain = 0;
    const double runs = std::max<double>(1, double(state.iterations()));
    state.counters["mean_ms"] = sum / runs;
    state.counters["fastest_ms"] = fastest;
    state.counters["cpu_ms"] = cpu / runs;
    state.counters["children_cpu_ms"] = children / runs;
}
BENCHMARK(BM_MadeWorldAiThinking)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_MadeWorldHostStep(benchmark::State &state)
{
    madeworld &w = world();
    if (!w.ok) {
        state.SkipWithError("the world could not be made");
        return;
    }
    resetsettings();
    settings.textonly = 1;
    settings.hostmode = 1;
    settings.superhost = 1000;
    steprowsclear();
    // The step's draws from the clock fixed, so that two runs fight the same
    // battles and their counts compare; VRN6_BENCH_PLAIN=1 takes the plain
    // roads of the step's kept sums beside them.
    seamfix(uint32_t(envint("VRN6_BENCH_SEAM", 84)));
    const bool plain = envint("VRN6_BENCH_PLAIN", 0) != 0;
    if (plain) {
        checksummode = -1;
        healmaxplain = -1;
        strkeepmode = -1;
    }
    double stepcpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scen::restorefiles(w.box, w.files, GAME);
        phasetiming = 1;
        state.ResumeTiming();
        const double c0 = phasecpuseconds();
        host(GAME, -1);
        stepcpu += phasecpuseconds() - c0;
        phasetiming = 0;
    }
    report(state, w);
    const double runs = std::max<double>(1, double(state.iterations()));
    steprows(state, stepcpu, runs);
    scen::restorefiles(w.box, w.files, GAME);
    checksummode = 0;
    healmaxplain = 0;
    strkeepmode = 0;
    seamunfix();
}
BENCHMARK(BM_MadeWorldHostStep)->Unit(benchmark::kMillisecond)->Iterations(1);

// The next month hosted by the whole program from the same files, the
// computer players in this process and then in two child processes
// (--multiai 2), on the lanes and on the plain road of one child of the
// host per nation (VRN6_MULTIAIPLAIN=1): the clock's seconds of each
// ("inprocess_s", "multiai_s", "multiaiplain_s") and the programs'
// processor time ("_cpu_s"). The two lane roads play the same game; the
// in-process road another (each child starts from the host's random
// state), so the month's battles differ as well as the computer players'
// part.
void BM_MadeWorldMultiAi(benchmark::State &state)
{
    madeworld &w = world();
    if (!w.ok) {
        state.SkipWithError("the world could not be made");
        return;
    }
    const std::map<std::string, std::string> env = {{"VRN6_LOCALMAPS", w.box.root + "/maps"}};
    std::map<std::string, std::string> plainenv = env;
    plainenv["VRN6_MULTIAIPLAIN"] = "1";
    double in = 0, multi = 0, plain = 0, incpu = 0, multicpu = 0, plaincpu = 0;
    bool ok = true;
    for (auto _ : state) {
        scen::restorefiles(w.box, w.files, GAME);
        in += timed(w.box, {"-T", "--nocrashbox", "--superhost=1", GAME}, env, &ok, &incpu);
        scen::restorefiles(w.box, w.files, GAME);
        multi += timed(w.box, {"-T", "--nocrashbox", "--superhost=1", "--multiai", "2", GAME}, env, &ok, &multicpu);
        scen::restorefiles(w.box, w.files, GAME);
        plain += timed(w.box, {"-T", "--nocrashbox", "--superhost=1", "--multiai", "2", GAME}, plainenv, &ok,
                       &plaincpu);
    }
    scen::restorefiles(w.box, w.files, GAME);
    if (!ok) state.SkipWithError("a hosted month failed");
    const double runs = std::max<double>(1, double(state.iterations()));
    report(state, w);
    state.counters["inprocess_s"] = in / runs;
    state.counters["inprocess_cpu_s"] = incpu / runs;
    state.counters["multiai_s"] = multi / runs;
    state.counters["multiai_cpu_s"] = multicpu / runs;
    state.counters["multiaiplain_s"] = plain / runs;
    state.counters["multiaiplain_cpu_s"] = plaincpu / runs;
}
BENCHMARK(BM_MadeWorldMultiAi)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
