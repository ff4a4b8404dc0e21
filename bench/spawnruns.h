// Whole-program runs timed by a benchmark: the program is started once per
// iteration with its output thrown away, in a folder of the benchmark's own.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

// Runs prog with argv and envp in dir once per iteration; a run that cannot
// start or does not end with code 0 ends the benchmark with an error.
inline void timespawns(benchmark::State &state, const std::string &prog, char *const argv[], char *const envp[],
                       const std::string &dir)
{
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv, envp) != 0) {
            state.SkipWithError("spawn failed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not end cleanly");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&fa);
}
