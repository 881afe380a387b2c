#pragma once
// The settings file "Telvane.ini": a profile file (sections of key=value lines) that operators
// also edit by hand. Reads look at the file afresh, as the platform's profile functions do.
// Writes stay in memory until Save puts them all into the file in one step: only the lines
// of those keys change (or are added), every other byte of the file stays as it was, and the
// file is replaced whole or not at all (common/WholeFile.h). The folder is never created.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

// "Unable to write to " + the file's path, with the operating system's reason beside it.
class SettingsSaveError : public std::runtime_error {
 public:
  SettingsSaveError(const std::string& path, std::string reason)
      : std::runtime_error("Unable to write to " + path), Reason(std::move(reason)) {}

  std::string Reason;
};

// A setting's integer: decimal, or hexadecimal after "0x" or "$", blanks around it ignored;
// nothing when the text is not such a number.
std::optional<int> ParseSettingInteger(std::string_view text);

class Settings {
 public:
  explicit Settings(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // The value written since start, else the file's value, else `def` (also when the file
  // cannot be read).
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // The value written since start, else the file's value; nothing when neither has one.
  std::optional<std::string> ReadValue(const std::string& section, const std::string& key) const;
  // Decimal, or hexadecimal after "0x" or "$"; `def` when missing or not a number.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;

  // Kept in memory until Save. Throws std::invalid_argument for a value no line can hold.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);

  // Puts the values written so far into the file as it is now. Nothing is written when the
  // file already holds them, nor into a UTF-16 file, which is left alone. Throws SettingsSaveError when the file cannot be read whole, when
  // it would grow past the size the next start reads, or when it cannot be replaced; the file
  // is then as it was.
  void Save();

  // What an operator should hear about the file as it is now, as trace lines: that it cannot
  // be read, or each line that is not understood (the first 20, then how many more), and each
  // later header of a section the program reads, whose keys are not read.
  std::vector<std::string> Problems() const;

 private:
  struct Written {
    std::string Section;
    std::string Key;
    std::string Value;
  };

  std::string path_;
  std::vector<Written> written_;
};

}  // namespace telvane
