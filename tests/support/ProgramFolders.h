#pragma once
// The folders start-up meets, made for one process: a common application-data folder of its
// own (the environment points the program at it) with the data folder in it, and a program
// file that carries a version. Removed again at the end. For the runs of start-up outside a
// test fixture: the settings fuzz target and the settings benchmark.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/VersionBlockWriter.h"

namespace telvane::testing {

struct ProgramFolders {
  explicit ProgramFolders(const std::string& name)
      : common(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(data);
    setenv("TELVANE_COMMON_APPDATA", common.c_str(), 1);
    VersionBlockContent content;
    content.FileVersion = {1, 0, 0, 0};
    content.Strings = {{"FileVersion", "1.0.0.0"}};
    const std::vector<std::uint8_t> block = WriteVersionBlock(content);
    std::ofstream(program, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  }
  ~ProgramFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(common, ignored);
  }
  ProgramFolders(const ProgramFolders&) = delete;
  ProgramFolders& operator=(const ProgramFolders&) = delete;

  std::filesystem::path common;
  std::filesystem::path data = common / "Kelm" / "OstrelUtils";
  std::filesystem::path ini = data / "Telvane.ini";
  std::filesystem::path program = common / "Telvane";
};

}  // namespace telvane::testing
