// Shared set-up for the city simulation tests: a fresh game, recorded sound,
// a fixed calendar second for the generator, and small record builders.
#pragma once
#include <gtest/gtest.h>
#include <ctime>
#include <string>
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/game_rand.h"
#include "world/city.h"
#include "world/game_state.h"

namespace simtest {

constexpr std::time_t fixedSecond = 1700000000;
// The second the game's clock reads; tests move it to pick the draws.
inline std::time_t clockSecond = fixedSecond;
inline std::time_t fixedClock() { return clockSecond; }

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setAudioBackend(recordingAudioBackend());
        recordedAudio().clear();
        clockSecond = fixedSecond;
        setCalendarSource(fixedClock);
    }
    void TearDown() override {
        setCalendarSource(nullptr);
        setAudioBackend(nullptr);
        recordedAudio().clear();
        resetGame();
    }
};

inline int toneCount() {
    int n = 0;
    for (const AudioEvent& e : recordedAudio()) {
        if (e.kind == AudioEvent::tone) {
            EXPECT_EQ(e.frequencyHz, 1000);
            EXPECT_EQ(e.durationMs, 250);
            ++n;
        }
    }
    return n;
}

inline int playCount(const std::string& path) {
    int n = 0;
    for (const AudioEvent& e : recordedAudio()) {
        if (e.kind == AudioEvent::play && e.path == path) {
            EXPECT_FALSE(e.loop);
            ++n;
        }
    }
    return n;
}

inline Building building(float x, float z, int built = 1, float height = 2) {
    Building b;
    b.x = x;
    b.z = z;
    b.built = built;
    b.height = height;
    return b;
}

// Appends a building and keeps its kind's counter in step with the collection.
inline void addResidence(const Building& b) { residences.push_back(b); ++game.residenceCount; }
inline void addIndustry(const Building& b) { industries.push_back(b); ++game.industryCount; }
inline void addCommerce(const Building& b) { commerces.push_back(b); ++game.commerceCount; }

// The two draws a placement makes in calendar second `second`.
struct Draws {
    int buildDays;
    int growDays;
};
inline Draws drawsAt(std::time_t second) {
    seedGameRand(static_cast<unsigned>(second));
    int first = gameRand();
    int second_ = gameRand();
    return {first % 10 + 5, second_ % 30 + 5};
}

// The draw a growth step makes in calendar second `second`.
inline int growthDrawAt(std::time_t second) {
    seedGameRand(static_cast<unsigned>(second));
    return gameRand() % 100;
}

// A calendar second from which a growth step draws `r`.
inline std::time_t secondDrawing(int r) {
    std::time_t s = fixedSecond;
    while (growthDrawAt(s) != r) ++s;
    return s;
}

}  // namespace simtest
