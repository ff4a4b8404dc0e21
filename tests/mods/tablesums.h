// One checksum for each table the game's own data fills, and for the marks
// the loader leaves beside them, as "name=hex" words: two loads that give the
// same text left the same bytes. Tables of text pointers are summed by the
// texts, so the sums of two processes can be compared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "world/tables/event.h"
#include "world/tables/merctempl.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/units/monpath.h"
#include "media/sound/samples.h"
#include "mods/core/modexec.h"
#include "mods/core/tableops.h"
#include "world/tables/aitemplate.h"
#include "world/nations/bless.h"
#include "runtime/checksum.h"
#include "world/tables/dscr.h"
#include "world/nations/epithet.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/poptypes.h"
#include "world/provinces/recruit.h"
#include "world/provinces/sites.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

// The order of entries counts, because each step multiplies the sum so far by 31: a text with
// checksum 4 followed by a null gives (0 * 31 + 5) * 31 + 0 = 155, while the null first gives 5.
// The added one keeps a text whose checksum is 0 apart from a null entry. The sum wraps modulo 2
// to the 32.
inline uint32_t textsum(const char *const *tab, int n)
{
    uint32_t sum = 0;
    for (int i = 0; i < n; i++) sum = sum * 31 + (tab[i] ? strchecksum(tab[i]) + 1 : 0);
    return sum;
}

// Rows holding one text pointer: the row with the pointer blanked, and the text.
template <typename Row>
uint32_t rowsum(const Row *tab, int n, const char *Row::*text)
{
    uint32_t sum = 0;
    for (int i = 0; i < n; i++) {
        const Row &r = tab[i];
        Row copy;
        // A byte copy takes the padding along too, so the sum covers the row exactly as it lies in
        // memory; it needs a Row that can be copied byte by byte.
        std::memcpy(&copy, &r, sizeof copy);
        // Two processes may hold the same text at different addresses, so the address must not
        // enter the sum. The text itself is added in the next step, with null counted as 0 as in
        // textsum.
        copy.*text = nullptr;
        sum = sum * 31 + checksum(&copy, sizeof copy);
        sum = sum * 31 + (r.*text ? strchecksum(r.*text) + 1 : 0);
    }
    return sum;
}

// The order of the put calls is part of the result, since callers compare the whole text.
inline std::string tablesums()
{
    std::string out;
    auto put = [&out](const char *name, uint32_t v) {
        // Name, equals sign, eight hex digits, space and end byte must fit: names up to 53
        // characters pass uncut.
        char b[64];
        std::snprintf(b, sizeof b, "%s=%08x ", name, v);
        out += b;
    };
    put("weapon", checksum(weapon, sizeof weapon));
    put("armor", checksum(armor, sizeof armor));
    put("monster", checksum(monster, sizeof monster));
    put("monpath", checksum(monpathlist, sizeof monpathlist));
    put("spell", checksum(spell, sizeof spell));
    // sizeof is taken of the container itself, which is right only while it holds its elements
    // inside itself, as std::array does. A std::vector here would give the size of its handle
    // instead.
    put("bless", checksum(bless.data(), sizeof bless));
    put("item", checksum(item, sizeof item));
    put("site", checksum(site, sizeof site));
    put("nation", checksum(nation.data(), sizeof nation));
    put("poptype", checksum(poptype, sizeof poptype));
    put("poptypedef", checksum(poptypedef, sizeof poptypedef));
    put("event", checksum(event, sizeof event));
    put("sound", checksum(sound, sizeof sound));
    put("merctempl", checksum(merctempl, sizeof merctempl));
    put("fort", rowsum(fort.data(), MAXFORTS, &fortrec::name));
    put("epitet", rowsum(epitet, EPITETCAP, &epitetrec::text));
    put("fixedname", checksum(fixedname, sizeof fixedname));
    put("aitemplate", checksum(aitemplate, sizeof aitemplate));
    put("natreclist", checksum(natreclist, sizeof natreclist));
    put("popreclist", checksum(popreclist, sizeof popreclist));
    put("dscr", textsum(dscrtab, DSCRCAP));
    put("spelldscr", textsum(spelldscrtab, SPELLDSCRCAP));
    // The two-dimensional table is summed as one flat run of pointers, row after row.
    put("nametype", textsum(&nametype[0][0], NAMETYPES * NAMESPERTYPE));
    // The values are gathered in one int32_t array, which has no padding between them. A change in
    // one of them alters the single word "marks", which does not tell which one moved.
    const int32_t marks[] = {lastmonster, lastmonspr,   lastitemspr, builtinmonspr, builtinitemspr, itemsprmax,
                             haitemplate, aitemplatebase, nbrbless,  basedescrend,  basespelldescrend,
                             monendrow(), weapendrow(), armendrow()};
    put("marks", checksum(marks, sizeof marks));
    return out;
}
