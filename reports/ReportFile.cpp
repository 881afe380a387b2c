/*
 * Puts into effect the report file's two-step life. Prepare opens the path for appending, which
 * tests that it can be written without changing an existing file, and records whether the file
 * existed. Write later truncates and fills the file and records success. Discard uses both flags
 * to remove only an empty file that Prepare itself created.
 */
#include "reports/ReportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace telvane {

namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::optional<std::string> ReportFile::Prepare() {
  std::error_code error;
  // If the existence check itself fails, existed is false, and the file counts as created here
  // once fopen succeeds.
  const bool existed = std::filesystem::exists(path_, error);
  // Append mode opens an existing file for writing without touching what it holds.
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (!file) return Reason();
  std::fclose(file);
  created_ = !existed;
  return std::nullopt;
}

std::optional<std::string> ReportFile::Write(const std::string& text) {
  std::FILE* file = std::fopen(path_.c_str(), "wb");
  if (!file) return Reason();
  const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The reason is taken right after fwrite, before fclose can change errno. A failing fclose also
  // counts as a failed write.
  const std::string reason = whole ? std::string() : Reason();
  if (std::fclose(file) != 0 || !whole) return reason.empty() ? Reason() : reason;
  written_ = true;
  return std::nullopt;
}

void ReportFile::Discard() {
  // Once Write has succeeded, the file is kept.
  if (!created_ || written_) return;
  std::error_code error;
  std::filesystem::remove(path_, error);
  created_ = false;
}

}  // namespace telvane
