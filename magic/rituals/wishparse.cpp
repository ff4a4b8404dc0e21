// The wish parser: keywords in a fixed order, the first match decides.
#include "magic/rituals/wishparse.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "magic/rituals/ritrules.h"
#include "world/tables/namefind.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/tables/attrkeys.h"
#include "world/tables/item.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace {

// Attribute keys read from the wished monster: k_nowish of 1 or more bars it, k_horror of 3 or
// more turns the wish into a horror wish.
constexpr int k_nowish = 588, k_horror = 391;
constexpr uint64_t affl_cursed = uint64_t{1} << 1;

// Lookups by name call into game creation, which owns the name tables.
int itembyname(const char *t) { return itemname2nr(t); }

// Finds a word anywhere in the text, even inside a longer one: "end" also matches "friends". The
// function is, below, needs the whole text to be equal.
bool any(const char *t, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (textcontains(t, w)) return true;
    return false;
}
bool is(const char *t, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (strcasecmp(t, w) == 0) return true;
    return false;
}

// A random item of a construction class within lo..hi; items never drawn
// at random are left out. 0 when none.
int randclassitem(int lo, int hi)
{
    // Shared by all calls but refilled from the front each time, so only the first n entries mean
    // anything.
    static int cand[MAXITEMS];
    int n = 0;
    // Item 0 is passed over because 0 is the answer for no item.
    for (int i = 1; i < MAXITEMS && !isitemend(i); i++) {
        if (item[i].name[0] == 0 || itemattr(i, lk::notrandom) > 0) continue;
        if (item[i].constlevel < lo || item[i].constlevel > hi) continue;
        cand[n++] = i;
    }
    return n > 0 ? cand[rndn(n)] : 0;
}

// The monster the text names: "Name (nr)" or a type's name, else a unique
// being's fixed personal name; -1 none.
int wishedmonster(const char *t)
{
    const int m = findmonster(t);
    if (m >= 1) return m;
    return fixednametype(t);
}

// Returns 1 so that wish can hand the result straight back as understood.
int set(int cnr, int kind, int value)
{
    com[cnr].orderarg[2] = kind;
    com[cnr].orderarg[3] = value;
    return 1;
}

}  // namespace

// The first test that matches writes the order and returns, so moving a line changes what texts
// with several keywords mean. "golden sword", unless a name lookup claims it, ends at the sword
// line and never reaches gold.
int wish(int cnr, const char *text)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "wish: bad cnr");
    dbg("wish: %s\n", text ? text : "");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const char *t = text ? text : "";
    if (any(t, {"nothing", "exit", "cancel"})) return set(cnr, wk_nothing, 0);
    // Only the whole text counts here; longer texts with "death" in them are left for the
    // armageddon and pretender tests further down.
    if (is(t, {"death", "to die", "my death", "a swift death"})) return set(cnr, wk_death, 0);
    // Item names go before the keywords below, so an item whose name holds a word such as strength
    // or sword can still be wished for by name.
    if (const int i = itembyname(t); i >= 1) return set(cnr, wk_item, i);
    if (any(t, {"dominion", "divine power", "divine authority"})) return set(cnr, wk_dominion, 0);
    if (any(t, {"strength", "physic", "hitpoint", "hit point"})) return set(cnr, wk_strength, 0);
    // "power" must stand alone, or this line would swallow "magic power", which the next test
    // reads as wk_magic.
    if (any(t, {"defense", "defence", "attack", "stronger"}) || is(t, {"power"}))
        return set(cnr, wk_strength, 0);
    if (any(t, {"magical power", "magic power", "magic skill", "magic master", "magic might", "ultimate power"}))
        return set(cnr, wk_magic, 0);
    if (any(t, {"armageddon", "genocide"}) ||
        (any(t, {"death", "end"}) && any(t, {"world", "everyone", "everything"})))
        return set(cnr, wk_armageddon, 0);
    if (any(t, {"blood slave"}) || is(t, {"slaves", "blood"})) return set(cnr, wk_bloodslaves, 0);
    // Counts only while the unit carries the cursed flag; for any other unit the text falls
    // through to the later tests.
    if ((any(t, {"uncurse"}) || (any(t, {"remove"}) && any(t, {"curse"})) ||
         (any(t, {"curse"}) && any(t, {"removed"}))) &&
        (getunitflags3(u) & affl_cursed))
        return set(cnr, wk_uncurse, 0);
    if (any(t, {"horror"}) || is(t, {"scary monster"})) return set(cnr, wk_horror, 0);
    if (const int m = wishedmonster(t); m >= 1) {
        // Returns before set is called, so the order keeps its old arguments. wishanswer_text
        // picks its refusal text by this -2.
        if (monattr(m, static_cast<ukey>(k_nowish)) >= 1) return -2;
        if (monattr(m, static_cast<ukey>(k_horror)) >= 3) return set(cnr, wk_horror, 0);
        return set(cnr, wk_monster, m);
    }
    if (any(t, {"gems", "vis", "magic resources", "diamonds"})) return set(cnr, wk_gems, 0);
    if (any(t, {"troops", "military", "units"}) || is(t, {"army", "militia"})) return set(cnr, wk_troops, 0);
    if (any(t, {"provinces", "lands"}) || (any(t, {"large", "huge"}) && any(t, {"nation"})))
        return set(cnr, wk_provinces, 0);
    if (any(t, {"food", "supply", "supplies", "broth", "wine"}) ||
        (any(t, {"no", "stop", "end"}) && any(t, {"starv"})))
        return set(cnr, wk_food, 1);
    if (any(t, {"population", "people", "populace", "enemies", "friends", "peasants", "commoners"}))
        return set(cnr, wk_population, 1);
    // Needs a killing word, a word for the leader and the name of a nation in play. Without such a
    // name the text goes on to the tests below.
    if (any(t, {"death", "kill", "die"}) && any(t, {"pretender", "god", "leader"})) {
        for (int n = 5; n < MAXNATIONS; n++) {
            if (!isingame(n)) continue;
            const char *name = nationname(n, 0);
            // The check for an empty name is needed because textcontains finds an empty word in
            // every text.
            if (name && name[0] && textcontains(t, name)) return set(cnr, wk_goddeath, n);
        }
    }
    if (any(t, {"fame", "experience", "combat skill", "fighting skill"})) return set(cnr, wk_experience, 500);
    // Class 4 alone. When no item fits, the value is 0 and the wish still counts as understood.
    if (any(t, {"artefact", "artifact"})) return set(cnr, wk_item, randclassitem(4, 4));
    if (any(t, {"sword"})) return set(cnr, wk_item, itembyname("Enchanted Sword"));
    if (any(t, {"staff"})) return set(cnr, wk_item, itembyname("Staff of Storms"));
    if (any(t, {"weapon"})) return set(cnr, wk_item, itembyname("Sword of Sharpness"));
    if (any(t, {"gold", "money", "wealth", "riches"})) return set(cnr, wk_gold, 5000);
    if (any(t, {"silver", "copper", "dough"})) return set(cnr, wk_gold, 3000);
    if (any(t, {"item"})) return set(cnr, wk_item, randclassitem(0, 2));
    if (any(t, {"something", "anything", "whatever"})) {
        // 67 draws in 100 pass, and half of those mean death, the other half gold: 33.5 percent
        // each, with 33 percent left for a random item.
        if (rndn(100) > 32) {
            if (rndn(100) > 49) return set(cnr, wk_death, 0);
            return set(cnr, wk_gold, 7500);
        }
        return set(cnr, wk_item, randclassitem(0, 4));
    }
    return -1;
}

int wishanswer_text(int cnr, const char *answer, const char **refusal)
{
    char text[WISHLEN + 1];
    std::snprintf(text, sizeof text, "%s", answer ? answer : "");
    // Giving up leaves the order untouched, whereas "cancel" goes on to wish and is stored as a
    // wk_nothing wish, which counts as given.
    if (text[0] == 0 || is(text, {"nothing", "nil", "exit"})) return wa_giveup;
    const char *t = text;
    // "a lot of " has to come before "a ", or "a lot of gold" would be cut to "lot of gold". Only
    // one lead is dropped.
    for (const char *lead : {"a lot of ", "lots of ", "many ", "an ", "a "}) {
        if (strncasecmp(t, lead, std::strlen(lead)) == 0) {
            t += std::strlen(lead);
            break;
        }
    }
    const int plain = wish(cnr, t);
    if (plain == 1) return wa_given;
    // 0 means the commander has no unit, which no other wording could change, so the tries with
    // and without "the" are skipped.
    if (plain == 0) {
        if (refusal) *refusal = wishcannot;
        return wa_refused;
    }
    if (strncasecmp(t, "the ", 4) == 0 && wish(cnr, t + 4) == 1) return wa_given;
    // Holds "the " in front of a full text: 4 + 45 characters and the end mark make 50 of the 53
    // places.
    char with[WISHLEN + 8];
    std::snprintf(with, sizeof with, "the %s", t);
    if (wish(cnr, with) == 1) return wa_given;
    // The first try alone decides the text to show; the results of the later tries count only when
    // they are 1.
    if (refusal) *refusal = plain == -2 ? wishtoopowerful : wishcannot;
    return wa_refused;
}
