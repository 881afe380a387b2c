// Arbitrary bytes as "Telvane.ini": the port map's early read of "Ports", start-up, the
// window shown and closed (one save), and all of it again as the next start of the program.
// Aborts when anything crashes, when a save shows an error, when the first save changed a
// byte the program does not own (or a UTF-16 file at all), when a saved key does not read back
// as the program held it, when the second save wrote anything else than the first, or when a
// save left another file in the folder.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/IniDocument.h"
#include "console/MainModel.h"
#include "console/Startup.h"
#include "engine/MTEs.h"
#include "link/PortMap.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/ProgramFolders.h"
#include "tests/support/VirtualClock.h"

namespace telvane::fuzz {
namespace {

namespace fs = std::filesystem;

// The keys start-up saves in "General": their values are the program's to change.
constexpr std::array<std::string_view, 8> OwnedKeys = {
    "Languages",    "Language",      "BaudRate",        "EchoInterval",
    "FindInterval", "AwardInterval", "JudgeNoInterval", "NextDiveInterval"};
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "telvane-fuzz-settings: %s\n", what.c_str());
  std::abort();
}

// The values of the owned keys, in their order, as the program held them at close.
using OwnedValues = std::array<std::string, OwnedKeys.size()>;

// One run of the program as far as the settings go, in the order main() takes.
OwnedValues RunProgram(const testing::ProgramFolders& folders) {
  PortMap::Load(folders.ini.string());
  testing::VirtualClock clock;
  testing::MemoryPort port{&clock};
  MainModel window;
  window.SetOnMessage([](MessageKind, const std::string& text, const std::string& detail) {
    Fail("box shown: " + text + " (" + detail + ")");
  });
  TfrmMTEs engine{port, clock, window};
  Startup startup{window, engine};
  window.AttachEngine(engine);
  startup.ReadProgramFile(folders.program.string());
  startup.FormCreate(9);
  engine.FormCreate();
  startup.FormShow();
  startup.FormClose();
  return {startup.Languages,
          std::to_string(startup.Language),
          window.BaudRate,
          std::to_string(window.EchoIntervalValue),
          std::to_string(engine.FindInterval),
          std::to_string(engine.AwardInterval),
          std::to_string(engine.JudgeNoInterval),
          std::to_string(engine.NextDiveInterval)};
}

void CheckOwnedKeysReadBack(std::string_view saved, const OwnedValues& held) {
  const IniDocument document{std::string(saved)};
  for (std::size_t i = 0; i < OwnedKeys.size(); ++i) {
    const std::optional<std::string> value = document.Value("General", OwnedKeys[i]);
    if (value != held[i])
      Fail(std::string(OwnedKeys[i]) + " reads back as '" + value.value_or("(none)") +
           "', not as the saved '" + held[i] + "'");
  }
}

// A line as the profile format cuts them: CR LF, LF or CR end a line.
struct Line {
  std::string_view text;
  std::string_view ending;
};

std::vector<Line> Lines(std::string_view bytes) {
  std::vector<Line> lines;
  while (!bytes.empty()) {
    const std::size_t stop = bytes.find_first_of("\r\n");
    if (stop == std::string_view::npos) {
      lines.push_back({bytes, {}});
      break;
    }
    const std::size_t length = bytes.substr(stop, 2) == "\r\n" ? 2 : 1;
    lines.push_back({bytes.substr(0, stop), bytes.substr(stop, length)});
    bytes.remove_prefix(stop + length);
  }
  return lines;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsOwnedKey(std::string_view key) {
  for (std::string_view owned : OwnedKeys)
    if (SameName(TrimBlanks(key), owned)) return true;
  return false;
}

// The same key line with only its value between the blanks around it changed.
bool OnlyValueChanged(std::string_view before, std::string_view after) {
  const std::size_t equals = before.find('=');
  if (equals == std::string_view::npos || !IsOwnedKey(before.substr(0, equals))) return false;
  if (after.substr(0, equals + 1) != before.substr(0, equals + 1)) return false;
  auto split = [](std::string_view value) {
    const std::size_t lead = value.find_first_not_of(" \t");
    if (lead == std::string_view::npos) return std::pair(value, std::string_view());
    const std::size_t trail = value.find_last_not_of(" \t") + 1;
    return std::pair(value.substr(0, lead), value.substr(trail));
  };
  const auto [leadBefore, trailBefore] = split(before.substr(equals + 1));
  const auto [leadAfter, trailAfter] = split(after.substr(equals + 1));
  return leadBefore == leadAfter && trailBefore == trailAfter;
}

// A line as the program adds one: its section's header or one of its keys.
bool IsAddedLine(std::string_view line) {
  if (line == "[General]") return true;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  for (std::string_view owned : OwnedKeys)
    if (line.substr(0, equals) == owned) return true;
  return false;
}

// Walks both files line by line: every line of the original is in the saved file, in order,
// whole, apart from the values of owned keys; what the saved file has besides are the
// program's own lines. A last line may have gained its line end.
void CheckOnlyOwnedBytesChanged(std::string_view original, std::string_view saved) {
  const std::vector<Line> before = Lines(original);
  const std::vector<Line> after = Lines(saved);
  std::size_t i = 0;
  std::size_t j = 0;
  int added = 0;
  auto text = [](const std::vector<Line>& lines, std::size_t k) {
    std::string_view line = lines[k].text;
    if (k == 0 && line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
    return line;
  };
  while (i < before.size()) {
    if (j == after.size()) Fail("line " + std::to_string(i + 1) + " of the original is gone");
    const bool lastWithoutEnd = i + 1 == before.size() && before[i].ending.empty();
    const bool sameEnd = before[i].ending == after[j].ending || lastWithoutEnd;
    const bool sameStart = i > 0 || before[0].text.starts_with(ByteOrderMark) ==
                                        after[0].text.starts_with(ByteOrderMark);
    if (sameEnd && sameStart &&
        (text(before, i) == text(after, j) || OnlyValueChanged(text(before, i), text(after, j)))) {
      ++i;
      ++j;
    } else if (IsAddedLine(text(after, j)) && ++added <= 1 + static_cast<int>(OwnedKeys.size())) {
      ++j;
    } else {
      Fail("original line " + std::to_string(i + 1) + " changed into saved line " +
           std::to_string(j + 1));
    }
  }
  for (; j < after.size(); ++j)
    if (!IsAddedLine(text(after, j)) || ++added > 1 + static_cast<int>(OwnedKeys.size()))
      Fail("saved line " + std::to_string(j + 1) + " is not the program's");
}

void CheckNothingElseInTheFolder(const testing::ProgramFolders& folders) {
  for (const auto& entry : fs::directory_iterator(folders.data))
    if (entry.path() != folders.ini) Fail("a save left " + entry.path().string());
}

}  // namespace
}  // namespace telvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace telvane::fuzz;
  static const telvane::testing::ProgramFolders folders("telvane-fuzz-settings");
  const std::string original(reinterpret_cast<const char*>(data), size);
  std::ofstream(folders.ini, std::ios::binary | std::ios::trunc) << original;

  const OwnedValues held = RunProgram(folders);
  const std::string first = telvane::testing::FileBytes(folders.ini);
  // A UTF-16 file is neither read nor written.
  if (original.starts_with("\xFF\xFE") || original.starts_with("\xFE\xFF")) {
    if (first != original) Fail("a UTF-16 file was changed");
    CheckNothingElseInTheFolder(folders);
    return 0;
  }
  CheckOnlyOwnedBytesChanged(original, first);
  CheckOwnedKeysReadBack(first, held);
  CheckNothingElseInTheFolder(folders);

  RunProgram(folders);
  if (telvane::testing::FileBytes(folders.ini) != first) Fail("the second save wrote another file than the first");
  CheckNothingElseInTheFolder(folders);
  return 0;
}
