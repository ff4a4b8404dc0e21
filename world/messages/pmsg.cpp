/*
 * Keeps each nation's outgoing letters and gifts in its own row of pmsg, where a recipient of -1
 * marks a free slot. A slot is claimed by newpmsg, filled by repeated t2pmsg calls and given up by
 * retractpmsg, which refunds the gift first. The row must have been cleared to -1 beforehand, by
 * clearpmsgs or freshmsgs, since a zeroed slot reads as a message to recipient 0.
 */
#include "world/messages/pmsg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"

int newpmsg(int nation, int to)
{
    if (nation < 0 || nation >= MSGNATIONS) return -1;
    for (int i = 0; i < PMSGSLOTS; i++) {
        pmsgrec &p = pmsg[nation][i];
        if (p.to != -1) continue;
        // Setting the recipient is what claims the slot; with -1 it would stay free and the next
        // call would hand it out again.
        p.to = int16_t(to);
        p.giftkind = 0;
        p.giftval = 0;
        p.text[0] = 0;
        return i;
    }
    return -1;
}

void t2pmsg(int nation, int slot, const char *fmt, ...)
{
    if (nation < 0 || slot < 0 || !fmt) return;
    fatalif(slot >= PMSGSLOTS, "t2pmsg: bad pmsgnbr");
    fatalif(nation >= MSGNATIONS, "t2pmsg: bad nation");
    fatalif(std::strlen(fmt) >= 5000, "t2pmsg: str too long");
    char buf[MSGTEXTLEN];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    pmsgrec &p = pmsg[nation][slot];
    // New text goes behind what the slot already holds, so a letter can be built in pieces. The
    // room left shrinks with each piece, and snprintf cuts the excess and still writes the end
    // character.
    const size_t have = std::strlen(p.text);
    std::snprintf(p.text + have, MSGTEXTLEN - have, "%s", buf);
    dbg2("playermsg to %d: %s\n", p.to, buf);
}

int npmsg(int nation)
{
    if (nation < 0 || nation >= MSGNATIONS) return 0;
    int n = 0;
    for (const pmsgrec &p : pmsg[nation]) n += p.to != -1;
    return n;
}

int countpmsg(int nation, int to, int kind)
{
    if (nation < 0 || nation >= MSGNATIONS) return 0;
    int n = 0;
    for (const pmsgrec &p : pmsg[nation]) {
        if (p.to == -1) continue;
        if (to != -1 && p.to != to) continue;
        if (kind != -1 && p.giftkind != kind) continue;
        n++;
    }
    return n;
}

namespace {

// What a gift to one nation took from the sender's stock goes back.
void givebackgoods(kingdomrec &k, const pmsgrec &p)
{
    if (p.giftkind == pm_gold) {
        k.gold += p.giftval;
    } else if (p.giftkind == pm_item) {
        // A place holding 0 or less is free, and the loop stops after filling one so that the item
        // is not copied into the others.
        for (int16_t &l : k.labitem) {
            if (l > 0) continue;
            l = int16_t(p.giftval);
            break;
        }
    } else if (p.giftkind >= pm_gems && p.giftkind <= pm_slaves) {
        // Blood slaves are kept as the stock of the ninth gem kind.
        k.gems[p.giftkind - pm_gems] += p.giftval;
    }
}

}  // namespace

void retractpmsg(int nation, int slot)
{
    if (nation < 0 || slot < 0) return;
    fatalif(nation >= MSGNATIONS || slot >= PMSGSLOTS, "retractpmsg: bad slot");
    pmsgrec &p = pmsg[nation][slot];
    if (p.to == -1) return;
    // A letter to everyone or to the allies carried no goods.
    if (p.to >= 0) givebackgoods(kingdom[nation], p);
    // Freeing the slot last keeps the refund to a single time: a second call finds -1 and returns.
    // The gift fields may stay, as newpmsg resets them.
    p.to = -1;
}
