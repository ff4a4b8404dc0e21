#include "world/tables/plural.h"

#include <cstring>
#include <string>
#include <string_view>

#include "runtime/platform.h"

namespace {

constexpr size_t NAMECAP = PLURALLEN - 1;  // 79 characters
constexpr size_t PARTCAP = 99;             // each side of " of "

struct fixedplural {
    std::string_view one;
    std::string_view many;
};

// Whole names whose plural no ending rule gives (exact match, case counts).
constexpr fixedplural fixedplurals[] = {
    {"...", "..."},
    {"Shaman", "Shamans"},
    {"Moose", "Moose"},
    {"Sheep", "Sheep"},
    {"Batab", "Batabob"},
    {"Bacab", "Bacabob"},
    {"Ah Itz", "Ah Itzob"},
    {"Chilan", "Chilanob"},
    {"Ah Nakom", "Ah Nakomob"},
    {"Ah K'in", "Ah K'inob"},
    {"Way", "Wayob"},
    {"Lar", "Lares"},
    {"Sahir", "Sahara"},
    {"Hermit Sahir", "Hermit Sahara"},
    {"Human Sahir", "Human Sahara"},
    {"Jinn Sahir", "Jinn Sahara"},
    {"Malikah", "Malikat"},
    {"Shaytan", "Shayatin"},
    {"Ifrit", "Afarit"},
    {"Nin", "Nin"},
};

// What an ending does to the name: keep it, add to it, or replace the
// ending with another.
enum class how { keep, add, replace };

struct endingrule {
    std::string_view ending;
    how what;
    std::string_view with;
};

// Tried in this order; a rule needs a name longer than its ending, so a
// name that is only the ending ("Man", "Child") falls through to the later
// rules and takes a plain s.
constexpr endingrule endingrules[] = {
    {"less", how::keep, ""},
    {"ess", how::add, "es"},
    {"Child", how::replace, "Children"},
    {"Shaman", how::replace, "Shamans"},
    {"Chosen", how::keep, ""},
    {"man", how::replace, "men"},
    {"Man", how::replace, "Men"},
    {"lf", how::replace, "lves"},
    {"ey", how::add, "s"},
    {"ay", how::add, "s"},
    {"oy", how::add, "s"},
    {"y", how::replace, "ies"},
    {"ch", how::add, "es"},
    {"ro", how::add, "es"},
    {"sh", how::add, "es"},
    {"s", how::keep, ""},
};

bool endswith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The plural of a name with no " of " in it.
std::string pluralword(std::string_view name)
{
    for (const fixedplural &f : fixedplurals)
        if (name == f.one)
            return std::string(f.many);
    if (name.substr(0, 10) == "Favored of")
        return std::string(name);
    if (name.substr(0, 9) == "Magister ")
        return "Magisters " + std::string(name.substr(9));
    if (name.size() > NAMECAP)
        name = name.substr(0, NAMECAP);
    for (const endingrule &r : endingrules) {
        if (name.size() <= r.ending.size() || !endswith(name, r.ending))
            continue;
        switch (r.what) {
        case how::keep:
            return std::string(name);
        case how::add:
            return std::string(name) + std::string(r.with);
        case how::replace:
            return std::string(name.substr(0, name.size() - r.ending.size())) + std::string(r.with);
        }
    }
    return std::string(name) + "s";
}

}  // namespace

char *pluralname(int count, const char *name, char *out)
{
    if (out == nullptr)
        return out;
    out[0] = '\0';
    if (name == nullptr)
        return out;
    if (count == 1) {
        mystrcpy(out, name, PLURALLEN);
        return out;
    }
    std::string_view s(name);
    std::string result;
    size_t of = s.find(" of ");
    if (of != std::string_view::npos) {
        // "Priest of the Sun" counts its priests, not its suns.
        std::string_view head = s.substr(0, of), tail = s.substr(of + 4);
        result = pluralword(head.substr(0, PARTCAP)) + " of " + std::string(tail.substr(0, PARTCAP));
    } else {
        result = pluralword(s);
    }
    mystrcpy(out, result.c_str(), PLURALLEN);
    return out;
}

const char *pluralname_buf(const char *name, int count)
{
    static char bufs[5][1000];
    static int next = 0;
    next = next >= 4 ? 0 : next + 1;
    pluralname(count, name, bufs[next]);
    return bufs[next];
}

static bool startsvowel(const char *word)
{
    return word != nullptr && word[0] != '\0' && std::strchr("aeiouAEIOU", word[0]) != nullptr;
}

const char *article_A(const char *word) { return startsvowel(word) ? "An" : "A"; }
const char *article_a(const char *word) { return startsvowel(word) ? "an" : "a"; }
const char *wasword(int count) { return count == 1 || count == -1 ? "was" : "were"; }
