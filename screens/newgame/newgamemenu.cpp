#include "newgame/create/cng.h"
#include "newgame/create/cnghomes.h"
#include "newgame/create/era.h"
#include "runtime/log.h"
#include "screens/newgame/newgame.h"
#include "screens/pretender/pretender.h"
#include "screens/turn/turnloop.h"

void newgamescreensstart()
{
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
