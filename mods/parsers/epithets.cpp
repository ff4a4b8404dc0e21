// The epithet commands of the game's own data. Mods never reach them: the
// gods' epithets are part of the game, not of a mod.
//
//   #clearepithets                       empties the table
//   #addepithet "text" kind value ...    appends a row with up to six
//                                        requirement pairs
//
// A mod text loses every '$' when it is cleaned, so the data writes the
// placeholder for the team leader's god as '&'.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/cmdread.h"
#include "mods/core/modcmd.h"
#include "mods/parsers/parsers.h"
#include "world/nations/epithet.h"

namespace {

// The requirement kinds the epithet rules know.
bool knownkind(int64_t k)
{
    return (k >= 1 && k <= 7) || (k >= 11 && k <= 21) || (k >= 1000 && k <= 1008) ||
           (k >= 1051 && k <= 1053) || (k >= 2000 && k <= 2005) || (k >= 2100 && k <= 2105);
}

// The rest of the line behind the closing quote of the text.
const char *afterquoted(const char *arg)
{
    const char *p = std::strchr(arg, '"');
    if (!p) return nullptr;
    p = std::strchr(p + 1, '"');
    return p ? p + 1 : nullptr;
}

void addepithet(const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    char text[EPITETTEXTCAP];
    if (modquoted(line, text, sizeof text) == 0) modfatal("Bad #addepithet command, no text [%s]", line);
    for (char *c = text; *c; c++)
        if (*c == '&') *c = '$';
    const char *p = afterquoted(line);
    if (!p) modfatal("Bad #addepithet command, unended text [%s]", line);
    int64_t nums[2 * EPITETREQS + 1];
    int n = 0;
    for (;;) {
        while (*p == ' ') p++;
        if (!*p) break;
        char *end = nullptr;
        const long long v = std::strtoll(p, &end, 10);
        if (end == p) modfatal("Bad #addepithet command, not a number [%s]", line);
        if (n == 2 * EPITETREQS) modfatal("Bad #addepithet command, more than %d requirements [%s]", EPITETREQS, line);
        nums[n++] = v;
        p = end;
    }
    if (n % 2) modfatal("Bad #addepithet command, a requirement without its value [%s]", line);
    int16_t kind[EPITETREQS] = {};
    int16_t value[EPITETREQS] = {};
    for (int i = 0; i < n / 2; i++) {
        if (!knownkind(nums[2 * i])) modfatal("Bad #addepithet command, unknown requirement %lld [%s]",
                                              static_cast<long long>(nums[2 * i]), line);
        if (nums[2 * i + 1] < -32768 || nums[2 * i + 1] > 32767)
            modfatal("Bad #addepithet command, value out of range [%s]", line);
        kind[i] = static_cast<int16_t>(nums[2 * i]);
        value[i] = static_cast<int16_t>(nums[2 * i + 1]);
    }
    if (addepitet(text, kind, value, n / 2) < 0) modfatal("Too many epithets (%d)", EPITETCAP - 1);
}

}  // namespace

void parsebuiltinepithets(const modsource &m)
{
    if (!m.builtin) return;
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (modcmd(p, "clearepithets")) {
            clearepitets();
        } else if (modcmd(p, "addepithet")) {
            addepithet(p + modcmdlen);
            // The text may hold the title mark '#': skip the whole line.
            while (i + 1 < m.len && m.text[i + 1] != '\n') i++;
            continue;
        } else {
            continue;
        }
        i += modcmdlen;
    }
}
