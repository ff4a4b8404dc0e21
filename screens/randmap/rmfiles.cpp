/*
 * Builds, counts, copies and removes the files of generated maps, both the screen's current map
 * and those of the children in a bunch. A save cleans the typed name, makes a folder of that name
 * under the local map folder and puts a recipe and a map file in it. bunchwords hands a child the
 * name under which bunchfile later looks for its files, so both must go on taking it from
 * bunchmapname. bunchdone counts those files, bunchsave copies one child's pair under a new name,
 * and bunchcleanup ends the bunch, remembering its kill file in the shared prevbunch.
 */
#include "screens/randmap/rmfiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "map/gen/mapwrite.h"
#include "map/picture/bigmap.h"
#include "runtime/boxmsg.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/sanitize.h"
#include "runtime/strutil.h"
#include "runtime/tempfiles.h"
#include "world/game/settings.h"

namespace {

// Reads in pieces of 64 KB until fread gives 0, which means the end or an error; ferror tells them
// apart. An empty result with ok true is therefore a file that really is empty.
std::string wholefile(const std::string &path, bool *ok)
{
    std::string out;
    *ok = false;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char b[65536];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) out.append(b, n);
    *ok = !std::ferror(f);
    std::fclose(f);
    return out;
}

void replaceall(std::string &text, const std::string &from, const std::string &to)
{
    // An empty pattern matches at every position, and the text would grow without end.
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

std::string mapfolder(const char *name)
{
    return std::string(localmappath) + "/" + name;
}

// The folder a saved map goes into, made with its parents: false (and the
// player told) when it cannot be made.
bool makemapfolder(const std::string &folder)
{
    if (mkdirs(folder.c_str()) >= 0) return true;
    boxmsg("Failed to created directory: '%s'", folder.c_str());
    return false;
}

}  // namespace

int rmsavename(char *name, int n)
{
    if (!name || n < 2) return 0;
    // Blanks go too: a map's folder and files never hold one.
    safefilename(name, n);
    return name[0] && name[0] != '.';
}

int rmcsavemap(const char *typed)
{
    char name[64];
    mystrcpy(name, typed ? typed : "", sizeof name);
    if (!rmsavename(name, sizeof name)) {
        dbg("rmcsavemap: name '%s' refused\n", typed ? typed : "");
        return 0;
    }
    const std::string folder = mapfolder(name);
    if (!makemapfolder(folder)) return -1;
    const std::string from = std::string(localmappath) + "/" + RMCTMPNAME + ".zmp";
    const std::string zmp = folder + "/" + name + ".zmp";
    if (copyfile(from.c_str(), zmp.c_str()) <= 0) {
        boxmsg("failed to copy zmp");
        return -1;
    }
    FlushBigMapCache();
    createmapfile((folder + "/" + name + ".map").c_str(), name, settings.textonly ? 0 : 1);
    dbg("random map saved as '%s'\n", name);
    return 1;
}

std::string bunchmapname(int bunch, int i)
{
    char b[40];
    std::snprintf(b, sizeof b, "__rmb%d_%d", bunch, i);
    return b;
}

std::string bunchfile(int bunch, int i, const char *ext)
{
    const std::string n = bunchmapname(bunch, i);
    return mapfolder(n.c_str()) + "/" + n + ext;
}

std::string bunchkillfile(int bunch)
{
    char b[folderlen + 40];
    std::snprintf(b, sizeof b, "%s/.killvrn6_%d", confpath, bunch);
    return b;
}

std::vector<std::string> bunchwords(int bunch, int i, int width, int height, int provinces, int rugedness,
                                    float seapart, float mountpart, int rivers, int hwrap, int vwrap, int hills,
                                    float seasize)
{
    auto num = [](long v) { return std::to_string(v); };
    // Fractions travel as whole hundredths, cut and not rounded: a seapart of 0.25 becomes 25.
    // Sides below 100 are raised to 100.
    std::vector<std::string> w = {"-T",
                                  "--quiet",
                                  "--makemap",
                                  bunchmapname(bunch, i),
                                  "--mapsize",
                                  num(width < 100 ? 100 : width),
                                  num(height < 100 ? 100 : height),
                                  "--mapprov",
                                  num(provinces),
                                  "--hills",
                                  num(hills),
                                  "--seasize",
                                  num(static_cast<long>(seasize * 100)),
                                  "--rugedness",
                                  num(rugedness),
                                  "--seapart",
                                  num(static_cast<long>(seapart * 100)),
                                  "--mountpart",
                                  num(static_cast<long>(mountpart * 100)),
                                  "--riverpart",
                                  num(rivers),
                                  "--tgapreview",
                                  "--killnbr",
                                  num(bunch)};
    // Each wrap has a word for one state alone: vertical wrap is named when on, horizontal wrap
    // when off.
    if (vwrap) w.emplace_back("--vwrap");
    if (!hwrap) w.emplace_back("--nohwrap");
    return w;
}

int bunchdone(int bunch, int maps, std::vector<int> *shown)
{
    int done = 0, missing = 0;
    // Missing children are counted in total, not in a row: with 0 and 2 done and the rest missing,
    // the fifth gap is child 6 and the loop ends there with 2. This limits the file checks of a
    // call; a child finished beyond that point counts once earlier ones are done.
    for (int i = 0; i < maps; i++) {
        const bool map = fileexists(bunchfile(bunch, i, ".map").c_str());
        const bool whole = map && fileexists(bunchfile(bunch, i, ".zmp").c_str());
        if (shown ? whole : map) {
            done++;
            // Indices are appended, so a list that is not empty keeps its old entries in front.
            if (shown) shown->push_back(i);
        } else if (++missing >= 5) {
            break;
        }
    }
    return done;
}

int bunchsave(int bunch, int i, const char *typed)
{
    char name[26];
    mystrcpy(name, typed ? typed : "", sizeof name);
    if (!rmsavename(name, sizeof name)) return 0;
    const std::string folder = mapfolder(name);
    if (!makemapfolder(folder)) return -1;
    const std::string from = bunchfile(bunch, i, ".map"), to = folder + "/" + name + ".map";
    bool ok = false;
    std::string text = wholefile(from, &ok);
    // The map names its title and picture after the child: they become
    // the chosen name's.
    replaceall(text, bunchmapname(bunch, i), name);
    // A failed or empty read gives -1 here, so it leaves by the same way as a failed write and no
    // empty map is saved.
    const int wrote = ok && !text.empty() ? trysavefile(to.c_str(), text.data(), static_cast<int64_t>(text.size())) : -1;
    dbg("filecopy %d (%s -> %s)\n", wrote, from.c_str(), to.c_str());
    if (wrote <= 0) {
        boxmsg("failed to copy map");
        return -1;
    }
    const std::string zmp = folder + "/" + name + ".zmp";
    if (copyfile(bunchfile(bunch, i, ".zmp").c_str(), zmp.c_str()) <= 0) {
        boxmsg("failed to copy zmp");
        return -1;
    }
    return 1;
}

void bunchcleanup(int bunch, int maps, int running)
{
    if (running > 0) {
        // Removed before the new one is written: when the same bunch is stopped twice both names
        // are equal, and the other order would delete the fresh file.
        if (prevbunch > 0) std::remove(bunchkillfile(prevbunch).c_str());
        savefilestr(bunchkillfile(bunch).c_str(), "killrmb");
        prevbunch = bunch;
    }
    for (int i = 0; i < maps; i++) {
        const std::string n = bunchmapname(bunch, i), folder = mapfolder(n.c_str());
        for (const char *ext : {".map", ".zmp", ".tga"}) {
            std::remove((folder + "/" + n + ext).c_str());
            std::remove((folder + "/.making/" + n + ext).c_str());
        }
        // A child still writing keeps its folder until it stops.
        rmdir((folder + "/.making").c_str());
        // rmdir takes only an empty folder, so .making has to go first.
        rmdir(folder.c_str());
    }
}
