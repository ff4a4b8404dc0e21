// The event fixture: a world of six provinces in a ring, three nations in
// play and the independents, with a small event table filled row by row.
// Tests count the draws of the game generator between two points.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "events/engine/keys.h"
#include "mods/core/builtindata.h"
#include "mods/genconst.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/calendar.h"
#include "world/game/evtstate.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/tables/event.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace evfix {

constexpr int A = 5, B = 7, C = 13;  // the nations in play
constexpr int MON = 20;              // a plain creature of the built-in data

inline int draws(gamerndstate a, gamerndstate b)
{
    const gamerndstate keep = gamernd;
    gamernd = a;
    int n = 0;
    while ((gamernd.i != b.i || gamernd.s != b.s || gamernd.x != b.x) && n < 200000) {
        rndn(1000);
        n++;
    }
    gamernd = keep;
    return n;
}

// Counts the draws of the statement.
#define DRAWS(stmt)                                   \
    [&] {                                             \
        const gamerndstate before__ = gamernd;        \
        stmt;                                         \
        return evfix::draws(before__, gamernd);       \
    }()

inline void unitat(int u, int mnr, int lnr, int owner, int hp = 10)
{
    unitrec &x = unit[u];
    std::memset(&x, 0, sizeof x);
    x.mnr = int16_t(mnr);
    x.hp = int16_t(hp);
    x.lnr = int16_t(lnr);
    x.homelnr = int16_t(lnr);
    x.owner = int16_t(owner);
    x.master = -1;
    x.squad = -1;
    x.ordtarget = -1;
    x.cnr = -1;
    x.age = 20;
    if (u > highestunit) highestunit = u;
}

inline void comat(int c, int u, const char *name)
{
    comrec &x = com[c];
    std::memset(&x, 0, sizeof x);
    std::snprintf(x.name, sizeof x.name, "%s", name);
    x.unr = u;
    unit[u].cnr = c;
    for (int s = 0; s < COMSQUADS; s++) {
        x.squad[s] = -1;
        x.squadval[s] = -1;
    }
    if (c > highestcom) highestcom = c;
}

// A fresh row: text and rarity, no pairs; the end mark follows the highest
// row made so far.
inline void row(int e, int rarity, const char *text = "Fixture event.")
{
    std::memset(&event[e], 0, sizeof event[e]);
    std::snprintf(event[e].text, sizeof event[e].text, "%s", text);
    event[e].rarity = int8_t(rarity);
    if (event[e + 1].rarity == 0 || event[e + 1].rarity == evtrare_end) {
        std::memset(&event[e + 1], 0, sizeof event[e + 1]);
        event[e + 1].rarity = evtrare_end;
    }
}

inline void build()
{
    debuglevel = 0;
    nocrashbox = 1;
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    clearworld(1);
    resetevents();
    event[0].rarity = -9;  // row 0 is never chosen by rarity
    event[1].rarity = evtrare_end;
    highestplane = 0;
    std::snprintf(plane[0].name, sizeof plane[0].name, "Surface");
    plane[0].first = 1;
    plane[0].last = 6;
    highestland = 6;
    ucplane = -1;
    voidplane = -1;
    for (int l = 1; l <= 6; l++) {
        landrec &x = land[l];
        std::snprintf(x.name, sizeof x.name, "Vale %d", l);
        x.population = int16_t(1000 * l);
        x.domnation = -1;
        landmap[l].nbr[0] = int16_t(l == 6 ? 1 : l + 1);
        landmap[l].nbr[1] = int16_t(l == 1 ? 6 : l - 1);
        for (int s = 0; s < NSCALES; s++) x.scalecache[s] = SCALESTALE;
    }
    const int nats[3] = {A, B, C};
    for (int i = 0; i < 3; i++) {
        const int k = nats[i];
        kingdom[k].controller = k == C ? 2 : 1;
        kingdom[k].gold = 100;
        kingdom[k].nationnr = int16_t(k);
        kingdom[k].capital = int16_t(2 * i + 1);
        kingdom[k].god = -1;
        kingdom[k].prophet = -1;
        land[2 * i + 1].owner = int16_t(k);
        land[2 * i + 1].fortowner = int16_t(k);
        land[2 * i + 1].fortnr = 1;
    }
    gameinfo.eventfreq = 1;
    gameinfo.era = 1;
    eventisrare = 15;
    misfortune = 10;
    turmoilevents = 2;
    luckevents = 5;
    turn = 5;
    clearturnevtcounts();
    arenafights = 0;
    setgamernd(1234);
}

// Every turn message to the nation (-2 messages to everyone).
inline std::string messages(int nat)
{
    std::string all;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++)
        if (msg[m].msgtype != MSGFREE && msg[m].player == nat) all += std::string(msg[m].text) + "|";
    return all;
}

inline int messagecount()
{
    int n = 0;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) n += msg[m].msgtype != MSGFREE;
    return n;
}

}  // namespace evfix
