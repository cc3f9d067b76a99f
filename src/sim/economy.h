// The month's end: income from commerces, industries and last month's
// population, the job ratios, and the population counted afresh.
#pragma once

void monthlyEconomy();
