// A stored battle replayed in a child process: the child plays the replay
// and writes its winner and its count of checksum warnings ("Battle
// inconsistency" on standard error, kept in out.err) to the file out.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "runtime/log.h"
#include "screens/vcrplay.h"

// Reads what the child wrote: its winner and its count of warnings.
inline bool readplayed(const std::string &out, int &winner, int &warnings)
{
    FILE *o = std::fopen(out.c_str(), "rb");
    if (!o) return false;
    const bool read = std::fscanf(o, "%d %d", &winner, &warnings) == 2;
    std::fclose(o);
    return read;
}

inline void playandcount(const char *vcr, const char *out)
{
    const std::string err = std::string(out) + ".err";
    const int realerr = dup(2);
    const int errfd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errfd, 2);
    debuglevel = 1;
    FILE *f = std::fopen(vcr, "rb");
    ASSERT_TRUE(f);
    trnvcrstart = -1;
    ASSERT_EQ(findvcr(0, f), 1);
    const int winner = playvcrfile(f);
    std::fclose(f);
    std::fflush(stderr);
    dup2(realerr, 2);
    debuglevel = 0;
    int warnings = 0;
    if (FILE *e = std::fopen(err.c_str(), "rb")) {
        char line[600];
        while (std::fgets(line, sizeof line, e)) warnings += std::strstr(line, "Battle inconsistency") != nullptr;
        std::fclose(e);
    }
    FILE *o = std::fopen(out, "wb");
    ASSERT_TRUE(o);
    std::fprintf(o, "%d %d", winner, warnings);
    std::fclose(o);
}
