#include "console/LogFormat.h"

#include <array>
#include <cstdint>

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

// The UTF-8 sequence at the start of `text`: its code point and length; nothing when the
// sequence is malformed, overlong or cut short.
std::optional<std::pair<std::uint32_t, std::size_t>> CodePointAt(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return std::pair{std::uint32_t{lead}, std::size_t{1}};
  const std::size_t extra = lead >= 0xC2 && lead < 0xE0   ? 1
                            : lead >= 0xE0 && lead < 0xF0 ? 2
                            : lead >= 0xF0 && lead < 0xF5 ? 3
                                                          : 0;
  if (extra == 0 || text.size() <= extra) return std::nullopt;
  std::uint32_t code = lead & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr std::uint32_t Least[] = {0, 0x80, 0x800, 0x10000};
  if (code < Least[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
    return std::nullopt;
  return std::pair{code, extra + 1};
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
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
    auto sequence = CodePointAt(line.substr(i));
    if (!sequence) {
      // Not UTF-8: the byte as the ISO 8859-1 character of its value.
      const auto byte = static_cast<unsigned char>(line[i++]);
      if (IsControl(byte))
        out += Token(byte);
      else
        AppendUtf8(out, byte);
      continue;
    }
    const auto [code, length] = *sequence;
    if (IsControl(code))
      out += Token(code);
    else if (code == '<' && TokenAt(line.substr(i)))
      out += Token(code);
    else
      out.append(line.substr(i, length));
    i += length;
  }
  return out;
}

std::string FromReadable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (auto token = text[i] == '<' ? TokenAt(text.substr(i)) : std::nullopt) {
      AppendUtf8(out, token->first);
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
