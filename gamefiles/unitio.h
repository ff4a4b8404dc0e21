// Unit and commander records in game files. One layout serves every file;
// the readers take a record into the world in one of three ways.
#pragma once

#include <cstdio>

struct unitrec;
struct comrec;

enum getmode : int {
    GET_FULL = 0,   // world, turn, replay and battle files: the record replaces the slot
    GET_MERGE = 1,  // order files: only what a player may change is taken
    GET_SKIP = 2,   // another nation's record: read and dropped
};

void put_unit(int unr, FILE *f);
// nation -1: no owner test.
void get_unit(int unr, FILE *f, int mode, int nation);
// The record a file written by put_unit from `saved` would give back,
// taken into slot unr as get_unit takes it (for records kept in memory
// rather than written and read again).
void take_unit(int unr, const unitrec &saved, int mode, int nation);
// 1: take_unit takes a whole record into a copy of its slot and copies it
// back, rather than writing the slot in place (the plain road, for the
// tests that hold both roads equal).
extern int takeinplaceplain;
void put_com(int cnr, FILE *f);
void get_com(int cnr, FILE *f, int mode);
// The same for a commander record kept in memory, as take_unit for units.
void take_com(int cnr, const comrec &saved, int mode);
// The reader of stored designs: the whole record, unr set to -1.
void get_com_nu(int cnr, FILE *f);
// The unit list of a file: every unit keep(arg, unr) answers non-zero for,
// as its number and record, then -1; then the commanders of those units the
// same way. keep only ever sees unit numbers inside the table.
void put_unitlists(FILE *f, int (*keep)(int arg, int unr), int arg);
