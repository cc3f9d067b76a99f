// The HUD's texts, their places and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/hud_text.h"

namespace {

// A GameState is set up field by field and passed to hudLines, whose list is checked for text,
// place, colour and order. Money, population, mode and date are there in each test; the message
// goes in before the date, while coordinates and counters follow it. Tests therefore find lines by
// index, and a change of order breaks them even if the screen looks the same.
class RenderHudTextTest : public ::testing::Test {
protected:
    void SetUp() override { state = GameState(); }
    GameState state;

    std::vector<std::string> texts(float x = 0, float z = 0, float heading = 0) const {
        std::vector<std::string> out;
        for (const HudLine& line : hudLines(state, x, z, heading)) out.push_back(line.text);
        return out;
    }
};

TEST_F(RenderHudTextTest, StartOfGameShowsMoneyPopulationModeAndDate) {
    std::vector<HudLine> lines = hudLines(state, 0, 0, 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Dinheiro     100000000");
    EXPECT_EQ(lines[1].text, "Populacao    0");
    EXPECT_EQ(lines[2].text, "Modo: F");
    EXPECT_EQ(lines[3].text, "1 / 1 / 2012");
    const float places[4][2] = {{5, 15}, {5, 30}, {5, 45}, {460, 15}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].x, places[i][0]);
        EXPECT_EQ(lines[i].y, places[i][1]);
        EXPECT_EQ(lines[i].rgb[0] + lines[i].rgb[1] + lines[i].rgb[2], 0.0f) << "black by day";
    }
}

TEST_F(RenderHudTextTest, MoneyAndPopulationRoundWithoutSeparators) {
    // The half rounds up to 1234568, and 2.49 rounds down to 2.
    state.money = 1234567.5;
    state.population = 2.49;
    state.alignMode = 1;
    std::vector<std::string> t = texts();
    EXPECT_EQ(t[0], "Dinheiro     1234568");
    EXPECT_EQ(t[1], "Populacao    2");
    EXPECT_EQ(t[2], "Modo: I");
    // This is beyond the range of a 64-bit integer, so the text has to come from the double
    // itself.
    state.money = -5e20;
    EXPECT_EQ(texts()[0], "Dinheiro     -500000000000000000000");
}

// Truncating turns -0.9 into a plain 0, while rounding the heading -0.4 keeps the sign as "-0". A
// heading of 359.6 becomes 360 and does not wrap to 0. The last row goes past integer ranges: 3e9
// does not fit 32 bits, and -1e30f prints the exact value of the nearest float.
TEST_F(RenderHudTextTest, CoordinatesTruncateTowardZeroAndHeadingRounds) {
    state.coordinatesOn = 1;
    struct Case {
        float x, z, heading;
        const char *xText, *zText, *headingText;
    } cases[] = {
        {-3.7f, 3.7f, 359.6f, "X = -3", "Z = 3", "o = 360"},
        {0.4f, -0.9f, -0.4f, "X = 0", "Z = 0", "o = -0"},
        {199.99f, -200, 90, "X = 199", "Z = -200", "o = 90"},
        {3e9f, -1e30f, 0, "X = 3000000000", "Z = -1000000015047466219876688855040", "o = 0"},
    };
    for (const Case& c : cases) {
        std::vector<HudLine> lines = hudLines(state, c.x, c.z, c.heading);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[4].text, c.xText);
        EXPECT_EQ(lines[5].text, c.zText);
        EXPECT_EQ(lines[6].text, c.headingText);
        EXPECT_EQ(lines[4].y, 300);
        EXPECT_EQ(lines[5].y, 330);
        EXPECT_EQ(lines[6].y, 360);
    }
    // Converting NaN to an integer type is undefined in C++, so it needs a text of its own.
    EXPECT_EQ(truncatedInt(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST_F(RenderHudTextTest, CountersListResidencesCommercesIndustries) {
    state.countersOn = 1;
    state.residenceCount = 7;
    state.commerceCount = 3;
    state.industryCount = 11;
    std::vector<HudLine> lines = hudLines(state, 0, 0, 0);
    // The four standing lines plus one for all three counters, which comes after the date at index
    // 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].text, "r: 7  c: 3  i: 11");
    EXPECT_EQ(lines[4].x, 5);
    EXPECT_EQ(lines[4].y, 380);
}

TEST_F(RenderHudTextTest, MessageOnlyByDayInOrangeRedBeforeTheDate) {
    struct Case {
        byte night;
        int messageOn;
        bool shown;
    } cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, false}};
    // The message takes index 3 and pushes the date to index 4, so the date is read from the back
    // of the list. At night the message stays away even when switched on, leaving four lines.
    for (const Case& c : cases) {
        state.night = c.night;
        state.messageOn = c.messageOn;
        std::vector<HudLine> lines = hudLines(state, 0, 0, 0);
        ASSERT_EQ(lines.size(), c.shown ? 5u : 4u);
        if (c.shown) {
            EXPECT_EQ(lines[3].text, "AMAR A DEUS SOBRE TUDO");
            EXPECT_EQ(lines[3].x, 200);
            EXPECT_EQ(lines[3].y, 45);
            EXPECT_EQ(lines[3].rgb[0], 1.0f);
            EXPECT_EQ(lines[3].rgb[1], 0.3f);
            EXPECT_EQ(lines[3].rgb[2], 0.1f);
        }
        const HudLine& date = lines.back();
        // Red and green together make yellow; by day both are zero, which leaves black.
        EXPECT_EQ(date.rgb[0], c.night ? 1.0f : 0.0f) << "yellow at night";
        EXPECT_EQ(date.rgb[1], c.night ? 1.0f : 0.0f);
        EXPECT_EQ(date.rgb[2], 0.0f);
    }
}

}  // namespace
