#pragma once
// Text read from files an operator edits by hand may hold anything: NUL and other control
// bytes, bytes that are not UTF-8; frames hold control bytes by design. These helpers tell
// UTF-8 and plain text from the rest and show any of it readably on one line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace telvane {

// The length of the well-formed UTF-8 character at the start of `bytes` (overlong forms,
// surrogates and codes past U+10FFFF excluded), or 0 when it does not start with one.
std::size_t Utf8CharacterLength(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// Whether the bytes are UTF-8 without control characters (a tab excepted).
bool IsPlainText(std::string_view bytes);

// A trace line (UTF-8) as the log and the screen show it: control characters as "<SOH>",
// "<STX>", "<EOT>" and "<0xHH>" (codes below 32, 127 and 128 to 159); a "<" that would read as
// one of these is itself "<0x3C>", so the line can be read back exactly. Bytes that are not
// UTF-8 are taken as ISO 8859-1, the wire's code page, so the result always is UTF-8.
std::string Readable(std::string_view line);
// The code a token of Readable at the start of `text` stands for, and the token's length.
std::optional<std::pair<std::uint32_t, std::size_t>> ReadableTokenAt(std::string_view text);

// Bytes of a file as a readable UTF-8 text: plain characters as they are, each control byte
// and each byte that is not part of a UTF-8 character as "<0x1F>". Shows at most `limit`
// bytes of the input and marks a cut with "..." and the full length, as in
// "abc... (1048576 bytes)". Unlike Readable, a stray byte stays a byte
// here: the operator has to find it in the file, where it is no character at all.
std::string ReadableBytes(std::string_view bytes, std::size_t limit);

}  // namespace telvane
