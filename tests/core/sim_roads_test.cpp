/*
 * Places the car, calls layRoadStep, plantTree or eraseStep, and checks the tiles, trees, counters
 * and money that result. Laying and planting depend on the car's position, the align mode, the
 * money and what already stands there; erasing looks at the car's position alone and gives no
 * money back. Throughout, roadCount and treeCount have to match the sizes of the vectors, so the
 * helpers that add items directly raise them too.
 */
#include <cmath>
#include <limits>
#include "sim/roads_trees.h"
#include "sim_fixture.h"

namespace {

class RoadsTrees : public simtest::SimFixture {};

void putCar(float x, float z, float heading = 0) {
    game.car.x = x;
    game.car.z = z;
    game.car.heading = heading;
}

// Puts a tile in place without the cost, bounds and neighbour checks of layRoadStep. The counter
// must rise with the vector, or later comparisons of the two would fail.
void addRoad(float x, float z, float heading) {
    roads.push_back(makeRoadTile(x, -0.9f, z, heading));
    ++game.roadCount;
}

void addTree(float x, float z) {
    trees.push_back({x, 0, z});
    ++game.treeCount;
}

// ---- laying next to an existing tile ---------------------------------------

struct LayCase {
    const char* what;
    int alignMode;
    float carX, carZ, heading;
    bool laid;
};

class RoadLaying : public RoadsTrees, public ::testing::WithParamInterface<LayCase> {};

// The existing tile stands at (10, 10) facing heading 0.
TEST_P(RoadLaying, ToleranceDependsOnHeading) {
    const LayCase& c = GetParam();
    addRoad(10, 10, 0);
    game.alignMode = static_cast<byte>(c.alignMode);
    putCar(c.carX, c.carZ, c.heading);
    layRoadStep();
    ASSERT_EQ(roads.size(), c.laid ? 2u : 1u) << c.what;
    EXPECT_EQ(game.roadCount, static_cast<int>(roads.size()));
    EXPECT_EQ(game.money, c.laid ? 100000000.0 - 10000 : 100000000.0);
    EXPECT_TRUE(recordedAudio().empty());
}

INSTANTIATE_TEST_SUITE_P(Neighbours, RoadLaying, ::testing::Values(
    LayCase{"0.5 away, other heading", 0, 10.5f, 10, 30, true},
    LayCase{"0.5 away, same heading", 0, 10.5f, 10, 0, false},
    LayCase{"exactly 1 away on x, same heading", 0, 11, 10, 0, true},
    LayCase{"exactly 1 away on z, same heading", 0, 10, 9, 0, true},
    LayCase{"0.99 away on z, same heading", 0, 10, 10.99f, 0, false},
    LayCase{"0.05 away, other heading", 0, 10.05f, 9.95f, 30, false},
    LayCase{"0.2 away on x only, other heading", 0, 10.2f, 10, 30, true},
    LayCase{"same spot, heading differs by a hair", 0, 10, 10, 0.0001f, false},
    LayCase{"aligned onto the tile", 1, 10.7f, 10.2f, 0, false},
    LayCase{"aligned one unit off", 1, 11.7f, 10.2f, 0, true}));

// The tenth tolerance is an open interval worked in double precision around
// the float position. Sweep tiles float by float across each edge, for car
// positions whose edges fall at every kind of place between two floats, and
// check each decision against the rule itself.
TEST_F(RoadsTrees, TenthToleranceEdgesFloatByFloat) {
    int refusedSeen = 0, laidSeen = 0;
    for (float carX : {10.1f, 10.100001f, -3.3f, 0.05f, 199.9f, -0.1f}) {
        for (double edge : {double(carX) - 0.1, double(carX) + 0.1}) {
            // The cast may round to either side of the edge. Starting two floats lower and
            // visiting five in a row therefore covers both sides. INFINITY is a float, which
            // selects the float overload of nextafter; a double argument would make far smaller
            // steps.
            float tileX = std::nextafter(static_cast<float>(edge), -INFINITY);
            tileX = std::nextafter(tileX, -INFINITY);
            for (int step = 0; step < 5; ++step, tileX = std::nextafter(tileX, INFINITY)) {
                // Each round starts from one tile and full money, so that neither an earlier tile
                // nor the cost of earlier rounds can influence the decision.
                roads.clear();
                game.roadCount = 0;
                game.money = 100000000.0;
                // Heading 90 against the car's 0 selects the tenth tolerance, and the equal z
                // leaves x as the deciding axis.
                addRoad(tileX, 5, 90);
                putCar(carX, 5, 0);
                layRoadStep();
                bool close = tileX > double(carX) - 0.1 && tileX < double(carX) + 0.1;
                EXPECT_EQ(roads.size(), close ? 1u : 2u) << "car " << carX << ", tile " << tileX;
                (close ? refusedSeen : laidSeen)++;
            }
        }
    }
    // Guards the sweep itself: if every tile fell on one side of the edges, the checks above could
    // pass without testing the other side.
    EXPECT_GT(refusedSeen, 0);
    EXPECT_GT(laidSeen, 0);
}

TEST_F(RoadsTrees, StandingStillLaysOneTile) {
    putCar(10.5f, 3.2f, 30);
    // The first step lays the tile; the other four find it at the same spot with the same heading
    // and are refused, so holding the key does not pile up tiles.
    for (int step = 0; step < 5; ++step) layRoadStep();
    ASSERT_EQ(roads.size(), 1u);
    EXPECT_EQ(game.roadCount, 1);
    const RoadTile expected = makeRoadTile(10.5f, -0.9f, 3.2f, 30);
    EXPECT_EQ(roads[0].x, 10.5f);
    EXPECT_EQ(roads[0].y, -0.9f);
    EXPECT_EQ(roads[0].z, 3.2f);
    EXPECT_EQ(roads[0].heading, 30);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(roads[0].corners[i][0], expected.corners[i][0]);
        EXPECT_EQ(roads[0].corners[i][1], expected.corners[i][1]);
    }
}

TEST_F(RoadsTrees, AlignedRoadKeepsItsHeading) {
    game.alignMode = 1;
    putCar(-4.8f, 6.6f, 33.3f);
    layRoadStep();
    ASSERT_EQ(roads.size(), 1u);
    EXPECT_EQ(roads[0].x, -4);
    EXPECT_EQ(roads[0].z, 6);
    EXPECT_EQ(roads[0].heading, 33.3f);
}

// ---- money ---------------------------------------------------------------

struct CostCase {
    bool road;  // else a tree
    double money;
    bool made;
    double moneyAfter;
};

class RoadTreeCost : public RoadsTrees, public ::testing::WithParamInterface<CostCase> {};

TEST_P(RoadTreeCost, ChargedInDoubleWithoutDroppingTheFraction) {
    const CostCase& c = GetParam();
    game.money = c.money;
    if (c.road) layRoadStep(); else plantTree();
    EXPECT_EQ(game.money, c.moneyAfter);
    EXPECT_EQ(roads.size() + trees.size(), c.made ? 1u : 0u);
    EXPECT_EQ(game.roadCount + game.treeCount, c.made ? 1 : 0);
}

// A road costs 10000 and a tree 2000, and having exactly that much is enough. The fraction neither
// helps nor gets lost: 9999.5 is refused, while 10000.25 leaves 0.25. The row with 5e9 lies beyond
// the range of a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Money, RoadTreeCost, ::testing::Values(
    CostCase{true, 10000, true, 0},
    CostCase{true, 9999.5, false, 9999.5},
    CostCase{true, 10000.25, true, 0.25},
    CostCase{true, 5e9 + 0.5, true, 5e9 + 0.5 - 10000},
    CostCase{false, 2000, true, 0},
    CostCase{false, 1999.99, false, 1999.99},
    CostCase{false, 2000.5, true, 0.5}));

// ---- world bounds ----------------------------------------------------------

struct BoundsCase {
    float carX, carZ;
    bool inside;
};

class RoadTreeBounds : public RoadsTrees, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(RoadTreeBounds, CarOutsideTheWorldMakesNothingSilently) {
    const BoundsCase& c = GetParam();
    // Align mode makes the difference visible: 200.5 would be cut to 200, which is inside, but the
    // car itself is outside and so nothing is made. The limit of 200 is inclusive.
    game.alignMode = 1;  // the test reads the car, not the cut position
    putCar(c.carX, c.carZ);
    layRoadStep();
    plantTree();
    EXPECT_EQ(roads.size(), c.inside ? 1u : 0u);
    EXPECT_EQ(trees.size(), c.inside ? 1u : 0u);
    EXPECT_EQ(game.money, c.inside ? 100000000.0 - 12000 : 100000000.0);
    EXPECT_TRUE(recordedAudio().empty());
}

const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Edges, RoadTreeBounds, ::testing::Values(
    BoundsCase{200, 0, true},
    BoundsCase{-200, 200, true},
    BoundsCase{200.5f, 0, false},
    BoundsCase{0, -200.5f, false},
    BoundsCase{1e30f, 1e30f, false},
    BoundsCase{-inf, 0, false},
    BoundsCase{0, inf, false}));

// ---- trees ---------------------------------------------------------------

TEST_F(RoadsTrees, AlignedTreesOnTheSameWholeSpotPlantOnce) {
    game.alignMode = 1;
    putCar(3.9f, 7.1f);
    plantTree();
    // Both positions cut to (3, 7), so the second attempt is refused and the cost of 2000 is taken
    // once.
    putCar(3.2f, 7.8f);
    plantTree();
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].x, 3);
    EXPECT_EQ(trees[0].y, 0);
    EXPECT_EQ(trees[0].z, 7);
    EXPECT_EQ(game.treeCount, 1);
    EXPECT_EQ(game.money, 100000000.0 - 2000);
}

// ---- erasing -------------------------------------------------------------

TEST_F(RoadsTrees, EraseTakesTheLaterOfTwoTreesFirst) {
    putCar(1, 1);
    plantTree();
    putCar(1.5f, 1);
    plantTree();
    ASSERT_EQ(trees.size(), 2u);
    // Both trees are 0.25 from the car, so distance cannot decide; the one planted later goes
    // first and the tree at x 1 remains.
    putCar(1.25f, 1);
    eraseStep();
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].x, 1);
    EXPECT_EQ(game.treeCount, 1);
    eraseStep();
    EXPECT_TRUE(trees.empty());
    EXPECT_EQ(game.treeCount, 0);
    eraseStep();  // nothing left: nothing happens
    EXPECT_EQ(game.treeCount, 0);
    EXPECT_EQ(game.money, 100000000.0 - 4000);  // no refund
}

// The car stays at the origin, so the coordinates are also the offsets from it. Of the two
// matching roads the later one, at index 1, goes first, and the remaining tiles keep their order.
// The second step takes the other match and leaves the tree, which is exactly 1 away.
TEST_F(RoadsTrees, EraseRemovesOneRoadAndOneTreePerStep) {
    addRoad(0.5f, 0, 0);    // match
    addRoad(-0.5f, 0.5f, 90);  // match, the last one
    addRoad(1, 0, 0);       // exactly 1 away: outside the open square
    addRoad(5, 5, 0);       // far
    addTree(0, -0.9f);      // match
    addTree(0, 1);          // exactly 1 away
    eraseStep();
    ASSERT_EQ(roads.size(), 3u);
    EXPECT_EQ(roads[0].x, 0.5f);
    EXPECT_EQ(roads[1].x, 1);
    EXPECT_EQ(roads[2].x, 5);
    EXPECT_EQ(game.roadCount, 3);
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].z, 1);
    EXPECT_EQ(game.treeCount, 1);
    eraseStep();
    ASSERT_EQ(roads.size(), 2u);
    EXPECT_EQ(roads[0].x, 1);
    EXPECT_EQ(trees.size(), 1u);
}

TEST_F(RoadsTrees, EraseIgnoresAlignMode) {
    game.alignMode = 1;
    addRoad(1.8f, 0, 0);
    putCar(0.9f, 0);  // would cut to 0, 1.8 away; the car itself is 0.9 away
    eraseStep();
    EXPECT_TRUE(roads.empty());
}

TEST_F(RoadsTrees, LayAndEraseInTheSameTickCostButLeaveNothing) {
    addRoad(50, 50, 0);
    putCar(10, 10, 45);
    // Erasing frees the spot again, so each round can lay a new tile and pays another 10000. The
    // far tile at (50, 50) shows that the erase takes the new one.
    for (int step = 1; step <= 3; ++step) {
        layRoadStep();
        eraseStep();
        ASSERT_EQ(roads.size(), 1u);
        EXPECT_EQ(roads[0].x, 50);
        EXPECT_EQ(game.roadCount, 1);
        EXPECT_EQ(game.money, 100000000.0 - 10000.0 * step);
    }
}

}  // namespace
