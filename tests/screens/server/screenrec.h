// Recording the server's screens: every script starts with the mouse in the
// middle, and a click can be aimed at an item by its text.
#pragma once

#include <cstdio>
#include <regex>
#include <string>

#include "gui/record/record.h"
#include "tests/gui/recstart.h"

// The record of the screen under the script, the mouse first in the middle
// wherever the screen before left it.
inline std::string rec(void (*screen)(), const std::string &script)
{
    return recordscreen(screen, ("move 400 300\n" + script).c_str());
}

// "click X Y" on the middle of the NTH item (from 0) whose text begins with
// the words; a comment line when there is none.
inline std::string clickon(const std::string &record, const std::string &text, int nth = 0)
{
    const std::regex item("x(-?[0-9.]+) y(-?[0-9.]+) w([0-9.]+) h([0-9.]+) text'" + text);
    auto it = std::sregex_iterator(record.begin(), record.end(), item);
    for (int i = 0; i < nth && it != std::sregex_iterator(); i++) ++it;
    if (it == std::sregex_iterator()) return "# no item " + text;
    const std::smatch &m = *it;
    char line[80];
    std::snprintf(line, sizeof line, "click %d %d", static_cast<int>(std::stod(m[1]) + std::stod(m[3]) / 2),
                  static_cast<int>(std::stod(m[2]) + std::stod(m[4]) / 2));
    return line;
}
