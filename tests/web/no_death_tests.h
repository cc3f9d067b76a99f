// The page is one process with no children: GoogleTest has no death tests
// there. The tests that watch a child end (EXPECT_EXIT) still compile, and
// scripts/test-web.sh leaves them out by name.
#pragma once
#include <gtest/gtest.h>

#define EXPECT_EXIT(statement, predicate, matcher) GTEST_UNSUPPORTED_DEATH_TEST(statement, matcher, )
