/*
 * Runs the monthly diplomatic mail in two passes. One ages the memories that nations hold of each
 * other. The other walks the outgoing slots of nations 5 and up, turns each address into one or
 * more recipients and hands each pair to deliverpmsg, which writes the message and applies its
 * effect at once. Effects land in the kingdom records, the laboratory, the war levels or a
 * province's dominion, so a later slot already meets what an earlier one changed.
 */
#include "host/nations/messages.h"

#include <algorithm>

#include "ai/aiservices.h"
#include "events/diplomacy/warlevel.h"
#include "magic/items/itemuse.h"
#include "magic/spells/research.h"
#include "runtime/log.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/messages/pmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int FIRSTNAT = 5;
constexpr int MSG_PROPOSAL = 20;
constexpr int MSG_WAR = 21;
constexpr int MEMORYMAX = 100;
constexpr int DOMINIONTRIES = 100;
constexpr int BLOODPATH = 8;

bool natok(int n) { return n >= 0 && n < MAXNATIONS; }

int sendmsg(int to, int type, int sender)
{
    return newmsg(sender, to, type, 0);
}

// A zero stays zero. Other values climb by one and stop at 100, so the byte cannot wrap: 99
// becomes 100 and 100 stays.
void ageing(uint8_t &m)
{
    if (m > 0 && m < MEMORYMAX) m++;
}

// A refused herald costs the refusing nation's god one point of dominion
// in one of its provinces where it holds.
void loseadominion(int nation)
{
    // Up to 100 random provinces are tried and the first where fd is positive pays. If no province
    // can be drawn, or all tries miss, nothing is lost.
    for (int i = 0; i < DOMINIONTRIES; i++) {
        const int l = randland(nation);
        if (l < 1) return;
        if (fd(nation, l) > 0) {
            land[l].domstr = int8_t(land[l].domstr - 1);
            dbg("dominion -1 in %d for %d\n", l, nation);
            return;
        }
    }
}

}  // namespace

void deliverpmsg(int sender, int slot, int to)
{
    // The bounds come first because sender, slot and recipient index the tables below; a bad one
    // drops the message silently.
    if (!natok(sender) || !natok(to) || slot < 0 || slot >= PMSGSLOTS) return;
    const pmsgrec &p = pmsg[sender][slot];
    const int kind = p.giftkind;
    const int val = p.giftval;
    dbg("  pmsg from %d to %d (type%d attr%d)\n", sender, to, kind, val);
    const char *from = nationname(sender, 0);
    kingdomrec &k = kingdom[to];
    int m = -1;
    switch (kind) {
    case pm_letter:
        m = sendmsg(to, 0, sender);
        t2msg(m, "A messenger has arrived from %s.\n\n%s", from, p.text);
        break;
    case pm_gold:
        m = sendmsg(to, 0, sender);
        t2msg(m, "We have received %d gold from %s.", val, from);
        k.gold += val;
        break;
    case pm_item:
        // An item number out of range is dropped before a message is made, so no text names a
        // missing item.
        if (val < 1 || val >= MAXITEMS) break;
        m = sendmsg(to, 0, sender);
        t2msg(m, "We have received a magic %s from %s.", item[val].name, from);
        // A full laboratory loses its last item to the gift.
        addlabitem(to, val, 1);
        break;
    case pm_war: {
        dbg("diplomsg, war declaration from %d to %d\n", sender, to);
        m = sendmsg(to, MSG_WAR, sender);
        t2msg(m, "A messenger has arrived from %s.\n\n%s", from, p.text);
        const int level = getwarlevel(sender, to);
        // Only a level inside the pact range moves, by nine steps; at any other level the
        // declaration is just a letter.
        if (level >= WL_PACTLOW && level <= WL_PACTHIGH) setwarlevel(sender, to, level + 9);
        break;
    }
    case pm_propose:
        dbg("diplomsg, nap prop from %d to %d\n", sender, to);
        m = sendmsg(to, MSG_PROPOSAL, sender);
        t2msg(m,
              "A herald has arrived from %s.\n\n Let it be known that %s proposes peace and a "
              "non-aggression pact between our nations. As part of the deal, once %s has "
              "ascended the people of %s will be remembered for this peace and treated "
              "favorably.",
              from, nationtitle(sender, 1, 0), nationtitle(sender, 0, 0), nationname(to, 0));
        // The mark goes in the sender's row, not the recipient's.
        kingdom[sender].kset1[to] = HERALD_SENT;
        break;
    case pm_accept:
        m = sendmsg(to, 0, sender);
        t2msg(m,
              "Our herald sent to %s has returned.\n\n The proposed peace and non-aggression "
              "pact between %s and %s has been accepted.\n##EFF Non-aggression pact with %s",
              from, nationname(to, 0), from, from);
        // The sender here is the nation that accepts; the recipient made the proposal.
        setwarlevel(sender, to, WL_PACT);
        break;
    case pm_decline:
        m = sendmsg(to, 0, sender);
        t2msg(m,
              "Two months ago we sent a herald to negotiate with the false pretender of %s. Now "
              "the head of our herald has been returned to us.\n\n This is clearly a sign of "
              "disrespect towards %s and there shall be no non-aggression pacts between %s and "
              "%s.\n##EFF Dominion -1",
              from, nationtitle(to, 1, 0), nationname(to, 0), from);
        // The recipient pays, since it was its herald that was refused, as its own message
        // announces.
        loseadominion(to);
        break;
    case pm_slaves:
        m = sendmsg(to, 0, sender);
        t2msg(m, "We have received %d blood slaves from %s.", val, from);
        k.gems[BLOODPATH] += val;
        break;
    default:
        // Eight consecutive kinds carry the gem paths, so the offset is the path: pm_gems + 3 adds
        // to gems[3].
        if (kind >= pm_gems && kind < pm_gems + 8) {
            m = sendmsg(to, 0, sender);
            t2msg(m, "We have received %d %s gems from %s.", val, pathname(kind - pm_gems), from);
            k.gems[kind - pm_gems] += val;
        }
        break;
    }
}

void host_msgages()
{
    dbg2("host: msgages\n");
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0) continue;
        for (int o = FIRSTNAT; o < MAXNATIONS; o++) {
            ageing(kingdom[n].kset1[o]);
            ageing(kingdom[n].kset3[o]);
        }
    }
}

void host_messages()
{
    dbg2("host: messages\n");
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        for (int s = 0; s < PMSGSLOTS; s++) {
            const int to = pmsg[n][s].to;
            if (to >= 0) {
                deliverpmsg(n, s, to);
            } else if (to == -2) {
                // Address -2 reaches every nation with controller 1, the sender included.
                for (int r = 0; r < MAXNATIONS; r++)
                    if (kingdom[r].controller == 1) deliverpmsg(n, s, r);
            } else if (to == -3) {
                // Address -3 reaches team mates with controller 1 but not the sender. Other
                // negative addresses deliver nothing.
                for (int r = 0; r < MAXNATIONS; r++)
                    if (r != n && kingdom[r].controller == 1 && sameteam(n, r))
                        deliverpmsg(n, s, r);
            }
        }
    }
}
