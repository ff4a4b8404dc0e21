#include "newgame/create/era.h"

#include <cstdlib>

#include "runtime/log.h"
#include "world/game/settings.h"

int chooseeratext(FILE *in, FILE *out)
{
    std::fputs("Choose era (1-3): ", out);
    std::fflush(out);
    char line[100];
    if (!std::fgets(line, sizeof line, in)) return 0;
    char *end = nullptr;
    const long era = std::strtol(line, &end, 10);
    if (end == line) return 0;
    return era >= 1 && era <= 3 ? int(era) : 0;
}

int (*chooseeradoor)(int) = nullptr;

int chooseera(int flag)
{
    if (settings.textonly) return chooseeratext(stdin, stdout);
    if (chooseeradoor) return chooseeradoor(flag);
    // Without the window's screen the middle ages, which the screen selects
    // first, are taken as if confirmed.
    dbg("chooseera: no era screen yet (flag %d), middle ages taken\n", flag);
    return 2;
}
