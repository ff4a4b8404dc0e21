// The whole program's scripted input, asked for from the environment.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gui/record/record.h"
#include "runtime/exit.h"
#include "runtime/log.h"

void scriptinputfromenv()
{
    const char *path = std::getenv("VRN6_INPUTSCRIPT");
    // An unset and an empty variable both leave script input off.
    if (!path || !*path) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fatal("VRN6_INPUTSCRIPT: cannot read %s", path);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    // An empty file parses to a script of no frames, so the first scriptinput() call already
    // answers 0. Carriage returns at line ends are dropped by the parser.
    if (!startscriptinput(text.str().c_str(), &err)) {
        fatal("VRN6_INPUTSCRIPT: %s", err.c_str());
        return;
    }
    dbg("input script %s\n", path);
}
