// The SDL2_mixer sound device: files by name (backslash paths too), once or
// looping (streamed), one at a time, kept, silence for bad files, the blocking tone,
// and the silent fallback when no device can be opened.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/sdl_mixer_api.h"

namespace {

using Clock = std::chrono::steady_clock;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

long long elapsedMs(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

void putLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A mono 16-bit WAV of a 440 Hz sine lasting `ms` milliseconds.
std::string makeWav(int ms) {
    const int rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(rate * ms / 1000);
    std::string wav = "RIFF";
    putLE(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);
    putLE(wav, 1, 2);
    putLE(wav, 1, 2);
    putLE(wav, rate, 4);
    putLE(wav, rate * 2, 4);
    putLE(wav, 2, 2);
    putLE(wav, 16, 2);
    wav += "data";
    putLE(wav, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        auto v = static_cast<std::int16_t>(6000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        putLE(wav, static_cast<std::uint16_t>(v), 2);
    }
    return wav;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// 16-bit little-endian samples of a file, after `skip` header bytes.
std::vector<std::int16_t> readSamples(const std::string& path, size_t skip) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    for (size_t i = skip; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    return samples;
}

// Root-mean-square level in decibels below full scale.
double rmsDbfs(std::vector<std::int16_t>::const_iterator from, std::vector<std::int16_t>::const_iterator to) {
    double sum = 0;
    for (auto it = from; it != to; ++it) sum += double(*it) * *it;
    return 20 * std::log10(std::sqrt(sum / double(to - from)) / 32768);
}

class AudioSdlTest : public ::testing::Test {
protected:
    std::string dir;

    // A folder of this process's own: the test command runs these tests in
    // parallel processes, and one case removes the file another one plays.
    void SetUp() override {
        dir = std::string(VILAROTA_BINARY_DIR) + "/audio_sdl_test." + std::to_string(getpid());
        std::string mk = "mkdir -p '" + dir + "'";
        ASSERT_EQ(std::system(mk.c_str()), 0);
        writeFile(dir + "/short.wav", makeWav(60));
    }
    void TearDown() override {
        closeSdlAudio();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::string rm = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(rm.c_str()), 0);
    }
    std::string file(const char* name) const { return dir + "/" + name; }
};

class AudioSdlDummyTest : public AudioSdlTest {
protected:
    void SetUp() override {
        AudioSdlTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(openSdlAudio());
    }
};

// SDL would catch Ctrl-C and kill requests and queue them as events that the
// game never reads, leaving a game that cannot be stopped from outside.
TEST_F(AudioSdlDummyTest, InterruptAndTerminateStillEndTheGame) {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction action;
        ASSERT_EQ(sigaction(sig, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << sig;
    }
}

TEST_F(AudioSdlDummyTest, OnceEndsLoopGoesOnUntilStopped) {
    const std::string path = file("short.wav");
    playSound(path.c_str(), false);
    EXPECT_TRUE(sdlSoundPlaying());
    sleepMs(400);
    EXPECT_FALSE(sdlSoundPlaying()) << "a 60 ms sound played once has ended";

    playSound(path.c_str(), true);
    sleepMs(400);
    EXPECT_TRUE(sdlSoundPlaying()) << "the loop goes on";
    stopSound();
    EXPECT_FALSE(sdlSoundPlaying());
}

TEST_F(AudioSdlDummyTest, NewSoundReplacesTheLoop) {
    const std::string path = file("short.wav");
    playSound(path.c_str(), true);
    playSound(path.c_str(), false);
    sleepMs(400);
    EXPECT_FALSE(sdlSoundPlaying()) << "the loop was replaced by a sound played once";
}

TEST_F(AudioSdlDummyTest, GamePathsWithBackslashesAreFound) {
    const std::string gamePath = dir + "\\short.wav";
    playSound(gamePath.c_str(), true);
    EXPECT_TRUE(sdlSoundPlaying());
}

// A sound played once is decoded whole and kept; a loop is streamed from a
// file it keeps open. Either plays on when asked again after the file is gone.
TEST_F(AudioSdlDummyTest, SoundIsReadOnceAndKeptByPath) {
    for (bool loop : {false, true}) {
        const std::string path = file(loop ? "kept_loop.wav" : "kept_once.wav");
        writeFile(path, makeWav(loop ? 60 : 600));
        playSound(path.c_str(), loop);
        ASSERT_TRUE(sdlSoundPlaying()) << "loop " << loop;
        std::remove(path.c_str());
        playSound(path.c_str(), loop);
        EXPECT_TRUE(sdlSoundPlaying()) << "loop " << loop << ": played again after the file is gone";
        stopSound();
    }
}

struct BadFileCase {
    const char* name;
    std::string bytes;  // written to the file unless `missing`
    bool missing;
};

class AudioSdlBadFileTest : public AudioSdlDummyTest,
                            public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(AudioSdlBadFileTest, SilenceWithoutAMessage) {
    const BadFileCase& c = GetParam();
    const std::string path = file(c.name);
    std::remove(path.c_str());
    if (!c.missing) writeFile(path, c.bytes);

    const std::string good = file("short.wav");
    for (bool loop : {true, false}) {  // streamed and decoded whole
        playSound(good.c_str(), true);
        ::testing::internal::CaptureStderr();
        playSound(path.c_str(), loop);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(sdlSoundPlaying()) << "loop " << loop << ": the request replaced the loop with silence";
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioSdlBadFileTest,
    ::testing::Values(BadFileCase{"missing.wav", "", true}, BadFileCase{"empty.wav", "", false},
                      BadFileCase{"garbage.wav", std::string(5000, '\x7f'), false},
                      BadFileCase{"cut.wav", makeWav(60).substr(0, 30), false}),
    [](const auto& info) {
        std::string s = info.param.name;
        return s.substr(0, s.find('.'));
    });

TEST_F(AudioSdlDummyTest, HugeClaimedLengthPlaysOnlyWhatIsThere) {
    const std::string path = file("lying.wav");
    writeFile(path, makeWav(60).replace(40, 4, "\xff\xff\xff\x7f"));
    ::testing::internal::CaptureStderr();
    playSound(path.c_str(), false);
    sleepMs(400);
    EXPECT_FALSE(sdlSoundPlaying()) << "ended after the samples in the file";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(AudioSdlDummyTest, ToneBlocksForItsDuration) {
    for (int ms : {250, 40}) {
        const auto start = Clock::now();
        playTone(1000, ms);
        EXPECT_GE(elapsedMs(start), ms) << ms << " ms tone";
    }
}

// The refusal beep must not drown in the music. The tone is measured as the
// device plays it: SDL's disk driver writes the mixed output to a file, in
// which the tone is the stretch between the first and the last sample that
// is not silent. The music plays at its file's own level (full volume, mono
// copied to both channels), so its average is taken over the whole loop in
// the file.
TEST_F(AudioSdlTest, ToneIsAtLeastAsLoudAsTheMusicOnAverage) {
    const std::string out = file("device_output.raw");
    std::remove(out.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ASSERT_TRUE(openSdlAudio());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    std::string error;
    const SdlMixerApi* mixer = sdlMixerApi(error);
    ASSERT_NE(mixer, nullptr) << error;
    ASSERT_TRUE(mixer->QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS) << "the recording is read as 16-bit samples";
    playTone(1000, 250);
    closeSdlAudio();

    const std::vector<std::int16_t> played = readSamples(out, 0);
    auto first = std::find_if(played.begin(), played.end(), [](std::int16_t v) { return v != 0; });
    auto last = std::find_if(played.rbegin(), played.rend(), [](std::int16_t v) { return v != 0; }).base();
    ASSERT_GT(last - first, 2 * 44) << "at least a millisecond of tone was recorded";
    const double tone = rmsDbfs(first, last);

    const std::vector<std::int16_t> music = readSamples(std::string(VILAROTA_SOURCE_DIR) + "/ArquivosJogo/mus.wav", 44);
    ASSERT_GT(music.size(), 22050u);
    const double musicAverage = rmsDbfs(music.begin(), music.end());
    EXPECT_GE(tone, musicAverage) << "tone " << tone << " dBFS, music " << musicAverage << " dBFS on average";
}

TEST_F(AudioSdlDummyTest, ToneLeavesTheBackgroundLoopPlaying) {
    const std::string path = file("short.wav");
    playSound(path.c_str(), true);
    playTone(1000, 50);
    EXPECT_TRUE(sdlSoundPlaying());
}

TEST_F(AudioSdlDummyTest, OddTonesDoNotFail) {
    for (int hz : {0, -5, 1, 30000}) playTone(hz, 5);
    playTone(1000, 0);
    playTone(1000, -100);
    SUCCEED();
}

TEST_F(AudioSdlTest, NoDeviceRunsSilentWithOneLineAndABlockingTone) {
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(openSdlAudio());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("Vilarota: no audio device", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "exactly one line: " << said;

    ::testing::internal::CaptureStderr();
    const std::string path = file("short.wav");
    playSound(path.c_str(), true);
    EXPECT_FALSE(sdlSoundPlaying());
    stopSound();
    const auto start = Clock::now();
    playTone(1000, 250);
    EXPECT_GE(elapsedMs(start), 250);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// At start-up the music is asked for before the device opens (after the
// first frame). What was last asked for by then decides what plays: the loop
// from the file opened at the request, even if the file has gone since; a
// sound played once or a stop in between leaves silence.
struct WaitCase {
    const char* name;
    bool removeFileBeforeOpening;
    bool onceAfterLoop;
    bool stopAfterLoop;
    bool playing;
};

class AudioSdlWaitTest : public AudioSdlTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(AudioSdlWaitTest, LastRequestPlaysOnceTheDeviceOpens) {
    const WaitCase& c = GetParam();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string path = file("waiting_loop.wav");
    writeFile(path, makeWav(60));
    openSdlAudioLater();
    playSound(path.c_str(), true);
    if (c.onceAfterLoop) playSound(file("short.wav").c_str(), false);
    if (c.stopAfterLoop) stopSound();
    const auto start = Clock::now();
    playTone(1000, 40);
    EXPECT_GE(elapsedMs(start), 40) << "a tone waits out its duration before the device is there";
    EXPECT_FALSE(sdlSoundPlaying()) << "nothing plays before the device opens";
    if (c.removeFileBeforeOpening) std::remove(path.c_str());
    ASSERT_TRUE(finishOpeningSdlAudio());
    sleepMs(200);
    EXPECT_EQ(sdlSoundPlaying(), c.playing);
    stopSound();
    EXPECT_FALSE(sdlSoundPlaying());
    playSound(path.c_str(), true);
    EXPECT_EQ(sdlSoundPlaying(), c.playing || !c.removeFileBeforeOpening) << "a loop that started is kept by path";
}

INSTANTIATE_TEST_SUITE_P(Requests, AudioSdlWaitTest,
                         ::testing::Values(WaitCase{"loop", false, false, false, true},
                                           WaitCase{"loop_file_gone", true, false, false, true},
                                           WaitCase{"then_once", false, true, false, false},
                                           WaitCase{"then_stop", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSdlTest, WaitingForAMissingDeviceEndsInSilence) {
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    openSdlAudioLater();
    playSound(file("short.wav").c_str(), true);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(finishOpeningSdlAudio());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("Vilarota: no audio device", 0), 0u) << said;
    EXPECT_FALSE(sdlSoundPlaying());
}

TEST_F(AudioSdlTest, ClosedDeviceFallsBackToDefaultSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(openSdlAudio());
    closeSdlAudio();
    setAudioBackend(recordingAudioBackend());
    recordedAudio().clear();
    ASSERT_TRUE(openSdlAudio()) << "the device opens again after closing";
    playSound(file("short.wav").c_str(), false);
    EXPECT_TRUE(recordedAudio().empty()) << "the device replaced the previous back end";
    EXPECT_TRUE(sdlSoundPlaying());
}

}  // namespace
