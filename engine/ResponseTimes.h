#pragma once
// The response times of one unit, in microseconds, in a store of bounded size. Up to
// `Capacity` samples are kept exactly, which covers the longest echo test (1000 loops) with
// room to spare; past that a reservoir keeps an even sample of all of them, so the median and
// the 95th percentile stay close while memory stays fixed. Count, minimum and maximum are
// always exact.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace telvane {

class ResponseTimes {
 public:
  static constexpr std::size_t Capacity = 4096;

  void Add(std::int64_t us);
  void Clear();

  std::uint64_t Count() const { return count_; }
  std::optional<std::int64_t> Min() const;
  std::optional<std::int64_t> Max() const;
  // The middle sample, or the mean of the two middle ones for an even count.
  std::optional<double> Median() const;
  // Nearest rank: the smallest sample that at least 95% of the samples do not exceed.
  std::optional<double> P95() const;

 private:
  std::uint64_t NextRandom();

  std::vector<std::int64_t> samples_;
  std::uint64_t count_ = 0;
  std::int64_t min_ = 0;
  std::int64_t max_ = 0;
  // A fixed seed, set again by Clear: the same traffic always gives the same figures.
  std::uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace telvane
