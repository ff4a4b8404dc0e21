// Audio options: whether sound runs and through which back end, the three
// volumes, the pitch spread of sound effects and the new-turn sound.
#include <cstdint>
#include <iterator>

#include "startup/options.h"
#include "world/game/settings.h"

namespace {

constexpr progsettings &s = settings;

// Volumes are given in percent and kept as 0..255.
bool volumearg(const optentry &e, int, const char *word)
{
    int pct;
    if (!readint(word, &pct)) return true;
    const int64_t v = static_cast<int64_t>(pct) * 255 / 100;
    *e.target = v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
    return true;
}

constexpr optentry volume(const char *w, int *t)
{
    optentry e = opt::custom(w, 1, nullptr, volumearg);
    e.target = t;
    return e;
}

constexpr optentry table[] = {
    // in the order of the usage text
    opt::store("--nosound", &s.soundmode, 0),
    opt::store("-s", &s.soundmode, 0),
    opt::store("--nomusic", &s.musicvol, 0),
    opt::store("-m", &s.musicvol, 0),
    volume("--musicvol", &s.musicvol),
    volume("--fxvol", &s.fxvol),
    volume("--clickvol", &s.clickvol),
    opt::num("--randpitch", &s.randpitch, opt::clamped(0, 100)),
    opt::store("--noturnsound", &s.turnsound, 0),
    opt::store("--defsound", &s.soundmode, 1),
    opt::store("--directsound", &s.soundmode, 4),
    opt::store("--waveout", &s.soundmode, 5),
    opt::store("--sdlsound", &s.soundmode, 9),
    // not in the usage text
    opt::store("--turnsound", &s.turnsound, 1),
    opt::store("--arts", &s.soundmode, 2),
    opt::store("--oss", &s.soundmode, 3),
    opt::store("--pulseaudio", &s.soundmode, 4),
    opt::store("--jack", &s.soundmode, 5),
    opt::store("--alsa", &s.soundmode, 6),
    opt::store("--portaudio", &s.soundmode, 8),
};

}  // namespace

constinit const optgroup audiooptions = {table, static_cast<int>(std::size(table))};
