// One computer nation's turn on a large world: 1500 provinces in a grid,
// ten computer nations each holding a fortified capital and a ring of
// provinces with armies and loose troops, the rest held by independents.
// The per-phase counters show where the turn's time goes; a second world
// gives every nation laboratories, gems, research and mages, so the magic
// side of the turn (rituals, forging, items, empowerment) has work to do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ai/aiservices.h"
#include "ai/comstr.h"
#include "ai/phases.h"
#include "ai/turn/aistate.h"
#include "magic/spells/spellbook.h"
#include "units/commander.h"
#include "units/create.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int GW = 50, GH = 30;  // 1500 provinces
struct natdef {
    int nat, com, u1, u2, fort;
};
constexpr natdef NATS[10] = {
    {5, 3516, 3512, 3513, 2},   {7, 3528, 3523, 3524, 10},  {13, 3540, 3535, 3537, 2},
    {16, 3552, 3547, 3549, 2},  {19, 3564, 3559, 3560, 28}, {22, 3576, 3571, 3572, 13},
    {24, 3588, 3583, 3585, 21}, {25, 3600, 3595, 3596, 2},  {31, 3612, 3607, 3608, 18},
    {44, 3624, 3619, 3620, 2}};

int at(int x, int y) { return y * GW + x + 1; }

void link(int a, int b)
{
    for (int i = 0; i < MAXNBR; i++) {
        if (landmap[a].nbr[i] <= 0) {
            landmap[a].nbr[i] = static_cast<int16_t>(b);
            return;
        }
    }
}

void bigworld()
{
    debuglevel = 0;
    nocrashbox = 1;
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    clearworld(1);
    highestplane = 0;
    plane[0].first = 1;
    plane[0].last = GW * GH;
    highestland = GW * GH;
    gameinfo.era = 1;
    for (int y = 0; y < GH; y++)
        for (int x = 0; x < GW; x++) {
            const int l = at(x, y);
            std::snprintf(land[l].name, sizeof land[l].name, "Bench Vale %d", l);
            land[l].population = 2000;
            land[l].pd = 5;
            if (x > 0) link(l, at(x - 1, y)), link(at(x - 1, y), l);
            if (y > 0) link(l, at(x, y - 1)), link(at(x, y - 1), l);
        }
    for (int i = 0; i < 10; i++) {
        const natdef &d = NATS[i];
        const int cx = 5 + (i % 5) * 10, cy = 7 + (i / 5) * 15;
        kingdomrec &k = kingdom[d.nat];
        k.controller = 2;
        k.gold = 1500;
        k.capital = static_cast<int16_t>(at(cx, cy));
        k.aiset[ai_level] = 3;
        spellstuff[d.nat].check = SPELLCHECK;
        spellstuff[d.nat].resqueue[0] = -1;
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++) {
                const int l = at(cx + dx, cy + dy);
                land[l].owner = land[l].fortowner = static_cast<int16_t>(d.nat);
                land[l].domnation = static_cast<int16_t>(d.nat);
                land[l].domstr = 2;
            }
        const int cap = k.capital;
        land[cap].fortnr = static_cast<uint8_t>(d.fort);
        land[cap].pd = 10;
        const int god = newcom(d.com, d.nat, cap);
        unit[com[god].unr].flags2 |= uint64_t{1} << 10;
        k.god = static_cast<int16_t>(god);
        for (int c = 0; c < 12; c++) {
            const int l = at(cx - 2 + c % 5, cy - 2 + c / 5);
            newcom(d.com, d.nat, l);
            for (int n = 0; n < 10; n++) newunitgroup(newunit(c % 2 ? d.u1 : d.u2, d.nat, l, cm_normal), cm_normal);
        }
    }
    turn = 1;
}

// The first nation's turn on the world make() builds afresh before each
// run; the counters carry each phase's share in microseconds per turn.
void timedturn(benchmark::State &state, void (*make)())
{
    aitiming = 1;
    double totals[64] = {};
    const char *names[64] = {};
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        make();
        setgamernd(7);
        state.ResumeTiming();
        ai_turn(NATS[0].nat);
        runs++;
        for (int i = 0; i < 64 && aiphasetimes[i].name; i++) {
            names[i] = aiphasetimes[i].name;
            totals[i] += aiphasetimes[i].usec;
        }
    }
    aitiming = 0;
    for (int i = 0; i < 64 && names[i]; i++)
        if (totals[i] / runs >= 1.0) state.counters[names[i]] = totals[i] / runs;
}

void BM_AiTurnTurn1(benchmark::State &state)
{
    bigworld();
    timedturn(state, bigworld);
}
BENCHMARK(BM_AiTurnTurn1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The big world in its fortieth month with magic to spend: a laboratory in
// every province of each nation, 150 gems of each path, research at 6 in
// every school, and every commander a mage of two paths.
void magicworld()
{
    bigworld();
    turn = 40;
    for (const natdef &d : NATS) {
        for (int p = 0; p < 9; p++) kingdom[d.nat].gems[p] = 150;
        for (int s = 0; s < NSCHOOLS; s++) spellstuff[d.nat].reslevel[s] = 6;
        updspellbook(d.nat);
    }
    for (int l = 1; l <= highestland; l++)
        if (land[l].owner >= 5) land[l].lab = 1;
    for (int c = 0; c <= highestcom; c++) {
        if (com[c].unr < 0) continue;
        com[c].path[c % 8] = 3;
        com[c].path[(c + 3) % 8] = 2;
    }
}

void BM_AiTurnMagic(benchmark::State &state) { timedturn(state, magicworld); }
BENCHMARK(BM_AiTurnMagic)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every nation's turn in number order, as the host's thinking phase plays
// them.
void BM_AiTurnAllTen(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bigworld();
        setgamernd(7);
        state.ResumeTiming();
        for (const natdef &d : NATS) ai_turn(d.nat);
    }
}
BENCHMARK(BM_AiTurnAllTen)->Unit(benchmark::kMillisecond)->Iterations(1);

// The army value the phases ask most often.
void BM_Comstr(benchmark::State &state)
{
    bigworld();
    int c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(comstr(c));
        c = c < highestcom ? c + 1 : 0;
    }
}
BENCHMARK(BM_Comstr);

}  // namespace
