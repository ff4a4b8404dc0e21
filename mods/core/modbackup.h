// The restore copies: each table a mod changes is copied whole before its
// first change, and restoremoddata puts every copied table back, so that
// switching mods never undoes single commands.
#pragma once

#include <cstdint>

enum class modtab {
    merctempl, weapon, armor, monster, monpath, spell, bless, item, nametype,
    site, nation, poptype, poptypedef, event, sound, dscr, spelldscr, count
};

// Call before changing the table. 1 when this is the table's first change
// since the last restore (the copy has just been taken: parsers prepare
// their free rows then), else 0. While the built-in data is read no copy is
// taken, but the first change still answers 1.
int modtouch(modtab t);
// 1 when the table was changed since the last restore.
int modtouched(modtab t);
// 1 when the table has a copy now.
int modhascopy(modtab t);
// The sound slot a mod selected: its loaded sample is dropped at restore.
void marksoundslot(int s);

// A checksum of every table the mods may change and of the game-wide
// constants: equal values mean equal bytes.
uint32_t modtablechecksum();
// The same tables and constants kept whole (the snapshot is held for the
// program's life), and 1 while every one still holds the kept bytes: a
// cheap check after every run of a mod, where a checksum would read every
// byte through its own loop.
void modtablesnapshot();
int modtablesmatch();

// Where a table lies and how many bytes it takes (for keeping it whole
// across something that may change it).
void *modtablearea(modtab t, long long *size);

// Puts every copied table back and resets what mods change (constants,
// fixed names, sprite maxima, replacement sprites, flags, templates).
void restoremoddata();
// After the built-in data: forgets every first-change mark without
// restoring, so the tables as they now stand are what a restore gives back.
void keepbuiltintables();
