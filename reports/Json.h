#pragma once
// Just enough JSON for the files Telvane writes and reads back: a value tree from text, and
// the two leaves a writer needs (a string and a number). Text from outside is untrusted: the
// reader bounds the depth and the size and answers nothing for anything that is not JSON.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace telvane {

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type Kind = Type::Null;
  bool Bool = false;
  // A number keeps its text, so a whole number larger than a double holds exactly comes back
  // as it was written.
  std::string NumberText;
  std::string String;
  // An array's elements; an object's member values, named index for index by MemberNames (a
  // vector of name and value pairs would need the value type complete where it is declared).
  std::vector<JsonValue> Items;
  std::vector<std::string> MemberNames;

  // The member of that name (the first when a name repeats); nullptr when there is none.
  const JsonValue* Find(std::string_view name) const;
  std::optional<double> AsDouble() const;
  std::optional<long long> AsInteger() const;
};

// The value the whole text holds; nothing when it is not JSON, nests deeper than 32 or is
// larger than 16 MB.
std::optional<JsonValue> ParseJson(std::string_view text);

// A quoted JSON string: quote, backslash and control characters escaped; bytes that are not
// UTF-8 become U+FFFD, so the file stays valid JSON whatever a unit sent.
std::string JsonString(std::string_view utf8);
// The shortest text that reads back as the same double; "null" for infinities and NaN.
std::string JsonNumber(double value);

}  // namespace telvane
