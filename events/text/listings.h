// Event rows as text for the developer's event page: the name-and-value
// lists of a row's requirements and effects, a row as four table cells, and
// the rows of a story chain tied together by province codes.
#pragma once

#include <string>

// "rare 5, temple 1, ..." for the row's requirements (at most 12).
std::string evtreqlist(int evt);
// The same for the row's first 12 effects.
std::string evtefflist(int evt);
// Four table cells: rarity, text, requirement list, effect list.
std::string evtrowcells(int evt);
// The cells of every row tied to the code, then of the rows tied to the
// codes those rows set (at most three further codes).
std::string evtstorylisting(int code);
