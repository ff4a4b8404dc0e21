/*
 * Judges names by their text alone and keeps no state between calls. The two checks answer in
 * opposite senses: badgamename gives 1 for a refusal, isgamefolder 1 for acceptance, and both turn
 * down null and empty names.
 */
#include "runtime/gamename.h"

#include <strings.h>

#include <cstring>

int badgamename(const char *name, int spaces, int dots)
{
    if (!name || !name[0]) return 1;
    int ndots = 0;
    for (const char *p = name; *p; p++) {
        const char c = *p;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (plain) continue;
        if (c == ' ' && spaces) continue;
        // The count moves only for a point with dots set, so "a.b" passes while the second point
        // of "a.b.c" falls through to the refusal.
        if (c == '.' && dots && ndots++ == 0) continue;
        return 1;
    }
    if (!std::strcmp(name, "_") || !std::strcmp(name, "__") || !std::strcmp(name, "newlords")) return 1;
    if (!std::strncmp(name, "srvgame_", 8)) return 1;
    return 0;
}

namespace {
// Folders of the save folder that never hold a game.
constexpr const char *RESERVEDFOLDERS[] = {"newlords", "rawsound", "doc", "debug", "maps", "mods", "log"};
}  // namespace

int isgamefolder(const char *name)
{
    if (!name || !name[0]) return 0;
    const size_t n = std::strlen(name);
    if (n > 99) return 0;
    for (size_t i = 0; i < n; i++) {
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return 0;
    }
    for (const char *r : RESERVEDFOLDERS)
        if (strcasecmp(name, r) == 0) return 0;
    if (!std::strcmp(name, "_") || !std::strcmp(name, "__")) return 0;
    if (!std::strncmp(name, "srvgame_", 8)) return 0;
    return 1;
}

// Swaps one character for one, so the length stays the same: "my game.1" becomes "my_game_1".
// Other characters stay, and "." becomes "_", which both checks refuse.
void sanitizename(char *name)
{
    if (!name) return;
    for (char *p = name; *p; p++)
        if (*p == ' ' || *p == '.') *p = '_';
}
