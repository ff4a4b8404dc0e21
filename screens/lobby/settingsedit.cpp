// The lobby game's settings edited on the Game Settings screen. Kept apart
// from the set-up screen: the game settings bring the world's tables, whose
// names clash with the box toolkit's.
#include "net/lobby/lobbygame.h"
#include "net/lobby/lobbymsg.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "newgame/create/lobbysettings.h"
#include "screens/lobby/lobbyscreens.h"

void editsettings(int lg)
{
    lobbygame &g = lobbyrec(lg);
    if (!lg2gs(&g)) return;
    tcp_newpacket();
    tcp_pb(lmsg::SETSETTINGS);
    buildlgsettings(g.set, g.masterpass);
    tcp_send(-1);
}
