#pragma once
// A frame byte by byte for the trace's byte view: its fields named as the program builds and
// reads them (SOH, address, kind, code, length, STX, payload or the reply's own fields, EOT,
// check character), each with its bytes in hexadecimal and readably, and the fields that are
// not what they should be marked. Any bytes at all are described; a damaged frame is shown
// as it is.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

struct FrameField {
  // The field's name as the view shows it before translation: "address", "kind", "code",
  // "length", "payload", "award", "battery", "serial code", "check character", ...
  std::string Name;
  std::size_t Start = 0;
  std::size_t Count = 0;
  bool Wrong = false;
};

struct FrameBytes {
  std::string Bytes;
  std::vector<FrameField> Fields;
  // The check character is present and the XOR of every byte before it.
  bool CheckRight = false;
};

FrameBytes DescribeFrame(std::string_view bytes);

// The frame a trace line carries whole ("==> <SOH>...", "<==== <SOH>..."), as the bytes it was
// on the wire; none for any other line.
std::optional<std::string> FrameOfTraceLine(std::string_view line);

// "01 30 33" and "<SOH>03": a field's bytes side by side. The readable form shows the wire's
// bytes as the trace does (ISO 8859-1, control bytes by name), unlike ReadableBytes for a
// file's bytes, which names every stray byte by its code.
std::string HexBytes(std::string_view bytes);
std::string ReadableFrameBytes(std::string_view bytes);

}  // namespace telvane
