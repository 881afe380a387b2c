#include "reports/PrintableText.h"

#include <vector>

#include "common/PlainText.h"
#include "common/Text.h"

namespace telvane {

namespace {

constexpr const char* Replacement = "\xEF\xBF\xBD";
constexpr const char* Ellipsis = "\xE2\x80\xA6";

// C0 controls (the tab too: on a page it would jump), DEL and the C1 controls.
bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// The code of a control character: its one byte, or for U+0080 to U+009F (C2 80 to C2 9F)
// its second.
unsigned ControlCode(std::string_view character) { return static_cast<unsigned char>(character.back()); }

}  // namespace

std::string PrintableText(std::string_view utf8, std::size_t maxCharacters) {
  if (maxCharacters == 0) return {};
  // Each piece is one character on the page, so the cut counts pieces.
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < utf8.size() && pieces.size() <= maxCharacters;) {
    const std::size_t length = Utf8CharacterLength(utf8.substr(at));
    if (length == 0) {
      pieces.emplace_back(Replacement);
      ++at;
      continue;
    }
    const std::string_view character = utf8.substr(at, length);
    pieces.push_back(IsControl(character) ? "<0x" + Hex(ControlCode(character), 2) + ">" : std::string(character));
    at += length;
  }
  if (pieces.size() > maxCharacters) {
    pieces.resize(maxCharacters - 1);
    pieces.emplace_back(Ellipsis);
  }
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

}  // namespace telvane
