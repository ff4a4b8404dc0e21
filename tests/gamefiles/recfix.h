// Small helpers of the game-file record tests: a scratch stream to write
// records into and read them back from, the world a record test starts
// from, and a read checked the way an order file is.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "world/tables/reset.h"

struct scratchstream {
    FILE *f = std::tmpfile();
    ~scratchstream()
    {
        if (f) std::fclose(f);
    }
    scratchstream() = default;
    scratchstream(const scratchstream &) = delete;
    scratchstream &operator=(const scratchstream &) = delete;

    void rewind() { std::rewind(f); }
    long size()
    {
        long pos = std::ftell(f);
        std::fseek(f, 0, SEEK_END);
        long n = std::ftell(f);
        std::fseek(f, pos, SEEK_SET);
        return n;
    }
    long pos() { return std::ftell(f); }
    std::string bytes()
    {
        long pos = std::ftell(f);
        std::string out;
        std::fseek(f, 0, SEEK_SET);
        for (int c; (c = std::fgetc(f)) != EOF;) out.push_back((char)c);
        std::fseek(f, pos, SEEK_SET);
        return out;
    }
    // Replaces the stream's bytes (for cut and changed files).
    void setbytes(const std::string &b)
    {
        std::fclose(f);
        f = std::tmpfile();
        std::fwrite(b.data(), 1, b.size(), f);
        std::rewind(f);
    }
};

// A cleared world at the current file version, bad fields stopping the
// program and every read storing what it reads.
inline void freshrecords()
{
    nocrashbox = 1;
    clearworld(1);
    setfileversion(FILEVERSION);
    gfsoftrefuse = 0;
    gfdryrun = 0;
    binreadfailed = 0;
}

// Runs the read as an order file is checked: a bad field is refused and
// named instead of stopping the program.
template <class Read>
void softread(Read read)
{
    gfsoftrefuse = 1;
    gfclearrefusal();
    binreadfailed = 0;
    read();
    gfsoftrefuse = 0;
}
