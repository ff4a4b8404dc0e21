// Small helpers of the game-file record tests: a scratch stream to write
// records into and read them back from.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "runtime/binio.h"
#include "startup/exit.h"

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
