#pragma once
// The CSV report of a headless echo test. Its path is tried before the run, so a report that
// could not be written is refused at once rather than after a long test; the figures are
// written when the run ends.
#include <optional>
#include <string>

namespace telvane {

class ReportFile {
 public:
  explicit ReportFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  // Creates the file when it is missing and leaves an existing one as it is; the system's
  // reason when it cannot be opened for writing.
  std::optional<std::string> Prepare();
  // Replaces the file's content; the system's reason when that fails.
  std::optional<std::string> Write(const std::string& text);
  // Removes the file again when Prepare created it and nothing was written to it.
  void Discard();

 private:
  std::string path_;
  bool created_ = false;
  bool written_ = false;
};

}  // namespace telvane
