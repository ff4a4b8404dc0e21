#include "media/sound/music.h"

#include <algorithm>
#include <mutex>

#include "media/sound/mixer.h"
#include "media/sound/samples.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/settings.h"

int musicon = 1;
int curtune = -1;
int nexttune = -1;
int musicchange = 0;

namespace {

struct tunelist {
    int tune[TUNESPERLIST];
    int count;
    int built;
};

tunelist lists[TUNELISTS];
int history[3] = {-1, -1, -1};

// picktune runs on the main thread and, through customloop, on the audio
// thread.
std::mutex tunemutex;

void buildlist(int k)
{
    tunelist &l = lists[k];
    l.count = 0;
    for (int i = 0; i < SOUNDROWS && sound[i].bits != -1; i++) {
        if (sound[i].loop != -k) continue;
        if (l.count >= TUNESPERLIST) fatalerror("too many tunes");
        l.tune[l.count++] = i;
    }
    l.built = 1;
}

bool inhistory(int t) { return t == history[0] || t == history[1] || t == history[2]; }

}  // namespace

void resetmusic()
{
    std::lock_guard<std::mutex> hold(tunemutex);
    for (tunelist &l : lists) l = tunelist{};
    history[0] = history[1] = history[2] = -1;
    curtune = nexttune = -1;
    musicchange = 0;
}

int picktune(int k)
{
    const int n = k < 0 ? -k : 2;
    if (n >= TUNELISTS) fatalerror("bad type");
    std::lock_guard<std::mutex> hold(tunemutex);
    tunelist &l = lists[n];
    if (!l.built) buildlist(n);
    // A list without a tune plays nothing.
    if (l.count == 0) return -1;
    // Drawn among the tunes not heard in the last three picks; only a list
    // of three tunes or fewer may repeat one. (Ten blind draws repeated a
    // tune now and then in a list of five.)
    int fresh[TUNESPERLIST], nfresh = 0;
    for (int i = 0; i < l.count; i++)
        if (!inhistory(l.tune[i])) fresh[nfresh++] = l.tune[i];
    const int t = nfresh > 0 ? fresh[rnd(nfresh)] : l.tune[rnd(l.count)];
    history[2] = history[1];
    history[1] = history[0];
    history[0] = t;
    return t;
}

int tunefor(int era)
{
    if (era == -1) return TITLETUNE;
    return picktune(era < -3 ? era : -2);
}

void startmusic(int era, int fadein)
{
    // Without an open device nothing could play: the tune's file is not read.
    if (settings.musicvol <= 0 || settings.soundmode == 0 || !soundopen) return;
    const int tune = tunefor(era);
    if (tune >= 0 && isplaying(tune)) return;
    dbg("sound: startmusic era %d, fadein %d, tune %d\n", era, fadein, tune);
    setsamplevol(-1, -1, 0, -0.25f);
    if (!musicon || tune < 0) return;
    if (fadein) stopsample(tune);
    touchsample(tune);
    playsample(tune, settings.musicvol, 128, 0);
    if (fadein) setsamplevol(tune, 1, settings.musicvol, 0.1f);
    const int next = (era == -4 || era == -5) ? picktune(era) : tune + 1;
    {
        std::lock_guard<std::mutex> hold(tunemutex);
        curtune = tune;
        nexttune = next;
    }
    if (next >= 0 && next < SOUNDROWS) touchsample(next);
    if (era == -1) musicchange = 1;
}

int musicplaying()
{
    for (int i = 0; i < SOUNDROWS; i++)
        if ((sound[i].loop == -2 || sound[i].loop == -3) && isplaying(i)) return 1;
    return 0;
}

void titlemusic()
{
    if (!musicon || settings.musicvol <= 0 || settings.soundmode == 0 || !soundopen || isplaying(TITLETUNE)) return;
    startmusic(-1, 0);
}

void menumusicpass()
{
    if (!musicon || settings.musicvol <= 0 || settings.soundmode == 0 || !soundopen || musicplaying()) return;
    titlemusic();
}

void turnmusic(int era)
{
    if (!musicplaying() || (isplaying(TITLETUNE) && musicchange)) startmusic(era, 1);
    musicchange = 0;
}

int customloop(int s)
{
    int t;
    {
        std::lock_guard<std::mutex> hold(tunemutex);
        t = nexttune;
    }
    // The queued tune may be the very one that ended (picked again after it
    // left the last three): another of the ended tune's kind follows it.
    if (t < 0 || t == s) t = picktune(s >= 0 && s < SOUNDROWS && sound[s].loop == -4 ? -4 : -2);
    int next = -1;
    if (t >= 0) {
        if (t + 1 < SOUNDROWS && sound[t + 1].loop == -3)
            next = t + 1;
        else
            next = picktune(sound[t].loop == -4 ? -4 : -2);
    }
    {
        std::lock_guard<std::mutex> hold(tunemutex);
        curtune = t;
        nexttune = next;
    }
    dbg("sound: customloop %d -> %d (next %d)\n", s, t, next);
    return t;
}

void fetchmusic()
{
    for (int i = 0; i < SOUNDROWS; i++)
        if (sound[i].loop < -1) fetchsample(i);
}

void playsoundvol(int s, int v)
{
    if (settings.soundmode == 0) return;
    const int w = v * settings.fxvol / 100;
    playsample(s, w < 0 ? 0 : std::min(w, 255), 128, 0);
}
