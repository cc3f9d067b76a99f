// The city over time (F2): money, population and the three building counts
// at every month end since the city was founded, with axes and labels.
#pragma once

void drawHistoryGraph();
