// The sound device and the software mixer: 128 voices mixed into one stereo
// stream of 22050 frames a second. The audio thread mixes; the main thread
// changes voices only under the audio lock.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int VOICES = 128;
constexpr int MIXMAX = 65536;     // frames one mix call may fill
constexpr int RAWSAMPLE = 99999;  // a voice playing a caller's buffer

struct voicerec {
    int sample;          // -1 free
    int length;          // frames
    FILE *stream;        // open file of a streamed sample
    const void *data;    // frames of an in-memory sample
    int kind;            // 2 16-bit values, 3 A-law bytes
    int hdr;             // bytes before the data in the stream's file
    float position;      // current frame, fractional
    float volume, fadestep, target;
    float rate;
    uint8_t stereo, loop, pan;
};

extern voicerec voices[VOICES];
extern int highestvoice;    // -1 none
extern int soundopen;       // 1 while the audio device is open
extern int mastervol;       // 1..128
extern int soundslowdown;   // 0, or 3 while a battle runs slowed
extern int mixerspread;     // start offset of in-memory voices (15)

// The audio lock: the mixer holds it over its pass through the voices.
struct audioguard {
    audioguard();
    ~audioguard();
    audioguard(const audioguard &) = delete;
    audioguard &operator=(const audioguard &) = delete;
};

// Opens the device for the sound mode (mode 8 opens nothing; 3 dsp, 6
// pulseaudio, 7 alsa, 99 dummy choose the driver): 1 when open, 0 when not.
int sound_init(const char *title, int mode, const char *soundfolder, const char *iconpath, int bits,
               const char *kind, const char *exepath);
// Closes the device and drops every loaded sample.
void sound_deinit();
// Master volume from a percentage: percent * 128 / 100 within 1..128.
void setmastervolume(int percent);

// Starts a sample on a free voice: volume 1..255, pan 0..255; the voice or -1.
int playsample_ex(int s, int volume, int pan, int loop, float rate);
// playsample_ex at rate 1, or 1 / slow-down for a mono sample while a battle
// runs slowed.
int playsample(int s, int volume, int pan, int loop);
// 1 when a voice plays the sample (-1: any voice).
int isplaying(int s);
// Volume and fade of the sample's voices (-1 all): start volume -1 keeps it.
void setsamplevol(int s, int startvol, int targetvol, float fadestep);
// Volume, pan and rate of the sample's voices (-1 all, -2 the mono ones); -1
// keeps a value.
void setsamplevoices(int s, int volume, int pan, float rate);
// Adds delta to the rate of the sample's voices (-1 all, -2 the mono ones)
// within low..high.
void changerate(int s, float delta, float low, float high);
// Frees the voices of a sample; -1 frees every voice at once.
void stopsample(int s);
// One voice: volume 0 frees it, -1 keeps; pan and rate -1 keep.
void setvoice(int v, int volume, int pan, float rate);
// A caller's mono buffer on a free voice: signed 8-bit values, or 16-bit
// values played in place.
int sps8(const signed char *bytes, int count, int volume, int pan, int loop);
int ps16(const int16_t *frames, int count, int volume, int pan, int loop);

// The audio callback: mixes len / 4 frames into the stream.
void snd_sdl(void *userdata, uint8_t *stream, int len);
// Mixes f frames (at most MIXMAX) of every voice into out (left, right).
void mix(int16_t *out, int f);
// One voice's next f frames into scratch: the frames written, the source
// frames consumed in *c.
int gs(int16_t *scratch, int v, int f, float *c);
// Reads bytes of the voice's stream (or its data at its position).
void readstream(void *dst, int v, int bytes);

// Frees every voice of sample s; the caller holds the audio lock.
void stopvoicesof(int s);
