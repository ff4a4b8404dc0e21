#include "runtime/gamename.h"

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
        if (c == '.' && dots && ndots++ == 0) continue;
        return 1;
    }
    if (!std::strcmp(name, "_") || !std::strcmp(name, "__") || !std::strcmp(name, "newlords")) return 1;
    if (!std::strncmp(name, "srvgame_", 8)) return 1;
    return 0;
}
