// The battles fought in a province this month: their replays and reports.
#pragma once

// The battle replays of the province.
void viewvcrs(int nation, int lnr, int replays, const char *gamename);
// The battle reports of the province.
void viewvcrreports(int nation, int lnr, int replays, const char *gamename);
