// A new game from the command line on a big map: the whole program from its
// start to "Creation of new game completed" for --newgame --allai on a map
// of 1500 provinces made by --makemap (goal: under 30 s on this machine),
// with the time of each step of the creation as counters.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/scratchdir.h"

extern char **environ;

namespace {

// The program sits beside the bench folder of the build tree.
std::string programpath()
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = 0;
    std::string p(self);
    p = p.substr(0, p.rfind('/'));
    return p.substr(0, p.rfind('/')) + "/Varnholde6";
}

// Runs the program in the folder with its own home, save and map folders;
// answers its exit code, -1 when it did not end by itself.
double childcpu = 0;  // seconds of CPU the last run took, user and system

int runprogram(const std::string &prog, const std::string &dir, std::vector<std::string> words)
{
    const std::string h = "HOME=" + dir, s = "VRN6_SAVE=" + dir + "/save", m = "VRN6_LOCALMAPS=" + dir + "/maps";
    char *envp[] = {const_cast<char *>(h.c_str()), const_cast<char *>(s.c_str()), const_cast<char *>(m.c_str()),
                    const_cast<char *>("PATH=/usr/bin:/bin"), nullptr};
    std::vector<char *> argv{const_cast<char *>(prog.c_str())};
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    pid_t pid = 0;
    const int r = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&fa);
    if (r != 0) return -1;
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    childcpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The step times the creation logs at its end.
bool steptimes(const std::string &log, benchmark::State &state)
{
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (line.rfind("cng steps (ms):", 0) == 0) last = line;
    if (last.empty()) return false;
    std::istringstream words(last.substr(std::strlen("cng steps (ms):")));
    std::string name, value;
    while (words >> name >> value) {
        if (!value.empty() && value.back() == ',') value.pop_back();
        state.counters[name + "_ms"] = std::stod(value);
    }
    return true;
}

void BM_NewGameAllAiOn1500Provinces(benchmark::State &state)
{
    const std::string prog = programpath();
    if (access(prog.c_str(), X_OK) != 0) {
        state.SkipWithError("the program is not built");
        return;
    }
    scratchdir dir;
    mkdir((dir / "save").c_str(), 0700);
    mkdir((dir / "maps").c_str(), 0700);
    if (runprogram(prog, dir.path, {"-T", "--nocrashbox", "--quiet", "--makemap", "big", "--mapprov", "1500"}) != 0) {
        state.SkipWithError("the map was not made");
        return;
    }
    for (auto _ : state) {
        std::remove((dir / "log.txt").c_str());
        const int code = runprogram(prog, dir.path,
                                    {"-T", "-d", "--nocrashbox", "--newgame", "bench", "--mapfile", "big.map",
                                     "--allai", "--era", "2"});
        if (code != 0) {
            state.SkipWithError("the new game was not created");
            break;
        }
        state.PauseTiming();
        // On a busy machine the wall time grows with the load; the CPU time
        // of the program is the steadier measure.
        state.counters["program_cpu_s"] = childcpu;
        if (!steptimes(dir / "log.txt", state)) state.SkipWithError("no step times in the log");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewGameAllAiOn1500Provinces)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
