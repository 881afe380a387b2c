#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "engine/ResponseTimes.h"

namespace telvane::testing {
namespace {

struct Case {
  std::vector<std::int64_t> samples;
  std::int64_t min, max;
  double median, p95;
};

// The boundaries where the rule changes path: one sample, odd and even counts, and the
// nearest rank of the 95th percentile just at and just past a whole rank (20 and 21 samples).
TEST(ResponseTimesTest, FiguresOfSmallSetsFollowTheirRules) {
  std::vector<std::int64_t> twenty(20), twentyOne(21);
  std::iota(twenty.begin(), twenty.end(), 1);
  std::iota(twentyOne.begin(), twentyOne.end(), 1);
  const std::vector<Case> cases = {
      {{7}, 7, 7, 7.0, 7.0},
      {{30, 10, 20}, 10, 30, 20.0, 30.0},
      {{40, 10, 20, 30}, 10, 40, 25.0, 40.0},
      {twenty, 1, 20, 10.5, 19.0},
      {twentyOne, 1, 21, 11.0, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples.size());
    ResponseTimes times;
    for (auto us : c.samples) times.Add(us);
    EXPECT_EQ(times.Count(), c.samples.size());
    EXPECT_EQ(times.Min(), c.min);
    EXPECT_EQ(times.Max(), c.max);
    EXPECT_EQ(times.Median(), c.median);
    EXPECT_EQ(times.P95(), c.p95);
  }
}

TEST(ResponseTimesTest, NoSampleHasNoFigures) {
  ResponseTimes times;
  times.Add(5);
  times.Clear();
  EXPECT_EQ(times.Count(), 0u);
  EXPECT_FALSE(times.Min());
  EXPECT_FALSE(times.Median());
  EXPECT_FALSE(times.P95());
  EXPECT_FALSE(times.Max());
}

// The longest echo test gives a unit 1000 response times: every figure is exact.
TEST(ResponseTimesTest, AThousandSamplesInAnyOrderGiveExactFigures) {
  std::vector<std::int64_t> samples(1000);
  std::iota(samples.begin(), samples.end(), 1);
  std::shuffle(samples.begin(), samples.end(), std::mt19937(42));
  ResponseTimes times;
  for (auto us : samples) times.Add(us);
  EXPECT_EQ(times.Min(), 1);
  EXPECT_EQ(times.Median(), 500.5);
  EXPECT_EQ(times.P95(), 950.0);
  EXPECT_EQ(times.Max(), 1000);
}

// Past its capacity the store keeps an even sample: count and extremes stay exact, the
// median and the 95th percentile stay close to the true ones.
TEST(ResponseTimesTest, BeyondItsCapacityExtremesStayExactAndPercentilesClose) {
  const std::int64_t n = 100000;
  ResponseTimes times;
  for (std::int64_t i = 0; i < n; ++i) times.Add((i * 7919) % n + 1);  // 1..n, scattered
  EXPECT_EQ(times.Count(), static_cast<std::uint64_t>(n));
  EXPECT_EQ(times.Min(), 1);
  EXPECT_EQ(times.Max(), n);
  EXPECT_NEAR(*times.Median(), n / 2.0, n * 0.03);
  EXPECT_NEAR(*times.P95(), n * 0.95, n * 0.03);
}

}  // namespace
}  // namespace telvane::testing
