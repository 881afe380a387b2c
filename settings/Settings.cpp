#include "settings/Settings.h"

#include <algorithm>
#include <optional>

#include "common/IniDocument.h"
#include "common/PlainText.h"
#include "common/Text.h"
#include "common/WholeFile.h"
#include "settings/DataPath.h"

namespace telvane {

std::optional<int> ParseSettingInteger(std::string_view text) {
  std::string value = Trim(text);
  std::string_view digits = value;
  if (digits.starts_with("0x") || digits.starts_with("0X")) return ParseHex(digits.substr(2));
  if (digits.starts_with('$')) return ParseHex(digits.substr(1));
  return ParseInt(digits);
}

namespace {

// The sections whose keys the program reads.
constexpr std::string_view ReadSections[] = {"General", "Ports"};

// A file of binary noise must not flood the trace; nor may one endless line.
constexpr std::size_t MaxReportedLines = 20;
constexpr std::size_t MaxShownBytes = 80;

// A UTF-16 file (an editor's "Unicode") is left alone whole: read as bytes it is all broken
// lines, and a save would add UTF-8 lines to it, a file of two encodings.
bool IsUtf16(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// A file that cannot be read reads as an empty one, like a missing profile file.
IniDocument Load(const std::string& path) {
  FileRead read = ReadWholeFile(path, MaxIniFileBytes);
  if (IsUtf16(read.Bytes)) return IniDocument();
  return IniDocument(std::move(read.Bytes));
}

}  // namespace

std::optional<std::string> Settings::ReadValue(const std::string& section,
                                               const std::string& key) const {
  IniDocument written;
  for (const Written& w : written_) written.Set(w.Section, w.Key, w.Value);
  if (auto value = written.Value(section, key)) return value;
  return Load(path_).Value(section, key);
}

std::string Settings::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
  return ReadValue(section, key).value_or(def);
}

int Settings::ReadInteger(const std::string& section, const std::string& key, int def) const {
  return ParseSettingInteger(ReadString(section, key, "")).value_or(def);
}

void Settings::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  IniDocument().Set(section, key, value);
  auto same = [&](const Written& w) { return w.Section == section && w.Key == key; };
  if (auto it = std::find_if(written_.begin(), written_.end(), same); it != written_.end())
    it->Value = value;
  else
    written_.push_back({section, key, value});
}

void Settings::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void Settings::Save() {
  // The file is read again: what an operator changed in it while the program ran is kept.
  FileRead read = ReadWholeFile(path_, MaxIniFileBytes);
  if (!read.Error.empty()) throw SettingsSaveError(path_, read.Error);
  if (IsUtf16(read.Bytes)) return;
  IniDocument document(read.Bytes);
  for (const Written& w : written_) document.Set(w.Section, w.Key, w.Value);
  const std::string bytes = document.Bytes();
  if (bytes == read.Bytes) return;
  // The next start reads no larger file, so a save that makes one would lose every setting.
  if (bytes.size() > MaxIniFileBytes)
    throw SettingsSaveError(path_, "the file would grow to " + std::to_string(bytes.size()) +
                                       " bytes; " + std::to_string(MaxIniFileBytes) +
                                       " bytes is the most that is read");
  if (std::string reason = ReplaceWholeFile(path_, bytes); !reason.empty())
    throw SettingsSaveError(path_, std::move(reason));
}

std::vector<std::string> Settings::Problems() const {
  const std::string name = path_.substr(FolderOf(path_).size());
  FileRead read = ReadWholeFile(path_, MaxIniFileBytes);
  if (!read.Error.empty())
    return {name + " cannot be read (" + read.Error + "); the defaults are used"};
  if (IsUtf16(read.Bytes))
    return {name + " is UTF-16 text, which is neither read nor written: the defaults are used "
                   "and nothing is saved; save it as UTF-8 to use it"};
  std::size_t total = 0;
  const IniDocument document(std::move(read.Bytes));
  std::vector<std::string> lines;
  for (const IniDocument::Line& line : document.NotUnderstood(MaxReportedLines, total))
    lines.push_back(name + " line " + std::to_string(line.Number) + ": '" +
                    ReadableBytes(line.Text, MaxShownBytes) +
                    "' is not understood; kept as it stands");
  if (total > lines.size())
    lines.push_back(name + ": ... and " + std::to_string(total - lines.size()) +
                    " more lines not understood; kept as they stand");
  for (std::string_view section : ReadSections) {
    const std::vector<IniDocument::Line> later =
        document.LaterHeaders(section, MaxReportedLines, total);
    for (const IniDocument::Line& line : later)
      lines.push_back(name + " line " + std::to_string(line.Number) + ": '" +
                      ReadableBytes(line.Text, MaxShownBytes) + "' repeats a section; the keys under " +
                      "it are not read, only those under its first header");
    if (total > later.size())
      lines.push_back(name + ": ... and " + std::to_string(total - later.size()) +
                      " more repeated '" + std::string(section) + "' headers; not read");
  }
  return lines;
}

}  // namespace telvane
