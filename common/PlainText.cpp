#include "common/PlainText.h"

#include <array>

#include "common/Text.h"

namespace telvane {

namespace {

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8CharacterLength(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || bytes.size() < length) return 0;
  // The second byte's range is narrower after these leads.
  const unsigned char second = at(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  for (std::size_t i = 1; i < length; ++i)
    if (!Continuation(at(i))) return 0;
  return length;
}

namespace {

// C0 controls but the tab, DEL, and the C1 controls (U+0080 to U+009F).
bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return (lead < 0x20 && lead != '\t') || lead == 0x7F;
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8CharacterLength(bytes.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool IsPlainText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = Utf8CharacterLength(bytes.substr(i));
    if (length == 0 || IsControl(bytes.substr(i, length))) return false;
    i += length;
  }
  return true;
}

std::string ReadableBytes(std::string_view bytes, std::size_t limit) {
  std::string shown;
  std::size_t i = 0;
  while (i < bytes.size() && i < limit) {
    std::size_t length = Utf8CharacterLength(bytes.substr(i));
    if (length == 0 || IsControl(bytes.substr(i, length))) {
      // A control character of two bytes shows both.
      std::size_t shownBytes = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < shownBytes; ++k)
        shown += "<0x" + Hex(static_cast<unsigned char>(bytes[i + k]), 2) + ">";
      i += shownBytes;
      continue;
    }
    shown.append(bytes.substr(i, length));
    i += length;
  }
  if (i < bytes.size()) shown += "... (" + std::to_string(bytes.size()) + " bytes)";
  return shown;
}

namespace {

bool IsControlCode(std::uint32_t code) { return code < 32 || (code >= 127 && code < 160); }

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

std::optional<std::pair<std::uint32_t, std::size_t>> ReadableTokenAt(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 3> Named = {
      {{"<SOH>", 1}, {"<STX>", 2}, {"<EOT>", 4}}};
  for (const auto& [name, code] : Named)
    if (text.starts_with(name)) return std::pair{code, name.size()};
  if (text.size() < 6 || !text.starts_with("<0x") || text[5] != '>') return std::nullopt;
  auto code = ParseHex(text.substr(3, 2));
  if (!code) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(*code), std::size_t{6}};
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
      out += IsControlCode(byte) ? Token(byte) : Latin1ToUtf8(rest.substr(0, 1));
      ++i;
      continue;
    }
    const auto code = Latin1CodeAt(rest, length);
    if (code && (IsControlCode(*code) || (*code == '<' && ReadableTokenAt(rest))))
      out += Token(*code);
    else
      out.append(rest.substr(0, length));
    i += length;
  }
  return out;
}

}  // namespace telvane
