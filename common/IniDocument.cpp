#include "common/IniDocument.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_set>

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

struct ParsedLine {
  std::size_t number = 0;
  std::size_t end = 0;  // offset just after the line end
  std::string_view text;
  std::string_view ending;
  Kind kind = Kind::Blank;
  // A "[" line, understood or not: it ends the section before it.
  bool header = false;
  std::string_view name;   // a section's name or a key
  std::string_view value;  // a key's value, pointing into the bytes
  // The section the line is in: none before the first header and after a broken one.
  std::optional<std::string_view> section;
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

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// A comment is never looked into, so it may hold anything. Every other line must be plain
// text to mean something.
void Classify(ParsedLine& line, std::string_view content) {
  const std::size_t first = content.find_first_not_of(" \t");
  if (first == std::string_view::npos) return;
  const char lead = content[first];
  if (lead == ';' || lead == '#') {
    line.kind = Kind::Comment;
    return;
  }
  line.header = lead == '[';
  line.kind = Kind::NotUnderstood;
  if (!IsPlainText(content)) return;
  if (line.header) {
    // Whatever follows the "]" is ignored, as the profile functions do.
    const std::size_t close = content.find(']', first);
    if (close == std::string_view::npos) return;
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

// Calls `visit` for each line in order until it returns false. One pass, no copies: a file
// of any size costs one walk per question.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit&& visit) {
  std::optional<std::string_view> section;
  std::size_t begin = 0;
  for (std::size_t number = 1; begin < bytes.size(); ++number) {
    ParsedLine line;
    line.number = number;
    const std::size_t stop = bytes.find_first_of("\r\n", begin);
    if (stop == std::string_view::npos) {
      line.text = bytes.substr(begin);
      line.end = bytes.size();
    } else {
      const bool crlf = bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n';
      line.text = bytes.substr(begin, stop - begin);
      line.ending = bytes.substr(stop, crlf ? 2 : 1);
      line.end = stop + line.ending.size();
    }
    std::string_view content = line.text;
    if (number == 1 && content.starts_with(ByteOrderMark)) content.remove_prefix(3);
    Classify(line, content);
    if (line.kind == Kind::Section)
      section = line.name;
    else if (line.header)
      section.reset();
    line.section = section;
    if (!visit(line)) return;
    begin = line.end;
  }
}

bool InSection(const ParsedLine& line, std::string_view section) {
  return line.section && SameName(*line.section, section);
}

bool IsKey(const ParsedLine& line, std::string_view section, std::string_view key) {
  return line.kind == Kind::Key && InSection(line, section) && SameName(line.name, key);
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

std::vector<std::pair<std::string, std::string>> IniDocument::Keys(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> keys;
  std::unordered_set<std::string> seen;
  ForEachLine(bytes_, [&](const ParsedLine& line) {
    if (line.kind == Kind::Key && InSection(line, section) && seen.insert(Folded(line.name)).second)
      keys.emplace_back(line.name, line.value);
    return true;
  });
  for (const Setting& setting : set_) {
    if (!SameName(setting.Section, section)) continue;
    auto same = [&](const auto& key) { return SameName(key.first, setting.Key); };
    auto it = std::find_if(keys.begin(), keys.end(), same);
    if (it != keys.end())
      it->second = setting.Value;
    else
      keys.emplace_back(setting.Key, setting.Value);
  }
  return keys;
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
      if (place.block == Place::InBlock && (opens || line.kind == Kind::Key)) {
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
    if (line.kind != Kind::NotUnderstood) return true;
    if (++total <= limit) lines.push_back({line.number, line.text});
    return true;
  });
  return lines;
}

}  // namespace telvane
