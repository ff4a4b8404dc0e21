#include "gamefiles/msgio.h"

#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "world/messages/msgstore.h"

void put_mess(int m, FILE *f)
{
    fatalif(m < 0 || m >= MAXMSG, "put_mess");
    if (m < 0 || m >= MAXMSG)
        return;
    const msgrec &r = msg[m];
    putmany(r.ref, 4, 4, f);
    for (int32_t v : r.val) wrint(v, f);
    wrshort(r.player, f);
    wrshort(r.val16, f);
    wrbyte(r.msgtype, f);
    pcs(r.text, f);
}

void get_mess(int m, FILE *f)
{
    if (m < 0 || m >= MAXMSG) {
        gfrefuse("get_mess %d", m);
        return;
    }
    // Read into a cleared record: the text is stored only up to its end, and
    // what lay past it from the last message read must not follow this one
    // into the store (a world read twice would then differ byte for byte).
    static thread_local msgrec r;
    r = msgrec{};
    getmany(r.ref, 4, 4, f);
    for (int32_t &v : r.val) v = rdint(f);
    r.player = rdshort(f);
    r.val16 = fileversion > 608 ? rdshort(f) : (int16_t)-1;
    r.msgtype = (uint8_t)rdbyte(f);
    getlcstring(r.text, f, MSGTEXTLEN);
    if (!gfdryrun)
        msg[m] = r;
}

void put_pmess(int nat, int slot, FILE *f)
{
    fatalif(nat < 0 || nat >= MSGNATIONS, "put_pmess: from");
    fatalif(slot < 0 || slot >= PMSGSLOTS, "put_pmess: msgnr");
    if (nat < 0 || nat >= MSGNATIONS || slot < 0 || slot >= PMSGSLOTS)
        return;
    const pmsgrec &p = pmsg[nat][slot];
    if (p.to == -1)
        return;
    wrshort(p.to, f);
    wrbyte(p.giftkind, f);
    wrint(p.giftval, f);
    pcs(p.text, f);
}

void get_pmess(int nat, int slot, FILE *f)
{
    if (nat < 0 || nat >= MSGNATIONS) {
        gfrefuse("get_pmess: from");
        return;
    }
    if (slot < 0 || slot >= PMSGSLOTS) {
        gfrefuse("get_pmess: msgnr");
        return;
    }
    static thread_local pmsgrec p;
    p = pmsgrec{};
    p.to = rdshort(f);
    p.giftkind = (uint8_t)rdbyte(f);
    p.giftval = rdint(f);
    getlcstring(p.text, f, MSGTEXTLEN);
    if (!gfdryrun)
        pmsg[nat][slot] = p;
}
