// Home of the lobby game settings until the new-game screens bring them:
// the settings the lobby holds are sent back unchanged.
#include "newgame/create/lobbysettings.h"

#include "net/lobby/lobbygame.h"
#include "net/lobby/lobbymsg.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"

// Until the settings screen edits them, the game's settings go back to the
// lobby as they stand.
void gs2lg(int) {}

void lg2gs(int lg)
{
    if (lg < 0 || lg > lastlobbygame()) return;
    tcp_newpacket();
    tcp_pb(lmsg::SETSETTINGS);
    buildlgsettings(lobbyrec(lg).set, "");
    tcp_send(-1);
}
