#pragma once
// The input of a fuzz target that feeds a line: after its first byte, bytes for the line, cut
// into chunks by orders. 0xFF starts an order: the byte after it is the order (a clock step, a
// command, as the target reads it), 0xFF 0xFF is one 0xFF for the line, and a lone 0xFF at the
// end is a line byte. Each chunk reaches the line before the order that ends it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace telvane::fuzz {

template <typename Deliver, typename Order>
void ReadSteppedInput(const std::uint8_t* data, std::size_t size, Deliver deliver, Order order) {
  std::string chunk;
  auto flush = [&] {
    if (chunk.empty()) return;
    deliver(chunk);
    chunk.clear();
  };
  for (std::size_t i = 1; i < size; ++i) {
    const auto byte = data[i];
    if (byte != 0xFF || i + 1 == size) {
      chunk += static_cast<char>(byte);
      continue;
    }
    const auto next = data[++i];
    if (next == 0xFF) {
      chunk += static_cast<char>(next);
      continue;
    }
    flush();
    order(next);
  }
  flush();
}

}  // namespace telvane::fuzz
