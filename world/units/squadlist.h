// Squads by key outside a battle: the units that hold a squad key, found
// without walking the whole unit table.
//
// While a squadlisthold is in force (a computer player's turn), the first
// walk for a squad's members takes every unit of the table holding a key,
// one list per key in unit order. A list only grows: a unit that gives up
// its key stays on it, so a walk still tests each unit's key, as the walk
// of the table does. Whatever gives a unit a key says so with
// rostersquad(unr) (world/units/batroster.h), which files it under its new
// key here too; squadlistfaults() is the whole-table check that none was
// left unsaid.
#pragma once

#include <cstdint>

struct squadlisthold {
    squadlisthold();
    ~squadlisthold();
    squadlisthold(const squadlisthold &) = delete;
    squadlisthold &operator=(const squadlisthold &) = delete;
};

// 1 while a hold is in force and the lists may be taken.
extern int squadlistsheld;
// 1: the lists are never taken and walks go over the table (the plain
// road, for the tests that hold both roads equal).
extern int squadlistsplain;

// The next unit above `after` on the key's list (it may hold another key
// by now), -1 none; the lists are taken from the table at the first
// question of a hold.
int heldsquadnext(int key, int after);

// Unit unr took the key it holds: while the lists are kept, its key's list
// takes it.
void heldsquadnote(int unr);

// How many units up to highestunit hold a key their key's list lacks (0
// while the lists are not yet taken); a fault has the lists taken again.
int squadlistfaults();

// How many times the lists were taken from the table, for tests.
int squadlistbuilds();
