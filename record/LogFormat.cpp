#include "record/LogFormat.h"

#include <array>
#include <cstdint>

#include "common/PlainText.h"
#include "common/Text.h"

namespace telvane {

namespace {

// "2026-12-12 13:45:01.123" is 23 characters; a trace line follows two blanks, a note " # ".
constexpr std::size_t StampLength = 23;
constexpr std::string_view LineMark = "  ";
constexpr std::string_view NoteMark = " # ";

bool IsControl(std::uint32_t code) { return code < 32 || (code >= 127 && code < 160); }

std::string Token(std::uint32_t code) {
  switch (code) {
    case 1:
      return "<SOH>";
    case 2:
      return "<STX>";
    case 4:
      return "<EOT>";
    default:
      return "<0x" + Hex(code, 2) + ">";
  }
}

// The code a token at the start of `text` stands for, and its length.
std::optional<std::pair<std::uint32_t, std::size_t>> TokenAt(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 3> Named = {
      {{"<SOH>", 1}, {"<STX>", 2}, {"<EOT>", 4}}};
  for (const auto& [name, code] : Named)
    if (text.starts_with(name)) return std::pair{code, name.size()};
  if (text.size() < 6 || !text.starts_with("<0x") || text[5] != '>') return std::nullopt;
  auto code = ParseHex(text.substr(3, 2));
  if (!code) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(*code), std::size_t{6}};
}

// The code of the well-formed UTF-8 character of `length` bytes at the start of `text` when it
// is below 256: only those can be a control character or a token's "<".
std::optional<std::uint32_t> Latin1CodeAt(std::string_view text, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (length == 1) return lead;
  if (length == 2 && lead < 0xC4)
    return ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu);
  return std::nullopt;
}

}  // namespace

std::string StampText(const LocalTime& time) {
  return Decimal(time.Year, 4) + "-" + Decimal(time.Month, 2) + "-" + Decimal(time.Day, 2) + " " +
         Decimal(time.Hour, 2) + ":" + Decimal(time.Minute, 2) + ":" + Decimal(time.Second, 2) +
         "." + Decimal(time.Millisecond, 3);
}

std::string Readable(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 16);
  for (std::size_t i = 0; i < line.size();) {
    const std::string_view rest = line.substr(i);
    const std::size_t length = Utf8CharacterLength(rest);
    if (length == 0) {
      // Not UTF-8: the byte as the ISO 8859-1 character of its value.
      const auto byte = static_cast<unsigned char>(rest[0]);
      out += IsControl(byte) ? Token(byte) : Latin1ToUtf8(rest.substr(0, 1));
      ++i;
      continue;
    }
    const auto code = Latin1CodeAt(rest, length);
    if (code && (IsControl(*code) || (*code == '<' && TokenAt(rest))))
      out += Token(*code);
    else
      out.append(rest.substr(0, length));
    i += length;
  }
  return out;
}

std::string FromReadable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (auto token = text[i] == '<' ? TokenAt(text.substr(i)) : std::nullopt) {
      out += Latin1ToUtf8(std::string(1, static_cast<char>(token->first)));
      i += token->second;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string LogEntry(const LocalTime& time, std::string_view traceLine) {
  return StampText(time) + std::string(LineMark) + Readable(traceLine);
}

std::string LogNote(const LocalTime& time, std::string_view note) {
  return StampText(time) + std::string(NoteMark) + Readable(note);
}

std::optional<std::string> TraceLineOfEntry(std::string_view entry) {
  if (entry.size() < StampLength + LineMark.size() ||
      entry.substr(StampLength, LineMark.size()) != LineMark)
    return std::nullopt;
  return FromReadable(entry.substr(StampLength + LineMark.size()));
}

}  // namespace telvane
