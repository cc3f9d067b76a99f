#include "sim/economy.h"

#include <cfloat>
#include <cmath>

#include "world/city.h"
#include "world/game_state.h"

namespace {

double commerceEarnings(float height) {
    if (height == 2) return 5000;
    if (height == 4) return 20000;
    return 40000;
}

double industryEarnings(float height) { return height == 2 ? 10000 : 50000; }

double residenceHousing(float height, double service) {
    if (height == 2) return 25 + 25 * service;
    if (height == 4) return 250 + 250 * service;
    if (height == 6) return 500 + 500 * service;
    return 1000 + 4000 * service;
}

// Doubled share of jobs per home, full at one job for every two homes.
double factorOf(double ratio) { return ratio >= 0.5 ? 1 : 2 * ratio; }

// Money beyond the largest double stays at it, so the save never holds "inf"
// (which its loader refuses). The income is never negative, and a loaded
// money or population is finite, so the sum is never a NaN.
double saturated(double money) { return std::fmax(-DBL_MAX, std::fmin(money, DBL_MAX)); }

}  // namespace

void monthlyEconomy() {
    double commerceRatio = 0;
    double industryRatio = 0;
    if (game.residenceCount > 0) {
        commerceRatio = static_cast<double>(game.commerceCount) / game.residenceCount;
        industryRatio = static_cast<double>(game.industryCount) / game.residenceCount;
    }

    double commerceIncome = 0;
    for (const Building& b : commerces) {
        if (b.built == 1) commerceIncome += commerceEarnings(b.height);
    }
    double industryIncome = 0;
    for (const Building& b : industries) {
        if (b.built == 1) industryIncome += industryEarnings(b.height);
    }
    // Last month's population pays before it is counted afresh.
    game.money = saturated(((game.population * 10 + game.money) + industryIncome) + commerceIncome);
    game.population = 0;

    game.jobRatioSum = industryRatio + commerceRatio;
    game.industryFactor = factorOf(industryRatio);
    game.commerceFactor = factorOf(commerceRatio);
    game.serviceFactor = (game.industryFactor + game.commerceFactor) * 0.5;

    for (const Building& b : residences) {
        if (b.built == 1) game.population += residenceHousing(b.height, game.serviceFactor);
    }
}
