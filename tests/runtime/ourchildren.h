// The processes whose parent is this test program, read from /proc: a test
// of children started and reaped expects none left, not even a zombie.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Each child as "pid state" ("Z" a zombie).
inline std::vector<std::string> ourchildren()
{
    std::vector<std::string> out;
    const long me = static_cast<long>(getpid());
    DIR *dir = opendir("/proc");
    if (!dir) return out;
    while (dirent *e = readdir(dir)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream f(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(f, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == me)
            out.push_back(std::string(e->d_name) + " " + state);
    }
    closedir(dir);
    return out;
}
