/*
 * Turns a spell's effect number and damage field into phrases added to the caller's text. Damage
 * is read by effect: as a bit set for resistances, as a number for gem transport, and not at all
 * for item transport. Phrases go through append, and fixtext runs over the finished text last.
 */
#include "screens/text/spellphrases.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/english.h"
#include "runtime/exit.h"
#include "world/tables/spell.h"

namespace {

// The resistance a buff grants, per element the strongest first: one
// phrase an element.
struct resphrase {
    int bit;
    const char *text;
};
constexpr resphrase fire[] = {{59, "Fire Resistance +15, "}, {55, "Fire Resistance +10, "}, {10, "Fire Resistance +5, "}};
constexpr resphrase cold[] = {{61, "Cold Resistance +15, "}, {57, "Cold Resistance +10, "}, {12, "Cold Resistance +5, "}};
constexpr resphrase shock[] = {
    {60, "Shock Resistance +15, "}, {56, "Shock Resistance +10, "}, {11, "Shock Resistance +5, "}};
constexpr resphrase poison[] = {
    {62, "Poison Resistance +15, "}, {58, "Poison Resistance +10, "}, {24, "Poison Resistance +5, "}};

// Appends without ever passing the end of the buffer.
void append(char *out, int size, const char *text)
{
    // out must already hold a terminated string, since its length decides where the new text
    // starts.
    const size_t have = std::strlen(out);
    if (have + 1 >= static_cast<size_t>(size)) return;
    std::snprintf(out + have, static_cast<size_t>(size) - have, "%s", text);
}

}  // namespace

void spelleffectphrases(int snr, char *out, int size)
{
    if (snr <= 0 || size <= 0 || !out) return;
    fatalif(snr >= MAXSPELLS, "spelleffectphrases: bad splnr");
    int eff = spell[snr].effect;
    // Effects from 10000 up share the phrases of the number 10000 lower: 10010 is handled as 10.
    if (eff >= 10000) eff -= 10000;
    const int64_t value = spell[snr].damage;
    if (eff == 10) {
        // The break leaves an element's table at its first hit, so bits 59 and 10 together give
        // only Fire Resistance +15.
        for (const auto *element : {fire, cold, shock, poison})
            for (int k = 0; k < 3; k++)
                if (value & (int64_t{1} << element[k].bit)) {
                    append(out, size, element[k].text);
                    break;
                }
    } else if (eff == 161) {
        append(out, size, "Transports one non-heavy item to another commander, ");
    } else if (eff == 160) {
        char t[100];
        // Only the last three digits count gems: 2015 gives 15.
        std::snprintf(t, sizeof t, "Transports up to %d gems to another commander, ", static_cast<int>(value % 1000));
        append(out, size, t);
    }
    fixtext(out, size, 0);
}
