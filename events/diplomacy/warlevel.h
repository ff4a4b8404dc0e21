// War levels between nations, non-aggression pacts and diplomatic missives.
//
// warmatrix[a][b] is nation a's level towards b, kept as a signed byte in
// the world's unsigned table: 0..100 an ordinary war level, -19..-11 a
// non-aggression pact, -10..-1 a pact running out (counted up a month at a
// time, -1 ends at 5), and -99 between members of one team. Every negative
// level is frozen for increasewarlevel.
#pragma once

constexpr int WL_TEAM = -99;
constexpr int WL_PACT = -13;        // both ways when a pact is accepted
constexpr int WL_PACTLOW = -19;
constexpr int WL_PACTHIGH = -11;
constexpr int WL_AFTERPACT = 5;     // where a lapsed pact leaves the nations
constexpr int WL_MAX = 100;         // the most increasewarlevel gives
constexpr int WL_STORE = 125;       // setwarlevel keeps within -125..125
// The herald byte of a nation towards another (kingdom kset1): months since a
// pact proposal was delivered, 0 none; 1 while the proposal waits for its
// answer, which binds the proposer.
constexpr int HERALD_SENT = 1;

// The stored level of a towards b as a signed number; no team rule.
int rawwarlevel(int a, int b);
// 0 when either nation is below 5; -99 for two nations of one team; else
// the level of a towards b.
int getwarlevel(int a, int b);
// Sets both directions to the level (kept within -125..125) and lets each
// side's team mates follow. Negative nations do nothing.
void setwarlevel(int a, int b, int level);
// Raises a's level towards b to max(minimum, level + step), at most 100, and
// answers it; 0 and no change for negative nations, team mates or a frozen
// (negative) level. spread 1 lets a's team follow; spread 2 aims at b's team
// leader and gives every member of b's team the same level from a.
int increasewarlevel(int a, int b, int step, int minimum, int spread);
// Every other member of a's team takes a's level towards b as its own.
void spreadwarlevel(int a, int b);
// The members of the team led by n copy n's levels; pacts of n are mirrored
// towards each member.
void spreadwartodis(int n);
// 1 when a is bound by no pact towards b: a pact or a running-out level, a
// pact proposal of a, or an acceptance a has written to b binds it.
int freetoattack(int a, int b);

// ---- Missives: outgoing player messages of the diplomatic kinds ----

// The text of a declaration of war from the nation, by its attributes.
const char *wartext(int nation);
// Writes a declaration of war (kind 3) or a pact proposal (kind 4) from a to
// b after clearing a's other missives to b: the slot; -1 for negative
// nations, -2 when b is a disciple nation, -1 when a has no free slot.
int declarewar(int a, int b);
int proposenap(int a, int b);
// Answers a proposal of b: a's other missives to b are cleared first.
int acceptnap(int a, int b);
int declinenap(int a, int b);
// Frees every missive (kinds 3..6) of a to b; answers how many.
int clearmissives(int a, int b);
// Pact proposals to a (turn messages of type 20) that a has neither accepted
// nor refused; with answer set each gets a refusal.
int unansweredmissives(int a, int answer);
