// Scout reports: what an observer sees of a province, and the reports of a
// nation and its allies.
#pragma once

// Source bits of a report.
constexpr int SC_SCOUT = 1, SC_SIEGE = 2, SC_NEIGHBOUR = 4, SC_SCRYING = 8, SC_GODEYE = 16, SC_PRIEST = 32,
              SC_ALLIED = 64;

// Appends the report on the province as the observer sees it with the
// precision (-1 and 0 exact, p up to p percent off) to message m; mode 0
// an enemy province, 1 the allied-information report.
void addscoutinfo(int m, int lnr, int observer, int precision, int mode);
// The nation's report message on the province, emptied for a more precise
// report; -1 when the nation is no human player or already has one as good.
int reportslot(int nation, int lnr, int precision, int kind, int bits);
// The observer's report, and with allies his team's; prefix starts it.
void scoutprovince(int observer, int lnr, int precision, const char *prefix, int bits, int allies, int besieging);
// The precision a report message was made with.
int reportprecision(int m);
