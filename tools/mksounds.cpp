// Makes the program's own sounds: every file below "rawsound/" that the
// built-in rows of the sound table name, synthesised here. Effects are short
// (under a second) noise bursts, tones and sweeps chosen by the file's name,
// written with the row's sample width; the tunes of the music rows are
// stereo 16-bit pieces of about three seconds (above the streaming size),
// each a small melody of plucked tones over a drone. Every file comes from
// a fixed seed, so a rebuild makes the same bytes.
//   mksounds FOLDER     (writes FOLDER/rawsound/...)
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/sound/samples.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// A small generator of our own so that the bytes never depend on the C
// library.
struct noise {
    uint32_t s;
    double next()  // -1..1
    {
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / 8388608.0 - 1.0;
    }
};

uint32_t namehash(const char *name)
{
    uint32_t h = 2166136261u;
    for (const char *p = name; *p; p++) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    return h;
}

bool has(const char *name, const char *word) { return std::strstr(name, word) != nullptr; }

// One effect of n frames at rate hz, values -1..1, its character chosen by
// words in the name.
std::vector<double> effect(const char *name, int hz)
{
    const uint32_t h = namehash(name);
    noise rng{h | 1u};
    double seconds = 0.25 + (h % 50) / 100.0;  // 0.25 .. 0.74
    if (has(name, "click") || has(name, "highlight")) seconds = 0.06;
    const int n = static_cast<int>(seconds * hz);
    std::vector<double> v(static_cast<size_t>(n));
    const double base = 110.0 * std::pow(2.0, (h >> 8) % 24 / 12.0);  // 110 .. 440 Hz
    double lp = 0, phase = 0;
    for (int i = 0; i < n; i++) {
        const double t = static_cast<double>(i) / hz;
        const double k = static_cast<double>(i) / n;  // 0..1 over the sound
        double x;
        if (has(name, "bell") || has(name, "chyme") || has(name, "harpa") || has(name, "magic") ||
            has(name, "bless") || has(name, "trump") || has(name, "horn")) {
            // A tone with a few partials.
            x = (std::sin(2 * PI * base * 2 * t) + 0.5 * std::sin(2 * PI * base * 5.04 * t) +
                 0.25 * std::sin(2 * PI * base * 8.1 * t)) / 1.75 * std::exp(-3.0 * k);
        } else if (has(name, "bow") || has(name, "sling") || has(name, "swosh") || has(name, "whip") ||
                   has(name, "javelin") || has(name, "spring") || has(name, "wind") || has(name, "air")) {
            // A filtered noise sweep.
            const double a = 0.05 + 0.5 * k;
            lp += a * (rng.next() - lp);
            x = lp * 2.5 * std::sin(PI * k);
        } else if (has(name, "lion") || has(name, "growl") || has(name, "howl") || has(name, "death") ||
                   has(name, "elephant") || has(name, "laughter") || has(name, "snake") || has(name, "insect")) {
            // A voice-like buzz with a falling pitch.
            phase += 2 * PI * base * (1.3 - 0.5 * k) / hz;
            const double saw = std::fmod(phase / (2 * PI), 1.0) * 2 - 1;
            lp += 0.2 * (saw - lp);
            x = lp * std::sin(PI * k) * (0.8 + 0.2 * rng.next());
        } else {
            // A struck or burst noise: fire, hits, quakes and the rest.
            const double decay = has(name, "fire") || has(name, "quake") || has(name, "sizz") ? 2.0 : 7.0;
            lp += 0.3 * (rng.next() - lp);
            x = (0.6 * lp + 0.4 * std::sin(2 * PI * base * t)) * std::exp(-decay * k) * 1.6;
        }
        // No click at the start or end.
        const double edge = std::min(1.0, std::min(i, n - 1 - i) / (0.004 * hz));
        v[static_cast<size_t>(i)] = std::max(-1.0, std::min(1.0, x * edge * 0.8));
    }
    return v;
}

// A tune of about three seconds, stereo, 22050 Hz.
std::vector<int16_t> tune(const char *name, int loop)
{
    const uint32_t h = namehash(name);
    noise rng{h | 1u};
    constexpr int hz = 22050, frames = 63000;  // 252000 bytes: streamed
    static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const double root = loop == -4 ? 98.0 : loop == -5 ? 130.8 : 110.0 * std::pow(2.0, (h % 7) / 12.0);
    const double beat = loop == -4 ? 0.18 : 0.3;  // battle tunes run faster
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    const int notes = static_cast<int>(frames / (beat * hz)) + 1;
    std::vector<double> pitch(static_cast<size_t>(notes)), pan(static_cast<size_t>(notes));
    for (int i = 0; i < notes; i++) {
        pitch[static_cast<size_t>(i)] = root * 2 * std::pow(2.0, scale[(rng.s >> 9) % 8] / 12.0);
        rng.next();
        pan[static_cast<size_t>(i)] = 0.5 + 0.35 * rng.next();
    }
    for (int i = 0; i < frames; i++) {
        const double t = static_cast<double>(i) / hz;
        const int note = static_cast<int>(t / beat);
        const double nt = t - note * beat;
        const double f = pitch[static_cast<size_t>(note)];
        const double pluck = (std::sin(2 * PI * f * nt) + 0.3 * std::sin(4 * PI * f * nt)) * std::exp(-4.0 * nt);
        const double drone = 0.35 * std::sin(2 * PI * root * t) + 0.15 * std::sin(2 * PI * root * 1.5 * t);
        const double fade = std::min(1.0, std::min(t, (frames - 1 - i) / static_cast<double>(hz)) / 0.05);
        const double p = pan[static_cast<size_t>(note)];
        const double l = (pluck * (1 - p) * 1.2 + drone * 0.5) * fade * 0.5;
        const double r = (pluck * p * 1.2 + drone * 0.5) * fade * 0.5;
        out[static_cast<size_t>(i) * 2] = static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, l)) * 30000));
        out[static_cast<size_t>(i) * 2 + 1] = static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, r)) * 30000));
    }
    return out;
}

bool writefile(const std::string &path, const void *data, size_t n)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, n, f) == n;
    return std::fclose(f) == 0 && ok;
}

bool ends(const char *name, const char *e)
{
    const size_t n = std::strlen(name), k = std::strlen(e);
    return n >= k && std::strcmp(name + n - k, e) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mksounds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/rawsound").c_str(), 0755);
    resetsoundtable();
    for (int s = 0; s < 128; s++) {
        const soundrec &r = sound[s];
        if (std::strncmp(r.name, "rawsound/", 9) != 0) continue;
        const std::string path = dir + "/" + r.name;
        bool ok;
        if (ends(r.name, ".sw2")) {
            const std::vector<int16_t> v = tune(r.name, r.loop);
            ok = writefile(path, v.data(), v.size() * 2);
        } else if (r.bits == 8) {
            // 8-bit files are doubled to the device rate when their rate is
            // low, so they are made at their row's own rate.
            const std::vector<double> v = effect(r.name, r.freq);
            std::vector<int8_t> b(v.size());
            for (size_t i = 0; i < v.size(); i++) b[i] = static_cast<int8_t>(std::lround(v[i] * 120));
            ok = writefile(path, b.data(), b.size());
        } else {
            const std::vector<double> v = effect(r.name, 22050);
            std::vector<int16_t> b(v.size());
            for (size_t i = 0; i < v.size(); i++) b[i] = static_cast<int16_t>(std::lround(v[i] * 30000));
            ok = writefile(path, b.data(), b.size() * 2);
        }
        if (!ok) {
            std::fprintf(stderr, "mksounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return writefile(dir + "/rawsound/.made", "1\n", 2) ? 0 : 1;
}
