// The items of the box being built as the ability tests read them: their
// id, sprite and tooltip. (The toolkit's item header and the game's item
// table cannot be read in one file.)
#pragma once

#include <string>
#include <vector>

struct boxicon {
    int id, file, nr;
    std::string tip;
    float x;  // where the last tab before it put it
};
std::vector<boxicon> boxicons();
