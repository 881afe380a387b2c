#include "common/IniDocument.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/PlainText.h"

namespace telvane {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
#ifdef _WIN32
constexpr std::string_view PlatformLineEnd = "\r\n";
#else
constexpr std::string_view PlatformLineEnd = "\n";
#endif

enum class Kind { Blank, Comment, Section, Key, NotUnderstood };

// A line as its shape shows it. A key line must also be plain text to be understood; that is
// asked only of the key lines a question is about (IsUnderstoodKey), so a question about a
// file of any size costs one quick walk over it.
struct ParsedLine {
  std::size_t number = 0;
  std::size_t end = 0;       // offset just after the line end
  std::string_view text;     // without its line end
  std::string_view content;  // the text without a byte order mark
  std::string_view ending;
  Kind kind = Kind::Blank;
  // A "[" line, understood or not: it ends the section before it.
  bool header = false;
  std::string_view name;   // a section's name or a key
  std::string_view value;  // a key's value, pointing into the bytes
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// A comment is never looked into, so it may hold anything. Every other line must be plain
// text to mean something: headers are checked here, key lines when asked about.
void Classify(ParsedLine& line) {
  const std::string_view content = line.content;
  std::size_t first = 0;
  while (first < content.size() && IsBlank(content[first])) ++first;
  if (first == content.size()) return;
  const char lead = content[first];
  if (lead == ';' || lead == '#') {
    line.kind = Kind::Comment;
    return;
  }
  line.kind = Kind::NotUnderstood;
  if (lead == '[') {
    line.header = true;
    // Whatever follows the "]" is ignored, as the profile functions do.
    const std::size_t close = content.find(']', first);
    if (close == std::string_view::npos || !IsPlainText(content)) return;
    line.kind = Kind::Section;
    line.name = TrimBlanks(content.substr(first + 1, close - first - 1));
    return;
  }
  const std::size_t equals = content.find('=', first);
  if (equals == std::string_view::npos) return;
  line.name = TrimBlanks(content.substr(first, equals - first));
  if (line.name.empty()) return;
  line.kind = Kind::Key;
  line.value = TrimBlanks(content.substr(equals + 1));
}

bool IsUnderstoodKey(const ParsedLine& line) {
  return line.kind == Kind::Key && IsPlainText(line.content);
}

bool IsUnderstood(const ParsedLine& line) {
  return line.kind == Kind::Key ? IsPlainText(line.content) : line.kind != Kind::NotUnderstood;
}

// Calls `visit` for each line in order until it returns false. One pass, no copies.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit&& visit) {
  std::size_t begin = 0;
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  // One line object, its fields set for each line: clearing a whole new one per line costs
  // more than the rest of the walk over a file of empty lines.
  ParsedLine line;
  for (std::size_t number = 1; begin < size; ++number) {
    line.number = number;
    line.ending = {};
    line.kind = Kind::Blank;
    line.header = false;
    line.name = {};
    std::size_t stop = begin;
    while (stop < size && data[stop] != '\n' && data[stop] != '\r') ++stop;
    const std::string_view text(data + begin, stop - begin);
    line.text = text;
    line.content = text;
    if (stop < size) {
      const bool crlf = data[stop] == '\r' && stop + 1 < size && data[stop + 1] == '\n';
      line.ending = std::string_view(data + stop, crlf ? 2 : 1);
    }
    line.end = stop + line.ending.size();
    if (number == 1 && line.content.starts_with(ByteOrderMark)) line.content.remove_prefix(3);
    Classify(line);
    if (!visit(line)) return;
    begin = line.end;
  }
}

// Where a walk stands towards the first header of one section: only that header's keys count,
// as with the platform's profile functions, which read and write the first section of a name.
class FirstBlock {
 public:
  explicit FirstBlock(std::string_view section) : section_(section) {}

  // Takes the next line; true while it lies in the first header of the section.
  bool Step(const ParsedLine& line) {
    if (line.header && state_ == State::In) state_ = State::Past;
    if (state_ == State::Before && line.kind == Kind::Section && SameName(line.name, section_))
      state_ = State::In;
    return state_ == State::In;
  }
  bool Seen() const { return state_ != State::Before; }
  bool Past() const { return state_ == State::Past; }

 private:
  enum class State { Before, In, Past };
  std::string_view section_;
  State state_ = State::Before;
};

bool IsKeyNamed(const ParsedLine& line, std::string_view key) {
  return line.kind == Kind::Key && SameName(line.name, key) && IsUnderstoodKey(line);
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// A value as the profile functions hand it out: one pair of matching quotes around it dropped.
std::string_view Unquoted(std::string_view value) {
  return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

// A value as a line must hold it to read back as itself: quoted when reading would otherwise
// drop its quotes or the blanks around it.
std::string Stored(std::string_view value) {
  const bool needsQuotes =
      IsQuoted(value) || (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())));
  return needsQuotes ? "\"" + std::string(value) + "\"" : std::string(value);
}

// A name a line can hold so that it reads back as the same name.
bool IsWritableName(std::string_view name, std::string_view forbidden) {
  return !name.empty() && IsPlainText(name) && TrimBlanks(name) == name &&
         name.find_first_of(forbidden) == std::string_view::npos && name.find_first_of(";#[") != 0;
}

}  // namespace

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  for (const Setting& setting : set_)
    if (SameName(setting.Section, section) && SameName(setting.Key, key)) return setting.Value;
  std::optional<std::string> found;
  FirstBlock block(section);
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (block.Step(line) && IsKeyNamed(line, key)) found = std::string(Unquoted(line.value));
    return !found && !block.Past();
  });
  return found;
}

void IniDocument::ForEachKey(
    std::string_view section,
    const std::function<void(std::string_view key, std::string_view value)>& visit) const {
  FirstBlock block(section);
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (block.Step(line) && line.kind == Kind::Key && IsUnderstoodKey(line))
      visit(line.name, Unquoted(line.value));
    return !block.Past();
  });
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsWritableName(section, "]") || !IsWritableName(key, "=") || !IsPlainText(value))
    throw std::invalid_argument("a profile file cannot hold the key '" + std::string(key) +
                                "' of section '" + std::string(section) + "' with this value");
  for (Setting& setting : set_) {
    if (SameName(setting.Section, section) && SameName(setting.Key, key)) {
      setting.Value = value;
      return;
    }
  }
  set_.push_back({std::string(section), std::string(key), std::string(value)});
}

std::string IniDocument::Bytes() const {
  if (set_.empty()) return bytes_;
  // Where each setting goes: its key's value in the first header of its section when the key
  // is there, otherwise after the last key of that header (the header itself when it has no
  // key yet). A value the line already reads as stays as it is written, quotes and all.
  struct Place {
    explicit Place(std::string_view section) : block(section) {}
    FirstBlock block;
    bool found = false;
    bool same = false;
    std::size_t at = 0;
    std::size_t erase = 0;
    std::string_view ending;  // of the line a new line follows
  };
  std::vector<Place> places;
  places.reserve(set_.size());
  for (const Setting& setting : set_) places.emplace_back(setting.Section);
  std::string_view firstEnding;
  std::string_view lastEnding;
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (firstEnding.empty()) firstEnding = line.ending;
    lastEnding = line.ending;
    for (std::size_t i = 0; i < set_.size(); ++i) {
      Place& place = places[i];
      if (place.found || !place.block.Step(line)) continue;
      if (IsKeyNamed(line, set_[i].Key)) {
        place.found = true;
        place.same = Unquoted(line.value) == set_[i].Value;
        place.at = static_cast<std::size_t>(line.value.data() - bytes_.data());
        place.erase = line.value.size();
      } else if (line.kind == Kind::Section || IsUnderstoodKey(line)) {
        place.at = line.end;
        place.ending = line.ending;
      }
    }
    return true;
  });
  // New lines end as the line they follow does, so a CR of ours never meets an LF of the
  // file's; after a last line without a line end, as the file's first line does.
  const std::string fallback(firstEnding.empty() ? PlatformLineEnd : firstEnding);
  auto endAfter = [&](std::string_view ending) {
    return ending.empty() ? fallback : std::string(ending);
  };

  // A value replaced in place and lines added at the same offset (after a last line without
  // a line end that holds a key of the section) stay apart: the value first, on its own line,
  // then the added lines, each on a line of its own.
  struct Edit {
    std::size_t at;
    std::size_t erase;
    bool adds;
    std::string text;
  };
  std::vector<Edit> edits;
  auto add = [&](std::size_t at, const std::string& text) {
    auto it = std::find_if(edits.begin(), edits.end(),
                           [&](const Edit& e) { return e.at == at && e.adds; });
    if (it != edits.end()) {
      it->text += text;
      return;
    }
    // A last line without its line end gets one before anything follows it.
    const bool endsLine = at == 0 || bytes_[at - 1] == '\n' || bytes_[at - 1] == '\r';
    edits.push_back({at, 0, true, (endsLine ? "" : fallback) + text});
  };
  std::vector<std::string_view> newSections;
  for (std::size_t i = 0; i < set_.size(); ++i) {
    const Setting& setting = set_[i];
    const Place& place = places[i];
    const std::string line = setting.Key + "=" + Stored(setting.Value);
    if (place.found) {
      if (!place.same) edits.push_back({place.at, place.erase, false, Stored(setting.Value)});
    } else if (place.block.Seen()) {
      add(place.at, line + endAfter(place.ending));
    } else if (std::none_of(newSections.begin(), newSections.end(),
                            [&](std::string_view s) { return SameName(s, setting.Section); })) {
      newSections.push_back(setting.Section);
    }
  }
  const std::string end = endAfter(lastEnding);
  for (std::string_view section : newSections) {
    std::string text = "[" + std::string(section) + "]" + end;
    for (const Setting& setting : set_)
      if (SameName(setting.Section, section))
        text += setting.Key + "=" + Stored(setting.Value) + end;
    add(bytes_.size(), text);
  }

  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    return a.at != b.at ? a.at < b.at : !a.adds && b.adds;
  });
  std::string out;
  out.reserve(bytes_.size() + 256);
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    out.append(bytes_, copied, edit.at - copied);
    out += edit.text;
    copied = edit.at + edit.erase;
  }
  out.append(bytes_, copied);
  return out;
}

std::vector<IniDocument::Line> IniDocument::NotUnderstood(std::size_t limit,
                                                          std::size_t& total) const {
  std::vector<Line> lines;
  total = 0;
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (IsUnderstood(line)) return true;
    if (++total <= limit) lines.push_back({line.number, line.text});
    return true;
  });
  return lines;
}

std::vector<IniDocument::Line> IniDocument::LaterHeaders(std::string_view section,
                                                         std::size_t limit,
                                                         std::size_t& total) const {
  std::vector<Line> lines;
  total = 0;
  FirstBlock block(section);
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    const bool wasSeen = block.Seen();
    block.Step(line);
    if (wasSeen && line.kind == Kind::Section && SameName(line.name, section) &&
        ++total <= limit)
      lines.push_back({line.number, line.text});
    return true;
  });
  return lines;
}

}  // namespace telvane
