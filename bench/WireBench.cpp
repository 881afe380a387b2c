// Drives the program as main() builds it over a serial line to telvane-sim, as an operator
// would through the window's controls: choose the port, Find MTEs, fill the trace to 50,000
// lines, Next Dive, then an echo test at each interval given (typed into the echo-interval
// edit, as an operator may type any value). Prints each phase's span on the monotonic clock
// ("phase NAME INTERVAL START END") and what an event-loop probe saw during it; bench/wire.sh
// matches the spans with the write and read stamps of bench/WireStamp and prints the gaps.
// Arguments: PORT INTERVAL... ; the settings folder (TELVANE_COMMON_APPDATA) maps PORT.
#include <time.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/qt/Program.h"

namespace {

using namespace telvane;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer since;
  since.start();
  while (!done()) {
    if (since.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

double ThreadCpu() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// How late a 1 ms timer runs: the longest the event loop was held by anything. For the turns
// held over 2 ms it also tells how much of that time the user-interface thread itself was on a
// processor: near 100% means our own work (painting, say), little means the system ran
// something else (other processes on a loaded machine).
class LatencyProbe {
 public:
  LatencyProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const double now = Now();
      const double cpu = ThreadCpu();
      if (last_ > 0)
        samples_.push_back(
            {(now - last_) * 1000 - 1, (now - last_) * 1000, (cpu - lastCpu_) * 1000});
      last_ = now;
      lastCpu_ = cpu;
    });
    timer_.start(1);
  }
  // The lateness since the last call: median, p99, max in ms, and the stalls.
  std::string Take() {
    std::vector<Sample> samples;
    samples.swap(samples_);
    if (samples.empty()) return "no samples";
    std::vector<double> v;
    double stalled = 0, stalledCpu = 0;
    int stalls = 0;
    for (const Sample& sample : samples) {
      v.push_back(sample.late);
      if (sample.late > 2) {
        ++stalls;
        stalled += sample.wall;
        stalledCpu += sample.cpu;
      }
    }
    std::sort(v.begin(), v.end());
    char text[192];
    std::snprintf(
        text, sizeof text,
        "probe late median %.2f p99 %.2f max %.2f ms; %d turns held over 2 ms, on a processor "
        "%.0f%% of that time",
        v[v.size() / 2], v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))],
        v.back(), stalls, stalls ? 100 * stalledCpu / stalled : 0.0);
    return text;
  }

 private:
  struct Sample {
    double late, wall, cpu;
  };
  QTimer timer_;
  double last_ = 0, lastCpu_ = 0;
  std::vector<Sample> samples_;
};

class Driver {
 public:
  explicit Driver(Program& program) : program_(program) {}

  // Whether `line` was traced after `mark`. The trace is full, so its length says nothing of
  // what came since: the search runs back from the newest line to the mark.
  bool TracedSince(const std::string& line, const std::string& mark) const {
    const auto& lines = program_.model.mmo1;
    for (auto it = lines.rbegin(); it != lines.rend() && *it != mark; ++it)
      if (*it == line) return true;
    return false;
  }
  void Trigger(const char* name) { program_.frmMain.findChild<QAction*>(name)->trigger(); }

  // Runs until `endLine` is traced, or for `ms` when there is none.
  void Phase(const std::string& name, int interval, const char* action, const char* endLine,
             int ms = 600000) {
    const std::string mark = "Benchmark phase " + name + " " + std::to_string(interval);
    program_.model.Trace(mark);
    probe_.Take();
    const double start = Now();
    Trigger(action);
    if (!RunUntil([&] { return endLine && TracedSince(endLine, mark); }, ms) && endLine)
      std::printf("phase %s did not end\n", name.c_str());
    std::printf("phase %s %d %.6f %.6f %s\n", name.c_str(), interval, start, Now(),
                probe_.Take().c_str());
    std::fflush(stdout);
  }

  Program& program_;
  LatencyProbe probe_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Telvane");
  if (argc < 3) {
    std::fprintf(stderr, "usage: telvane-bench-wire PORT INTERVAL...\n");
    return 2;
  }
  Program program;
  program.Start(QCoreApplication::applicationFilePath().toStdString());
  program.Show();
  Driver driver(program);
  for (auto* item :
       program.frmMain.findChild<QWidget*>("rgCOMPorts")->findChildren<QAbstractButton*>())
    if (item->text() == argv[1]) item->click();
  driver.Phase("scan", 0, "SpTBXFindMTEs", "End of MTE Scan");
  for (std::size_t n = program.model.mmo1.size(); n < TraceLineLimit; ++n)
    program.model.Trace("==> J" + std::to_string(n % 11 + 1) + "  Loop " + std::to_string(n));
  RunUntil([] { return false; }, 500);
  const int units = 11;
  // Next Dive traces no end: its few frames are out after five intervals.
  const int nextDive = 50 * units + 120;
  driver.Phase("nextdive", nextDive, "SpTBXNextDive", nullptr, 6 * nextDive);
  for (int i = 2; i < argc; ++i) {
    const int interval = std::atoi(argv[i]);
    // About 20 seconds of frames, at least two loops.
    const int loops = std::max(2, 20000 / interval / units);
    program.model.SpinTyped("seEchoInterval", std::to_string(interval));
    program.model.SpinTyped("seLoops", std::to_string(loops));
    driver.Phase("echo", interval, "SpTBXEcho", "End of Echo Test");
  }
  program.Close();
  return 0;
}
