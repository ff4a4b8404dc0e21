// The end of a child process that fought or watched battles with its
// standard error sent to a file: the battle's own complaint of an
// inconsistency counts as a failure even when every outcome looked right.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Gives standard error back (realerr), then exits 2 with "<failed>: <why>"
// when why is set or errfile holds a "Battle inconsistency" line, else
// exits 0 with the ok line.
[[noreturn]] inline void endbattlechild(std::string why, const std::string &errfile, int realerr,
                                        const char *failed, const char *ok)
{
    std::fflush(stderr);
    dup2(realerr, 2);
    if (why.empty()) {
        FILE *f = std::fopen(errfile.c_str(), "rb");
        char line[600];
        while (f && why.empty() && std::fgets(line, sizeof line, f))
            if (std::strstr(line, "Battle inconsistency")) why = line;
        if (f) std::fclose(f);
    }
    if (!why.empty()) {
        std::fprintf(stderr, "%s: %s\n", failed, why.c_str());
        std::_Exit(2);
    }
    std::fprintf(stderr, "%s\n", ok);
    std::_Exit(0);
}
