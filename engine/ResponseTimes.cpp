#include "engine/ResponseTimes.h"

#include <algorithm>

namespace telvane {

void ResponseTimes::Add(std::int64_t us) {
  min_ = count_ == 0 ? us : std::min(min_, us);
  max_ = count_ == 0 ? us : std::max(max_, us);
  ++count_;
  if (samples_.size() < Capacity) {
    samples_.push_back(us);
    return;
  }
  // Reservoir sampling: the n-th sample replaces a kept one with probability Capacity / n.
  const std::uint64_t slot = NextRandom() % count_;
  if (slot < Capacity) samples_[slot] = us;
}

void ResponseTimes::Clear() { *this = ResponseTimes(); }

std::optional<std::int64_t> ResponseTimes::Min() const {
  if (count_ == 0) return std::nullopt;
  return min_;
}

std::optional<std::int64_t> ResponseTimes::Max() const {
  if (count_ == 0) return std::nullopt;
  return max_;
}

std::optional<double> ResponseTimes::Median() const {
  if (samples_.empty()) return std::nullopt;
  std::vector<std::int64_t> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  if (n % 2 == 1) return static_cast<double>(sorted[n / 2]);
  return (static_cast<double>(sorted[n / 2 - 1]) + static_cast<double>(sorted[n / 2])) / 2.0;
}

std::optional<double> ResponseTimes::P95() const {
  if (samples_.empty()) return std::nullopt;
  std::vector<std::int64_t> sorted = samples_;
  // Rank ceil(0.95 n), counted from 1, in integers so that 20 samples give rank 19 exactly.
  const std::size_t rank = (samples_.size() * 95 + 99) / 100;
  auto nth = sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(sorted.begin(), nth, sorted.end());
  return static_cast<double>(*nth);
}

// splitmix64: small, fast and the same on every platform.
std::uint64_t ResponseTimes::NextRandom() {
  std::uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace telvane
