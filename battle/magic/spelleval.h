// The battle AI's value of casting a spell now, and the square to aim at.
#pragma once

#include <cstdint>

// The value of commander cnr casting spell snr now (1 or more), or 0 or a
// negative refusal; *tx, *ty get the target square.
int evalspell(int cnr, int snr, int itemspell, int round, int gemsallowed, int *tx, int *ty);
// The best value of the spell over the squares in range for a caster of
// level lvl, and that square.
int spellscore(int cnr, int snr, int lvl, int round, int *tx, int *ty);
// The worth of a summon of the code: the strength of what comes, per effect.
int summonvalue(int cnr, int snr, int64_t code, int nreff);

// spellscore weighs each square of the field once a call (see spelleval.cpp).
// 1: every square it answers again is weighed too, and a difference counts
// in squarememomisses; -1: every square is weighed each time (the plain
// road); 0: normal.
extern int squarememomode;
// Squares answered again, and answers that differed in mode 1.
extern int64_t squarememohits;
extern int64_t squarememomisses;

// spellscore finds the squares it may aim at among the squares the battle
// keeps in use (fieldsquares) while their list holds (fieldsquareslisted). 1: the whole box of squares in range is read
// too, and a list that differs counts in aimwalkmisses (the box's is used);
// -1: the whole box is read (the plain road); 0: normal.
extern int aimwalkmode;
// Lists compared in mode 1, and those that differed.
extern int64_t aimwalkchecks;
extern int64_t aimwalkmisses;
