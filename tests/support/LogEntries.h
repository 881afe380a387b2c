#pragma once
// Reading a session log back: the trace line each entry records, exactly as it was traced.
#include <optional>
#include <string>
#include <string_view>

#include "common/PlainText.h"
#include "common/Text.h"

namespace telvane::testing {

// The inverse of Readable for every valid UTF-8 line.
inline std::string FromReadable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (auto token = text[i] == '<' ? ReadableTokenAt(text.substr(i)) : std::nullopt) {
      out += Latin1ToUtf8(std::string(1, static_cast<char>(token->first)));
      i += token->second;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The trace line a log entry records: after "2026-12-12 13:45:01.123" and two blanks. Nothing
// for a note (" # " after the time) or a line of another form.
inline std::optional<std::string> TraceLineOfEntry(std::string_view entry) {
  constexpr std::size_t StampLength = 23;
  constexpr std::string_view LineMark = "  ";
  if (entry.size() < StampLength + LineMark.size() ||
      entry.substr(StampLength, LineMark.size()) != LineMark)
    return std::nullopt;
  return FromReadable(entry.substr(StampLength + LineMark.size()));
}

}  // namespace telvane::testing
