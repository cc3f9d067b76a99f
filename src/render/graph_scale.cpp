/*
 * Turns values and month indices into fractions of a plot, and numbers into label text. chooseAxis
 * fixes the range and ticks first; axisFraction then places a value within that range, clamping
 * what lies outside. The axis code replaces infinite and NaN inputs by finite ones before use, and
 * takes differences between halves or shares so that extreme ranges do not overflow.
 */
#include "render/graph_scale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// Decimal commas, as the player reads numbers.
std::string withCommas(const char* text) {
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

double finiteOr(double v, double otherwise) { return std::isfinite(v) ? v : otherwise; }

double clampFinite(double v) {
    // Tested first because std::min would turn a NaN into DBL_MAX.
    if (std::isnan(v)) return 0;
    return std::max(-DBL_MAX, std::min(DBL_MAX, v));
}

// The round step at or above `rough`: 1, 2 or 5 times a power of ten.
double roundStep(double rough) {
    // For 37 the power is 10 and f is 3.7, so the step is 50.
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Near a double's limits the power can come out as zero; the rough step is then used as it is.
    if (!(power > 0) || !std::isfinite(power)) return rough;
    double f = rough / power;
    double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    return finiteOr(nice * power, rough);
}

}  // namespace

AxisScale chooseAxis(double smallest, double largest, int wanted) {
    double lo = clampFinite(smallest), hi = clampFinite(largest);
    if (lo > hi) std::swap(lo, hi);
    if (lo == hi) {
        // A flat line sits inside a range that reaches zero.
        if (lo > 0) lo = 0;
        else if (hi < 0) hi = 0;
        else hi = 1;
    }
    wanted = std::max(2, wanted);
    // Halves and shares, so a range from -DBL_MAX to DBL_MAX does not overflow.
    double rough = hi / (wanted - 1) - lo / (wanted - 1);
    double step = rough > 0 && std::isfinite(rough) ? roundStep(rough) : 0;
    AxisScale axis;
    axis.low = lo;
    axis.high = hi;
    if (!(step > 0)) {
        axis.ticks = {lo, hi};
        return axis;
    }
    // Rounds the range out to whole steps: 120 to 870 with 5 wanted gives a rough step of 187.5, a
    // step of 200, and an axis from 0 to 1000 with a tick at each 200.
    double first = std::floor(lo / step), last = std::ceil(hi / step);
    double low = first * step, high = last * step;
    if (std::isfinite(low) && std::isfinite(high) && low < high) {
        axis.low = low;
        axis.high = high;
    }
    // Counted, not stepped: far from zero, adding one to a huge multiple
    // may not change it.
    const int most = wanted + 2;
    for (int k = 0; k <= most; ++k) {
        double t = (first + k) * step;
        if (t == 0) t = 0;  // no "-0" label
        if (!std::isfinite(t) || t > axis.high) break;
        // Ticks below an axis that was not rounded out are skipped, and so are repeats where
        // neighbouring multiples give the same double.
        if (t < axis.low || (!axis.ticks.empty() && t <= axis.ticks.back())) continue;
        axis.ticks.push_back(t);
    }
    if (axis.ticks.empty()) axis.ticks = {axis.low, axis.high};
    return axis;
}

double axisFraction(const AxisScale& axis, double value) {
    double v = clampFinite(value);
    double span = axis.high / 2 - axis.low / 2;
    if (!(span > 0)) return 0.5;
    double f = (v / 2 - axis.low / 2) / span;
    if (std::isnan(f)) return 0.5;
    return std::max(0.0, std::min(1.0, f));
}

double monthFraction(std::size_t index, std::size_t count) {
    // Also keeps count - 1 from being zero, or from wrapping round when count is zero.
    if (count <= 1) return 0.5;
    return std::min(1.0, static_cast<double>(index) / static_cast<double>(count - 1));
}

std::vector<std::size_t> decimateMonths(std::size_t count, int columns,
                                        const std::function<double(std::size_t)>& valueAt) {
    std::vector<std::size_t> kept;
    const std::size_t width = static_cast<std::size_t>(std::max(1, columns));
    if (count <= 2 * width) {
        kept.resize(count);
        for (std::size_t i = 0; i < count; ++i) kept[i] = i;
        return kept;
    }
    kept.reserve(2 * width + 2);
    kept.push_back(0);
    std::size_t column = 0, lowest = 0, highest = 0;
    double low = valueAt(0), high = low;
    // Adds the column's lowest and highest in month order; one that was just added, such as month
    // 0, is not added twice.
    auto closeColumn = [&] {
        std::size_t a = std::min(lowest, highest), b = std::max(lowest, highest);
        if (a != kept.back()) kept.push_back(a);
        if (b != kept.back()) kept.push_back(b);
    };
    for (std::size_t i = 1; i < count; ++i) {
        // Integer division deals the months out evenly: with 1000 months and 100 columns, months
        // 10 to 19 fall in column 1.
        std::size_t c = i * width / count;
        double v = valueAt(i);
        if (c != column) {
            closeColumn();
            column = c;
            lowest = highest = i;
            low = high = v;
            continue;
        }
        if (v < low) low = v, lowest = i;
        if (v > high) high = v, highest = i;
    }
    closeColumn();
    if (kept.back() != count - 1) kept.push_back(count - 1);
    return kept;
}

std::string axisLabel(double value) {
    static const struct {
        double size;
        const char* name;
    } units[] = {{1e12, "tri"}, {1e9, "bi"}, {1e6, "mi"}, {1e3, "mil"}};
    const double v = clampFinite(value);
    const double magnitude = std::fabs(v);
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", v);
    if (magnitude >= 1e15) {
        std::snprintf(text, sizeof text, "%.3g", v);
    } else {
        // Units run from largest to smallest, so the first that fits wins: 1500 becomes 1.5 with
        // "mil", then withCommas gives "1,5 mil".
        for (const auto& unit : units) {
            if (magnitude >= unit.size) {
                std::snprintf(text, sizeof text, "%.4g %s", v / unit.size, unit.name);
                break;
            }
        }
    }
    return withCommas(text);
}

std::string valueLabel(double value) {
    char text[64];
    if (std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);  // as the HUD writes it
        return text;
    }
    std::snprintf(text, sizeof text, "%.15g", value);
    return withCommas(text);
}

std::string monthLabel(int month, int year) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%04d", month, year);
    return text;
}
