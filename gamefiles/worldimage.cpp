#include "gamefiles/worldimage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamefiles/fileheader.h"
#include "gamefiles/worldfile.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/game/calendar.h"
#include "world/game/endstats.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/orders/infolevel.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/sidegen.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace {

constexpr size_t PAGE = 4096;

// A stretch of the world's memory.
struct span {
    unsigned char *at;
    size_t size;
};

template <class T>
span of(T &x)
{
    return {reinterpret_cast<unsigned char *>(&x), sizeof x};
}

// Everything the world file's reader fills, with the counts beside the
// tables and the header's values: what a cleared world and a world just
// read may differ in.
std::vector<span> worldspans()
{
    return {of(gameinfo), of(gecevt), of(geclnr), of(passwd), of(plane), of(highestplane),
            of(highestland), of(ucplane), of(voidplane), of(kingdom), of(hoflist), of(endstats),
            of(land), of(landmap), of(unit), of(highestunit), of(com), of(highestcom),
            of(dominion), of(spellstuff), of(spellbook), of(merc), of(merctaken), of(ench),
            of(highestench), of(itemsinplay), of(warmatrix), of(lastdiplo), of(negdiplo),
            of(highesthero), of(heroesseen), of(worldtab1), of(highestdelayed), of(delayevt),
            of(delayturn), of(delaylnr), of(delayval), of(scoretab), of(msg), of(highmsg),
            of(fileversion), of(filegamenumber), of(lastheaderstr2), of(masterhash),
            of(rfhresult)};
}

// The pieces of a span, each within one page of memory: what the image
// compares and keeps.
template <class F>
void eachpiece(const span &s, F f)
{
    for (size_t off = 0; off < s.size;) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(s.at + off);
        const size_t n = std::min(s.size - off, PAGE - a % PAGE);
        f(s.at + off, n);
        off += n;
    }
}

// A fingerprint of n bytes. It reads the world's tables whole, half a
// gigabyte of them, once as cleared and once as read: the checker's look at
// every word would cost more than the read it spares.
__attribute__((no_sanitize("address"))) uint64_t fingerprint(const unsigned char *p, size_t n)
{
    uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        __builtin_memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < n; i++) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// A piece the read wrote, as the read left it.
struct kept {
    unsigned char *at;
    std::vector<unsigned char> bytes;
};

struct image {
    std::string game;
    std::vector<kept> pieces;
    int turn = -1, key = 0;
};
image held;
bool holding = false;

}  // namespace

bool takeworldimage(const char *gname)
{
    dropworldimage();
    clearworld(1);
    const std::vector<span> spans = worldspans();
    std::vector<uint64_t> cleared;
    for (const span &s : spans)
        eachpiece(s, [&](const unsigned char *p, size_t n) { cleared.push_back(fingerprint(p, n)); });
    int t = -1, key = 0;
    FILE *f = rfh(gname, 0, -1, 1, -1, &t, nullptr, 1, nullptr, &key);
    if (!f) return false;
    turn = t;
    getfatherland(f);
    std::fclose(f);
    // A count or a header value may read as it did cleared and still be
    // the read's: the small ones are kept whole. Of a table only what the
    // read changed is kept; a row it read always differs from a free one.
    size_t i = 0;
    for (const span &s : spans)
        eachpiece(s, [&](unsigned char *p, size_t n) {
            if (s.size < PAGE || fingerprint(p, n) != cleared[i])
                held.pieces.push_back({p, std::vector<unsigned char>(p, p + n)});
            i++;
        });
    held.game = gname;
    held.turn = t;
    held.key = key;
    holding = true;
    return true;
}

bool worldimagekept(const char *gname) { return holding && gname && held.game == gname; }

bool putworldimage(const char *gname, int *turnout, int *key)
{
    if (!worldimagekept(gname)) return false;
    for (const kept &k : held.pieces)
        if (std::memcmp(k.at, k.bytes.data(), k.bytes.size()) != 0) std::memcpy(k.at, k.bytes.data(), k.bytes.size());
    // The answers kept beside the tables were of the world before, as after
    // a read.
    unitsmoved();
    comunits_uncache(-1);
    sidechanged();
    comsquadschanged();
    clearinfocache();
    clearallscales();
    clearlandcache(-1);
    if (turnout) *turnout = held.turn;
    if (key) *key = held.key;
    return true;
}

void dropworldimage()
{
    held = image{};
    holding = false;
}

long worldimagebytes()
{
    long n = 0;
    for (const kept &k : held.pieces) n += long(k.bytes.size());
    return n;
}
