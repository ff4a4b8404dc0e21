// Running one parser over a mod text held in memory or in a fixture file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modtext.h"

using parserfn = void (*)(const modsource &);

inline void runmod(parserfn f, const std::string &text)
{
    modsource src;
    modloadtext(text.data(), static_cast<int>(text.size()), "test.zqm", src);
    modcurreset();
    f(src);
    modrelease(src);
}

inline std::string fixturetext(const std::string &name)
{
    std::ifstream in(std::string(VRN_FIXTURES) + "/mods/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
