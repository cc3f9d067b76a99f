// The arithmetic of the city's graph, without GL: a value axis with round
// ticks, the place of a value or a month on screen, the points worth drawing
// when there are more months than pixels, and the labels. Every result is
// finite for any finite input, from one point to a hundred thousand, equal
// values, negative money and values near the largest double.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct AxisScale {
    double low = 0;   // the bottom of the plot; low < high, both finite
    double high = 1;  // the top of the plot
    std::vector<double> ticks;  // round values within [low, high], rising, at most `wanted` + 2 of them
};

// An axis covering [smallest, largest] with ticks at 1, 2 or 5 times a power
// of ten, about `wanted` of them (at least 2). Equal values get a range
// reaching to zero; a range beyond the largest double is kept as it is.
AxisScale chooseAxis(double smallest, double largest, int wanted);

// Where `value` lies on the axis, from 0 at low to 1 at high, clamped.
double axisFraction(const AxisScale& axis, double value);

// Where month `index` of `count` lies across the plot, from 0 to 1; a single
// month stands in the middle.
double monthFraction(std::size_t index, std::size_t count);

// The months worth drawing across `columns` pixel columns: every one when
// they fit two to a column; otherwise the first, the last, and in every
// column the lowest and the highest, in order, so the line keeps every peak.
std::vector<std::size_t> decimateMonths(std::size_t count, int columns,
                                        const std::function<double(std::size_t)>& valueAt);

// A tick's label, short: "250", "1,5 mil", "100 mi", "2 bi", "1e+300".
std::string axisLabel(double value);
// A current value as the HUD writes it, in whole units: "100000000", "14269";
// from 1e15 up, to a double's digits: "1e+300".
std::string valueLabel(double value);
// "02/2012".
std::string monthLabel(int month, int year);
