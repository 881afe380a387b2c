#pragma once
// A profile file ("[Section]" lines and "key=value" lines) held as the bytes it was read from.
// Reading answers from those bytes; setting a key changes only that key's value, or adds its
// line, so everything else an operator wrote stays byte for byte: comments anywhere, blank
// lines, unknown sections and keys, lines that make no sense, line ends, a byte order mark.
//
// Values are read as the platform's profile functions read them: names compared without regard
// to case (ASCII letters), values trimmed of blanks, then one pair of matching quotes around a
// value dropped ('"5"' and "'5'" read as 5). A ";" after a value is part of the value: only a
// line that starts with ";" or "#" is a comment. Lines end with CR LF, LF or CR. When a section
// has several headers, only the first counts, for reading and for writing, and the first
// occurrence of a key in it wins; the keys under a later header are kept and never read.
// A line that is not understood is kept and ignored: a "[" without "]", a line without
// "=" or with nothing before it, a line holding control bytes or bytes that are not UTF-8.
// After a header that is not understood, keys belong to no section until the next header.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace telvane {

// A settings file is a few hundred bytes. A larger file than this is not read, which bounds
// what a wrong file (a log, a disk image) costs; 10 MB of anything still reads.
inline constexpr std::size_t MaxIniFileBytes = 16 * 1024 * 1024;

class IniDocument {
 public:
  struct Line {
    std::size_t Number;     // from 1
    std::string_view Text;  // without its line end
  };

  explicit IniDocument(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  // The value of the first key of that name in the first section of that name, or of the key
  // as set; nothing when there is none.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Calls `visit` with every key of the first section of that name and its value, as read, in
  // file order; a name given twice comes twice.
  void ForEachKey(
      std::string_view section,
      const std::function<void(std::string_view key, std::string_view value)>& visit) const;

  // Sets a key in memory. When rendered, the first occurrence of the key gets the value in
  // place, on its own line, unless the line already reads as that value; a new key goes after
  // the last key of the first header of its section, a missing section is added at the end.
  // A value that would not read back as itself (blanks or matching quotes around it) is
  // written inside double quotes. Throws std::invalid_argument for a name or value no line
  // could hold (line breaks, control bytes, "=" in a key, "]" in a section name).
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The file's bytes with the keys set so far; the bytes read when none was set.
  std::string Bytes() const;

  // The lines that are not understood, in file order, at most `limit` of them; `total` gets
  // how many there are.
  std::vector<Line> NotUnderstood(std::size_t limit, std::size_t& total) const;
  // The headers of a section after its first, whose keys are never read, at most `limit`;
  // `total` gets how many there are.
  std::vector<Line> LaterHeaders(std::string_view section, std::size_t limit,
                                 std::size_t& total) const;

 private:
  struct Setting {
    std::string Section;
    std::string Key;
    std::string Value;
  };

  std::string bytes_;
  std::vector<Setting> set_;
};

}  // namespace telvane
