#include "world/tables/plural.h"

#include <cstring>
#include <string_view>

#include "runtime/platform.h"

namespace {

constexpr int PLURALLEN = 80;  // 79 characters and the end

struct irregular {
    std::string_view one;
    std::string_view many;
};

// Last words whose plural the suffix rules get wrong. Words ending in "man"
// that are no man keep a plain s.
constexpr irregular irregulars[] = {
    {"Moose", "Moose"},       {"Deer", "Deer"},         {"Sheep", "Sheep"},
    {"Fish", "Fish"},         {"Swine", "Swine"},       {"Elk", "Elk"},
    {"Mouse", "Mice"},        {"Louse", "Lice"},        {"Ox", "Oxen"},
    {"Child", "Children"},    {"Foot", "Feet"},         {"Tooth", "Teeth"},
    {"Goose", "Geese"},       {"Shaman", "Shamans"},    {"Talisman", "Talismans"},
    {"Human", "Humans"},      {"Caiman", "Caimans"},    {"Roc", "Rocs"},
    {"Dwarf", "Dwarves"},     {"Elf", "Elves"},         {"Wolf", "Wolves"},
    {"Thief", "Thieves"},     {"Staff", "Staves"},      {"Cyclops", "Cyclopes"},
    {"Sphinx", "Sphinxes"},   {"Vortex", "Vortices"},   {"Cactus", "Cacti"},
    {"Magus", "Magi"},        {"Fungus", "Fungi"},      {"Host", "Hosts"},
};

bool endswith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isvowel(char c)
{
    return std::strchr("aeiouAEIOU", c) != nullptr && c != '\0';
}

// Appends the plural of word (no blanks after its last word) to out.
void pluralword(std::string_view word, char *out)
{
    size_t sp = word.rfind(' ');
    std::string_view last = sp == std::string_view::npos ? word : word.substr(sp + 1);
    std::string_view stem = word.substr(0, word.size() - last.size());
    char buf[PLURALLEN];
    size_t n = stem.size() < PLURALLEN - 1 ? stem.size() : PLURALLEN - 1;
    std::memcpy(buf, stem.data(), n);
    buf[n] = '\0';
    mystrcat(out, buf, PLURALLEN);

    std::string_view many;
    std::string_view cut = last;
    const char *add = "s";
    for (const irregular &i : irregulars)
        if (last == i.one) {
            many = i.many;
            break;
        }
    if (!many.empty()) {
        cut = many;
        add = "";
    } else if (endswith(last, "man") || endswith(last, "Man")) {
        cut = last.substr(0, last.size() - 2);
        add = "en";
    } else if (endswith(last, "s") || endswith(last, "x") || endswith(last, "z") ||
               endswith(last, "ch") || endswith(last, "sh")) {
        add = "es";
    } else if (last.size() >= 2 && last.back() == 'y' && !isvowel(last[last.size() - 2])) {
        cut = last.substr(0, last.size() - 1);
        add = "ies";
    }
    n = cut.size() < PLURALLEN - 1 ? cut.size() : PLURALLEN - 1;
    std::memcpy(buf, cut.data(), n);
    buf[n] = '\0';
    mystrcat(out, buf, PLURALLEN);
    mystrcat(out, add, PLURALLEN);
}

}  // namespace

char *pluralname(int count, const char *name, char *out)
{
    if (out == nullptr)
        return out;
    out[0] = '\0';
    if (name == nullptr)
        return out;
    if (count == 1 || name[0] == '\0') {
        mystrcpy(out, name, PLURALLEN);
        return out;
    }
    std::string_view s(name);
    size_t of = s.find(" of ");
    std::string_view head = of == std::string_view::npos ? s : s.substr(0, of);
    pluralword(head, out);
    if (of != std::string_view::npos) {
        char rest[PLURALLEN];
        mystrcpy(rest, name + of, PLURALLEN);
        mystrcat(out, rest, PLURALLEN);
    }
    return out;
}
