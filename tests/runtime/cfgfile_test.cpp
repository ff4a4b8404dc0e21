#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/cfgfile.h"
#include "runtime/heap.h"
#include "runtime/exit.h"
#include "scratchdir.h"

namespace {

// A file as the writers lay it out: entries before any section, then two
// sections, each header directly followed by its first entry.
std::string writefile(const scratchdir &d)
{
    std::string p = d / "vrn6ws.txt";
    FILE *f = std::fopen(p.c_str(), "wb");
    cfg_writekey(f, "Visibility", "public");
    cfg_writekey(f, "ab", "first");
    cfg_writekey(f, "b", "second");
    cfg_writekey(f, "note", "b=\"inside\" k=x");
    cfg_writesection(f, "s");
    cfg_writekey(f, "k", "v");
    cfg_writekey(f, "count", "42");
    cfg_writekey(f, "empty", "");
    cfg_writesection(f, "t");
    cfg_writekey(f, "k", "other");
    cfg_writekey(f, "word", "abc");
    std::fclose(f);
    return p;
}

struct readcase {
    const char *section, *key;
    int found;
    const char *value;
};

const readcase readcases[] = {
    {nullptr, "Visibility", 1, "public"},
    {"", "Visibility", 1, "public"},
    {"s", "k", 1, "v"},           // right after the header on its line
    {nullptr, "k", 1, "v"},       // the first whole key "k" in the file
    {"t", "k", 1, "other"},
    {nullptr, "b", 1, "second"},  // not the tail of "ab"
    {nullptr, "a", 0, ""},        // not the head of "ab"
    {"s", "word", 0, ""},         // in another section
    {"s", "count", 1, "42"},
    {"s", "empty", 1, ""},
    {"u", "k", 0, ""},            // no such section
    {nullptr, "public", 0, ""},   // a value is no key
    {nullptr, "inside", 0, ""},
    {nullptr, "x", 0, ""},
    {nullptr, "", 0, ""},
};

TEST(CfgFile, WritersRoundTrip)
{
    scratchdir d;
    std::string p = writefile(d);
    EXPECT_EQ(scratchdir::get(p).substr(0, 20), "Visibility=\"public\"\n");
    EXPECT_NE(scratchdir::get(p).find("[s]k=\"v\"\n"), std::string::npos);
    for (const readcase &c : readcases) {
        char out[100] = "junk";
        EXPECT_EQ(cfg_readvalue(p.c_str(), c.section, c.key, out, sizeof out), c.found)
            << (c.section ? c.section : "-") << " " << c.key;
        EXPECT_STREQ(out, c.value) << (c.section ? c.section : "-") << " " << c.key;
    }
    EXPECT_EQ(myloadsize, static_cast<long long>(scratchdir::get(p).size()) + 1);
}

TEST(CfgFile, ValuesNumbersAndLimits)
{
    scratchdir d;
    std::string p = writefile(d);
    char out[4];
    EXPECT_EQ(cfg_readvalue(p.c_str(), "t", "word", out, sizeof out), 1);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(cfg_readvalue(p.c_str(), nullptr, "Visibility", out, sizeof out), 1);
    EXPECT_STREQ(out, "pub");
    EXPECT_EQ(cfg_readvalue(p.c_str(), nullptr, "Visibility", out, 0), 0);
    EXPECT_EQ(cfg_readint(p.c_str(), "s", "count"), 42);
    EXPECT_EQ(cfg_readint(p.c_str(), "t", "word"), 0);
    EXPECT_EQ(cfg_readint(p.c_str(), "t", "missing"), 0);

    char o2[10] = "x";
    EXPECT_EQ(cfg_readvalue((d / "none").c_str(), nullptr, "k", o2, sizeof o2), 0);
    EXPECT_STREQ(o2, "");
    EXPECT_EQ(myloadsize, 0);
    std::string empty = d.put("empty.txt", "");
    EXPECT_EQ(cfg_readvalue(empty.c_str(), nullptr, "k", o2, sizeof o2), 0);
    // Hand-written files: blanks around the key and the '=', CR-LF lines,
    // a key without its closing quote.
    std::string hand = d.put("hand.txt", "  Visibility = \"friends\"\r\n[x]\r\n key=\"1\"\r\nlast=\"open");
    EXPECT_EQ(cfg_readvalue(hand.c_str(), nullptr, "Visibility", o2, sizeof o2), 1);
    EXPECT_STREQ(o2, "friends");
    EXPECT_EQ(cfg_readvalue(hand.c_str(), "x", "key", o2, sizeof o2), 1);
    EXPECT_STREQ(o2, "1");
    EXPECT_EQ(cfg_readvalue(hand.c_str(), "x", "last", o2, sizeof o2), 0);
}

TEST(CfgFile, FindInMemoryKeepsDefaults)
{
    char text[] = "[a]k=\"1\"\n[b]k=\"2\"\nz=\"3\"\n";
    char out[10] = "dflt";
    EXPECT_EQ(cfg_findvalue(text, sizeof text, "b", "z", out, sizeof out, 1), 1);
    EXPECT_STREQ(out, "3");
    char text2[] = "[a]k=\"1\"\n[b]k=\"2\"\n";
    std::snprintf(out, sizeof out, "dflt");
    EXPECT_EQ(cfg_findvalue(text2, sizeof text2, "a", "z", out, sizeof out, 1), 0);
    EXPECT_STREQ(out, "dflt");
    EXPECT_EQ(cfg_findvalue(text2, sizeof text2, "a", "z", out, sizeof out, 0), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(cfg_findvalue(nullptr, 10, "a", "k", out, sizeof out, 0), 0);
    EXPECT_EQ(cfg_findvalue(text2, 0, "a", "k", out, sizeof out, 0), 0);
    // With a section, the region ends at the next header: later sections
    // are cut off the caller's text.
    char text3[] = "[a]k=\"1\"\n[b]k=\"2\"\n";
    EXPECT_EQ(cfg_findvalue(text3, sizeof text3, "a", "k", out, sizeof out, 0), 1);
    EXPECT_STREQ(out, "1");
    EXPECT_STREQ(text3, "[a]k=\"1\"\n");
}

}  // namespace
