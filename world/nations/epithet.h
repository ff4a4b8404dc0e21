// Epithets of pretender gods, drawn once when a new game is made and kept as
// the titles text of each pretender design.
#pragma once

#include <cstdint>

constexpr int EPITETREQS = 6;
constexpr int EPITETCAP = 1000;
constexpr int EPITETGROUPS = 30;
struct epitetrec {
    const char *text;          // "#" title word, "!!" His/Her, "!" He/She, "$" team leader's god
    int16_t kind[EPITETREQS];  // requirement kinds, 0 ends
    int16_t value[EPITETREQS];
};
// The table, ended by a row whose text is "end".
extern epitetrec epitet[EPITETCAP];
// Restores the compiled-in rows.
void setepitets();
// The game data's own rows replace the compiled-in ones: clearepitets
// empties the table, addepitet appends a row whose text (at most
// EPITETTEXTCAP - 1 characters, cut beyond) the table keeps its own copy of.
// n pairs of requirements, at most EPITETREQS. Answers the row, -1 when the
// table is full.
constexpr int EPITETTEXTCAP = 250;
void clearepitets();
int addepitet(const char *text, const int16_t *kind, const int16_t *value, int n);
// Rows before the end row.
int epitetcount();

extern int16_t epitetused[EPITETCAP];
extern int16_t epitetgroup[EPITETGROUPS];

// Gives every playing nation's god its epithets.
void allepitets();
// Gives one god its epithets; answers how many.
int getepitet(int nat, int cnr);
// 1 when the row's requirements hold for the commander.
int epitetok(int nat, int cnr, int row);
int epitetimp(int row);
