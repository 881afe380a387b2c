#include "link/EchoFilter.h"

namespace telvane {

void EchoFilter::Wrote(std::string_view bytes) {
  if (bytes.empty()) return;
  if (expected_.size() + bytes.size() > MaxExpectedBytes) {
    Release();
    if (bytes.size() > MaxExpectedBytes) return;
  }
  expected_.append(bytes);
  writeSizes_.push_back(bytes.size());
}

void EchoFilter::Received(std::string_view bytes) {
  std::size_t i = 0;
  for (; i < bytes.size() && matched_ < expected_.size(); ++i) {
    if (bytes[i] != expected_[matched_]) break;
    ++matched_;
    if (matched_ < writeSizes_.front()) continue;
    // One whole write came back: it was the adapter's.
    const std::size_t size = writeSizes_.front();
    expected_.erase(0, size);
    writeSizes_.pop_front();
    matched_ = 0;
    echoedBytes_ += size;
    if (echoedWrites_++ == 0 && onFirstEcho_) onFirstEcho_();
  }
  if (i == bytes.size()) return;
  // Something other than the echo: what was held was the start of a reply (or noise), and
  // nothing written before it can still come back as an echo.
  Release();
  toFramer_(bytes.substr(i));
}

void EchoFilter::Release() {
  if (matched_ > 0) {
    const std::string held = expected_.substr(0, matched_);
    Reset();
    toFramer_(held);
    return;
  }
  Reset();
}

void EchoFilter::Reset() {
  expected_.clear();
  writeSizes_.clear();
  matched_ = 0;
}

}  // namespace telvane
