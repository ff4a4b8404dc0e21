/*
 * Holds the table of sound rows and turns each row's file into sample data, either read whole into
 * memory or measured for streaming. A row's path and format come from its name; sound_fetch does
 * the slow file work first and then publishes the result under the audio lock, and unloadsample
 * takes it back the same way. changesample and addsample put mod files into the table and set
 * modmark, which changes both how the path is built and what a failed load does. The end of the
 * table is itself a row, so code that adds rows has to move it.
 */
#include "media/sound/samples.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "media/sound/mixer.h"
#include "media/sound/music.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"

soundrec sound[SOUNDROWS];
// 1 for a row set by a mod: its name is used as the whole path, and a failed load is logged
// instead of ending the program.
uint8_t modmark[SOUNDROWS];
// 0 not loaded, 1 whole in memory, 2 streamed from its file. sound_fetch sets it last, after the
// other values of the row.
int samplestate[SOUNDROWS];
int samplekind[SOUNDROWS];
// Length in frames, so a stereo pair counts once.
int samplelen[SOUNDROWS];
int samplestereo[SOUNDROWS];
// Owned here and freed by unloadsample; stays null for a streamed row.
void *sampledata[SOUNDROWS];
// Nonzero only for a streamed row, since an in-memory load cuts the header off the data itself.
int samplehdr[SOUNDROWS];
// Set when a mod's row was refused; sound_fetch then gives up at once until unloadsample clears
// it.
uint8_t samplefailed[SOUNDROWS];
char soundfolder[SOUNDNAMELEN];

namespace {

// Decodes one A-law byte to a 16-bit value. For 0x80 the XOR gives 0xD5: the low nibble 5 makes t
// 80, the segment is 5, and (80 + 264) << 4 is 5504. The top bit is set, so the result is
// positive; 0x00 differs only in that bit and gives -5504.
constexpr int16_t alawvalue(int a)
{
    a ^= 0x55;
    int t = (a & 0x0F) << 4;
    const int seg = (a & 0x70) >> 4;
    // Segment 0 has no implied leading bit and is not shifted; the others add it (0x100) together
    // with the half step 8 before scaling.
    if (seg == 0)
        t += 8;
    else
        t = (t + 0x108) << (seg - 1);
    return static_cast<int16_t>((a & 0x80) ? t : -t);
}

// Runs at compile time, so the finished table is constant data and can be used by any static
// initialiser.
constexpr std::array<int16_t, 256> buildalaw()
{
    std::array<int16_t, 256> t{};
    for (int i = 0; i < 256; i++) t[i] = alawvalue(i);
    return t;
}

constexpr std::array<int16_t, 256> alawbuilt = buildalaw();
static_assert(alawbuilt[0x00] == -5504 && alawbuilt[0x80] == 5504);

}  // namespace

// The macros spell out the 256 initialisers, as a plain array cannot be copied from a std::array.
// Their arguments are only ever added to, so they need no parentheses.
const int16_t alawtab[256] = {
#define A(i) alawbuilt[i]
#define A8(i) A(i), A(i + 1), A(i + 2), A(i + 3), A(i + 4), A(i + 5), A(i + 6), A(i + 7)
#define A64(i) A8(i), A8(i + 8), A8(i + 16), A8(i + 24), A8(i + 32), A8(i + 40), A8(i + 48), A8(i + 56)
    A64(0), A64(64), A64(128), A64(192)
#undef A64
#undef A8
#undef A
};

namespace {

// loop is -1 for a plain sound, -2 and below for the music kinds, and 0 or more for a row to be
// loaded along with this one. bits and freq steer the conversion in sound_fetch.
struct builtinsound {
    const char *name;
    int16_t bits, smpmode, freq, loop;
};

// The game's own sample rows; "..." rows are kept free of a file.
constexpr builtinsound builtin[] = {
    {"rawsound/club.smp", 8, 0, 10000, -1},  // 0
    {"rawsound/club.smp", 8, 0, 10000, -1},  // 1
    {"rawsound/club.smp", 8, 0, 10000, -1},  // 2
    {"rawsound/repulse.smp", 8, 0, 6000, -1},  // 3
    {"...", 8, 150, 8000, -1},  // 4
    {"rawsound/game_click.sw", 16, 0, 22050, -1},  // 5
    {"rawsound/game_highlight.sw", 16, 0, 22050, -1},  // 6
    {"rawsound/club.smp", 8, 0, 11025, -1},  // 7
    {"rawsound/sword.smp", 8, 0, 11025, -1},  // 8
    {"rawsound/whip.sw", 16, 0, 22050, -1},  // 9
    {"rawsound/club.smp", 8, 0, 11025, -1},  // 10
    {"rawsound/donk.smp", 8, 0, 11025, -1},  // 11
    {"rawsound/spear.smp", 8, 0, 11025, -1},  // 12
    {"rawsound/crossb.smp", 8, 3, 11025, -1},  // 13
    {"rawsound/bow1.sw", 16, 0, 22050, -1},  // 14
    {"rawsound/sling.sw", 16, 0, 22050, -1},  // 15
    {"rawsound/fire.smp", 8, 4, 11025, -1},  // 16
    {"rawsound/quake.smp", 8, 0, 11025, -1},  // 17
    {"rawsound/drain.smp", 8, 0, 11025, -1},  // 18
    {"rawsound/javelin.smp", 8, 0, 11025, -1},  // 19
    {"rawsound/dland.smp", 8, 0, 11025, -1},  // 20
    {"rawsound/rapid.smp", 8, 0, 11025, -1},  // 21
    {"rawsound/fear.smp", 8, 0, 11025, -1},  // 22
    {"rawsound/airduct.smp", 8, 0, 11025, -1},  // 23
    {"rawsound/el.smp", 8, 0, 11025, -1},  // 24
    {"rawsound/growl.smp", 8, 0, 11025, -1},  // 25
    {"rawsound/howl.sw", 16, 0, 22050, -1},  // 26
    {"rawsound/thunder.smp", 8, 0, 11025, -1},  // 27
    {"rawsound/sag.smp", 8, 0, 11025, -1},  // 28
    {"rawsound/godlat.smp", 8, 0, 11025, -1},  // 29
    {"rawsound/chyme.smp", 8, 3, 11025, -1},  // 30
    {"rawsound/magic.smp", 8, 0, 11025, -1},  // 31
    {"rawsound/tortyr.smp", 8, 0, 11025, -1},  // 32
    {"rawsound/hit1.smp", 8, 0, 11025, -1},  // 33
    {"rawsound/hit2.smp", 8, 0, 11025, -1},  // 34
    {"rawsound/hit3.smp", 8, 0, 11025, -1},  // 35
    {"rawsound/hit4.smp", 8, 0, 11025, -1},  // 36
    {"rawsound/hit5.smp", 8, 0, 11025, -1},  // 37
    {"rawsound/club.smp", 8, 0, 11025, -1},  // 38
    {"rawsound/snow.sw", 16, 0, 22050, -1},  // 39
    {"rawsound/shatter.smp", 8, 0, 11025, -1},  // 40
    {"rawsound/trump.smp", 8, 0, 11025, -1},  // 41
    {"rawsound/emuller.smp", 8, 0, 11025, -1},  // 42
    {"rawsound/skeleton.smp", 8, 0, 11025, -1},  // 43
    {"rawsound/harpa.smp", 8, 3, 11025, -1},  // 44
    {"rawsound/earth.smp", 8, 0, 11025, -1},  // 45
    {"rawsound/blasror.smp", 8, 0, 11025, -1},  // 46
    {"rawsound/kor.smp", 8, 0, 11025, -1},  // 47
    {"rawsound/bigbell.sw", 16, 3, 22050, -1},  // 48
    {"rawsound/argele.smp", 8, 0, 11025, -1},  // 49
    {"rawsound/vasande.smp", 8, 0, 11025, -1},  // 50
    {"rawsound/gris.smp", 8, 0, 11025, -1},  // 51
    {"rawsound/air.smp", 8, 0, 11025, -1},  // 52
    {"rawsound/muller.smp", 8, 0, 11025, -1},  // 53
    {"rawsound/whip.smp", 8, 0, 11025, -1},  // 54
    {"rawsound/moorbell1.sw2", 16, 2, 22050, -5},  // 55
    {"rawsound/moorbell2.sw2", 16, 2, 22050, -2},  // 56
    {"rawsound/moorbell3.sw2", 16, 2, 22050, -2},  // 57
    {"rawsound/moorbell4.sw2", 16, 2, 22050, -2},  // 58
    {"rawsound/moorbell5.sw2", 16, 2, 22050, -2},  // 59
    {"rawsound/moorbell11.sw2", 16, 2, 22050, -2},  // 60
    {"rawsound/moorbell12.sw2", 16, 2, 22050, -2},  // 61
    {"rawsound/moorbell13.sw2", 16, 2, 22050, -2},  // 62
    {"rawsound/moorbell14.sw2", 16, 2, 22050, -2},  // 63
    {"rawsound/moorbell17.sw2", 16, 2, 22050, -2},  // 64
    {"rawsound/moorbell21.sw2", 16, 2, 22050, -2},  // 65
    {"rawsound/moorbell24.sw2", 16, 2, 22050, -2},  // 66
    {"rawsound/moorbell25.sw2", 16, 0, 22050, -2},  // 67
    {"rawsound/moorbell32.sw2", 16, 0, 22050, -2},  // 68
    {"rawsound/moorbell33.sw2", 16, 0, 22050, -2},  // 69
    {"rawsound/moorbell34.sw2", 16, 0, 22050, -2},  // 70
    {"rawsound/moorbell35.sw2", 16, 0, 22050, -2},  // 71
    {"rawsound/moorbell36.sw2", 16, 0, 22050, -2},  // 72
    {"rawsound/moorbell37.sw2", 16, 0, 22050, -2},  // 73
    {"rawsound/moorbell38.sw2", 16, 0, 22050, -2},  // 74
    {"rawsound/moorbell42.sw2", 16, 0, 22050, -5},  // 75
    {"rawsound/moorbell43.sw2", 16, 0, 22050, -4},  // 76
    {"rawsound/moorbell44.sw2", 16, 0, 22050, -4},  // 77
    {"rawsound/lion.sw", 16, 0, 22050, -1},  // 78
    {"rawsound/lion2.sw", 16, 0, 22050, -1},  // 79
    {"rawsound/f_death.sw", 16, 0, 22050, -1},  // 80
    {"rawsound/f_death2.sw", 16, 0, 22050, -1},  // 81
    {"rawsound/m_death2.sw", 16, 0, 22050, -1},  // 82
    {"rawsound/m_death.sw", 16, 0, 22050, -1},  // 83
    {"rawsound/hit_impact.sw", 16, 0, 22050, -1},  // 84
    {"rawsound/snake.sw", 16, 0, 22050, -1},  // 85
    {"rawsound/iron.sw", 16, 0, 22050, -1},  // 86
    {"rawsound/whip.sw", 16, 0, 22050, -1},  // 87
    {"rawsound/insect2.sw", 16, 0, 22050, -1},  // 88
    {"rawsound/explosion.sw", 16, 0, 22050, -1},  // 89
    {"rawsound/moorbell51.sw2", 16, 0, 22050, -2},  // 90
    {"rawsound/moorbell52.sw2", 16, 0, 22050, -2},  // 91
    {"rawsound/moorbell53.sw2", 16, 0, 22050, -2},  // 92
    {"rawsound/moorbell54.sw2", 16, 0, 22050, -2},  // 93
    {"rawsound/moorbell61.sw2", 16, 0, 22050, -4},  // 94
    {"rawsound/moorbell63.sw2", 16, 0, 22050, -4},  // 95
    {"rawsound/moorbell66.sw2", 16, 0, 22050, -4},  // 96
    {"...", 16, 0, 22050, -1},  // 97
    {"...", 16, 0, 22050, -1},  // 98
    {"...", 16, 0, 22050, -1},  // 99
    {"rawsound/trumpet.sw", 16, 0, 22050, -1},  // 100
    {"rawsound/incorp.sw", 16, 0, 22050, -1},  // 101
    {"rawsound/swosh2.sw", 16, 0, 22050, -1},  // 102
    {"rawsound/whip2.sw", 16, 0, 22050, -1},  // 103
    {"rawsound/springgun.sw", 16, 0, 22050, -1},  // 104
    {"rawsound/megabless.sw", 16, 0, 22050, -1},  // 105
    {"rawsound/sizzle.sw", 16, 0, 22050, -1},  // 106
    {"rawsound/shortsizz.sw", 16, 0, 22050, -1},  // 107
    {"rawsound/wind.sw", 16, 0, 22050, -1},  // 108
    {"rawsound/windshort2.sw", 16, 0, 22050, -1},  // 109
    {"rawsound/shortsag.sw", 16, 0, 22050, -1},  // 110
    {"rawsound/laughter.sw", 16, 0, 22050, -1},  // 111
    {"rawsound/horn.sw", 16, 0, 22050, -1},  // 112
    {"rawsound/bird2.smp", 8, 0, 8000, -1},  // 113
    {"rawsound/springit.smp", 8, 0, 8000, -1},  // 114
    {"rawsound/bomb.sw", 16, 0, 22050, -1},  // 115
    {"rawsound/bubble.sw", 16, 0, 22050, -1},  // 116
    {"rawsound/muffled.smp", 8, 0, 8000, -1},  // 117
    {"rawsound/smallfire.smp", 8, 4, 8000, -1},  // 118
    {"rawsound/smallsnow.sw", 16, 0, 22050, -1},  // 119
    {"rawsound/elephant1.sw", 16, 0, 22050, -1},  // 120
    {"rawsound/elephant2.sw", 16, 0, 22050, -1},  // 121
    {"rawsound/elephant3.sw", 16, 0, 22050, -1},  // 122
    {"rawsound/shortfire.sw", 16, 4, 22050, -1},  // 123
    {"rawsound/bow2.sw", 16, 0, 22050, -1},  // 124
    {"rawsound/bow3.sw", 16, 0, 22050, -1},  // 125
    {"rawsound/bow4.sw", 16, 0, 22050, -1},  // 126
    {"rawsound/fire2.sw", 16, 0, 22050, -1},  // 127
};
constexpr int builtinrows = static_cast<int>(sizeof builtin / sizeof builtin[0]);
// The row numbers are used as fixed indexes elsewhere (TITLETUNE is 55), so a row must not be
// inserted or dropped in the middle.
static_assert(builtinrows == 128);

// Evaluated for its side effect: the table is filled during static initialisation. Initialisers in
// other source files run in no fixed order relative to this one and must not rely on the table.
const int sounds_ready = (resetsoundtable(), 1);

// The numbers are narrowed to 16 bits, so callers must keep them within -32768..32767.
void setrow(int s, const char *name, int bits, int smpmode, int freq, int loop)
{
    mystrcpy(sound[s].name, name, SOUNDNAMELEN);
    sound[s].bits = static_cast<int16_t>(bits);
    sound[s].smpmode = static_cast<int16_t>(smpmode);
    sound[s].freq = static_cast<int16_t>(freq);
    sound[s].loop = static_cast<int16_t>(loop);
}

// The end marker needs both the name "end" and bits -1: highestsample tests the pair, while the
// music lists stop at the bits alone.
void setend(int s) { setrow(s, "end", -1, -1, -1, -1); }

// changesample's second and third steps for a row known to be good.
int putsample(int s, const char *path, int bits, int freq)
{
    // Taken before anything is written, because the new rows overwrite the old end marker.
    const int high = highestsample();
    if (s > high) {
        // Rows skipped over get an empty name, which addsample treats as free. With the end at
        // 128, setting row 130 makes 128 and 129 free rows and moves the end to 131.
        for (int i = high + 1; i < s; i++) setrow(i, "", 16, 0, 22050, -1);
        setend(s + 1);
    }
    // -1 for bits or freq selects 16 and 22050. Mode and loop are fixed at 0 and -1, so a row set
    // here never joins a music list.
    setrow(s, path, bits == -1 ? 16 : bits, 0, freq == -1 ? 22050 : freq, -1);
    modmark[s] = 1;
    return s;
}

}  // namespace

// Only the table and the mod marks are reset; loaded data stays. As the marks are lost,
// unloadmodsamples has to run before this to find the mods' rows. Music lists already built keep
// their old row numbers until resetmusic.
void resetsoundtable()
{
    std::memset(sound, 0, sizeof sound);
    std::memset(modmark, 0, sizeof modmark);
    for (int i = 0; i < builtinrows; i++) {
        const builtinsound &b = builtin[i];
        setrow(i, b.name, b.bits, b.smpmode, b.freq, b.loop);
    }
    setend(builtinrows);
}

// Gives the last row before the end marker, 127 for the built-in table. Without a marker the whole
// table counts as used.
int highestsample()
{
    for (int i = 0; i < SOUNDROWS; i++)
        if (std::strcmp(sound[i].name, "end") == 0 && sound[i].bits == -1) return i - 1;
    return SOUNDROWS - 1;
}

// Also makes a refused row loadable again, by clearing samplefailed. Calling it for a row that is
// not loaded is harmless.
void unloadsample(int s)
{
    if (s < 0 || s >= SOUNDROWS) return;
    void *old;
    {
        // The voices are stopped and the pointer cleared under one hold of the lock, so the mixer
        // cannot be reading the data when it is freed. The free itself waits until the lock is
        // released, to keep the audio thread's wait short.
        audioguard hold;
        stopvoicesof(s);
        old = sampledata[s];
        sampledata[s] = nullptr;
        samplestate[s] = 0;
        samplelen[s] = 0;
        samplefailed[s] = 0;
    }
    if (old) myfree(old);
}

void unloadallsamples()
{
    for (int i = 0; i < SOUNDROWS; i++) unloadsample(i);
}

namespace {

// -1 for a missing path and for anything but a regular file, such as a folder; callers test for
// less than 1 and so refuse empty files too.
int64_t filesize64(const char *path)
{
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

// A row that cannot be loaded: the program's own rows end the program with
// the message; a mod's row is logged once and plays nothing.
int refusesample(int s, const char *msg, const char *path)
{
    // Callers free their buffers and close their files before coming here, since a mod's row
    // returns from this call and the game goes on.
    if (!modmark[s]) fatal(msg, path);
    if (!samplefailed[s]) dbg("sound: mod sample %d '%s' cannot be played\n", s, path);
    samplefailed[s] = 1;
    return 0;
}

// The kind by the end of the name: 3 A-law, else 2.
int kindofname(const char *name)
{
    // The match is case-sensitive and covers the name's end only. ".al2" needs its own test
    // because it does not end in ".al".
    const int n = static_cast<int>(std::strlen(name));
    auto ends = [&](const char *e) {
        const int k = static_cast<int>(std::strlen(e));
        return n >= k && std::strcmp(name + n - k, e) == 0;
    };
    return ends(".al2") || ends(".al") ? 3 : 2;
}

// A final 2 in the ending means interleaved left and right values. It is independent of the kind:
// ".al2" is stereo A-law, ".sw2" stereo 16-bit, and any other ending mono.
int stereoofname(const char *name)
{
    const int n = static_cast<int>(std::strlen(name));
    auto ends = [&](const char *e) {
        const int k = static_cast<int>(std::strlen(e));
        return n >= k && std::strcmp(name + n - k, e) == 0;
    };
    return ends(".al2") || ends(".sw2") ? 1 : 0;
}

// A file shorter than three bytes, or one that cannot be opened, counts as having no header.
bool beginsriff(const char *path)
{
    char head[3] = {0, 0, 0};
    FILE *f = openregular(path);
    if (!f) return false;
    const size_t got = std::fread(head, 1, 3, f);
    std::fclose(f);
    return got == 3 && std::memcmp(head, "RIF", 3) == 0;
}

}  // namespace

// The result lies in a buffer of the calling thread and is overwritten by that thread's next call,
// so callers that keep it copy it. A row out of range gives an empty string.
const char *samplepath(int s)
{
    thread_local char buf[SOUNDNAMELEN + SOUNDNAMELEN + 2];
    buf[0] = 0;
    if (s < 0 || s >= SOUNDROWS) return buf;
    if (modmark[s])
        mystrcpy(buf, sound[s].name, sizeof buf);
    else
        std::snprintf(buf, sizeof buf, "%s/%s", soundfolder, sound[s].name);
    return buf;
}

// Judged from the name alone, so it also works for a row that is not loaded.
int samplechannels(int s)
{
    if (s < 0 || s >= SOUNDROWS) return 1;
    return stereoofname(samplepath(s)) ? 2 : 1;
}

// Returns 1 when the row is loaded, now or before, and 0 when it is out of range or a refused mod
// row.
int sound_fetch(int s, int musicflag)
{
    if (s < 0 || s >= SOUNDROWS) return 0;
    if (samplestate[s] != 0) return 1;
    if (samplefailed[s]) return 0;
    char path[sizeof sound[0].name + SOUNDNAMELEN + 2];
    mystrcpy(path, samplepath(s), sizeof path);
    dbg2("sound: Fetch sample %d '%s' %d bits\n", s, path, sound[s].bits);
    const int64_t size = filesize64(path);
    if (size < 1 || (modmark[s] && sound[s].name[0] == 0))
        return refusesample(s, "cannot load sound file '%s'", path);
    const int kind = kindofname(path);
    const int stereo = stereoofname(path);
    int state = 0, len = 0, hdr = 0;
    void *data = nullptr;
    // Files of 250000 bytes or more are streamed: only the length and header size are worked out
    // here. 8-bit rows are the exception at any size, because their values must be widened in
    // memory first.
    if (size >= 250000 && sound[s].bits != 8) {
        state = 2;
        if (kind != 3 && beginsriff(path)) hdr = 44;
        const int64_t bytes = size - hdr;
        // A-law has one byte per value, the other kind two. A stereo ".sw2" file of 1000044 bytes
        // with a header leaves 1000000 bytes, 500000 values and so 250000 frames.
        int64_t frames = kind == 3 ? bytes : bytes / 2;
        if (stereo) frames /= 2;
        len = static_cast<int>(std::min<int64_t>(frames, 0x7FFFFFFF));
    } else {
        FILE *f = openregular(path);
        if (!f) return refusesample(s, "cannot load sound file '%s'", path);
        unsigned char *bytes = static_cast<unsigned char *>(trymalloc(size));
        if (!bytes) {
            std::fclose(f);
            if (!modmark[s]) fatal("sound_fetch: out of mem");
            return refusesample(s, "cannot load sound file '%s'", path);
        }
        // The count really read, not the size found earlier, sets the length from here on, so a
        // file that shrank in between is not overrun.
        int64_t n = static_cast<int64_t>(std::fread(bytes, 1, static_cast<size_t>(size), f));
        std::fclose(f);
        if (kind == 3) {
            data = bytes;
            len = static_cast<int>(n);
            dbg("sound:  Fetched as alaw %p %d\n", data, len);
        } else {
            if (n >= 3 && std::memcmp(bytes, "RIF", 3) == 0) {
                // Guards the move below: with fewer than 44 bytes its count would go negative. At
                // least 6 bytes of sound remain after the header.
                if (n < 50) {
                    myfree(bytes);
                    return refusesample(s, "rif sample to short", path);
                }
                std::memmove(bytes, bytes + 44, static_cast<size_t>(n - 44));
                n -= 44;
            }
            if (sound[s].bits == 8) {
                // Low-rate 8-bit sound has each value written twice, which brings 11025 up to the
                // mixer's 22050. Nothing else is resampled here.
                const int twice = sound[s].freq < 16000 ? 2 : 1;
                int16_t *v = static_cast<int16_t *>(trymalloc((n * twice + 1) * 2));
                if (!v) fatal("sound_fetch: out of mem");
                int k = 0;
                for (int64_t i = 0; i < n; i++) {
                    // The bytes are signed: 0x80 becomes -32768 and 0x7F becomes 32512.
                    const int16_t x = static_cast<int16_t>(static_cast<signed char>(bytes[i]) * 256);
                    for (int j = 0; j < twice; j++) v[k++] = x;
                }
                myfree(bytes);
                data = v;
                len = k;
            } else {
                data = bytes;
                len = static_cast<int>(n / 2);
            }
        }
        // Up to here len counted single values; a stereo frame takes two.
        if (stereo) len /= 2;
        state = 1;
    }
    {
        // All values of the row change under one hold of the lock, so the mixer never sees a new
        // length with old data. The file was read before this, as holding the lock during disk
        // access would stall the sound.
        audioguard hold;
        samplekind[s] = kind;
        samplestereo[s] = stereo;
        samplehdr[s] = hdr;
        samplelen[s] = len;
        sampledata[s] = data;
        samplestate[s] = state;
    }
    const int loop = sound[s].loop;
    // The row's own state is already set, so rows that name each other, or themselves, end the
    // recursion.
    if (loop >= 0 && loop <= highestsample() && samplestate[loop] == 0) sound_fetch(loop, 0);
    // fetchmusic loads through fetchsample, which passes flag 0, so this does not start a second
    // round.
    if (loop <= -2 && musicflag) fetchmusic();
    dbg2("sound:  Fetch sample done %d, loaded %d, len %d\n", s, samplestate[s], samplelen[s]);
    return 1;
}

void fetchsample(int s) { sound_fetch(s, 0); }

// Loads nothing into the table and leaves samplestate alone. A mod's row whose file fails here is
// still marked as failed, which makes a later sound_fetch return 0.
void touchsample(int s)
{
    if (s < 0 || s >= SOUNDROWS) return;
    char path[sizeof sound[0].name + SOUNDNAMELEN + 2];
    mystrcpy(path, samplepath(s), sizeof path);
    dbg2("sound: touch sample %d '%s' %d bits\n", s, path, sound[s].bits);
    if (filesize64(path) < 1) {
        refusesample(s, "cannot touch sound file '%s'", path);
        return;
    }
    FILE *f = openregular(path);
    if (!f) {
        refusesample(s, "error touching %s", path);
        return;
    }
    // Read and dropped: only the reading matters.
    constexpr size_t BLOCK = 100000;
    const std::unique_ptr<char[]> block(new char[BLOCK]);
    // A short read ends the loop: 250000 bytes take reads of 100000, 100000 and 50000. A file of
    // an exact multiple needs one more read, which gets nothing.
    while (std::fread(block.get(), 1, BLOCK, f) == BLOCK) {
    }
    std::fclose(f);
}

// The marks are cleared only after the loop that depends on them. The rows keep the mods' names,
// now read as names inside soundfolder, until resetsoundtable restores the built-in ones.
void unloadmodsamples()
{
    for (int i = 0; i < SOUNDROWS; i++)
        if (modmark[i]) unloadsample(i);
    std::memset(modmark, 0, sizeof modmark);
}

// Returns the row, or -1 with the table unchanged. Row 248 is the highest allowed, which puts the
// end marker at 249 at most.
int changesample(int s, const char *path, int bits, int freq)
{
    if (s > 248 || s < 0) {
        dbg("sound: changesample bad smpnr %d\n", s);
        return -1;
    }
    if (!path || !fileexists(path)) {
        dbg("sound: sample '%s' not found\n", path ? path : "");
        return -1;
    }
    return putsample(s, path, bits, freq);
}

// Takes the first row with an empty name, or the one just past the end. The "..." rows have a name
// and are not taken, so the first addition to the built-in table gets row 128. The unnamed
// argument is ignored.
int addsample(const char *path, int bits, int, int freq)
{
    const int high = highestsample();
    int s = -1;
    for (int i = 0; i <= 248; i++)
        if (i > high || sound[i].name[0] == 0) {
            s = i;
            break;
        }
    if (s < 0) {
        dbg("sound: addsample out of samples\n");
        return -1;
    }
    if (!path || !fileexists(path)) {
        dbg("sound: sample '%s' not found\n", path ? path : "");
        return -1;
    }
    return putsample(s, path, bits, freq);
}
