// The mixer driven directly: voices started as the game starts them, then
// mix called as the audio thread calls it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "media/sound/mixer.h"
#include "media/sound/music.h"
#include "media/sound/samples.h"
#include "runtime/platform.h"
#include "world/game/settings.h"

namespace {

// Each test gets a fresh scratch folder, a reset sound table and reset music state, writes the raw
// files it needs, points table rows at them and drives the voices through playsample and mix. The
// table, the voices and the settings are globals shared by the tests, so TearDown has to put back
// what a test may have changed.
class SoundRig : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        char tmpl[] = "/tmp/vrnsoundXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        resetsoundtable();
        resetmusic();
        // The scratch folder is handed over as the sound folder, so a row named a.sw loads from
        // there. The call must come before soundopen is forced to 1, because without a device it
        // leaves that flag at 0.
        ASSERT_EQ(sound_init("t", 8, dir.c_str(), "", 32, "game", "x"), 0);
        soundopen = 1;  // voices without a device: the tests call mix themselves
        mastervol = 128;
        mixerspread = 0;
        soundslowdown = 0;
    }
    void TearDown() override
    {
        stopsample(-1);
        unloadallsamples();
        soundopen = 0;
        soundslowdown = 0;
        resetsoundtable();
        resetmusic();
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    void writebytes(const std::string &name, const void *data, size_t n)
    {
        FILE *f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(data, 1, n, f), n);
        std::fclose(f);
    }
    void write16(const std::string &name, const std::vector<int16_t> &v) { writebytes(name, v.data(), v.size() * 2); }
    // A row of the table as a fixture: name below the sound folder.
    void row(int s, const char *name, int bits, int freq, int loop)
    {
        mystrcpy(sound[s].name, name, SOUNDNAMELEN);
        sound[s].bits = static_cast<int16_t>(bits);
        sound[s].freq = static_cast<int16_t>(freq);
        sound[s].loop = static_cast<int16_t>(loop);
        sound[s].smpmode = 0;
        // The zero mark makes this a built-in row: if its file cannot be loaded the program ends,
        // as the exit test below expects, whereas a row set through changesample only stays
        // silent.
        modmark[s] = 0;
    }
    // A mono 16-bit sample of one value.
    void flat(int s, const char *name, int16_t value, int frames, int loop = -1)
    {
        write16(name, std::vector<int16_t>(static_cast<size_t>(frames), value));
        // 22050 is also the mixing rate, so at rate 1.0 one frame of the file gives one frame of
        // output and a test can count frames directly.
        row(s, name, 16, 22050, loop);
    }
};

// Returns f stereo frames as interleaved values, left first: frame n is at 2n and 2n + 1. Each
// call moves the playing voices on, so the order of calls within a test matters.
std::vector<int16_t> mixframes(int f)
{
    std::vector<int16_t> out(static_cast<size_t>(f) * 2);
    mix(out.data(), f);
    return out;
}

TEST_F(SoundRig, PanSplitsTheMonoProductBetweenTheSides)
{
    flat(10, "a.sw", 10000, 5000);
    struct rowc { int pan, left, right; };
    // m 128, g 255: product 1275000; / 128 = 9960; the off side scales by
    // (255 - p) or p over 16384.
    const rowc rows[] = {{0, 9960, 0}, {128, 9960, 9960}, {255, 0, 9960}, {64, 9960, 64 * 1275000 / 16384},
                         {192, 63 * 1275000 / 16384, 9960}};
    // For pan 64 the left side keeps 9960 and the right gets 64 * 1275000 / 16384 = 4980; for 192
    // the left gets 63 * 1275000 / 16384 = 4902. The previous voice is stopped first, so the new
    // one takes slot 0 and is heard alone.
    for (const rowc &r : rows) {
        stopsample(-1);
        ASSERT_EQ(playsample(10, 255, r.pan, 0), 0);
        const std::vector<int16_t> o = mixframes(16);
        EXPECT_EQ(o[8], r.left) << r.pan;
        EXPECT_EQ(o[9], r.right) << r.pan;
    }
}

TEST_F(SoundRig, ManyLoudVoicesClampToTheSymmetricRange)
{
    flat(10, "up.sw", 32767, 3000);
    flat(11, "down.sw", -32768, 3000);
    // Ten voices of about 32639 each add up to some 326000, far outside 16 bits, so the sum has to
    // be clamped. The lower limit is -32767, not -32768.
    for (int i = 0; i < 10; i++) ASSERT_GE(playsample(10, 255, 128, 0), 0);
    std::vector<int16_t> o = mixframes(8);
    EXPECT_EQ(o[0], 32767);
    stopsample(-1);
    for (int i = 0; i < 10; i++) ASSERT_GE(playsample(11, 255, 128, 0), 0);
    o = mixframes(8);
    EXPECT_EQ(o[0], -32767);
    EXPECT_EQ(o[1], -32767);
}

TEST_F(SoundRig, FadeUpTakesAboutTenSecondsAndFadeDownEndsTheVoiceInAboutFour)
{
    flat(10, "long.sw", 1000, 4000);
    // The last argument makes the voice repeat; 4000 frames last only 0.18 seconds and would end
    // long before the fade does.
    ASSERT_EQ(playsample(10, 255, 128, 1), 0);
    // The volume starts at 1/255 and gains 0.1 a second, so full volume takes (1 - 1/255) / 0.1,
    // about 9.96 seconds or 215 calls of 1024 frames.
    setsamplevol(10, 1, 255, 0.1f);
    int calls = 0;
    while (voices[0].fadestep != 0 && calls < 100000) {
        mixframes(1024);
        calls++;
    }
    const double up = calls * 1024.0 / 22050;
    EXPECT_GT(up, 9.0);
    EXPECT_LT(up, 11.0);
    EXPECT_GE(voices[0].volume, 1.0f);
    mixframes(1024);
    EXPECT_EQ(voices[0].fadestep, 0.0f);  // full volume is kept
    // From full volume at -0.25 a second, silence comes after 4 seconds. A repeating voice has no
    // end of its own, so it is the fade that frees it and drops highestvoice to -1.
    setsamplevol(10, 255, 0, -0.25f);
    calls = 0;
    while (isplaying(10) && calls < 100000) {
        mixframes(1024);
        calls++;
    }
    const double down = calls * 1024.0 / 22050;
    EXPECT_GT(down, 3.5);
    EXPECT_LT(down, 4.5);
    EXPECT_EQ(highestvoice, -1);
}

TEST_F(SoundRig, HalfRateInterpolatesBetweenFrames)
{
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; i++) ramp[static_cast<size_t>(i)] = static_cast<int16_t>(i * 1000 % 30000);
    write16("ramp.sw", ramp);
    row(10, "ramp.sw", 16, 22050, -1);
    ASSERT_EQ(playsample_ex(10, 255, 128, 0, 0.5f), 0);
    int16_t scratch[64];
    float c = 0;
    ASSERT_EQ(gs(scratch, 0, 8, &c), 8);
    EXPECT_FLOAT_EQ(c, 4.0f);
    // At rate 0.5 output frame j lies at source position j / 2, so odd frames fall midway between
    // two values: 500 between 0 and 1000. Eight output frames use up four source frames.
    const int16_t want[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3500};
    for (int j = 0; j < 8; j++) EXPECT_EQ(scratch[j], want[j]) << j;
}

TEST_F(SoundRig, AnEndedSampleGoesOnWithItsLoopRowOnlyWhenThatIsLoaded)
{
    flat(10, "first.sw", 100, 50, 11);
    flat(11, "second.sw", 200, 3000);
    ASSERT_EQ(playsample(10, 255, 128, 0), 0);
    EXPECT_EQ(samplestate[11], 1);  // fetched with the first one
    // 64 frames are asked of a 50-frame sample, so its end falls inside this call and the voice
    // goes on as row 11 in the same slot, with that row's length.
    mixframes(64);
    EXPECT_EQ(voices[0].sample, 11);
    EXPECT_EQ(voices[0].length, 3000);
    stopsample(-1);
    ASSERT_EQ(playsample(10, 255, 128, 0), 0);
    // Row 11 goes away while row 10 still plays, so at the end of row 10 there is nothing to go on
    // with and the voice has to end.
    unloadsample(11);
    mixframes(64);
    EXPECT_EQ(isplaying(-1), 0);
    EXPECT_EQ(highestvoice, -1);
}

TEST_F(SoundRig, ALoopBeyondTheTableEndsTheVoice)
{
    flat(10, "first.sw", 100, 50, 200);  // a mod's value past the highest row
    ASSERT_EQ(playsample(10, 255, 128, 0), 0);
    mixframes(64);
    EXPECT_EQ(isplaying(-1), 0);
}

TEST_F(SoundRig, ASlowedBattleSlowsMonoEffectsButNotStereoMusic)
{
    flat(10, "fx.sw", 100, 3000);
    write16("tune.sw2", std::vector<int16_t>(6000, 5));
    row(11, "tune.sw2", 16, 22050, -1);
    soundslowdown = 3;
    const int a = playsample(10, 255, 128, 0);
    const int b = playsample(11, 255, 128, 0);
    EXPECT_FLOAT_EQ(voices[a].rate, 1.0f / 3);
    EXPECT_FLOAT_EQ(voices[b].rate, 1.0f);
    // 1/3 plus 0.6666 is 0.9999, inside the limits 0.3 and 1.5 and close enough to 1; the stereo
    // voice is passed over.
    changerate(-2, 0.6666f, 0.3f, 1.5f);
    EXPECT_NEAR(voices[a].rate, 1.0f, 0.001f);
    EXPECT_FLOAT_EQ(voices[b].rate, 1.0f);
}

TEST_F(SoundRig, VoicesRunOutAtOneHundredAndTwentyEight)
{
    flat(10, "fx.sw", 100, 3000);
    for (int i = 0; i < VOICES; i++) ASSERT_EQ(playsample(10, 255, 128, 0), i);
    EXPECT_EQ(playsample(10, 255, 128, 0), -1);
    EXPECT_EQ(playsample(10, 0, 128, 0), -1);  // volume 0 plays nothing
    stopsample(-1);
    EXPECT_EQ(highestvoice, -1);
    EXPECT_EQ(playsample(10, 255, 128, 0), 0);
}

TEST_F(SoundRig, StopOfOneSampleLowersTheHighestVoice)
{
    flat(10, "a.sw", 100, 3000);
    flat(11, "b.sw", 100, 3000);
    playsample(10, 255, 128, 0);
    playsample(11, 255, 128, 0);
    playsample(11, 255, 128, 0);
    EXPECT_EQ(highestvoice, 2);
    stopsample(11);
    EXPECT_EQ(highestvoice, 0);
    EXPECT_EQ(isplaying(10), 1);
    EXPECT_EQ(isplaying(11), 0);
}

TEST_F(SoundRig, LoadingGivesThePartsLengths)
{
    std::vector<signed char> bytes(1000, 10);
    writebytes("e8.smp", bytes.data(), bytes.size());
    std::vector<char> riff(200, 0);
    std::memcpy(riff.data(), "RIFF", 4);
    writebytes("r.wv", riff.data(), riff.size());
    write16("big.sw2", std::vector<int16_t>(150000, 1));
    write16("mid.sw2", std::vector<int16_t>(100000, 1));
    write16("odd.sw", std::vector<int16_t>(1, 1));
    writebytes("odd2.sw", "\x01\x02\x03", 3);
    write16("odd3.sw2", std::vector<int16_t>(7, 1));
    struct rowc { const char *name; int bits, freq, state, len, stereo; };
    // Lengths count frames, not bytes or values. r.wv has 200 bytes: less the header that leaves
    // 156, or 78 frames of 2 bytes. big.sw2 has 300000 bytes, 4 to a stereo frame, so 75000; it is
    // streamed (state 2), while the 200000 bytes of mid.sw2 are held in memory (state 1). Bytes
    // that fill no whole frame are dropped: odd2.sw has 3 and gives 1 frame, odd3.sw2 has 14 and
    // gives 3.
    const rowc rows[] = {
        {"e8.smp", 8, 11025, 1, 2000, 0},   // doubled to the device rate
        {"e8.smp", 8, 22050, 1, 1000, 0},
        {"r.wv", 16, 22050, 1, 78, 0},      // 44 header bytes dropped
        {"big.sw2", 16, 22050, 2, 75000, 1},
        {"mid.sw2", 16, 22050, 1, 50000, 1},
        {"odd2.sw", 16, 22050, 1, 1, 0},    // a 16-bit file of odd length
        {"odd3.sw2", 16, 22050, 1, 3, 1},   // stereo with an odd number of values
    };
    int s = 10;
    for (const rowc &r : rows) {
        row(s, r.name, r.bits, r.freq, -1);
        ASSERT_EQ(sound_fetch(s, 0), 1) << r.name;
        EXPECT_EQ(samplestate[s], r.state) << r.name;
        EXPECT_EQ(samplelen[s], r.len) << r.name;
        EXPECT_EQ(samplestereo[s], r.stereo) << r.name;
        s++;
    }
    // Eight-bit data is widened on loading by a factor of 256, so 10 becomes 2560.
    EXPECT_EQ(static_cast<const int16_t *>(sampledata[10])[0], 10 * 256);
}

TEST_F(SoundRig, AStreamedSampleReadsItsFileAtRateOne)
{
    std::vector<int16_t> v(140000);
    for (size_t i = 0; i < v.size(); i++) v[i] = static_cast<int16_t>(i % 2 ? 300 : -300);
    write16("s.sw2", v);
    row(10, "s.sw2", 16, 22050, -1);
    // Rate 0.5 is asked for, but a streamed voice runs at 1.0: after 1024 frames its position is
    // 1024, not 512.
    const int k = playsample_ex(10, 255, 128, 0, 0.5f);
    ASSERT_EQ(k, 0);
    ASSERT_NE(voices[0].stream, nullptr);
    const std::vector<int16_t> o = mixframes(1024);
    EXPECT_FLOAT_EQ(voices[0].position, 1024.0f);
    EXPECT_LT(o[0], 0);
    EXPECT_GT(o[1], 0);
    int calls = 0;
    while (isplaying(10) && calls++ < 100) mixframes(1024);
    EXPECT_EQ(isplaying(10), 0);  // 70000 frames end it
    // 70000 / 1024 is 68.4, so the 69th call ends the voice; one was made above, which leaves 68
    // here.
    EXPECT_EQ(calls, 68);
}

TEST_F(SoundRig, AOneGigabyteFileStreams)
{
    const std::string p = dir + "/huge.sw2";
    FILE *f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // truncate sets the size without a gigabyte being written, and the file then reads as zeros.
    ASSERT_EQ(truncate(p.c_str(), 1LL << 30), 0);
    row(10, "huge.sw2", 16, 22050, -1);
    ASSERT_EQ(playsample(10, 255, 128, 0), 0);
    EXPECT_EQ(samplestate[10], 2);
    EXPECT_EQ(samplelen[10], (1 << 30) / 4);
    for (int i = 0; i < 4; i++) mixframes(1024);
    EXPECT_FLOAT_EQ(voices[0].position, 4096.0f);
}

TEST_F(SoundRig, ABrokenModSampleIsLoggedOnceAndPlaysNothing)
{
    std::vector<char> riff(40, 0);
    std::memcpy(riff.data(), "RIFF", 4);
    writebytes("short.wv", riff.data(), riff.size());
    const std::string full = dir + "/short.wv";
    ASSERT_EQ(changesample(10, full.c_str(), 16, 22050), 10);
    EXPECT_EQ(playsample(10, 255, 128, 0), -1);
    EXPECT_EQ(samplefailed[10], 1);
    EXPECT_EQ(playsample(10, 255, 128, 0), -1);
    const std::string gone = dir + "/gone.sw";
    write16("gone.sw", std::vector<int16_t>(10, 1));
    ASSERT_EQ(changesample(11, gone.c_str(), 16, 22050), 11);
    std::remove(gone.c_str());  // deleted after the mod named it
    EXPECT_EQ(playsample(11, 255, 128, 0), -1);
    EXPECT_EQ(isplaying(-1), 0);
}

TEST_F(SoundRig, AMissingBuiltInSampleEndsTheProgramNamingTheFile)
{
    row(10, "rawsound/nothere.sw", 16, 22050, -1);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program, and
    // matches the pattern against what the child wrote to stderr.
    EXPECT_EXIT(playsample(10, 255, 128, 0), testing::ExitedWithCode(1), "cannot load sound file '.*nothere.sw'");
    std::vector<char> riff(40, 0);
    std::memcpy(riff.data(), "RIFF", 4);
    writebytes("short.wv", riff.data(), riff.size());
    row(11, "short.wv", 16, 22050, -1);
    EXPECT_EXIT(playsample(11, 255, 128, 0), testing::ExitedWithCode(1), "rif sample to short");
}

TEST_F(SoundRig, RawBuffersPlayInPlaceAndEndTheirVoice)
{
    static int16_t frames[40];
    for (int16_t &x : frames) x = 1000;
    ASSERT_EQ(ps16(frames, 40, 255, 128, 0), 0);
    EXPECT_EQ(voices[0].sample, RAWSAMPLE);
    // Asking for 64 frames of a 40-frame buffer runs past its end, and a raw voice has no table
    // row to go on with, so it ends here.
    const std::vector<int16_t> o = mixframes(64);
    EXPECT_EQ(o[0], 996);  // 128 * 1000 * 255 / 256 / 128
    EXPECT_EQ(isplaying(-1), 0);
    const signed char b[4] = {1, 2, 3, 4};
    EXPECT_EQ(sps8(b, 4, 0, 128, 0), -1);
    EXPECT_EQ(sps8(b, 4, 255, 128, 0), 0);
    EXPECT_EQ(voices[0].length, 4);
}

TEST_F(SoundRig, TheCallbackMixesLargeBuffersInPieces)
{
    flat(10, "a.sw", 1000, 200000);
    ASSERT_EQ(playsample(10, 255, 128, 0), 0);
    // A stereo frame takes four bytes, so the callback is asked for 100000 frames at once. The
    // sample lasts 200000, so the last left value, at index 2 * 99999, must still be 996; a zero
    // there would mean the tail was not mixed.
    std::vector<uint8_t> stream(100000 * 4);
    snd_sdl(nullptr, stream.data(), static_cast<int>(stream.size()));
    EXPECT_FLOAT_EQ(voices[0].position, 100000.0f);
    const int16_t *o = reinterpret_cast<const int16_t *>(stream.data());
    EXPECT_EQ(o[2 * 99999], 996);
}

// Run with the thread checker (VRN_TSAN): the main thread plays, fades and
// stops while another thread mixes as the audio callback does.
TEST_F(SoundRig, PlayStopAndFadeWhileTheCallbackMixes)
{
    flat(10, "a.sw", 1000, 3000, -1);
    // Row 11 lasts 300 frames and goes on with row 10, so the mixing thread also changes rows
    // while the main thread starts and stops row 10.
    flat(11, "b.sw", 500, 300, 10);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<int16_t> out(2048);
        while (!done.load()) mix(out.data(), 1024);
    });
    for (int i = 0; i < 2000; i++) {
        // The result is not checked, because how many voices are free depends on the timing of the
        // two threads. One start in seven repeats and ends only through a stop or a fade.
        playsample(i % 3 ? 10 : 11, 200, i % 256, i % 7 == 0);
        if (i % 5 == 0) setsamplevol(-1, -1, 0, -0.25f);
        if (i % 11 == 0) stopsample(10);
        if (i % 97 == 0) stopsample(-1);
        changerate(-2, 0.01f, 0.3f, 1.5f);
    }
    done = true;
    audio.join();
    stopsample(-1);
    EXPECT_EQ(highestvoice, -1);
}

// Music: lists from the table's loop values.
class MusicRig : public SoundRig {
protected:
    // The base rig must run first, as it resets the table and the music state. The loop values of
    // the first 128 rows are then cleared so that the lists hold the tunes written here: 56 to 60
    // in -2, five battle tunes in -4 and the title tune 55 in -5. A list is built on its first
    // use, so its rows have to be in place before a test picks from it.
    void SetUp() override
    {
        SoundRig::SetUp();
        settings.soundmode = 1;
        settings.musicvol = 255;
        musicon = 1;
        for (int i = 0; i < 128; i++) sound[i].loop = -1;
        const int general[] = {56, 57, 58, 59, 60};
        for (int t : general) tunerow(t, -2);
        tunerow(55, -5);
        tunerow(76, -4);
        tunerow(77, -4);
        tunerow(94, -4);
        tunerow(95, -4);
        tunerow(96, -4);
    }
    void TearDown() override
    {
        settings.soundmode = 0;
        musicon = 1;
        SoundRig::TearDown();
    }
    void tunerow(int s, int loop)
    {
        char name[40];
        std::snprintf(name, sizeof name, "t%d.sw2", s);
        write16(name, std::vector<int16_t>(400, static_cast<int16_t>(s)));
        row(s, name, 16, 22050, loop);
    }
};

TEST_F(MusicRig, FourPicksNeverRepeatTheThreeBefore)
{
    for (int round = 0; round < 50; round++) {
        int last[3] = {-1, -1, -1};
        for (int i = 0; i < 4; i++) {
            // With five tunes and three of them barred there are still two to choose from. The
            // record in last starts afresh each round, so tunes are compared only within a round.
            const int t = picktune(-2);
            EXPECT_TRUE(t >= 56 && t <= 60);
            EXPECT_TRUE(t != last[0] && t != last[1] && t != last[2]) << round << " " << i;
            last[2] = last[1], last[1] = last[0], last[0] = t;
        }
    }
}

TEST_F(MusicRig, AListIsBuiltOnceAndAnEmptyListPlaysNothing)
{
    picktune(-2);
    tunerow(61, -2);  // added after the first use: not in the list
    for (int i = 0; i < 100; i++) EXPECT_NE(picktune(-2), 61);
    // -9 is a valid list that has no rows and gives -1, whereas -10 is not accepted as a list and
    // ends the program.
    EXPECT_EQ(picktune(-9), -1);
    EXPECT_EXIT(picktune(-10), testing::ExitedWithCode(1), "bad type");
}

TEST_F(MusicRig, ABattleTuneIsFollowedByABattleTune)
{
    startmusic(-4, 0);
    ASSERT_EQ(isplaying(-1), 1);
    const int first = voices[0].sample;
    EXPECT_EQ(sound[first].loop, -4);
    for (int k = 0; k < 6; k++) {
        const int t = customloop(curtune);
        EXPECT_EQ(sound[t].loop, -4) << k;
    }
    // The voice hands itself over when the tune ends.
    std::vector<int16_t> out(2048);
    // A tune file holds 400 values, or 200 stereo frames, so one call of 256 frames runs past its
    // end. The count only bounds the loop should the voice never change.
    for (int i = 0; i < 4 && voices[0].sample == first; i++) mix(out.data(), 256);
    EXPECT_NE(voices[0].sample, -1);
    EXPECT_EQ(sound[voices[0].sample].loop, -4);
}

TEST_F(MusicRig, TheMenuTuneGoesOnWithTheRowAfterIt)
{
    startmusic(-1, 1);
    EXPECT_EQ(isplaying(55), 1);
    EXPECT_EQ(curtune, 55);
    EXPECT_EQ(nexttune, 56);
    EXPECT_NEAR(voices[0].volume, 1.0f / 255, 1e-6);
    EXPECT_FLOAT_EQ(voices[0].fadestep, 0.1f);
    EXPECT_EQ(customloop(55), 56);
}

TEST_F(MusicRig, StartingThePlayingTuneChangesNothing)
{
    flat(10, "fx.sw", 100, 3000);
    startmusic(-1, 0);
    playsample(10, 255, 128, 0);
    startmusic(-1, 0);
    EXPECT_FLOAT_EQ(voices[1].fadestep, 0.0f);  // the effect is not faded
    EXPECT_EQ(isplaying(10), 1);
}

TEST_F(MusicRig, MusicOffFadesEverythingAndStartsNothing)
{
    flat(10, "fx.sw", 100, 3000);
    playsample(10, 255, 128, 0);
    musicon = 0;
    startmusic(-1, 0);
    EXPECT_EQ(isplaying(55), 0);
    EXPECT_FLOAT_EQ(voices[0].fadestep, -0.25f);
    settings.soundmode = 0;  // sound off: nothing at all
    stopsample(-1);
    playsample(10, 255, 128, 0);
    startmusic(-1, 0);
    EXPECT_FLOAT_EQ(voices[0].fadestep, 0.0f);
}

// The main menu starts the title tune again only once no music plays: a tune
// that followed it is left to play.
TEST_F(MusicRig, TheMenuStartsTheTitleTuneOnlyWhenNoMusicPlays)
{
    playsample(57, 255, 128, 0);
    menumusicpass();
    EXPECT_EQ(isplaying(55), 0);
    EXPECT_EQ(isplaying(57), 1);
    EXPECT_FLOAT_EQ(voices[0].fadestep, 0.0f) << "the playing tune is not faded";
    stopsample(-1);
    menumusicpass();
    EXPECT_EQ(isplaying(55), 1);
    EXPECT_EQ(musicchange, 1) << "the next game screen changes the music";
    settings.musicvol = 0;
    stopsample(-1);
    menumusicpass();
    EXPECT_EQ(isplaying(55), 0) << "no volume, no music";
}

// A turn opening: the era's music fades in unless a tune of it plays; the
// title tune the menu started gives way to it.
TEST_F(MusicRig, ATurnOpensWithTheErasMusic)
{
    struct row {
        const char *what;
        void (*before)();
        bool changed;
    };
    const row rows[] = {
        {"silence", [] {}, true},
        {"the menu's title tune", [] { startmusic(-1, 0); }, true},
        {"a tune of the era already plays", [] { playsample(58, 255, 128, 0); }, false},
        {"the title tune's follower plays on", [] {
             startmusic(-1, 0);
             // Stopping 55 frees voice 0 and 56 takes it, so the checks on voice 0 below look at
             // the follower.
             stopsample(55);
             playsample(56, 255, 128, 0);
         }, false},
    };
    // The row after the last tune of the era, queued when that tune starts.
    tunerow(61, -3);
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        stopsample(-1);
        musicchange = 0;
        r.before();
        // Where nothing should change, voice 0 must keep both its sample and a fade step of 0; a
        // replaced tune shows in the first, a fade out in the second.
        const int was = voices[0].sample;
        turnmusic(1);
        EXPECT_EQ(musicchange, 0);
        if (!r.changed) {
            EXPECT_EQ(voices[0].sample, was);
            EXPECT_FLOAT_EQ(voices[0].fadestep, 0.0f);
            continue;
        }
        EXPECT_EQ(musicplaying(), 1);
        EXPECT_TRUE(curtune >= 56 && curtune <= 60) << curtune;
        EXPECT_EQ(isplaying(curtune), 1);
    }
}

}  // namespace
