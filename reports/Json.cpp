/*
 * A small JSON reader and writer for the report files. ParseJson runs Reader, a recursive-descent
 * parser over a string_view, which builds a JsonValue tree. Objects keep member names and values
 * in parallel vectors. Numbers keep their source text until AsDouble or AsInteger converts it.
 * Strings are decoded to UTF-8 with their escapes resolved, and malformed input anywhere makes the
 * whole parse return nothing. JsonString and JsonNumber produce the text that the writers join.
 */
#include "reports/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "common/PlainText.h"

namespace telvane {

namespace {

// Nesting deeper than this fails the parse, which bounds the recursion of Value, Object and Array.
constexpr int MaxDepth = 32;
// 16 << 20 is 16,777,216 bytes. Longer text is refused before parsing starts.
constexpr std::size_t MaxText = 16u << 20;

// Encodes a code point into 1 to 4 bytes. For example, 0xE9 becomes 0xC3 0xA9: 0xC0 | (0xE9 >> 6)
// gives 0xC3, and 0x80 | (0xE9 & 0x3F) gives 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document() {
    JsonValue value;
    if (!Value(value, 0)) return std::nullopt;
    Blanks();
    // Anything other than blanks after the first value fails the parse, for example a second
    // document or "truex".
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Take(char c) {
    Blanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    if (depth > MaxDepth) return false;
    Blanks();
    if (at_ >= text_.size()) return false;
    switch (text_[at_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.Kind = JsonValue::Type::String; return String(value.String);
      case 't': value.Kind = JsonValue::Type::Bool; value.Bool = true; return Word("true");
      case 'f': value.Kind = JsonValue::Type::Bool; value.Bool = false; return Word("false");
      case 'n': value.Kind = JsonValue::Type::Null; return Word("null");
      default: return Number(value);
    }
  }

  bool Object(JsonValue& value, int depth) {
    value.Kind = JsonValue::Type::Object;
    // Skips the '{' that Value has already seen. An empty object closes at once, and a trailing
    // comma fails because a string must follow it.
    ++at_;
    if (Take('}')) return true;
    do {
      Blanks();
      std::string name;
      if (!String(name) || !Take(':')) return false;
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      // Duplicate names are all kept in order, and Find returns the first one.
      value.MemberNames.push_back(std::move(name));
      value.Items.push_back(std::move(member));
    } while (Take(','));
    return Take('}');
  }

  bool Array(JsonValue& value, int depth) {
    value.Kind = JsonValue::Type::Array;
    ++at_;
    if (Take(']')) return true;
    do {
      JsonValue item;
      if (!Value(item, depth + 1)) return false;
      value.Items.push_back(std::move(item));
    } while (Take(','));
    return Take(']');
  }

  // Only the number's syntax is checked here; its text is kept and converted later. For example,
  // "-12.5e3" takes the sign, the digits, ".5" and "e3". A leading "0" stops the integer part, so
  // "012" leaves "12" to fail at the caller.
  bool Number(JsonValue& value) {
    const std::size_t start = at_;
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    value.Kind = JsonValue::Type::Number;
    value.NumberText = std::string(text_.substr(start, at_ - start));
    return true;
  }

  std::optional<std::uint32_t> Hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return std::nullopt;
    }
    return code;
  }

  bool Escape(std::string& out) {
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    switch (c) {
      case '"': case '\\': case '/': out += c; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    auto code = Hex4();
    if (!code) return false;
    // A high surrogate must be followed directly by an escaped low one. A lone low surrogate is
    // rejected further down.
    if (*code >= 0xD800 && *code <= 0xDBFF) {
      // A character beyond the first 65536 comes as a pair of escapes.
      if (!Word("\\u")) return false;
      const auto low = Hex4();
      if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
      code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
    } else if (*code >= 0xDC00 && *code <= 0xDFFF) {
      return false;
    }
    AppendUtf8(out, *code);
    return true;
  }

  bool String(std::string& out) {
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    ++at_;
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      // Raw control bytes inside a string fail the parse; they are accepted only when escaped.
      if (c < 0x20) return false;
      if (c == '\\') {
        ++at_;
        if (!Escape(out)) return false;
        continue;
      }
      // A length of 0 is treated as invalid UTF-8 and fails the parse. Otherwise the whole
      // character is copied unchanged.
      const std::size_t length = Utf8CharacterLength(text_.substr(at_));
      if (length == 0) return false;
      out.append(text_.substr(at_, length));
      at_ += length;
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// A linear search over the member names. On any value that is not an object the list is empty, so
// the result is null.
const JsonValue* JsonValue::Find(std::string_view name) const {
  for (std::size_t i = 0; i < MemberNames.size(); ++i) {
    if (MemberNames[i] == name) return &Items[i];
  }
  return nullptr;
}

std::optional<double> JsonValue::AsDouble() const {
  if (Kind != Type::Number) return std::nullopt;
  double value = 0;
  const char* end = NumberText.data() + NumberText.size();
  // The whole text must convert. An out-of-range value or leftover characters yields nothing.
  const auto [next, error] = std::from_chars(NumberText.data(), end, value);
  if (error != std::errc() || next != end) return std::nullopt;
  return value;
}

std::optional<long long> JsonValue::AsInteger() const {
  if (Kind != Type::Number) return std::nullopt;
  long long value = 0;
  const char* end = NumberText.data() + NumberText.size();
  // Leftover characters yield nothing, so "2.5" and "1e3" are not integers here.
  const auto [next, error] = std::from_chars(NumberText.data(), end, value);
  if (error != std::errc() || next != end) return std::nullopt;
  return value;
}

std::optional<JsonValue> ParseJson(std::string_view text) {
  if (text.size() > MaxText) return std::nullopt;
  return Reader(text).Document();
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t at = 0; at < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++at;
    } else if (c < 0x20 || c == 0x7F) {
      static constexpr char Digits[] = "0123456789abcdef";
      out += "\\u00";
      out += Digits[c >> 4];
      out += Digits[c & 0xF];
      ++at;
    } else if (const std::size_t length = Utf8CharacterLength(utf8.substr(at)); length == 0) {
      // Each byte that does not start a valid UTF-8 character becomes U+FFFD, so the output is
      // always valid UTF-8.
      out += "\xEF\xBF\xBD";
      ++at;
    } else {
      out.append(utf8.substr(at, length));
      at += length;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  // NaN and infinities have no JSON form and are written as null.
  if (!std::isfinite(value)) return "null";
  char text[32];
  // The shortest text that reads back to the same double. For example, 3.0 becomes "3".
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace telvane
