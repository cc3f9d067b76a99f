// The graph's arithmetic: axes that cover their values with round ticks,
// places that stay finite and inside the plot for any input, at most two
// points per pixel column that still keep every peak, and short labels.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "render/graph_scale.h"

namespace {

// Both serve as hostile input to the axis functions; inf also seeds the running minima and maxima
// further down.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// 1, 2 or 5 times a power of ten, within rounding.
bool isRoundStep(double step) {
    // The floor of the logarithm leaves f from 1 up to 10: a step of 20 has power 10 and f 2. Ten
    // is accepted as well because rounding in log10 can land one power too low. A zero or negative
    // step makes f NaN, which matches nothing.
    double power = std::pow(10.0, std::floor(std::log10(step)));
    double f = step / power;
    for (double nice : {1.0, 2.0, 5.0, 10.0})
        if (std::fabs(f - nice) < 1e-9 * nice) return true;
    return false;
}

TEST(GraphScale, AxesCoverTheirValuesWithRoundTicks) {
    const struct {
        double smallest, largest;
        int wanted;
    } cases[] = {
        {0, 100, 5},        {0, 1, 2},           {-3.5e6, 1.2e8, 5},  {3, 3, 5},          {-5, -5, 4},
        {0, 0, 5},          {1e300, 1e300, 5},   {-1e300, 1e300, 5},  {-DBL_MAX, DBL_MAX, 5},
        {DBL_MAX, DBL_MAX, 3}, {0, std::numeric_limits<double>::denorm_min(), 5},
        {1e16, 1e16 + 2, 5}, {100000000, 100001000, 5}, {7, 2, 5},   {0.001, 0.002, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.smallest << ", " << c.largest << "] wanting " << c.wanted);
        AxisScale a = chooseAxis(c.smallest, c.largest, c.wanted);
        ASSERT_TRUE(std::isfinite(a.low) && std::isfinite(a.high));
        EXPECT_LT(a.low, a.high);
        // The bounds may come in either order, as in {7, 2}, so they are sorted before comparing.
        EXPECT_LE(a.low, std::min(c.smallest, c.largest));
        EXPECT_GE(a.high, std::max(c.smallest, c.largest));
        // Has to stop the test here, since ticks[0] and ticks[1] are read below.
        ASSERT_GE(a.ticks.size(), 2u);
        // Wanting 5 allows up to 7 ticks; wanting 1 counts as 2 and allows 4.
        EXPECT_LE(a.ticks.size(), static_cast<std::size_t>(std::max(2, c.wanted) + 2));
        for (std::size_t i = 0; i < a.ticks.size(); ++i) {
            EXPECT_TRUE(std::isfinite(a.ticks[i]));
            EXPECT_GE(a.ticks[i], a.low);
            EXPECT_LE(a.ticks[i], a.high);
            if (i > 0) {
                // Strictly rising matters near 1e16, where neighbouring doubles are 2 apart: a
                // finer step would repeat a tick.
                EXPECT_LT(a.ticks[i - 1], a.ticks[i]);
            }
        }
        // Ticks on ordinary ranges are evenly spaced by a round step.
        if (std::fabs(c.largest - c.smallest) > 1e-300 && std::fabs(c.largest - c.smallest) < 1e15 &&
            std::fabs(c.largest) < 1e15) {
            // Flat ranges, the denormal one and those from 1e15 up don't get here, as a double
            // can't be relied on to hold a round step there.
            double step = a.ticks[1] - a.ticks[0];
            EXPECT_TRUE(isRoundStep(step)) << step;
        }
    }
}

TEST(GraphScale, FlatLinesReachZeroAndAFlatZeroGetsAUnit) {
    EXPECT_EQ(chooseAxis(3, 3, 5).low, 0);
    EXPECT_EQ(chooseAxis(-5, -5, 5).high, 0);
    AxisScale zero = chooseAxis(0, 0, 5);
    EXPECT_EQ(zero.low, 0);
    EXPECT_EQ(zero.high, 1);
    AxisScale simple = chooseAxis(0, 100, 5);
    // Exact equality holds because 0 and 100 are themselves ticks, not just covered by the axis.
    EXPECT_EQ(simple.ticks.front(), 0);
    EXPECT_EQ(simple.ticks.back(), 100);
}

TEST(GraphScale, NoTickReadsMinusZero) {
    for (const AxisScale& a : {chooseAxis(-0.5, 0.5, 5), chooseAxis(-30, 70, 5), chooseAxis(-0.0, -0.0, 3)})
        for (double t : a.ticks)
            if (t == 0) {
                // Minus zero compares equal to 0, so only the sign bit tells them apart.
                EXPECT_FALSE(std::signbit(t));
            }
}

TEST(GraphScale, PlacesStayInsideThePlotForAnyValue) {
    // The last axis is built from NaN and infinity: even that one must give usable places.
    const AxisScale axes[] = {chooseAxis(0, 100, 5), chooseAxis(-DBL_MAX, DBL_MAX, 5), chooseAxis(5, 5, 5),
                              chooseAxis(1e300, 1e300, 3), chooseAxis(nan, inf, 5)};
    const double values[] = {0, -0.0, 1, -1, 100, 1e300, -1e300, DBL_MAX, -DBL_MAX, inf, -inf, nan,
                             std::numeric_limits<double>::denorm_min()};
    for (const AxisScale& a : axes)
        for (double v : values) {
            double f = axisFraction(a, v);
            // NaN fails both comparisons, so a place that isn't a number fails here too.
            EXPECT_TRUE(f >= 0 && f <= 1) << v << " on [" << a.low << ", " << a.high << "] gives " << f;
        }
    AxisScale simple = chooseAxis(0, 100, 5);
    EXPECT_EQ(axisFraction(simple, 0), 0);
    EXPECT_EQ(axisFraction(simple, 100), 1);
    EXPECT_EQ(axisFraction(simple, 50), 0.5);
    // The width of this axis overflows to infinity, so a plain (v - low) / (high - low) would give
    // 0 instead of the middle.
    EXPECT_EQ(axisFraction(chooseAxis(-DBL_MAX, DBL_MAX, 5), 0), 0.5);
}

TEST(GraphScale, MonthsSpanThePlotAndOneStandsInTheMiddle) {
    // The places follow index / (count - 1), so month 1 of 3 stands at 1/2. A count of one would
    // divide 0 by 0, hence the fixed middle.
    EXPECT_EQ(monthFraction(0, 1), 0.5);
    EXPECT_EQ(monthFraction(0, 0), 0.5);
    EXPECT_EQ(monthFraction(0, 100000), 0);
    EXPECT_EQ(monthFraction(99999, 100000), 1);
    EXPECT_EQ(monthFraction(1, 3), 0.5);
}

TEST(GraphScale, FewMonthsAreAllKept) {
    // 1400 is exactly two per column for 700 columns, the largest count the limit lets through
    // whole.
    for (std::size_t count : {0u, 1u, 2u, 1400u}) {
        // With every value equal, each month ties for lowest and highest, and none may be dropped
        // for that.
        std::vector<std::size_t> kept = decimateMonths(count, 700, [](std::size_t) { return 1.0; });
        ASSERT_EQ(kept.size(), count);
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(kept[i], i);
    }
}

TEST(GraphScale, ManyMonthsKeepTwoPerColumnAndEveryColumnsExtremes) {
    const std::size_t count = 100000;
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = std::sin(static_cast<double>(i) * 0.37) * 1000 + i % 7;
    // The other values stay within about 1006 of zero, so losing either of these two months shows
    // up in its column's extremes.
    values[54321] = 1e300;   // a spike
    values[12345] = -1e300;  // and a trough
    auto valueAt = [&](std::size_t i) { return values[i]; };
    // 100000 isn't a multiple of 3, 700 or 1919, so those columns hold unequal numbers of months.
    for (int columns : {1, 3, 700, 1919}) {
        SCOPED_TRACE(columns);
        std::vector<std::size_t> kept = decimateMonths(count, columns, valueAt);
        // The 2 extra leave room for the first and last months, which are kept even when they
        // aren't extremes of their columns.
        EXPECT_LE(kept.size(), 2 * static_cast<std::size_t>(columns) + 2);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.front(), 0u);
        EXPECT_EQ(kept.back(), count - 1);
        // Strict order also rules out listing a month twice when it is both an extreme and an end.
        for (std::size_t i = 1; i < kept.size(); ++i) ASSERT_LT(kept[i - 1], kept[i]);
        // In every column, a kept month holds its lowest and its highest value.
        std::vector<double> low(columns, inf), high(columns, -inf), keptLow(columns, inf), keptHigh(columns, -inf);
        // Multiplying first keeps the integer division exact: with 700 columns, month 142 gives
        // 99400 / 100000 = 0 and month 143 gives column 1. The last month gives 699, inside the
        // vectors.
        auto columnOf = [&](std::size_t i) { return i * static_cast<std::size_t>(columns) / count; };
        for (std::size_t i = 0; i < count; ++i) {
            low[columnOf(i)] = std::min(low[columnOf(i)], values[i]);
            high[columnOf(i)] = std::max(high[columnOf(i)], values[i]);
        }
        for (std::size_t i : kept) {
            keptLow[columnOf(i)] = std::min(keptLow[columnOf(i)], values[i]);
            keptHigh[columnOf(i)] = std::max(keptHigh[columnOf(i)], values[i]);
        }
        // A column with no kept month still holds its infinite seeds and so fails here.
        EXPECT_EQ(low, keptLow);
        EXPECT_EQ(high, keptHigh);
    }
    // A plot narrower than a pixel still keeps the ends.
    std::vector<std::size_t> none = decimateMonths(count, 0, valueAt);
    EXPECT_EQ(none.front(), 0u);
    EXPECT_EQ(none.back(), count - 1);
}

TEST(GraphScale, LabelsAreShortAndInPortugueseNotation) {
    const struct {
        double value;
        // Scaled to thousands, millions and so on, with at most two decimals and no trailing
        // zeros: 14268.75 is 14.26875 thousand, hence "14,27 mil". Beyond the named scales it
        // falls back to an exponent.
        const char* axis;
        // Rounded to a whole number without a scale word; the tie at -12.5 goes to the even -12.
        // Huge values keep 15 significant digits.
        const char* full;
    } cases[] = {
        {0, "0", "0"},
        {250, "250", "250"},
        {-12.5, "-12,5", "-12"},
        {14268.75, "14,27 mil", "14269"},
        {1500, "1,5 mil", "1500"},
        {100000000, "100 mi", "100000000"},
        {-2500000, "-2,5 mi", "-2500000"},
        {2e9, "2 bi", "2000000000"},
        {3.25e12, "3,25 tri", "3250000000000"},
        {1e300, "1e+300", "1e+300"},
        {-DBL_MAX, "-1,8e+308", "-1,79769313486232e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(axisLabel(c.value), c.axis);
        EXPECT_EQ(valueLabel(c.value), c.full);
    }
    // The month is padded to two digits, while the year is written in full even past four.
    EXPECT_EQ(monthLabel(2, 2012), "02/2012");
    EXPECT_EQ(monthLabel(12, 10000), "12/10000");
}

}  // namespace
