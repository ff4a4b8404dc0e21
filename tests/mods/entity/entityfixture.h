// The small shipped tables the entity parser tests start from, the fixture
// mods they read, and text dumps of the rows the mods change.
#pragma once

#include <string>
#include <vector>

#include "mods/core/modtext.h"

using entityparser = void (*)(const modsource &);

// Fills the weapon, armour, monster, path and item tables with a few named
// rows and their end rows, as the built-in data would, and takes that as
// what a restore gives back.
void shipentitytables();
// Empties them again.
void clearentitytables();

// Runs one parser over a text; dir is the mod's folder.
void runparser(entityparser p, const std::string &text, const char *dir = "mods/fixture");
// A file below tests/fixtures/mods/parsers, read whole ("" when missing).
std::string parserfixture(const std::string &name);

// One line per field of each row, in row order.
std::string dumpweapons(const std::vector<int> &rows);
std::string dumparmors(const std::vector<int> &rows);
std::string dumpmonsters(const std::vector<int> &rows);
std::string dumpitems(const std::vector<int> &rows);
