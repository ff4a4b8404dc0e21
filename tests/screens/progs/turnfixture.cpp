// Writes the turn loop's fixture game "fixgame" into a save folder, as the
// whole-program tests of the turn loop start from it:
//   turnfixture SAVEFOLDER [--noworld] [--onlyopen] [--autohost] [--captain]
//               [--battle] [--designs N]
// Prints the two nations' numbers and the order file of each. With
// --designs, N stored pretender designs of the first nation's pretender
// are written beside the game (the Game Tools' browser lists them).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef VRN_BUILD_DATA
#define VRN_BUILD_DATA ""
#endif
#include "gamefiles/newlords.h"
#include "tests/screens/turn/turnfix.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: turnfixture SAVEFOLDER [--noworld] [--onlyopen] [--autohost] [--captain] "
                             "[--battle] [--designs N]\n");
        return 2;
    }
    turnfix::gamespec g;
    int designs = 0;
    for (int i = 2; i < argc; i++) {
        if (!std::strcmp(argv[i], "--noworld"))
            g.world = false;
        else if (!std::strcmp(argv[i], "--onlyopen"))
            g.human = false;
        else if (!std::strcmp(argv[i], "--autohost"))
            g.autohost = 1;
        else if (!std::strcmp(argv[i], "--captain"))
            g.captain = true;
        else if (!std::strcmp(argv[i], "--battle"))
            g.battle = true;
        else if (!std::strcmp(argv[i], "--designs") && i + 1 < argc)
            designs = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "turnfixture: unknown word %s\n", argv[i]);
            return 2;
        }
    }
    std::snprintf(savepath, sizeof savepath, "%s", argv[1]);
    turnfix::writegame(std::string(savepath) + "/" + scen::GAME, g);
    if (designs > 0) {
        scen::buildworld();
        for (int i = 0; i < designs; i++) snl("newlords", scen::HUMAN, scen::HUMAN, kingdom[scen::HUMAN].god, "", 0);
        clearworld(1);
    }
    std::printf("%d %s\n%d %s\n", scen::HUMAN, scen::orderpath(scen::HUMAN).c_str(), scen::OPEN,
                scen::orderpath(scen::OPEN).c_str());
    return 0;
}
