// The queues rituals fill for later in the host step: remote attacks on
// the far-kill list and sendings of monsters and horrors.
#include <cstring>

#include "host/rituals/farkill.h"
#include "host/rituals/passdome.h"
#include "runtime/log.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

sendingrec sendings[MAXSENDINGS];
int highsending = -1;

namespace {

// Whether the caster's nation watches the battle of an entry. The world's
// list keeps three values an entry; the flag is needed only until the
// far-kill phase of the same host step, so it lives here beside it.
int fkrview[MAXFKR];

}  // namespace

int addfarkill(int cnr, int value, int lnr, int view)
{
    const int i = highfarkillrit + 1;
    if (i < 0 || i >= MAXFKR) {
        dbg("*** out of farkill rituals\n");
        return -1;
    }
    fkr[i][fkr_caster] = cnr;
    fkr[i][fkr_value] = value;
    fkr[i][fkr_target] = lnr;
    fkrview[i] = view;
    highfarkillrit = i;
    return i;
}

int countfarkill(int lnr)
{
    int n = 0;
    for (int i = 0; i <= highfarkillrit && i < MAXFKR; i++)
        if (fkr[i][fkr_value] > 0 && fkr[i][fkr_target] == lnr) n++;
    return n;
}

int farkillview(int entry)
{
    if (entry < 0 || entry > highfarkillrit || entry >= MAXFKR) return 0;
    return fkrview[entry];
}

// The entry's value is the spell: the battle steps read the ritual from
// the caster's order, and any spell number above 0 marks a waiting entry.
int queuefarkill(int cnr, int snr, int lnr, int view)
{
    return addfarkill(cnr, snr > 0 ? snr : 1, lnr, view);
}

int queuesending(int cnr, int code, int lnr, int msgslot)
{
    if (lnr < 1 || lnr > highestland || lnr >= MAXLAND || code == 0) return -1;
    if (passdome(cnr, &lnr, msgslot, 0) < 1) return -1;
    if (highsending + 1 >= MAXSENDINGS) {
        dbg("*** out of sendings\n");
        return -1;
    }
    const int i = ++highsending;
    sendings[i].cnr = cnr;
    sendings[i].code = code;
    sendings[i].lnr = lnr;
    return i;
}

void clearsendings()
{
    std::memset(sendings, 0, sizeof sendings);
    highsending = -1;
}
