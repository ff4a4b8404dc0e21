// The game's own data loaded into the tables while the holder lives, and
// emptied again when it goes, so that later tests find the tables as they
// left them.
#pragma once

#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "world/nations/nation.h"
#include "world/tables/armor.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"
#include "world/units/monpath.h"

struct builtindata {
    int keptlevel = debuglevel;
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
        debuglevel = keptlevel;
    }
    builtindata(const builtindata &) = delete;
    builtindata &operator=(const builtindata &) = delete;

private:
    static void emptytables()
    {
        resetmonsters();
        resetitems();
        resetweapons();
        resetarmors();
        resetspells();
    }
};
