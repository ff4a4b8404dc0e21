// The battle-sound queue.
#include "battle/batsound.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "scene3d/view/bvstate.h"
#include "battle/view/viewtoggles.h"
#include "scene3d/view/camera.h"
#include "world/magic/enchquery.h"
#include "media/sound/mixer.h"
#include "media/sound/samples.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/threads.h"
#include "world/game/settings.h"

namespace {

mysem *batsoundlock = nullptr;
std::once_flag made;

struct soundqueue {
    int16_t sound[BATSOUNDS];
    int16_t volume[BATSOUNDS];
    int16_t pan[BATSOUNDS];
    int32_t due[BATSOUNDS];
    int32_t highest = -1;
};
soundqueue q;

// The queue lock; a missing lock (start-up not yet run, as in tools) is
// made on first use.
struct queuelock {
    queuelock()
    {
        initbatsoundlock();
        semwait(batsoundlock);
    }
    ~queuelock() { sempost(batsoundlock); }
};

int32_t nowticks() { return ticks(); }

}  // namespace

void initbatsoundlock()
{
    std::call_once(made, [] { batsoundlock = createsem(1); });
}

int batsoundlockready() { return batsoundlock != nullptr; }

void batsound(int snd, int volume, int pan, int spread)
{
    if (batview_open == 0) return;
    if (snd == 14) {
        const int r = rnd(4);
        if (r >= 1) snd = 123 + r;
    }
    const int speed = std::max(1, batspeed.load());
    const int delay = rnd(spread) * 100 / speed;
    if (speed > 100) volume = volume * 100 / (std::min(speed - 100, 300) / 6 + 100);
    queuelock hold;
    for (int i = 0; i < BATSOUNDS; i++) {
        if (i <= q.highest && q.sound[i] >= 0) continue;
        q.sound[i] = static_cast<int16_t>(snd);
        q.volume[i] = static_cast<int16_t>(volume);
        q.pan[i] = static_cast<int16_t>(pan);
        q.due[i] = nowticks() + delay;
        if (i > q.highest) q.highest = i;
        return;
    }
}

float soundpitch(int snd)
{
    if (snd < 0) return 1.0f;
    const float f = frand();
    const float r = static_cast<float>(settings.randpitch);
    const int mode = snd < SOUNDROWS ? sound[snd].smpmode : 0;
    float p;
    switch (mode) {
    case 0: p = 1.0f + r * (f - 0.5f) * 0.01f; break;
    case 3: p = 1.0f + r * (f - 0.5f) * 0.001f; break;
    case 5: p = 1.0f + r * (f - 0.5f) * 0.05f; break;
    default: p = 1.0f; break;
    }
    if (mode != 2 && soundslowdown > 1) p /= static_cast<float>(soundslowdown);
    return p;
}

void batambient()
{
    bool slowed;
    {
        // The battle thread lays and ends enchantments during its ticks.
        std::lock_guard<std::mutex> hold(batmutex);
        slowed = batland >= 0 && findench(104, batland, -1) >= 0;
    }
    if (slowed) {
        if (soundslowdown == 0) changerate(-2, -0.6666f, 0.3f, 1.5f);
        soundslowdown = 3;
    } else {
        if (soundslowdown == 3) changerate(-2, 0.6666f, 0.3f, 1.5f);
        soundslowdown = 0;
    }
    const int32_t now = nowticks();
    queuelock hold;
    for (int j = 0; j <= q.highest; j++) {
        if (q.sound[j] < 0 || now < q.due[j]) continue;
        playsample_ex(q.sound[j], q.volume[j], q.pan[j], 0, soundpitch(q.sound[j]));
        q.sound[j] = -1;
        while (q.highest >= 0 && q.sound[q.highest] < 0) q.highest--;
    }
}

int soundpan(int x)
{
    if (x == 9999 || battlefield.width < 1) return 128;
    // The battle camera looks straight ahead, so the point it looks at
    // shares its x.
    // While a view is open the frame loop moves the camera: the battle reads
    // the copy the view made between two ticks.
    // (The live camera is read as volatile so that it is read only when
    // there is no copy, never ahead of the test.)
    float c;
    if (bvcamsnap.valid)
        c = bvcamsnap.x;
    else
        c = *static_cast<const volatile float *>(&camera.x);
    const int p = static_cast<int>((static_cast<float>(x) - (c - bforiginx)) * 1.5f + 128.0f);
    return std::clamp(p, 0, 255);
}

int bv_soundvol(int, int) { return settings.fxvol; }

void clearbatsounds() { q.highest = -1; }

int batsoundswaiting()
{
    queuelock hold;
    int n = 0;
    for (int i = 0; i <= q.highest; i++) n += q.sound[i] >= 0;
    return n;
}

int batsoundhighest()
{
    queuelock hold;
    return q.highest;
}

int batsoundat(int i, int *volume, int *pan, int *dueinms)
{
    if (i < 0 || i >= BATSOUNDS) return -1;
    queuelock hold;
    if (i > q.highest || q.sound[i] < 0) return -1;
    if (volume) *volume = q.volume[i];
    if (pan) *pan = q.pan[i];
    if (dueinms) *dueinms = q.due[i] - nowticks();
    return q.sound[i];
}
