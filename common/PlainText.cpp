#include "common/PlainText.h"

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

bool IsPlainText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = Utf8CharacterLength(bytes.substr(i));
    if (length == 0 || IsControl(bytes.substr(i, length))) return false;
    i += length;
  }
  return true;
}

std::string Readable(std::string_view bytes, std::size_t limit) {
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

}  // namespace telvane
