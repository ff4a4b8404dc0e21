// The game's own data loaded into the tables while the holder lives, and
// emptied again when it goes, so that later tests find the tables as they
// left them.
#pragma once

#include <cstring>

#include "mods/core/builtindata.h"
#include "mods/core/tableops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "world/nations/nation.h"
#include "world/tables/armor.h"
#include "world/tables/dscr.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"
#include "world/units/monpath.h"

struct builtindata {
    int keptlevel = debuglevel;
    // The description tables' ends before the load: the texts the load
    // added behind them go again, or every holder would add the game's
    // texts once more until the tables are full.
    int dscrend0 = tableend(dscrtab, DSCRCAP);
    int spellend0 = tableend(spelldscrtab, SPELLDSCRCAP);
    builtindata()
    {
        debuglevel = 0;
        emptytables();
        loadbuiltindata();
    }
    ~builtindata()
    {
        emptytables();
        resetmonpaths();
        resetmonpathcache();
        setbuiltinnations();
        cuttable(dscrtab, dscrheap, DSCRCAP, dscrend0);
        cuttable(spelldscrtab, spelldscrheap, SPELLDSCRCAP, spellend0);
        basedescrend = basespelldescrend = -1;
        debuglevel = keptlevel;
    }
    builtindata(const builtindata &) = delete;
    builtindata &operator=(const builtindata &) = delete;

private:
    static int tableend(const char *const *tab, int cap)
    {
        for (int i = 0; i < cap; i += 2)
            if (tab[i] && std::strcmp(tab[i], dscrend) == 0) return i;
        return -1;
    }
    // Frees what lies from the old end up to the end now and closes the
    // table at the old end again.
    static void cuttable(const char **tab, bool *heap, int cap, int end0)
    {
        const int end = tableend(tab, cap);
        if (end0 < 0 || end <= end0) return;
        for (int i = end0; i <= end + 1 && i < cap; i++) {
            if (heap[i] && tab[i]) myfree(const_cast<char *>(tab[i]));
            heap[i] = false;
            tab[i] = nullptr;
        }
        tab[end0] = dscrend;
    }
    static void emptytables()
    {
        resetmonsters();
        resetitems();
        resetweapons();
        resetarmors();
        resetspells();
    }
};
