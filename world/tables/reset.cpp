#include "world/tables/reset.h"

#include <cstdio>
#include <cstring>

#include "world/battle/battlefield.h"
#include "world/game/calendar.h"
#include "world/game/evtstate.h"
#include "world/tables/item.h"
#include "world/provinces/landnames.h"
#include "world/provinces/plane.h"
#include "world/nations/nationend.h"
#include "world/game/nettexts.h"
#include "world/game/ngstate.h"
#include "runtime/log.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"
#include "world/game/endstats.h"
#include "world/messages/msgstore.h"
#include "runtime/rowfill.h"
#include "runtime/exit.h"
#include "world/provinces/income.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/nations/names.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/tables/worldrecs.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/units/sidegen.h"

namespace {

bool firstclear = true;
int prepruns = 0;

// The unit record as a creator hands it out: zero but for the links that
// must read "none".
void resetunit(unitrec &u)
{
    sidechanged();
    memset(&u, 0, sizeof u);
    u.lnr = -1;
    u.homelnr = -1;
    u.owner = -1;
    u.squad = -1;
    u.master = -1;
    u.cnr = -1;
    u.batx = -1;
    u.baty = -1;
    u.mount[0] = -1;
}

// Leaves itemflag, the fifth order argument, the squads' battle set-up and
// the kept values alone: a creator that reuses the slot sets what it needs.
void resetcom(comrec &c)
{
    comsquadschanged();
    c.name[0] = 0;
    c.unr = -1;
    for (int i = 0; i < COMSQUADS; i++) {
        c.squad[i] = -1;
        c.squadflag[i] = 0;
        c.squadval[i] = -1;
    }
    for (auto &s : c.itemslot)
        s = 0;
    c.hostorder = 0;
    for (int i = 0; i < 4; i++)
        c.orderarg[i] = 0;
    c.heroability = 0;
    c.heroabilityval = 0;
    c.armynr = 0;
    c.comspare = 0;
    c.domstr = 0;
    for (int i = 0; i < NPATHS; i++) {
        c.path[i] = 0;
        c.gems[i] = 0;
        c.battlegems[i] = 0;
    }
    c.deaths = 0;
    c.comx = 0;
    c.comy = 0;
    c.comorder = 0;
    c.comtarget = 0;
    c.batcval[0] = 0;
    c.batcval[1] = 0;
    c.castcount = 0;
    c.movearrow = 0;
}

void resetcomrow(void *row) { resetcom(*static_cast<comrec *>(row)); }

void resetkingdom(int n)
{
    kingdomrec &k = kingdom[n];
    memset(&k, 0, sizeof k);
    k.nationnr = int16_t(n);
    k.god = -1;
    k.prophet = -1;
    k.capital = -1;
    k.kval1 = -1;
    k.aiset[7] = -1;
    k.kval4 = 1;
    k.kint1 = 79741;  // the map filters a new player starts with
    snprintf(k.godname, sizeof k.godname, "%s", "unknown");
    for (auto &i : k.labitem)
        i = -1;
    for (int i = 10; i < 20; i++)
        k.mercval[i] = -1;
    for (int i = 0; i < MAXNATIONS; i++) {
        k.ntab1[i] = -1;
        k.ntab2[i] = -1;
        k.ntab3[i] = -1;
    }
    // The independents and the special-monster nations are always seated.
    if (n <= 4) {
        k.kval1 = 10;
        k.controller = 3;
    }
}

void resetgameinfo()
{
    memset(&gameinfo, 0, sizeof gameinfo);
    gameinfo.gmode = 2;
    gameinfo.gmode2 = 1;
    gameinfo.indepstr = 4;
    gameinfo.sitefreq = 40;
    gameinfo.eventfreq = 1;
    gameinfo.research = 2;
    gameinfo.research2 = -1;
    gameinfo.startprov = 1;
    gameinfo.mercslots = 5;
    for (auto &m : gameinfo.resmult)
        m = 100;
    gameinfo.resmult4 = 100;
    gameinfo.nplayers = -1;
    gameinfo.nmods = -1;
    gameinfo.saildist = 2;
}

// Counts what the compiled-in monster table holds, for the name functions
// and for the mod loader, which must know where new sprites may start.
void countmonsters()
{
    lastmonster = monendrow() - 1;
    int top = -1;
    for (int i = 0; i <= lastmonster; i++)
        if (monster[i].spr > top)
            top = monster[i].spr;
    monsprmax = top + 1;
}

// The mod loader numbers the pictures of new items from the highest one the
// compiled-in items use, so those stay untouched.
void countitems()
{
    int top = 0;
    for (int i = 0; i < MAXITEMS && !isitemend(i); i++)
        if (item[i].spr > top)
            top = item[i].spr;
    itemsprmax = top;
}

// Sets every byte of a table to b by laying it out, so that a later reset
// writes only the pages a game wrote since: rows of the largest power of
// two that divides the size, at most a page.
void fillbytes(void *table, size_t size, unsigned char b)
{
    size_t row = 1;
    while (row < 4096 && size % (row * 2) == 0) row *= 2;
    unsigned char r[4096];
    memset(r, b, row);
    if (!fillrows(table, size / row, r, row)) memset(table, b, size);
}

// Work on compiled-in data that must happen once, before the first game.
void prepareonce()
{
    for (int i = 0; i < 500; i++) {
        netplayer[i][0] = 0;
        netstatus[i][0] = 0;
        netnote[i][0] = 0;
    }
    countmonsters();
    countitems();
    setfixednames();
    movenationend();
    prepruns++;
}

}  // namespace

int worldprepruns()
{
    return prepruns;
}

void clearunit(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "clearunit: bad unr");
    resetunit(unit[unr]);
    unitplaced(unr);
}

void clearcom(int cnr)
{
    if (cnr < 0)
        return;
    fatalif(cnr >= MAXCOMS, "clearcom: bad cnr");
    resetcom(com[cnr]);
}

void clearworld(int16_t flag)
{
    dbg("clearworld %d\n", flag);
    clearinfocache();
    unitsmoved();
    // Troop counts a screen kept belong to the world that goes, and so do
    // the squads' kept sizes: the next world's squads reuse the same keys.
    comunits_uncache(-1);
    clearsquadcache();
    rosterstop();
    highestunit = -1;
    highestcom = -1;
    highestench = -1;
    highestland = -1;
    highestdelayed = -1;
    highfarkillrit = -1;
    highesthero = -1;
    highestbatunit = -1;
    highestbatspell = -1;
    highesteventlog = -1;
    highestspellevent = -1;
    highestngnation = -1;
    nvcr = 0;
    batrunning = 0;

    // Few nations research between two resets: the lines that read zero
    // already are left alone.
    zerolines(spellstuff.data(), sizeof spellstuff);
    for (auto &s : spellstuff) {
        s.check = SPELLCHECK;
        s.resqueue[0] = -1;
        s.spellval[0] = -1;
    }

    clearbattleglobals();
    memset(ench.data(), 0, sizeof ench);
    // Every unit row reads alike after a reset, so the table is laid out
    // rather than written.
    unitrec freshunit;
    resetunit(freshunit);
    if (!fillrows(unit.data(), MAXUNITS, &freshunit, sizeof freshunit))
        for (auto &u : unit)
            resetunit(u);
    // The commander reset leaves some fields alone, so only the first
    // reset, which finds the table all zero, lays it out; later ones reset
    // the rows of the pages written since, and the rows never written read
    // as the first left them.
    comrec freshcom;
    memset(&freshcom, 0, sizeof freshcom);
    resetcom(freshcom);
    const bool comsdone = firstclear ? fillrows(com.data(), MAXCOMS, &freshcom, sizeof freshcom)
                                     : keeprows(com.data(), MAXCOMS, sizeof(comrec), resetcomrow);
    if (!comsdone)
        for (auto &c : com)
            resetcom(c);
    // All bytes 255: every entry reads -1, so every spell book is empty.
    // This and the other tables of every nation are laid out, not written.
    fillbytes(spellbook, sizeof spellbook, 255);

    for (int n = 0; n < MAXNATIONS; n++)
        resetkingdom(n);
    countlandnames();
    fillbytes(dominion.data(), sizeof dominion, 0);

    memset(merc.data(), 0, sizeof merc);
    for (auto &m : merc)
        m.boss = -1;
    memset(merctaken, 0, sizeof merctaken);

    // Delayed events and far-kill rituals: emptied slots must read free, not
    // as event 0 waiting in province 0.
    for (int i = 0; i < MAXDELAYED; i++) {
        delayevt[i] = -1;
        delayval[i] = 0;
        delaylnr[i] = 0;
        delayturn[i] = 0;
    }
    memset(fkr, 0, sizeof fkr);
    memset(heroesseen, 0, sizeof heroesseen);

    clearlands(flag);
    // The event calendar and the end-of-game statistics belong to the game
    // that is being dropped as much as its units do.
    cleargec();
    clearendstats();
    for (auto &h : hoflist)
        h = -1;
    resetgameinfo();

    if (flag == 1) {
        // Every message slot reads free and zero after every reset, the
        // first or a later one: the two tables are laid out again rather
        // than written slot by slot.
        freshmsgs();
        turnmsgcount = 0;
    }

    if (firstclear)
        prepareonce();

    memset(itemsinplay, ITEMSNOTCOUNTED, sizeof itemsinplay);
    memset(passwd, 0, sizeof passwd);
    memset(passwdkey, 0, sizeof passwdkey);
    memset(worldtab1, 0, sizeof worldtab1);
    memset(worldtab2, 0, sizeof worldtab2);
    memset(worldtab3, 0, sizeof worldtab3);
    memset(scoretab, 0, sizeof scoretab);
    fillbytes(warmatrix, sizeof warmatrix, 0);
    fillbytes(lastdiplo, sizeof lastdiplo, 255);

    turn = -1;
    ngstartland = -1;
    ngcurnation = -1;

    clearlandcache(-1);
    clearcomsel();
    firstclear = false;
}
