#pragma once
// A file's bytes as they stand on disk, line ends untranslated; empty when it cannot be read.
// The tests' own reading, apart from the program's, so a test of the program's file handling
// does not check it with itself.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace telvane::testing {

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace telvane::testing
