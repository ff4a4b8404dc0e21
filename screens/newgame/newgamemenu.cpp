#include "gui/dialogs/prompts.h"
#include "newgame/create/cng.h"
#include "newgame/create/cngasks.h"
#include "newgame/create/era.h"
#include "runtime/log.h"
#include "screens/newgame/newgame.h"
#include "screens/pretender/pretender.h"
#include "screens/turn/turnloop.h"

namespace {

// The game's name in the window: the field cannot be left empty-handed, as
// the name is the one thing a new game cannot do without.
int askname(const char *prompt, char *buf, int n)
{
    buf[0] = 0;
    askstring(prompt, buf, n, 0);
    return 1;
}

}  // namespace

void newgamescreensstart()
{
    askgamenamedoor = askname;
    chooseeradoor = chooseerascreen;
    newlordsdoor = newlordsscreen;
    choosegameinfodoor = choosegameinfoscreen;
    designpretendersdoor = designgods;
}

void newgamemenu()
{
    char game[100] = "";
    const int made = cng(nullptr, 0, game);
    dbg("newgamemenu: cng %d '%s'\n", made, game);
    if (made > 0 && game[0]) playturn(game);
}
