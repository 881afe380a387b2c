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
  // The section the line is in: none before the first header and after a broken one.
  bool inSection = false;
  std::string_view section;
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
  bool inSection = false;
  std::string_view section;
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
    if (line.header) {
      inSection = line.kind == Kind::Section;
      section = line.name;
    }
    line.inSection = inSection;
    line.section = section;
    if (!visit(line)) return;
    begin = line.end;
  }
}

bool InSection(const ParsedLine& line, std::string_view section) {
  return line.inSection && SameName(line.section, section);
}

bool IsKey(const ParsedLine& line, std::string_view section, std::string_view key) {
  return line.kind == Kind::Key && InSection(line, section) && SameName(line.name, key) &&
         IsUnderstoodKey(line);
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
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (IsKey(line, section, key)) found = std::string(line.value);
    return !found;
  });
  return found;
}

void IniDocument::ForEachKey(
    std::string_view section,
    const std::function<void(std::string_view key, std::string_view value)>& visit) const {
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (line.kind == Kind::Key && InSection(line, section) && IsUnderstoodKey(line))
      visit(line.name, line.value);
    return true;
  });
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  value = TrimBlanks(value);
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
  // Where each setting goes: its key's value when the key is there, otherwise after the last
  // key of the first header of its section (the header itself when it has no key yet).
  struct Place {
    bool found = false;
    std::size_t at = 0;
    std::size_t erase = 0;
    std::string_view ending;  // of the line a new line follows
    enum { NoHeader, InBlock, PastBlock } block = NoHeader;
  };
  std::vector<Place> places(set_.size());
  std::string_view firstEnding;
  std::string_view lastEnding;
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (firstEnding.empty()) firstEnding = line.ending;
    lastEnding = line.ending;
    for (std::size_t i = 0; i < set_.size(); ++i) {
      Place& place = places[i];
      if (place.found) continue;
      if (IsKey(line, set_[i].Section, set_[i].Key)) {
        place.found = true;
        place.at = static_cast<std::size_t>(line.value.data() - bytes_.data());
        place.erase = line.value.size();
        continue;
      }
      if (line.header && place.block == Place::InBlock) place.block = Place::PastBlock;
      const bool opens = line.kind == Kind::Section && SameName(line.name, set_[i].Section);
      if (opens && place.block == Place::NoHeader) place.block = Place::InBlock;
      if (place.block == Place::InBlock && (opens || IsUnderstoodKey(line))) {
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

  struct Edit {
    std::size_t at;
    std::size_t erase;
    std::string text;
  };
  std::vector<Edit> edits;
  auto insert = [&](std::size_t at, const std::string& text) {
    auto it = std::find_if(edits.begin(), edits.end(),
                           [&](const Edit& e) { return e.at == at && e.erase == 0; });
    if (it != edits.end()) {
      it->text += text;
      return;
    }
    // A last line without its line end gets one before anything follows it.
    const bool endsLine = at == 0 || bytes_[at - 1] == '\n' || bytes_[at - 1] == '\r';
    edits.push_back({at, 0, (endsLine ? "" : fallback) + text});
  };
  std::vector<std::string_view> newSections;
  for (std::size_t i = 0; i < set_.size(); ++i) {
    const Setting& setting = set_[i];
    if (places[i].found)
      edits.push_back({places[i].at, places[i].erase, setting.Value});
    else if (places[i].block != Place::NoHeader)
      insert(places[i].at, setting.Key + "=" + setting.Value + endAfter(places[i].ending));
    else if (std::none_of(newSections.begin(), newSections.end(),
                          [&](std::string_view s) { return SameName(s, setting.Section); }))
      newSections.push_back(setting.Section);
  }
  const std::string end = endAfter(lastEnding);
  for (std::string_view section : newSections) {
    std::string text = "[" + std::string(section) + "]" + end;
    for (const Setting& setting : set_)
      if (SameName(setting.Section, section)) text += setting.Key + "=" + setting.Value + end;
    insert(bytes_.size(), text);
  }

  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.at < b.at; });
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

}  // namespace telvane
