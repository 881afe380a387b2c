// Measures start and save with a settings file of 15 MB, near the 16 MB the program reads: the
// port map's read of "Ports", start-up (every key read, the problems named), the window shown,
// and the one save at close with changed values. Prints each step's time for a few rounds.
// Not a test (the machine's load decides the times); both steps should stay under a second.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/MainModel.h"
#include "console/Startup.h"
#include "engine/MTEs.h"
#include "link/PortMap.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/ProgramFolders.h"
#include "tests/support/VirtualClock.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An operator's file grown large: the keys at the top, a "Ports" section, then comments and
// keys of other sections up to the size.
std::string LargeFile(std::size_t size) {
  std::string text =
      "; Telvane settings\n[General]\nBaudRate=19200\nEchoInterval=150\nFindInterval=250\n"
      "[Ports]\nCOM5=/dev/null\n";
  for (int n = 0; text.size() < size; ++n)
    text += n % 2 ? "; a comment line of the kind an operator leaves behind, " + std::to_string(n) + "\n"
                  : "[Hall" + std::to_string(n) + "]\nName=North\n";
  text.resize(size - 1);
  return text + "\n";
}

}  // namespace
}  // namespace telvane

int main() {
  using namespace telvane;
  const testing::ProgramFolders folders("telvane-bench-settings");
  const fs::path& ini = folders.ini;

  const std::string file = LargeFile(15 * 1024 * 1024);
  std::printf("settings file: %zu bytes\n", file.size());
  for (int round = 1; round <= 5; ++round) {
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << file;
    testing::VirtualClock clock;
    testing::MemoryPort port{&clock};
    MainModel window;
    TfrmMTEs engine{port, clock, window};
    Startup startup{window, engine};
    window.AttachEngine(engine);

    const auto start = Clock::now();
    PortMap::Load(ini.string()).Problems();
    startup.ReadProgramFile(folders.program.string());
    startup.FormCreate(9);
    engine.FormCreate();
    startup.FormShow();
    const double startMs = MsSince(start);

    engine.FindInterval = 300 + round;  // a changed value: the save must write
    const auto save = Clock::now();
    startup.FormClose();
    const double saveMs = MsSince(save);
    std::printf("round %d: start %.1f ms, save %.1f ms, file now %ju bytes\n", round, startMs,
                saveMs, static_cast<std::uintmax_t>(fs::file_size(ini)));
  }
  return 0;
}
