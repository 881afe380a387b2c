#pragma once
// A simulated network's unit by its serial code; asking for one that is not there is a
// mistake in the test.
#include <stdexcept>
#include <string>
#include <string_view>

#include "sim/Network.h"

namespace telvane::testing {

inline const sim::Unit& UnitBySerial(const sim::Network& network, std::string_view serial) {
  for (const auto& unit : network.Units())
    if (unit->Serial() == serial) return *unit;
  throw std::invalid_argument("no unit with serial code " + std::string(serial));
}

}  // namespace telvane::testing
