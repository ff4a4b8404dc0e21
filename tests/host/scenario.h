// Fixture games for the host step, written through the game files, and a
// runner that hosts them with the built program in text-only mode with the
// seam fixed (VRN6_SEAM), so every run over the same files writes the same
// bytes. The host scenarios of every host test build on these.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "gamefiles/worldfile.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace scen {

// Nations of the fixture game: two humans (one with a password) and a
// computer player.
constexpr int HUMAN = 5;   // password "sesame"
constexpr int OPEN = 7;    // no password
constexpr int COMP = 13;   // computer player
constexpr int GAMENR = 4242;
constexpr int WORLDKEY = 777;
constexpr int TURN = 3;
constexpr const char *GAME = "fixgame";
constexpr const char *PASSWORD = "sesame";

inline void loaddata()
{
    debuglevel = 0;
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
}

// A scratch folder tree: save folder, home and temporary folder of the
// program under test. Removed when the test ends. base is the folder it is
// made in (one in memory spares a harness that writes a game's files
// thousands of times the disk's writes and flushes).
struct sandbox {
    std::string root;
    explicit sandbox(const char *base = "/tmp")
    {
        std::string tmpl = std::string(base) + "/vrnhostXXXXXX";
        root = mkdtemp(tmpl.data());
        for (const char *d : {"/save", "/home", "/tmp", "/cwd"}) mkdir((root + d).c_str(), 0700);
        snprintf(savepath, sizeof savepath, "%s/save", root.c_str());
    }
    ~sandbox()
    {
        pid_t p = fork();
        if (p == 0) {
            execlp("rm", "rm", "-rf", root.c_str(), (char *)nullptr);
            _exit(1);
        }
        int st;
        if (p > 0) waitpid(p, &st, 0);
    }
    std::string save() const { return root + "/save"; }
    std::string gamedir(const char *g = GAME) const { return save() + "/" + g; }
    std::string file(const std::string &name, const char *g = GAME) const
    {
        return gamedir(g) + "/" + name;
    }
};

inline void setunit(int u, int mnr, int hp, int lnr, int owner)
{
    unitrec &x = unit[u];
    x.mnr = (int16_t)mnr;
    x.hp = (int16_t)hp;
    x.lnr = (int16_t)lnr;
    x.homelnr = (int16_t)lnr;
    x.owner = (int16_t)owner;
    x.master = -1;
    x.squad = -1;
    x.ordtarget = -1;
    x.age = 20;
    if (u > highestunit) highestunit = u;
}

// A commander row as a fresh process finds it. The world's reset leaves a
// slot's battle set-up (squad places, battle orders and targets) for the
// creator that hands the slot out again; a fixture that fills the row by
// hand must clear them itself, or an army an earlier test lined up for
// battle in that slot lines up this game's commander.
inline void setcom(int c, int u, const char *nm)
{
    comrec &x = com[c];
    x = comrec{};
    clearcom(c);
    snprintf(x.name, sizeof x.name, "%s", nm);
    x.unr = u;
    unit[u].cnr = c;
    for (int s = 0; s < COMSQUADS; s++) {
        x.squad[s] = -1;
        x.squadval[s] = -1;
    }
    if (c > highestcom) highestcom = c;
}

// The fixture world: one plane of six provinces, three nations in play.
inline void buildworld()
{
    loaddata();
    clearworld(1);
    setfileversion(FILEVERSION);
    gameinfo.era = 1;
    gameinfo.hofsize = 5;
    gameinfo.gameseed = 99;
    gameinfo.nmods = -1;
    highestplane = 0;
    snprintf(plane[0].name, sizeof plane[0].name, "Surface");
    plane[0].first = 1;
    plane[0].last = 6;
    highestland = 6;
    ucplane = -1;
    voidplane = -1;
    for (int l = 1; l <= 6; l++) {
        landrec &x = land[l];
        snprintf(x.name, sizeof x.name, "Fixture Vale %d", l);
        x.population = (int16_t)(1000 * l);
        landmap[l].x = (int16_t)(20 * l);
        landmap[l].y = 10;
        landmap[l].nbr[0] = (int16_t)(l == 6 ? 1 : l + 1);
        landmap[l].terrain = 0;
        landmap[l].mapterrain = 0;
    }
    const int caps[3] = {1, 3, 5};
    const int nats[3] = {HUMAN, OPEN, COMP};
    for (int i = 0; i < 3; i++) {
        const int k = nats[i];
        kingdomrec &x = kingdom[k];
        x.controller = k == COMP ? 2 : 1;
        x.gold = 300 + k;
        x.nationnr = (int16_t)k;
        x.capital = (int16_t)caps[i];
        spellstuff[k].check = SPELLCHECK;
        spellstuff[k].resqueue[0] = 2;
        spellstuff[k].resqueue[1] = -1;
        land[caps[i]].owner = (int16_t)k;
        land[caps[i]].fortowner = (int16_t)k;
        land[caps[i]].fortnr = 1;
        // A nation whose dominion touches no province is vanquished.
        land[caps[i]].domnation = (int16_t)k;
        land[caps[i]].domstr = 2;
        setunit(2 * i, 20 + i, 10, caps[i], k);
        setcom(i, 2 * i, nats[i] == HUMAN ? "Fixture Warden" : "Fixture Scout");
        // Each nation's first commander is its god, as the world check asks.
        x.god = (int16_t)i;
        unit[2 * i].flags2 |= uint64_t{1} << 10;
        setunit(2 * i + 1, 30 + i, 8, caps[i], k);
    }
    hashpassword(PASSWORD, passwd[HUMAN]);
    passwd[OPEN][0] = 0;
    passwd[COMP][0] = 0;
    turn = TURN;
}

// Writes the world file of the fixture game as the host's last step would.
inline void writeworld(int turnnbr = TURN, int key = WORLDKEY, const char *g = GAME)
{
    FILE *f = createfileheader(g, GAMENR, turnnbr, 1, -1, "father", 0, key);
    putfatherland(f);
    closegamefile(f, 0);
}

// An order file for the nation from the world in memory (its own orders as
// they stand), answering the given key and turn.
inline void writeorders(int nat, const char *pass, int key = WORLDKEY, int turnnbr = TURN,
                        int gnr = GAMENR, const char *g = GAME)
{
    save2hfile(nat, g, turnnbr, gnr, key, pass);
}

inline std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The built program (beside the build's data folder).
inline std::string program() { return std::string(VRN_BUILD_DATA) + "/../Varnholde6"; }

struct result {
    int code = -1;
    std::string out, err, log;
};

// Runs the program in the sandbox with an argument vector; seam 0 leaves
// the seam free. The log is the program's log file, read and removed.
// File size limit of the next run (0 none) and whether the run ignores
// the signal of a file grown too large (then its writes fail instead).
struct limits {
    long fsize = 0;
    bool ignorexfsz = false;
};

inline result run(const sandbox &box, std::vector<std::string> args, int seam = 1,
                  const std::map<std::string, std::string> &env = {}, limits lim = {})
{
    const std::string outp = box.root + "/out", errp = box.root + "/err";
    const std::string cwd = box.root + "/cwd";
    unlink((cwd + "/log.txt").c_str());
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(outp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(errp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        setenv("HOME", (box.root + "/home").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (box.root + "/tmp").c_str(), 1);
        setenv("TMPDIR", (box.root + "/tmp").c_str(), 1);
        setenv("VRN6_SAVE", box.save().c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("VRN6_CONF");
        unsetenv("VRN6_MODS");
        if (seam)
            setenv("VRN6_SEAM", std::to_string(seam).c_str(), 1);
        else
            unsetenv("VRN6_SEAM");
        for (const auto &[k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        if (lim.fsize > 0) {
            rlimit rl{(rlim_t)lim.fsize, (rlim_t)lim.fsize};
            setrlimit(RLIMIT_FSIZE, &rl);
        }
        if (lim.ignorexfsz) signal(SIGXFSZ, SIG_IGN);
        std::vector<char *> argv;
        std::string prog = program();
        argv.push_back(prog.data());
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(prog.c_str(), argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    result r;
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = slurp(outp);
    r.err = slurp(errp);
    r.log = slurp(cwd + "/log.txt");
    unlink((cwd + "/log.txt").c_str());
    return r;
}

// Hosts the fixture game once, text-only, with the given extra words.
inline result hostgame(const sandbox &box, std::vector<std::string> extra = {}, int seam = 1,
                       const char *g = GAME, const std::map<std::string, std::string> &env = {},
                       limits lim = {})
{
    std::vector<std::string> args = {"-T", "-d", "--host"};
    for (auto &e : extra) args.push_back(e);
    args.push_back(g);
    return run(box, args, seam, env, lim);
}

// Every file of the game's folder with its bytes.
inline std::map<std::string, std::string> gamefiles(const sandbox &box, const char *g = GAME)
{
    std::map<std::string, std::string> all;
    DIR *d = opendir(box.gamedir(g).c_str());
    if (!d) return all;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') all[e->d_name] = slurp(box.file(e->d_name, g));
    closedir(d);
    return all;
}

// Puts the game's folder back to the files given (others are removed).
inline void restorefiles(const sandbox &box, const std::map<std::string, std::string> &files,
                         const char *g = GAME)
{
    // The names alone: the files there are not read to be removed.
    std::vector<std::string> there;
    if (DIR *d = opendir(box.gamedir(g).c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.') there.push_back(e->d_name);
        closedir(d);
    }
    for (const std::string &name : there) unlink(box.file(name, g).c_str());
    for (const auto &[name, bytes] : files) {
        std::ofstream out(box.file(name, g), std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
}

// Reads a game file's header: its turn and key (-1 when unreadable).
inline bool header(const char *g, int nation, int kind, int *turnout, int *key)
{
    FILE *f = rfh(g, 0, -1, kind, nation, turnout, nullptr, 1, nullptr, key);
    if (!f) return false;
    fclose(f);
    return true;
}

}  // namespace scen

namespace scen {

// Reads the world file the host wrote back into the test's world.
inline bool loadhosted(const char *g = GAME)
{
    clearworld(1);
    int t = -1, key = 0;
    FILE *f = rfh(g, 0, -1, 1, -1, &t, nullptr, 1, nullptr, &key);
    if (!f) return false;
    turn = t;
    getfatherland(f);
    fclose(f);
    return true;
}

// Every turn message to the nation, one after another.
inline std::string messagesfor(int nat)
{
    std::string all;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++)
        if (msg[m].msgtype != MSGFREE && msg[m].player == nat) all += std::string(msg[m].text) + "|";
    return all;
}

inline std::string orderpath(int nat, const char *g = GAME)
{
    char p[2600];
    gamefilepath(p, sizeof p, g, 0, nat, 0);
    return p;
}

}  // namespace scen
