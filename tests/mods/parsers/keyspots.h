// Checking keyed attribute tables of the parsers (sites, nations, spells)
// against a few rows written out from the command lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

// One command as the lists give it: the word, the attribute key, the range
// and how the value is read.
struct keyspot {
    const char *word;
    int key;
    int64_t lo, hi;
    int kind;
};

// Each spot's word stands in the table exactly once, with the spot's key,
// range and kind.
template <class Row, int N>
void expectkeyspots(const Row (&rows)[N], std::initializer_list<keyspot> spots)
{
    for (const keyspot &s : spots) {
        int found = 0;
        for (const Row &r : rows)
            if (std::strcmp(r.word, s.word) == 0) {
                found++;
                EXPECT_EQ(r.key, s.key) << s.word;
                EXPECT_EQ(r.lo, s.lo) << s.word;
                EXPECT_EQ(r.hi, s.hi) << s.word;
                EXPECT_EQ(r.kind, s.kind) << s.word;
            }
        EXPECT_EQ(found, 1) << s.word;
    }
}
