/*
 * Puts a province's terrain into words: a short name with a tip, and a longer description in
 * prose. Both are written into the caller's buffers, which are emptied first and then extended
 * piece by piece, with text that does not fit cut off. terrainname takes the first matching row of
 * one table and then adds every matching row of a second. provdesc strings together an opening by
 * population and terrain, the climate, the people's temper and the state of passes and rivers to
 * the neighbours. In the tables and the sentence choices alike the first match wins, so moving an
 * entry can change what a province is called.
 */
#include "screens/province/terrain.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "runtime/exit.h"
#include "world/armies/moveflags.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

namespace {

// Copies or appends within the buffer's size.
void put(char *buf, size_t size, const char *text)
{
    // A null or zero-sized buffer is skipped, so a caller can ask terrainname for the name without
    // the description.
    if (!buf || size == 0) return;
    std::snprintf(buf, size, "%s", text);
}

void add(char *buf, size_t size, const char *text)
{
    if (!buf || size == 0) return;
    // The buffer must already hold a terminated string, which is why put is called before the
    // first add.
    const size_t n = std::strlen(buf);
    // Nothing is added when only the terminator's place is left. With size 10 and 9 characters the
    // text is dropped; with 7 characters two more fit before the terminator.
    if (n + 1 >= size) return;
    std::snprintf(buf + n, size - n, "%s", text);
}

// A row whose bits are all contained in another row has to stand after it, or the fuller one is
// never reached. A cave with both sea and forest is a "Flooded Cave", as that row comes before
// "Cave Forest".
struct terrainrow {
    std::array<int, 3> bits;  // every listed bit must be set; -1 unused
    const char *name;
    const char *desc;
};

// The first row whose bits all hold names the terrain; the order decides
// which of several kinds a mixed province is called.
constexpr terrainrow terrainrows[] = {
    {{tb_void, -1, -1}, "Void", "Void (very low income, many magic sites)"},
    {{tb_cave, tb_highlands, tb_sea},
     "Flooded Crystal Cave",
     "Flooded Crystal Cave (low income, excellent resources, many more magic sites)"},
    {{tb_cave, tb_sea, -1}, "Flooded Cave", "Flooded Cave (low income)"},
    {{tb_cave, tb_forest, -1}, "Cave Forest", "Cave Forest (high income, low resources, more magic sites)"},
    {{tb_cave, tb_highlands, -1},
     "Crystal Cave",
     "Crystal Cave (low income, excellent resources, many more magic sites)"},
    {{tb_cave, tb_swamp, -1}, "Drip Cave", "Drip Cave (excellent resources)"},
    {{tb_cave, -1, -1}, "Cave", "Cave (low income)"},
    {{tb_cavewall, -1, -1}, "Cave Wall", "Cave Wall (uninhabitable)"},
    {{tb_forest, tb_sea, -1}, "Kelp Forest", "Kelp Forest (high income)"},
    {{tb_forest, tb_highlands, -1},
     "Forest & Highlands",
     "Forest & Highlands (low income, good resources, hinders movement, more magic sites)"},
    {{tb_waste, tb_forest, -1}, "Waste & Forest", ""},
    {{tb_swamp, tb_forest, -1}, "Swamp & Forest", ""},
    {{tb_swamp, tb_waste, -1}, "Waste & Swamp", ""},
    {{tb_highlands, tb_sea, -1}, "Gorge", "Gorge (low income, more magic sites)"},
    {{tb_forest, tb_farm, -1}, "Farmland & Forest", ""},
    {{tb_waste, tb_farm, -1}, "Farmland & Waste", ""},
    {{tb_highlands, -1, -1}, "Highlands", "Highlands (low income, high resources, hinders movement)"},
    {{tb_forest, -1, -1}, "Forest", "Forest (good resources, hinders movement, more magic sites)"},
    {{tb_swamp, -1, -1}, "Swamp", "Swamp (very low income, hinders movement, more magic sites)"},
    {{tb_waste, -1, -1}, "Waste", "Waste (very low income, hinders movement, many more magic sites)"},
    {{tb_farm, -1, -1}, "Farmland", "Farmland (high income, low resources, fewer magic sites)"},
    {{tb_infernal, -1, -1}, "Infernal Waste", "Infernal Waste (void of life)"},
    {{tb_deepsea, -1, -1}, "Deep sea", "Deep sea (low income, more magic sites)"},
    {{tb_sea, -1, -1}, "Sea", "Sea"},
};

// Unlike the rows above, these do not exclude each other: a province with only mountains and fresh
// water becomes "Plains & Mountains & River".
struct suffixrow {
    int bit;
    const char *name;
    const char *desc;
};

// Added after whatever row named the terrain, in this order.
constexpr suffixrow suffixrows[] = {
    {tb_mountains, " & Mountains", ", Mountains (low income, excellent resources, more magic sites)"},
    {tb_vast, " & Vast", ", Vast (armies will not clash, cannot be owned)"},
    {tb_freshwater, " & River", ", River (high income)"},
    {tb_flooded, " (flooded)", ", Flooded (income reduced)"},
};

bool hasall(uint64_t mask, const std::array<int, 3> &bits)
{
    // Unused places are skipped before tmask sees them, so -1 is never turned into a mask. A row
    // with no bit listed would match every province.
    for (int b : bits)
        if (b >= 0 && !(mask & tmask(b))) return false;
    return true;
}

}  // namespace

void terrainname(int lnr, char *name, size_t namesize, char *desc, size_t descsize)
{
    // Both buffers are emptied before the checks, so a negative province leaves empty strings and
    // not old text.
    put(name, namesize, "");
    put(desc, descsize, "");
    if (lnr < 0) return;
    fatalif(lnr >= MAXLAND, "terrainname: bad lnr");
    const uint64_t t = landmap[lnr].terrain;
    // Stands when no row matches; plains have no row of their own.
    const char *n = "Plains", *d = "Plains";
    for (const terrainrow &r : terrainrows)
        if (hasall(t, r.bits)) {
            n = r.name, d = r.desc;
            break;
        }
    put(name, namesize, n);
    put(desc, descsize, d);
    for (const suffixrow &s : suffixrows)
        if (t & tmask(s.bit)) {
            add(name, namesize, s.name);
            add(desc, descsize, s.desc);
        }
}

namespace {

// The opening sentence by population and terrain, null for none.
const char *openingline(int lnr, int pop)
{
    // The sentences returned are printf formats with one %s for the province's name. A new one
    // must keep to that, and write a literal percent sign as %%.
    const uint64_t t = landmap[lnr].terrain;
    auto has = [t](int b) { return (t & tmask(b)) != 0; };
    // The population is in tens, so these two limits mean fewer than 100 and at most 500 people.
    // They come before the terrain, so an empty cave is called desolate.
    if (pop <= 9) return "%s is a desolate place and no one lives in the province any longer. ";
    if (pop <= 50) return "%s is a desolate place and almost no one lives in the province any longer. ";
    const bool small = pop < 1000;
    // Caves are tested before sea, so a flooded cave gets the cave sentence.
    if (has(tb_cave))
        return small ? "%s is an enormous cave that is the home for entire villages. "
                     : "%s is an enormous cave that is full of life and houses entire cities. ";
    if (has(tb_sea)) {
        if (has(tb_forest))
            return small ? "%s is sea full of seaweed and strange colorful corals. "
                         : "%s is sea full of underwater villages scattered among the seaweed and strange colorful "
                           "corals. ";
        // Needs both bits and must stand before the plain deep sea test, which would otherwise
        // take it. Highlands in shallow sea fall through to the ordinary sea sentence.
        if (has(tb_highlands) && has(tb_deepsea))
            return "%s is deep dark sea that contains a gorge that leads even further down into the darkness. ";
        if (has(tb_deepsea))
            return small ? "%s is deep dark sea that contains very little vegetation. "
                         : "%s is deep dark sea, but occasionally the shining light from a large underwater town or "
                           "village can be seen in darkness. ";
        return small ? "%s is sea that contains numerous villages with underwater dwellers. "
                     : "%s is sea that contains many towns and villages full of underwater dwellers. ";
    }
    // On dry land forest comes before swamp and swamp before waste, so a province with several of
    // them is described by the first.
    if (has(tb_forest))
        return small ? "%s is a province full of dense forests. "
                     : "Even though %s is mainly a large dense forest, it has plenty of large clearings where entire "
                       "towns have been created. ";
    if (has(tb_swamp))
        return small ? "%s is a swamp, the air is damp and full of flying bugs. "
                     : "Even though %s is a swamp full of flying bugs, there are many towns full with people in the "
                       "province. ";
    if (has(tb_waste))
        return small ? "%s is a wasteland, not much grows here. "
                     : "%s is a wasteland, not much grows here, but somehow there are still many large towns full of "
                       "inhabitants. ";
    // Reached by land that is neither cave, sea, forest, swamp nor waste. A population from 250 to
    // 999 gets no sentence here, which can lead to the "unremarkable" one in provdesc.
    if (pop >= 1000) return "%s is a densely populated province that is rich in taxes. ";
    if (pop < 250) return "%s is a sparsely populated province. ";
    return nullptr;
}

// The people's temper, the first that applies; null for none.
const char *peopleline(int lnr, int pop)
{
    // On these scales the negative side is the good one: order below -1 is orderly, growth of 2 or
    // more is sickly, luck below -1 is lucky. Only one sentence is given: order 3 with luck -2
    // yields the lucky one, not the brawls.
    const int order = getscale(lnr, 0), growth = getscale(lnr, 3), luck = getscale(lnr, 4);
    if (order < -1 && pop > 50 && land[lnr].unrest < 5)
        return "People here are very orderly and if there are any problems they are dealt with swiftly. ";
    if (growth >= 2 && pop >= 51)
        return "People here are in very poor health and a diseased beggar that is not far from death is no uncommon "
               "sight. ";
    if (luck < -1 && pop > 50) return "People here are remarkably lucky and seem to enjoy life. ";
    if (luck >= 2 && pop >= 51)
        return "People here are remarkably unlucky and life often takes an unexpected turn for the worse. ";
    if (order >= 2 && pop >= 51) return "People here are easy to anger and brawls are an everyday occurance. ";
    return nullptr;
}

}  // namespace

void provdesc(int lnr, char *out, size_t size)
{
    put(out, size, "");
    // Province 0 is left with an empty text here, whereas terrainname accepts it.
    if (lnr < 1 || lnr >= MAXLAND) return;
    const char *name = land[lnr].name;
    const int pop = land[lnr].population;
    char line[1000];
    // Counts the sentences from the opening, the climate and the people's temper. The neighbours
    // are not counted, so a province with an open pass can still be called unremarkable.
    int k = 0;
    if (const char *f = openingline(lnr, pop)) {
        // The sentence serves as the format and the name only as its argument, so a percent sign
        // in a name does no harm.
        std::snprintf(line, sizeof line, f, name);
        add(out, size, line);
        k++;
    }
    const int cold = getscale(lnr, 2);
    // Both limits start at three steps: 3 or more is severe cold, and -3 or less severe heat.
    if (cold >= 3) {
        add(out, size,
            "The cold here is severe and working or fighting here would be hard for those not used to the harsh "
            "climate. ");
        k++;
    } else if (cold < -2) {
        add(out, size,
            "The heat here is severe and working or fighting here would be hard for those not used to the harsh "
            "climate. ");
        k++;
    }
    if (const char *p = peopleline(lnr, pop)) {
        add(out, size, p);
        k++;
    }
    if (k == 0) {
        std::snprintf(line, sizeof line, "%s is an unremarkable province. ", name);
        put(out, size, line);
    }
    // Passes and rivers are judged for the province's owner, not for the nation reading the text.
    const int owner = land[lnr].owner;
    for (int i = 0; i < MAXNBR; i++) {
        const int n = landmap[lnr].nbr[i];
        // A number below 1 ends the neighbour list, while one past the last province is only
        // skipped and the search goes on.
        if (n < 1) break;
        if (n >= MAXLAND) continue;
        const int f = landmap[lnr].nbrflag[i];
        if (f & bf_pass) {
            std::snprintf(line, sizeof line,
                          passsnowed(owner, lnr, n)
                              ? "There is a mountain pass between this province and %s, but it is currently covered "
                                "in snow and cannot be used. "
                              : "The mountain pass between here and %s is open. ",
                          land[n].name);
            add(out, size, line);
        }
        // Tested apart from the pass, so a neighbour with both flags gets two sentences.
        if (f & bf_river) {
            std::snprintf(line, sizeof line,
                          waternotfrozen(owner, lnr, n)
                              ? "It would be possible to travel to %s from here if it was cold enough for the water "
                                "to freeze. "
                              : "The stretch of water between this province and %s has frozen and it would be "
                                "possible for an army to cross. ",
                          land[n].name);
            add(out, size, line);
        }
    }
}
