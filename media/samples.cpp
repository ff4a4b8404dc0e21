/*
 * Holds the table of numbered samples and the changes mods make to it. The rows are filled from a
 * constant list before main runs, and the used part is closed by a row named end, which
 * highestsample searches for at each call, as no count is kept. changesample and addsample check
 * the row and the file, then both leave the writing to putsample, which moves the end row when the
 * table grows and marks the row in modmark. unloadmodsamples follows those marks to forget loaded
 * state, while resetsoundtable is what brings the built-in rows back.
 */
#include "media/samples.h"

#include <cstring>

#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"

// The row after the last used one has to stay free for the end row, so with 250 rows the highest
// usable sample number is 248.
soundrec sound[SOUNDROWS];
// putsample sets a mark; resetsoundtable and unloadmodsamples clear them all at once.
uint8_t modmark[SOUNDROWS];
// resetsoundtable does not touch these, so refilling the table does not by itself forget what was
// loaded.
int samplestate[SOUNDROWS];

namespace {

// A line's place in the list is its sample number, so a line put in the middle would renumber all
// the lines after it.
struct builtinsound {
    // Points at the literal; setrow copies the text into the row's own buffer, which a mod's path
    // can overwrite later.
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
// Stops the build when a line is added or dropped, since the row numbers and the end row at 128
// depend on the count.
static_assert(builtinrows == 128);

// Fills the table during static initialisation. The list is constexpr and so is ready by then, but
// the order between source files is not fixed: another file's static initialiser may still see
// zeroed rows.
const int sounds_ready = (resetsoundtable(), 1);

// Writes all five fields, so nothing of the row's earlier content stays in use. The row number is
// not checked here; callers keep it within 0..249.
void setrow(int s, const char *name, int bits, int smpmode, int freq, int loop)
{
    mystrcpy(sound[s].name, name, SOUNDNAMELEN);
    sound[s].bits = static_cast<int16_t>(bits);
    sound[s].smpmode = static_cast<int16_t>(smpmode);
    sound[s].freq = static_cast<int16_t>(freq);
    sound[s].loop = static_cast<int16_t>(loop);
}

// The bits value of -1 tells the end row from a sample whose file name is just "end".
void setend(int s) { setrow(s, "end", -1, -1, -1, -1); }

// changesample's second and third steps for a row known to be good.
int putsample(int s, const char *path, int bits, int freq)
{
    // Must be read before any row is written, because the steps below overwrite the old end row
    // that highestsample looks for.
    const int high = highestsample();
    // Growing the table: with 127 as the highest row, s = 130 turns rows 128 (the old end row) and
    // 129 into empty rows and puts the new end row at 131. A row inside the table skips this and
    // leaves the end where it is.
    if (s > high) {
        for (int i = high + 1; i < s; i++) setrow(i, "", 16, 0, 22050, -1);
        // Both callers keep s at 248 or below, so s + 1 is at most 249, the last row of the array.
        setend(s + 1);
    }
    // When s is directly behind the last row, this overwrites the old end row; the new one is
    // already in place. Pitch mode and loop are not kept from the old row: a new file in row 55
    // gets mode 0 and loop -1 in place of 2 and -5.
    setrow(s, path, bits == -1 ? 16 : bits, 0, freq == -1 ? 22050 : freq, -1);
    // Lets unloadmodsamples find the row later.
    modmark[s] = 1;
    return s;
}

}  // namespace

// Clears the marks too, so unloadmodsamples has to run first if the loaded state of the mods' rows
// is to be forgotten.
void resetsoundtable()
{
    // Also empties the rows above the end row, which an earlier, longer table may have used.
    std::memset(sound, 0, sizeof sound);
    std::memset(modmark, 0, sizeof modmark);
    for (int i = 0; i < builtinrows; i++) {
        const builtinsound &b = builtin[i];
        setrow(i, b.name, b.bits, b.smpmode, b.freq, b.loop);
    }
    setend(builtinrows);
}

// Stops at the first end row, so rows behind it do not count. A fresh table gives 127, an end row
// at 0 gives -1, and a table without an end row gives 249.
int highestsample()
{
    for (int i = 0; i < SOUNDROWS; i++)
        if (std::strcmp(sound[i].name, "end") == 0 && sound[i].bits == -1) return i - 1;
    return SOUNDROWS - 1;
}

// Loaded sample data arrives with the sound device; until then a row only
// forgets that it was loaded.
void unloadsample(int s)
{
    // A bad number is ignored without a message.
    if (s < 0 || s >= SOUNDROWS) return;
    samplestate[s] = 0;
}

// Only loaded state and marks go; the rows keep the mods' file names until they are written again.
void unloadmodsamples()
{
    for (int i = 0; i < SOUNDROWS; i++)
        if (modmark[i]) unloadsample(i);
    // Comes after the loop, which still needs the marks.
    std::memset(modmark, 0, sizeof modmark);
}

// Both checks come before any write, so a refused call leaves the table as it was.
int changesample(int s, const char *path, int bits, int freq)
{
    // Row 249 is refused although it exists, because putsample may need the row after s for the
    // end row.
    if (s > 248 || s < 0) {
        dbg("sound: changesample bad smpnr %d\n", s);
        return -1;
    }
    // A null path counts as a missing file and is logged as an empty name.
    if (!path || !fileexists(path)) {
        dbg("sound: sample '%s' not found\n", path ? path : "");
        return -1;
    }
    return putsample(s, path, bits, freq);
}

// The third parameter is accepted but not used. The new row is filled as in changesample, with
// pitch mode 0 and loop -1.
int addsample(const char *path, int bits, int, int freq)
{
    const int high = highestsample();
    int s = -1;
    // A row above the highest is taken without looking at its name, since the end row's name is
    // not empty. The "..." rows have a name and are passed over. After changesample has set row
    // 130 of a fresh table, the gaps 128 and 129 are empty, so the next call takes 128.
    for (int i = 0; i <= 248; i++)
        if (i > high || sound[i].name[0] == 0) {
            s = i;
            break;
        }
    // All of rows 0..248 are named and in use; 249 is held back for the end row.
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
