#pragma once
// Text read from files an operator edits by hand may hold anything: NUL and other control
// bytes, bytes that are not UTF-8. These helpers tell plain text from the rest and show any
// bytes readably in a trace line.
#include <cstddef>
#include <string>
#include <string_view>

namespace telvane {

// The length of the well-formed UTF-8 character at the start of `bytes` (overlong forms,
// surrogates and codes past U+10FFFF excluded), or 0 when it does not start with one.
std::size_t Utf8CharacterLength(std::string_view bytes);

// Whether the bytes are UTF-8 without control characters (a tab excepted).
bool IsPlainText(std::string_view bytes);

// The bytes as a readable UTF-8 text: plain characters as they are, each control byte and
// each byte that is not part of a UTF-8 character as "<0x1F>". Shows at most `limit` bytes of
// the input and marks a cut with "..." and the full length, as in "abc... (1048576 bytes)".
std::string Readable(std::string_view bytes, std::size_t limit);

}  // namespace telvane
