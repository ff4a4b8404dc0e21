// Developer options: the simulation test modes, battle-replay tests and
// logs, the two socket tests, and words kept only so old scripts still run.
#include <cstdlib>
#include <iterator>

#include "startup/listings.h"
#include "startup/options.h"
#include "world/game/settings.h"

namespace {

constexpr progsettings &s = settings;

// The socket tests run until the process is killed; later words are never
// read, and should a test ever come back the program ends here.
void dotestsend() { testsend(); std::exit(0); }
void dotestrec() { testrec(); std::exit(0); }

constexpr optentry table[] = {
    opt::store("--simulation", &s.simulation, 1),
    opt::store("--simbatspells", &s.simbatspells, 1),
    opt::store("--vcrtest", &s.vcrtest, 1),
    opt::prefixint("--vcrseed=", &s.vcrseed),
    opt::store("--vcrdebug", &s.vcrdebug, 1),
    opt::run("--testsend", dotestsend),
    opt::run("--testrec", dotestrec),
    opt::accepted("--simspells"),
    opt::accepted("--simnolongevity"),
    opt::prefixint("--first=", nullptr),
    opt::prefixint("--last=", nullptr),
    opt::prefixint("--simamount=", nullptr),
    opt::prefixint("--simnat=", nullptr),
    opt::prefixint("--simlevel=", nullptr),
    opt::prefixint("--addbless=", nullptr),
    opt::prefixint("--addbless2=", nullptr),
    opt::prefixint("--addbless3=", nullptr),
};

}  // namespace

constinit const optgroup testoptions = {table, static_cast<int>(std::size(table))};
