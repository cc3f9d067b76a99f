#include "sim/economy.h"
void monthlyEconomy() {}
