// Homes of least behaviour: armies: movement, the month's battles, income and
// pillage, covert operations, sieges and control, unit checks, gateways,
// forts and fallen nations. Each logs its name and changes nothing until its
// part of the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"

void preautosearch() { phasehome("preautosearch"); }
void postautosearch() { phasehome("postautosearch"); }
void godpresence() { phasehome("godpresence"); }
void mindvessels() { phasehome("mindvessels"); }
void host_bloodhunt() { phasehome("host_bloodhunt"); }
void host_assassin() { phasehome("host_assassin"); }
void host_relinquish() { phasehome("host_relinquish"); }
void validatemoves() { phasehome("validatemoves"); }
void gatemove() { phasehome("gatemove"); }
void moveunits() { phasehome("moveunits"); }
void drownunits() { phasehome("drownunits"); }
void drownbloodslaves() { phasehome("drownbloodslaves"); }
void resolveallbattles() { phasehome("resolveallbattles"); }
void fleeunits() { phasehome("fleeunits"); }
void fortkill() { phasehome("fortkill"); }
void host_patrol() { phasehome("host_patrol"); }
void host_siege() { phasehome("host_siege"); }
void host_construction() { phasehome("host_construction"); }
void meltforts() { phasehome("meltforts"); }
void host_pillage() { phasehome("host_pillage"); }
void throneblessings() { phasehome("throneblessings"); }
void h_inc() { phasehome("h_inc"); }
void mercdesertion() { phasehome("mercdesertion"); }
void offloners() { phasehome("offloners"); }
void host_reclaim() { phasehome("host_reclaim"); }
void host_spy() { phasehome("host_spy"); }
void losers() { phasehome("losers"); }
void reducedefence() { phasehome("reducedefence"); }
void aftermath() { phasehome("aftermath"); }
void recycle() { phasehome("recycle"); }
