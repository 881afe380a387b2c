// Adapters coming and going, measured on the whole program (offscreen) with a pseudo-terminal
// linked under the name the "Ports" section watches:
//   hot-plug  link appears -> its port is in the selector (median of 20)
//   replug    open adapter lost, same name back -> "reopened" in the trace (median of 20)
//   storm     link made and removed every 100 ms for a minute: trace lines per change, RSS
//   idle      CPU of the running program with nothing changing, over IDLE_SECONDS (default 180)
// Run by hand: telvane-bench-adapters [IDLE_SECONDS]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/qt/Program.h"
#include "tests/link/qt/PseudoTerminal.h"

namespace fs = std::filesystem;
using namespace telvane;

namespace {

// Runs the event loop, each pass waiting up to 5 ms for events, until done() holds. It returns
// false once more than timeoutMs have passed, so a condition that never holds costs about
// timeoutMs plus one wait.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

// Takes the upper middle element after sorting. Of 20 samples it returns v[10], the eleventh
// smallest; an empty vector gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Adds user and system time of the whole process. The microsecond parts are added before dividing,
// so 0.6 s and 0.5 s of microseconds carry to 1.1 s.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// atol starts just past the 6 characters of "VmRSS:", skips the spaces and stops at " kB". It
// returns 0 when no such line is found.
long RssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 180;
  const fs::path dir = fs::temp_directory_path() / "telvane-bench-adapters";
  // Clears what an earlier run left, so stale links, settings or logs play no part.
  fs::remove_all(dir);
  fs::create_directories(dir / "Kelm" / "OstrelUtils");
  fs::create_directories(dir / "logs");
  const fs::path link = dir / "adapter";
  // The settings file maps COM42 to the link path; it is written before Program starts, so the
  // first read of "Ports" already sees it.
  std::ofstream(dir / "Kelm" / "OstrelUtils" / "Telvane.ini") << "[Ports]\nCOM42=" << link.string() << "\n";
  setenv("TELVANE_COMMON_APPDATA", dir.c_str(), 1);
  setenv("TELVANE_LOG_DIR", (dir / "logs").c_str(), 1);
  // Set before QApplication is constructed, since Qt picks its platform plugin then.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  QApplication app(argc, argv);
  Program program;
  program.Start(argv[0]);
  MainModel& model = program.model;
  auto offered = [&] {
    return std::any_of(model.PortItems.begin(), model.PortItems.end(),
                       [](const PortItem& i) { return i.Number == "42"; });
  };
  // Removes any old link first, since create_symlink throws when the path already exists.
  auto point = [&](const std::string& target) {
    fs::remove(link);
    fs::create_symlink(target, link);
  };

  std::vector<double> hotplug;
  for (int i = 0; i < 20; ++i) {
    // A fresh pseudo-terminal each round, destroyed at the end of the round. The timer starts
    // after the link exists, so only the program's detection is measured.
    testing::PseudoTerminal pty;
    QElapsedTimer t;
    point(pty.SlavePath());
    t.start();
    if (!RunUntil(offered, 5000)) return std::puts("hot-plug: port never offered"), 1;
    hotplug.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    // Waiting for the port to leave the selector makes the next round start with port 42 absent.
    fs::remove(link);
    if (!RunUntil([&] { return !offered(); }, 5000)) return std::puts("hot-plug: port never gone"), 1;
  }

  std::vector<double> replug;
  // Held by pointer so that reset() can close the terminal while the program has it open, which is
  // the loss being measured.
  auto first = std::make_unique<testing::PseudoTerminal>();
  point(first->SlavePath());
  RunUntil(offered, 5000);
  // Clicks the entry whose Number is "42"; a non-negative PortItemIndex is then taken to mean it
  // opened.
  for (std::size_t i = 0; i < model.PortItems.size(); ++i)
    if (model.PortItems[i].Number == "42") model.rgCOMPortsClick(static_cast<int>(i));
  if (model.PortItemIndex < 0) return std::puts("replug: port 42 did not open"), 1;
  for (int i = 0; i < 20; ++i) {
    first.reset();
    if (!RunUntil([&] { return model.PortItemIndex < 0; }, 5000)) return std::puts("replug: loss not seen"), 1;
    // The trace length is noted before the reconnect, so back() searches only the lines traced
    // after it and ignores returns from earlier rounds.
    const std::size_t lines = model.mmo1.size();
    first = std::make_unique<testing::PseudoTerminal>();
    QElapsedTimer t;
    point(first->SlavePath());
    t.start();
    auto back = [&] {
      for (std::size_t n = lines; n < model.mmo1.size(); ++n)
        if (model.mmo1[n].rfind("COM42 back: ", 0) == 0) return true;
      return false;
    };
    if (!RunUntil(back, 5000)) return std::puts("replug: never reopened"), 1;
    replug.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  // Closing the last terminal and waiting for the loss leaves COM42 closed before the storm.
  first.reset();
  RunUntil([&] { return model.PortItemIndex < 0; }, 5000);
  // The storm plugs under another name, so the lost adapter's return plays no part in it.
  const fs::path stormLink = dir / "storm";
  std::ofstream(dir / "Kelm" / "OstrelUtils" / "Telvane.ini")
      << "[Ports]\nCOM42=" << link.string() << "\nCOM43=" << stormLink.string() << "\n";
  auto stormOffered = [&] {
    return std::any_of(model.PortItems.begin(), model.PortItems.end(),
                       [](const PortItem& i) { return i.Number == "43"; });
  };
  {
    testing::PseudoTerminal pty;
    fs::create_symlink(pty.SlavePath(), stormLink);
    // Port 43 showing up proves the rewritten section was read again before the timed storm
    // starts.
    if (!RunUntil(stormOffered, 5000)) return std::puts("storm: section not read again"), 1;
    fs::remove(stormLink);
    RunUntil([&] { return !stormOffered(); }, 5000);
  }

  // Counts lines from `from` on that start with "Ports found: " or equal "No port found".
  auto countChanges = [&](std::size_t from) {
    int n = 0;
    for (std::size_t i = from; i < model.mmo1.size(); ++i)
      if (model.mmo1[i].rfind("Ports found: ", 0) == 0 || model.mmo1[i] == "No port found") ++n;
    return n;
  };
  const long rssBefore = RssKb();
  const std::size_t stormFrom = model.mmo1.size();
  int toggles = 0;
  {
    testing::PseudoTerminal pty;
    QElapsedTimer minute;
    minute.start();
    bool present = false;
    // Each pass toggles the link, then runs the event loop until 100 ms have passed. A minute
    // therefore gives about 600 toggles, fewer if the turns run long.
    while (minute.elapsed() < 60000) {
      if (present)
        fs::remove(stormLink);
      else
        fs::create_symlink(pty.SlavePath(), stormLink);
      present = !present;
      ++toggles;
      QElapsedTimer step;
      step.start();
      RunUntil([&] { return step.elapsed() >= 100; }, 200);
    }
    fs::remove(stormLink);
    RunUntil([&] { return !stormOffered(); }, 3000);
  }
  const long rssAfter = RssKb();
  const int stormLines = countChanges(stormFrom);

  // The event loop itself while idle: a polling wait would measure the wait.
  const double cpuBefore = CpuSeconds();
  // A local loop that quits on a single-shot timer after idleSeconds; exec() blocks waiting for
  // events instead of polling.
  QEventLoop idle;
  QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
  idle.exec();
  const double cpu = CpuSeconds() - cpuBefore;

  // Both vectors hold 20 entries here, because any failed round returned early.
  std::printf("hot-plug to selector: median %.0f ms (min %.0f, max %.0f) of 20\n", Median(hotplug),
              *std::min_element(hotplug.begin(), hotplug.end()), *std::max_element(hotplug.begin(), hotplug.end()));
  std::printf("replug to reopened:   median %.0f ms (min %.0f, max %.0f) of 20\n", Median(replug),
              *std::min_element(replug.begin(), replug.end()), *std::max_element(replug.begin(), replug.end()));
  std::printf("storm: %d link changes in 60 s, %d \"Ports found\"/\"No port found\" lines, RSS %ld kB before, %ld kB after\n",
              toggles, stormLines, rssBefore, rssAfter);
  // Counted over the whole trace, so losses and returns from every phase are included.
  int backs = 0, losses = 0;
  for (const std::string& line : model.mmo1) {
    if (line.rfind("COM42 back: ", 0) == 0) ++backs;
    if (line.find("Serial port COM42 lost") != std::string::npos) ++losses;
  }
  std::printf("trace: %d losses and %d returns of COM42 told\n", losses, backs);
  std::printf("idle: %.3f s CPU in %d s = %.3f%%\n", cpu, idleSeconds, 100.0 * cpu / idleSeconds);
  // The program is closed before its folder is removed.
  program.Close();
  fs::remove_all(dir);
  return 0;
}
