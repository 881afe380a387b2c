#pragma once
// Text typed by an operator or sent by a unit, made safe to put on a page: bytes that are not
// UTF-8 become U+FFFD, control characters are shown as "<0x0A>" rather than acting on the
// layout, and text longer than its room is cut with an ellipsis.
#include <cstddef>
#include <string>
#include <string_view>

namespace telvane {

// At most `maxCharacters` characters (code points), the last an ellipsis when it was cut.
std::string PrintableText(std::string_view utf8, std::size_t maxCharacters);

}  // namespace telvane
