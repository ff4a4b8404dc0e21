// The box a windowed hosting shows when the game has ended: who ascended,
// or that the game is simply over, and the way to look back on the war
// before the program ends.
#include "screens/scores/gameover.h"

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "screens/history/history.h"
#include "screens/scores/scores.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"

namespace {

enum : int { GO_QUIT = 2, GO_ONWARD = 3, GO_GRAPHS = 4, GO_HISTORY = 5 };

void buildgameover(int winner)
{
    clearbox();
    setboxwidth(360);
    boxcontrol(9);
    if (winner >= 0) {
        boxtextbig(0, "%s", "Rejoice!");
        boxvspace(4);
        boxtext(0, "%s has ascended!", nationtitle(winner, 1, 0));
    } else {
        boxtextbig(0, "%s", "Game Over!");
    }
    boxvspace(8);
    boxtext(GO_GRAPHS, "%s", "View Scoregraphs");
    boxtext(GO_HISTORY, "%s", "View History");
    boxtext(GO_QUIT, "%s", "Quit");
    addshortcut(GO_QUIT, 'q');
    addshortcut(GO_ONWARD, 'C');
    addshortcut(GO_GRAPHS, 's');
    showbox(-1, -1);
}

}  // namespace

int gameover(int winner)
{
    // A winner past the nations is no one's title to show.
    if (winner >= MAXNATIONS) winner = -1;
    for (;;) {
        buildgameover(winner);
        const int r = modechange(1, 0);
        clearbox();
        switch (r) {
        case GO_QUIT:
        case GO_ONWARD: return r;
        case GO_GRAPHS: viewscoregraphs(-1); break;
        case GO_HISTORY: playhistory(); break;
        default: break;
        }
    }
}
