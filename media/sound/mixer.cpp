/*
 * Mixes the playing voices into 16-bit stereo for SDL's audio callback and lets the game start,
 * change and stop them. A play call fills a free entry of voices; snd_sdl calls mix, which has gs
 * fetch each voice's frames, adds them up with volume and pan, and hands finished voices to
 * endvoice to repeat, go on to another sample or stop. Entries above highestvoice count as free,
 * so code that frees voices lowers it afterwards. audioguard protects this shared table between
 * the game and the callback. sound_init has to open the device before a play call can start
 * anything.
 */
#include "media/sound/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "media/sound/music.h"
#include "media/sound/samples.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/sysinfo.h"

voicerec voices[VOICES];
// Free entries can lie below this index, so loops up to it still have to test sample.
int highestvoice = -1;
int soundopen = 0;
// Half of the full level 128 until setmastervolume is called.
int mastervol = 64;
int soundslowdown = 0;
int mixerspread = 0;

namespace {

// Our own lock rather than the library's device lock, so that a mix driven
// by a test (no device) is guarded the same way as the callback.
std::recursive_mutex audiomutex;
int audiostarted = 0;

// The mixer's buffers, allocated once: one voice's frames (stereo), the left
// and right sums, and the callback's output.
int16_t scratch[MIXMAX * 2];
// Sums are kept in 32 bits, so loud voices are clipped once at the end and not at each addition.
// mix clears and reads this outside the lock, so only one thread may mix at a time.
int32_t accum[MIXMAX * 2];
int16_t outbuf[131072 * 2];
uint8_t alawbytes[MIXMAX * 2];

// sps8's converted copy, grown when a longer buffer comes.
int16_t *sps8buf = nullptr;
// Counted in samples, not bytes.
int sps8len = 0;

// With a fadestep of -0.5, a block of 1024 frames lowers the volume by 1024 * 0.0000475 * 0.5,
// about 0.024, where 1 is full volume.
constexpr float FADEUNIT = 0.00004750594f;  // 1 / 21050: a fade step is per second

void closestream(voicerec &v)
{
    if (v.stream) std::fclose(v.stream);
    v.stream = nullptr;
}

// Leaves highestvoice alone, so a loop up to it can free voices on the way and call lowerhighest
// once at the end.
void freevoice(voicerec &v)
{
    closestream(v);
    v.sample = -1;
}

// With voices 0, 2 and 5 playing, freeing 5 brings the index down to 2; the gap at 1 stays.
void lowerhighest()
{
    while (highestvoice >= 0 && voices[highestvoice].sample < 0) highestvoice--;
}

bool isfree(int i) { return i > highestvoice || voices[i].sample < 0; }

// Whether the voice belongs to the selection: s >= 0 one sample, -1 all,
// -2 the mono voices.
bool selected(const voicerec &v, int s)
{
    if (v.sample < 0) return false;
    if (s == -1) return true;
    if (s == -2) return v.stereo == 0;
    return v.sample == s;
}

// The lower bound keeps a voice moving forward: at rate 0 it would never reach its end.
float clamprate(float r) { return std::clamp(r, 0.01f, 100.0f); }

// Opens the file of a streamed sample at the start of its data.
FILE *openstream(int s)
{
    // A file that does not open comes back as null, which both callers test.
    FILE *f = openregular(samplepath(s));
    if (f && samplehdr[s] > 0) std::fseek(f, samplehdr[s], SEEK_SET);
    return f;
}

// The first free voice, or -1.
int freevoiceindex()
{
    // The caller holds the lock from here until the entry is filled, or another thread could take
    // the same voice.
    for (int i = 0; i < VOICES; i++)
        if (isfree(i)) return i;
    return -1;
}

// A voice playing a caller's mono buffer.
int playraw(const int16_t *frames, int count, int volume, int pan, int loop)
{
    audioguard hold;
    const int i = freevoiceindex();
    if (i < 0) return -1;
    voicerec &v = voices[i];
    closestream(v);
    // The frames are not copied, so the buffer must stay valid until the voice ends.
    v.data = frames;
    v.length = count;
    v.kind = 2;
    v.hdr = 0;
    v.stereo = 0;
    v.loop = loop ? 1 : 0;
    v.volume = v.target = static_cast<float>(std::min(volume, 255)) / 255.0f;
    v.fadestep = 0;
    v.rate = 1;
    v.pan = static_cast<uint8_t>(std::clamp(pan, 0, 255));
    v.position = 0;
    v.sample = RAWSAMPLE;
    highestvoice = std::max(highestvoice, i);
    return i;
}

// A voice whose sample has ended goes on with the next sample its row names,
// or stops.
void endvoice(voicerec &v)
{
    // A looping voice starts its own sample again, so the row's loop value is not consulted.
    if (v.loop) {
        v.position = 0;
        if (v.stream) std::fseek(v.stream, v.hdr, SEEK_SET);
        return;
    }
    if (v.sample == RAWSAMPLE) {
        freevoice(v);
        return;
    }
    const int ended = v.sample;
    // For example, -1 stops here, 78 goes on with row 78, and a value below -1 leaves the choice
    // to customloop.
    const int loop = sound[ended].loop;
    int next;
    if (loop == -1)
        next = -1;
    else if (loop >= 0)
        next = loop;
    else
        next = customloop(ended);
    v.position = 0;
    closestream(v);
    // A next sample beyond the table (a mod's loop value) ends the voice.
    if (next < 0 || next > highestsample() || samplestate[next] == 0) {
        dbg2("sound: looping to another sample, %d\n", -1);
        freevoice(v);
        return;
    }
    // Volume, pan, rate and a running fade are not reset; they carry over to the next sample.
    v.length = samplelen[next];
    v.kind = samplekind[next];
    v.hdr = samplehdr[next];
    // The next sample's own channel count: reading a mono sample as stereo
    // would run past its data.
    v.stereo = static_cast<uint8_t>(samplestereo[next]);
    if (samplestate[next] == 2) {
        v.data = nullptr;
        v.stream = openstream(next);
        if (!v.stream) {
            freevoice(v);
            return;
        }
    } else {
        v.data = sampledata[next];
    }
    dbg2("sound: looping to another sample, %d\n", next);
    v.sample = next;
}

}  // namespace

// The mutex is recursive, so code already holding a guard can call functions here that take
// another.
audioguard::audioguard() { audiomutex.lock(); }
audioguard::~audioguard() { audiomutex.unlock(); }

// Takes no lock itself; the caller must hold an audioguard.
void stopvoicesof(int s)
{
    for (int i = 0; i <= highestvoice; i++)
        if (voices[i].sample == s) freevoice(voices[i]);
    lowerhighest();
}

int sound_init(const char *, int mode, const char *folder, const char *, int, const char *, const char *)
{
    char os[200];
    dbg("Init sound (%d), osver %d\n", mode, osversion(os, sizeof os));
    dbg("sound initcommon (%s)\n", folder ? folder : "");
    mystrcpy(soundfolder, folder ? folder : "", SOUNDNAMELEN);
    {
        audioguard hold;
        // Voices go before the sample data is freed below, because the callback may be running and
        // reads that data through them.
        for (int i = 0; i < VOICES; i++) freevoice(voices[i]);
        highestvoice = -1;
    }
    for (int i = 0; i < SOUNDROWS; i++) {
        if (sampledata[i]) myfree(sampledata[i]);
        sampledata[i] = nullptr;
        samplelen[i] = 0;
        samplestate[i] = 0;
        samplefailed[i] = 0;
    }
    int end = -1;
    for (int i = 0; i < SOUNDROWS && end < 0; i++)
        if (std::strcmp(sound[i].name, "end") == 0) end = i;
    if (end < 0) fatalerror("end sample not found");
    // The tables above are reset even when the device is already open or mode 8 asks for none; in
    // both cases the answer is 0.
    if (soundopen || mode == 8) return 0;
    const char *driver = nullptr;
    switch (mode) {
    case 3: driver = "dsp"; break;
    case 6: driver = "pulseaudio"; break;
    case 7: driver = "alsa"; break;
    case 99: driver = "dummy"; break;
    default: break;
    }
    // Has to be set before the subsystem starts, since SDL picks its driver then. The subsystem is
    // started once, so a different mode in a later call does not change the driver.
    if (driver) setenv("SDL_AUDIODRIVER", driver, 1);
    if (!audiostarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::printf("SDL_Init audio error\n");
            return 0;
        }
        audiostarted = 1;
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = 22050;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    want.callback = snd_sdl;
    want.userdata = nullptr;
    // With no second spec SDL converts to the device's own format, so the callback can count on
    // 16-bit stereo at 22050 Hz.
    if (SDL_OpenAudio(&want, nullptr) != 0) {
        std::printf("SDL_OpenAudio: %s\n", SDL_GetError());
        return 0;
    }
    // SDL opens the device paused; this starts the callbacks.
    SDL_PauseAudio(0);
    soundopen = 1;
    return 1;
}

void sound_deinit()
{
    if (soundopen) {
        dbg("Shutting down SDL sound\n");
        // Done without holding the lock: SDL waits here for a running callback, and that callback
        // may itself be waiting for the lock.
        SDL_CloseAudio();
        soundopen = 0;
    }
    {
        audioguard hold;
        // Stops the voices before unloadallsamples takes away the data they point to.
        for (int i = 0; i < VOICES; i++) freevoice(voices[i]);
        highestvoice = -1;
    }
    unloadallsamples();
}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::sound, sound_deinit), true);
}

void setmastervolume(int percent)
{
    // 50 percent gives 64 and 150 is held at 128; 0 gives 1, so the level never reaches zero.
    mastervol = std::clamp(percent * 128 / 100, 1, 128);
}

int playsample_ex(int s, int volume, int pan, int loop, float rate)
{
    // Tested before soundopen, so a bad number is caught in a silent run as well.
    if (s > 249) fatal("bad smpnr %d", s);
    if (s < 0 || !soundopen || volume < 1) return -1;
    volume = std::min(volume, 255);
    if (samplestate[s] == 0 && !sound_fetch(s, 1)) return -1;
    audioguard hold;
    const int i = freevoiceindex();
    if (i < 0) return -1;
    voicerec &v = voices[i];
    closestream(v);
    v.loop = loop ? 1 : 0;
    v.data = sampledata[s];
    v.length = samplelen[s];
    v.kind = samplekind[s];
    v.hdr = samplehdr[s];
    v.stereo = static_cast<uint8_t>(samplestereo[s]);
    v.volume = v.target = static_cast<float>(volume) / 255.0f;
    v.fadestep = 0;
    v.rate = clamprate(rate);
    v.pan = static_cast<uint8_t>(std::clamp(pan, 0, 255));
    v.position = 0;
    if (samplestate[s] == 2) {
        v.data = nullptr;
        v.stream = openstream(s);
        // sample has not been set yet, so the entry still counts as free.
        if (!v.stream) return -1;
    } else if (mixerspread > 0) {
        // Starts a sample held in memory a random number of frames in; streamed ones start at the
        // beginning.
        v.position = static_cast<float>(rnd(mixerspread));
    }
    v.sample = s;
    highestvoice = std::max(highestvoice, i);
    return i;
}

int playsample(int s, int volume, int pan, int loop)
{
    float rate = 1;
    // A slow-down of 3 gives rate 1/3, so 300 mono frames last 900 output frames. Other channel
    // counts keep rate 1.
    if (soundslowdown >= 2 && samplechannels(s) == 1) rate = 1.0f / static_cast<float>(soundslowdown);
    return playsample_ex(s, volume, pan, loop, rate);
}

int isplaying(int s)
{
    audioguard hold;
    for (int i = 0; i <= highestvoice; i++)
        if (voices[i].sample >= 0 && (s == -1 || voices[i].sample == s)) return 1;
    return 0;
}

// A startvol of -1 fades from the present volume. mix ends a voice whose downward fade reaches the
// target, even a target above 0, while an upward fade leaves it playing.
void setsamplevol(int s, int startvol, int targetvol, float fadestep)
{
    audioguard hold;
    for (int i = 0; i <= highestvoice; i++) {
        voicerec &v = voices[i];
        if (v.sample < 0 || (s != -1 && v.sample != s)) continue;
        if (startvol != -1) v.volume = static_cast<float>(startvol) / 255.0f;
        v.fadestep = fadestep;
        v.target = static_cast<float>(targetvol) / 255.0f;
    }
}

void setsamplevoices(int s, int volume, int pan, float rate)
{
    audioguard hold;
    for (int i = 0; i <= highestvoice; i++) {
        voicerec &v = voices[i];
        if (!selected(v, s)) continue;
        // Cancels a running fade. Volume 0 leaves the voice running silently here, whereas
        // setvoice stops it.
        if (volume != -1) {
            v.volume = v.target = static_cast<float>(volume) / 255.0f;
            v.fadestep = 0;
        }
        if (pan != -1) v.pan = static_cast<uint8_t>(std::clamp(pan, 0, 255));
        if (rate != -1) v.rate = clamprate(rate);
    }
}

// The caller's limits replace those of clamprate; low must not be above high, as std::clamp
// requires.
void changerate(int s, float delta, float low, float high)
{
    audioguard hold;
    for (int i = 0; i <= highestvoice; i++) {
        voicerec &v = voices[i];
        if (selected(v, s)) v.rate = std::clamp(v.rate + delta, low, high);
    }
}

void stopsample(int s)
{
    audioguard hold;
    if (s == -1) {
        for (int i = 0; i < VOICES; i++) freevoice(voices[i]);
        highestvoice = -1;
        return;
    }
    stopvoicesof(s);
}

// The index is reused once its voice ends, so an old index may by then mean a different sound.
void setvoice(int i, int volume, int pan, float rate)
{
    audioguard hold;
    if (i < 0 || i > highestvoice) return;
    voicerec &v = voices[i];
    if (volume == 0) {
        freevoice(v);
        lowerhighest();
        return;
    }
    if (volume != -1) {
        v.volume = v.target = static_cast<float>(volume) / 255.0f;
        v.fadestep = 0;
    }
    if (pan != -1) v.pan = static_cast<uint8_t>(std::clamp(pan, 0, 255));
    if (rate != -1) v.rate = clamprate(rate);
}

int sps8(const signed char *bytes, int count, int volume, int pan, int loop)
{
    if (!soundopen || volume < 1 || count < 1 || !bytes) return -1;
    {
        audioguard hold;
        // The shared buffer may be played by a voice already: grow it only
        // when a longer buffer comes, as the only owner of the old one.
        if (count > sps8len) {
            // realloc may move the buffer, so voices still pointing at the old one are freed
            // first.
            for (int i = 0; i <= highestvoice; i++)
                if (voices[i].sample == RAWSAMPLE && voices[i].data == sps8buf) freevoice(voices[i]);
            lowerhighest();
            int16_t *grown = static_cast<int16_t *>(std::realloc(sps8buf, static_cast<size_t>(count) * 2));
            if (!grown) return -1;
            sps8buf = grown;
            sps8len = count;
        }
        // Widens 8 bits to 16: 127 becomes 32512 and -128 becomes -32768.
        for (int i = 0; i < count; i++) sps8buf[i] = static_cast<int16_t>(bytes[i] * 256);
    }
    return playraw(sps8buf, count, volume, pan, loop);
}

// Plays straight from the caller's buffer, while sps8 plays from a converted copy.
int ps16(const int16_t *frames, int count, int volume, int pan, int loop)
{
    if (!soundopen || volume < 1 || count < 1 || !frames) return -1;
    return playraw(frames, count, volume, pan, loop);
}

// Does not move the voice's position; mix does that with the count gs reports.
void readstream(void *dst, int i, int bytes)
{
    voicerec &v = voices[i];
    if (v.stream) {
        const size_t got = std::fread(dst, 1, static_cast<size_t>(bytes), v.stream);
        // A file cut while it streams reads as silence.
        if (got < static_cast<size_t>(bytes)) std::memset(static_cast<char *>(dst) + got, 0, bytes - got);
        return;
    }
    const int64_t off = static_cast<int64_t>(v.position) * 2;
    std::memcpy(dst, static_cast<const char *>(v.data) + off, static_cast<size_t>(bytes));
}

// Returns the frames written to out and puts in c how far the voice has moved in its sample. The
// two differ for memory samples: 1024 frames at rate 0.5 move it by 512.
int gs(int16_t *out, int i, int f, float *c)
{
    if (i < 0) fatalerror("gs 1");
    voicerec &v = voices[i];
    if (v.sample < 0) fatalerror("gs 2");
    const int ch = v.stereo ? 2 : 1;
    if (v.stream) {
        // Streams take one file frame per output frame and do not use rate. With length 5000,
        // position 4096 and f 1024, the last read is 904 frames.
        const int k = static_cast<int>(std::min(static_cast<float>(v.length) - v.position, static_cast<float>(f)));
        *c = 0;
        if (k < 1) return 0;
        *c = static_cast<float>(k);
        // Kind 3 holds one byte per value, expanded through alawtab; other kinds hold 16-bit
        // values.
        if (v.kind == 3) {
            const int n = k * ch;
            if (n > 131072) fatalerror("gs: rl");
            readstream(alawbytes, i, n);
            for (int j = 0; j < n; j++) out[j] = alawtab[alawbytes[j]];
        } else {
            readstream(out, i, k * ch * 2);
        }
        return k;
    }
    const int last = v.length - 1;
    for (int j = 0; j < f; j++) {
        // Blends two neighbouring frames: position 10 at rate 0.5 gives q = 10.5 for j = 1, so
        // frames 10 and 11 count half each.
        const float q = v.position + static_cast<float>(j) * v.rate;
        const int a = std::clamp(static_cast<int>(q), 0, std::max(last, 0));
        const int b = std::clamp(static_cast<int>(q + 1), 0, std::max(last, 0));
        // Past the end both indexes are held at the last frame and t may exceed 1, but the weights
        // still add up to 1, so that frame is repeated until the block ends.
        const float t = q - static_cast<float>(a);
        for (int k = 0; k < ch; k++) {
            float sa, sb;
            if (v.kind == 3) {
                const uint8_t *d = static_cast<const uint8_t *>(v.data);
                sa = alawtab[d[a * ch + k]];
                sb = alawtab[d[b * ch + k]];
            } else {
                const int16_t *d = static_cast<const int16_t *>(v.data);
                sa = d[a * ch + k];
                sb = d[b * ch + k];
            }
            out[j * ch + k] = static_cast<int16_t>(sa * (1 - t) + sb * t);
        }
    }
    *c = static_cast<float>(f) * v.rate;
    return f;
}

void mix(int16_t *out, int f)
{
    if (f > MIXMAX) fatalerror("mix: too large fill");
    if (f < 1) return;
    std::memset(accum, 0, sizeof accum[0] * 2 * f);
    {
        audioguard hold;
        const int m = mastervol;
        for (int i = 0; i <= highestvoice; i++) {
            voicerec &v = voices[i];
            if (v.sample < 0) continue;
            // gs needs at least one frame and a source to read from, so other voices are dropped
            // first.
            if (v.length < 1 || (!v.stream && !v.data)) {
                freevoice(v);
                continue;
            }
            float c = 0;
            const int w = gs(scratch, i, f, &c);
            // The whole block uses the volume from before the fade step; the new value is heard
            // from the next block on.
            const float vol = v.volume;
            const int g = static_cast<int>(vol * 255);
            bool ending = false;
            if (v.fadestep != 0) {
                const float nv = vol + static_cast<float>(f) * FADEUNIT * v.fadestep;
                if (v.fadestep > 0) {
                    if (nv >= v.target) v.fadestep = 0;
                    v.volume = nv;
                } else {
                    v.volume = nv;
                    if (nv <= v.target) ending = true;
                }
            }
            const int p = v.pan;
            for (int j = 0; j < w; j++) {
                int L, R;
                if (v.stereo) {
                    // The product fits 32 bits: 128 * 32767 * 255 is about 1.07 billion. After the
                    // divisions by 256 and 128 a full-scale sample comes out as 32639.
                    L = (m * scratch[j * 2] * g) / 256;
                    R = (m * scratch[j * 2 + 1] * g) / 256;
                } else {
                    L = R = (m * scratch[j] * g) / 256;
                }
                // Pan 128 is the centre. Moving away from it lowers only the far side: pan 64
                // leaves the right at 64/128, half, and pan 0 silences it.
                if (p == 128) {
                    accum[j * 2] += L / 128;
                    accum[j * 2 + 1] += R / 128;
                } else if (p > 128) {
                    accum[j * 2] += (255 - p) * L / 16384;
                    accum[j * 2 + 1] += R / 128;
                } else {
                    accum[j * 2] += L / 128;
                    accum[j * 2 + 1] += p * R / 16384;
                }
            }
            if (ending) {
                freevoice(v);
                continue;
            }
            v.position += c;
            // A voice that ends inside a block is handed on only here, so what follows it starts
            // with the next block.
            if (v.position >= static_cast<float>(v.length) || (v.stream && w == 0)) endvoice(v);
        }
        lowerhighest();
    }
    for (int j = 0; j < f * 2; j++) out[j] = static_cast<int16_t>(std::clamp(accum[j], -32767, 32767));
}

void snd_sdl(void *, uint8_t *stream, int len)
{
    // One frame is four bytes: two channels of 16 bits.
    int f = len / 4;
    if (f > 131072) {
        dbg("*** snd_sdl: too big sound chunk\n");
        f = 131072;
    }
    // Pieces of at most MIXMAX frames: a device buffer between MIXMAX and
    // twice that would otherwise stop the mixer.
    for (int done = 0; done < f;) {
        const int n = std::min(f - done, MIXMAX);
        mix(outbuf + done * 2, n);
        done += n;
    }
    std::memcpy(stream, outbuf, static_cast<size_t>(f) * 4);
}
