#include "map/list/mapchoice.h"

#include <cstdlib>
#include <cstring>

#include "host/reports/hostack.h"
#include "map/list/maplist.h"
#include "map/reader/mapfile.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"

namespace {

constexpr int MAXASKS = 101;
constexpr int ACK_NEWWORLDFAILED = 4;

// The size choice of a random map from --randmap's provinces per player.
int randmapchoice(int perplayer)
{
    if (perplayer <= 12) return MAPCHOICE_SMALL;
    if (perplayer <= 17) return MAPCHOICE_MEDIUM;
    return MAPCHOICE_LARGE;
}

// A map's picture makes its world: a map without one cannot be played and
// is passed over.
bool haspicture(int k)
{
    return maplist[k].image[0] != 0;
}

// A map that prescribes a computer player on a seat that is human now.
bool takesahumanseat(int k)
{
    for (int n = 0; n < MAXNATIONS; n++)
        if (maplist[k].complevel[n] > 0 && kingdom[n].controller == 1) return true;
    return false;
}

int preselectedmap()
{
    for (int k = 0; k <= highestmapfile; k++) {
        if (!haspicture(k) || std::strcmp(maplist[k].file, settings.mapfile) != 0) continue;
        dbg("Map preselction '%s' %d\n", settings.mapfile, k);
        return 1000 + k;
    }
    // A script that named its map must learn that no game was made.
    hostack(ACK_NEWWORLDFAILED);
    fatal("Map specified by --mapfile was not found: %s", settings.mapfile);
    return 0;
}

int asklist(FILE *in, FILE *out)
{
    std::fputs("--------------\n", out);
    std::fputs("5 <small random map>\n", out);
    std::fputs("6 <medium random map>\n", out);
    std::fputs("7 <large random map>\n", out);
    for (int k = 0; k <= highestmapfile; k++) {
        if (!haspicture(k) || takesahumanseat(k)) continue;
        std::fprintf(out, maplist[k].scenario ? "%d * %s\n" : "%d %s\n", 1000 + k, maplist[k].title);
    }
    std::fputs("1 Cancel\n", out);
    std::fputs("Choose map number: ", out);
    std::fflush(out);
    char line[12];
    if (!std::fgets(line, sizeof line, in)) return 0;
    // The rest of a longer line is not a second answer.
    if (!std::strchr(line, '\n'))
        for (int c = std::fgetc(in); c != EOF && c != '\n';) c = std::fgetc(in);
    return std::atoi(line);
}

// Whether the list offered map k on this road.
bool offered(int k, bool textlist)
{
    if (k < 0 || k > highestmapfile || !haspicture(k)) return false;
    return !textlist || !takesahumanseat(k);
}

void trimright(char *s)
{
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
}

}  // namespace

const char *randommapname(int choice)
{
    switch (choice) {
    case MAPCHOICE_SMALL: return "__smallrandommap";
    case MAPCHOICE_MEDIUM: return "__mediumrandommap";
    case MAPCHOICE_LARGE: return "__largerandommap";
    case MAPCHOICE_ENORMOUS: return "__enormousrandommap";
    default: return nullptr;
    }
}

int (*mapsettingsbox)(char *mapfile, char *picture, char *folder) = nullptr;

int mapsettings(char *mapfile, char *picture, char *folder)
{
    // The "Map Settings" screen belongs to the window's screens; without
    // them it answers as if cancelled.
    if (!mapsettingsbox) {
        dbg("mapsettings: no map settings screen\n");
        return 0;
    }
    return mapsettingsbox(mapfile, picture, folder);
}

int takelistedmap(int k, char *mapfile, char *picture, char *folder)
{
    fatalif(k < 0 || k > highestmapfile || k >= MAXMAPFILES, "takelistedmap: bad map");
    const mapfilerec &m = maplist[k];
    mystrcpy(mapfile, m.file, MAPTEXTLEN);
    mystrcpy(picture, m.image, MAPTEXTLEN);
    trimright(picture);
    mystrcpy(folder, m.folder, MAPTEXTLEN);
    mystrcpy(maptitle, m.title, MAPTEXTLEN);
    mapdescription[0] = 0;
    return ParseMapFile("__choosemap", mapfile, mp_players, 0);
}

int choosegamemap(const char *game, char *mapfile, char *picture, char *folder)
{
    return choosegamemapio(game, mapfile, picture, folder, stdin, stdout);
}

int choosegamemapio(const char *game, char *mapfile, char *picture, char *folder, FILE *in, FILE *out)
{
    dbg("choosemap\n");
    mapindependents = -1;
    mapfeatures = -1;
    nohomelandnames = 0;
    mapfile[0] = picture[0] = folder[0] = 0;
    std::memset(specstart, 0, sizeof specstart);
    findmaps(game, 0, 0);
    for (int k = 0; k <= highestmapfile; k++)
        if (!haspicture(k)) mess("map %d '%s' [%s] has no imagefile, skipped\n", k, maplist[k].file, maplist[k].title);

    for (int ask = 0; ask < MAXASKS; ask++) {
        int choice;
        const bool textlist = !settings.mapfile[0] && settings.randmap < 1 && settings.textonly;
        if (settings.mapfile[0]) {
            choice = preselectedmap();
        } else if (settings.randmap >= 1) {
            choice = randmapchoice(settings.randmap);
            dbg("Map preselection random %d\n", choice);
        } else if (settings.textonly) {
            choice = asklist(in, out);
        } else {
            choice = mapsettings(mapfile, picture, folder);
        }

        if (choice <= 0) return 0;
        if (choice == 1) return textlist ? 0 : 1;
        if (const char *name = randommapname(choice)) {
            mystrcpy(mapfile, name, MAPTEXTLEN);
            dbg("randommap exit 2, mapname %s\n", mapfile);
            picture[0] = 0;
            return 2;
        }
        if (choice < 1000 || !offered(choice - 1000, textlist)) continue;

        const int r = takelistedmap(choice - 1000, mapfile, picture, folder);
        if (r != MAPREFUSED) return 1;
        // A named map that cannot be read ends the batch road; a map picked
        // from the list gives way to another choice.
        if (!textlist) mapmust(r);
        std::fprintf(out, "%s\n", maperror);
        mapfile[0] = picture[0] = folder[0] = 0;
    }
    fatalerror("map selection failed");
    return 0;
}
