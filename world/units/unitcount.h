// Counts and searches over the unit and commander tables: who stands where,
// how large an army is, whether a unit of some kind exists, whose capital a
// province is. Plain scans from slot 0 to the highest slot in use; nothing
// is cached and nothing changes.
//
// Province and nation arguments take -1 for "any" unless said otherwise. A
// monster reference is a monster type (0 or more) or, when negative, a
// monster tag: a type matches tag -r when its "montag" is r.
#pragma once

#include <cstdint>

// Total size of the living units in the province (of one owner, or of any
// for -1), each unit of size 6 or more counting 10.
int provsizesum(int lnr, int owner);
// Commanders with a living unit in the province, owned by the nation.
int countcomsin(int lnr, int nat);
// Living units there that are no group member: a rider and its mount count
// once.
int countunitsin(int lnr, int nat);
// Living units there whose base form is that of the type (-1 any type).
// kind 1: no group members; kind 2: as 1 and no mount, co-rider or carried
// being; kind 3: none on a sneaking order; any other kind: all.
int countbaseunitsin(int lnr, int nat, int mnr, int kind);
// Living units in the province (exact) whose owner is not the nation (exact).
int countforeignunits(int lnr, int nat);
// Living units of the nation and type (-1 any) in no squad, no mount group
// and not commanders.
int countfreeunits(int lnr, int nat, int mnr);
// Commanders with a magic or holy path; with flag 1 leaving out communion
// masters.
int countmages(int lnr, int nat, int flag);
// Sum of the monster sizes of the living units.
int armysize(int lnr, int nat);
// Sum of the unit sizes of the living units, a size of 6 or more counting 10.
int armyweight(int lnr, int nat);
// Provinces with a temple whose fort holder is on the nation's team.
int countteamtemples(int nat);
// Provinces with a temple whose fort holder is the nation.
int countnationtemples(int nat);
// The lowest living unit that matches the reference; else the lowest unit
// in any state; else -1.
int findunitofmon(int mref);
// The lowest living unit matching, owned by the nation, in the province;
// with liveonly 0 and none alive, the same over units in any state; -1 none.
int findunitmon(int mref, int nat, int lnr, int liveonly);
// 1 when monster type mnr matches the reference. Either argument may be the
// tag; the negative one is taken as it.
int montypematch(int mref, int mnr);
// The lowest nation 5..499 whose capital is the province; -1 when none or
// for a province 0 or less.
int capitalnation2(int lnr);
// Whole-number distance between two points.
int distance(int x1, int y1, int x2, int y2);
// A fixed hash 0..9999 of a 24-bit value over the game's random table.
int randhash(uint32_t v);
// Sum of min(k, cap) for k = 1..|c|, negative for a negative count.
int stepcost(int count, int cap);
