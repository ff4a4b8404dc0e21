// The client's side of a game being set up: nations, teams, roles,
// pretender designs and the start.
#include <cstdio>

#include "gui/dialogs/prompts.h"
#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/protocol/filefields.h"
#include "net/protocol/messages.h"
#include "net/transport/transport.h"
#include "runtime/boxmsg.h"
#include "runtime/log.h"
#include "screens/dialogs/questions.h"
#include "screens/tools/gametools.h"
#include "world/nations/nation.h"

// Turns a choice on the set-up screen into a request to the server. setupchoice_client decodes the
// number: separate ranges stand for roles, teams and nations, with the nation as the offset. Teams
// cycle through 0 to 15 with wraparound, so 15 goes up to 0 and 0 goes down to 15. Choosing a
// nation takes checks and a stored design before anything is sent.
int nextteam(int team, int up)
{
    if (up) return team >= 15 ? 0 : team + 1;
    return team <= 0 ? 15 : team - 1;
}

namespace {

// The width of the value is part of the message: ROLE carries a byte, TEAM a short.
void sendsmall(int type, int n, int value, bool asshort)
{
    tcp_newpacket();
    tcp_pb(type);
    tcp_ps(n);
    if (asshort) tcp_ps(value);
    else tcp_pb(value);
    tcp_send(-1);
}

// The role code the stored designs are filtered by: 0 no team game, 1 a
// pretender, 2 a disciple.
int rolecode(int n)
{
    const clientstate &c = cl();
    if (!(c.gameflags & 0x80)) return 0;
    return c.tableb[n] ? 2 : 1;
}

// Returns 1 only once a design was sent; each refusal or cancelled prompt returns 0 with nothing
// sent.
int choosenation(int n)
{
    clientstate &c = cl();
    if (c.ctrl[n] == -3) {
        boxmsg("This nation has been closed by the host. Choose another one.");
        return 0;
    }
    if (c.ctrl[n] == 2) {
        boxmsg("This nation is controlled by the AI. Choose another one.");
        return 0;
    }
    if (!hasdesign(n, rolecode(n))) {
        boxmsg("You have not created a god for this nation");
        return 0;
    }
    if (c.ctrl[n] == 1) {
        char q[300];
        snprintf(q, sizeof q,
                 "%s is already controlled by someone. Are you sure you want to replace %s's current Pretender God "
                 "with your one?",
                 nation[n].name, nation[n].name);
        if (!confirmbox(q)) return 0;
    }
    char godname[100] = "";
    const int slot = browsepretenders(n, rolecode(n), "Select Pretender", godname, sizeof godname);
    if (slot < 0) return 0;
    tcp_newpacket();
    tcp_pb(msg::DESIGNUP);
    tcp_ps(n);
    tcp_put2hfile("newlords", n, slot);
    tcp_send(-1);
    // This raises the count of owed answers, which sendplayed reads off before its own exchange.
    requestinfo();
    boxmsg("%s is now the ruler of %s", godname, nation[n].name);
    return 1;
}

}  // namespace

int setupchoice_client(int code)
{
    clientstate &c = cl();
    if (code == SS_START) {
        tcp_newpacket();
        tcp_pb(msg::STARTREQ);
        tcp_send(-1);
        return 1;
    }
    if (code >= SS_ROLE && code < SS_ROLE + MAXNATIONS) {
        const int n = code - SS_ROLE;
        // Only the request is sent; tableb keeps its value until the next information packet,
        // unlike the team, which is also changed locally.
        sendsmall(msg::ROLE, n, c.tableb[n] ? 0 : 1, false);
        return 1;
    }
    if (code >= SS_TEAM && code < SS_TEAM + MAXNATIONS) {
        const int n = code - SS_TEAM;
        c.tablea[n] = static_cast<uint8_t>(nextteam(c.tablea[n], 1));
        sendsmall(msg::TEAM, n, c.tablea[n], true);
        return 1;
    }
    // Negative codes step the team down: -(SS_TEAM + 5) gives nation 5.
    if (code <= -SS_TEAM && code > -SS_TEAM - MAXNATIONS) {
        const int n = -code - SS_TEAM;
        c.tablea[n] = static_cast<uint8_t>(nextteam(c.tablea[n], 0));
        sendsmall(msg::TEAM, n, c.tablea[n], true);
        return 1;
    }
    if (code >= SS_NATION && code < SS_NATION + MAXNATIONS) return choosenation(code - SS_NATION);
    return 0;
}
