// Appends 200,000 trace lines through the window model, the real trace widget on a shown
// window and the session log, as the line would: a few lines per turn of the event loop.
// Prints the time of each append (model, log write, widget queue), of each turn of the event
// loop that shows them, of painting the trace and the whole window with the trace full, and
// the program's memory after 50,000 and 200,000 lines. Then, on the full trace of 50,000
// lines: a find (a rare text, a common one, one past the count's limit), switching a filter on
// and off, and the memory with times shown and the byte view open. Not a test: the machine
// decides the figures. Each line of a frame is traced with its frame, as the engine does.
#include <sys/resource.h>
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/MainModel.h"
#include "console/qt/Locale.h"
#include "console/qt/Main.h"
#include "console/qt/SessionLog.h"
#include "console/qt/Trace.h"
#include "link/Frame.h"

namespace {

constexpr int Lines = 200000;
// Lines between two turns of the event loop: an echo test at 50 ms with replies.
constexpr int LinesPerTurn = 4;

double ThreadCpuUs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Context switches of this thread so far: voluntary (it waited, on the disk say) and not
// (the system gave its processor to something else).
std::pair<long, long> Switches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_nvcsw, usage.ru_nivcsw};
}

struct Slow {
  int count = 0, over5ms = 0;
  double wall = 0, cpu = 0;
  long waited = 0, preempted = 0;
};

// The appends over 1 ms: how much of their time the thread was on a processor, and whether it
// waited (the disk) or was preempted (a loaded machine).
void PrintSlow(const Slow& slow) {
  std::printf(
      "appends over 1 ms: %d (over 5 ms: %d), on a processor %.0f%% of their time; in them the "
      "thread "
      "waited %ld times and was preempted %ld times\n",
      slow.count, slow.over5ms, slow.count ? 100 * slow.cpu / slow.wall : 0.0, slow.waited,
      slow.preempted);
}

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096 / (1024 * 1024);
}

void Print(const char* what, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))];
  };
  std::printf("%-22s %7zu: median %8.2f us, p99 %8.2f us, max %9.2f us\n", what, us.size(), at(0.5),
              at(0.99), us.back());
}

std::string LineNumber(int n) {
  switch (n % 4) {
    case 0:
      return "==> J" + std::to_string(n % 11 + 1) + "  Loop " + std::to_string(n);
    case 1:
      return "<==== J" + std::to_string(n % 11 + 1) + " Echo " + std::to_string(n);
    case 2:
      return "==> \x01"
             "0303$ST\x02"
             "121203" +
             std::to_string(n) +
             "\x04"
             "K";
    default:
      return "";
  }
}

// The frame behind each line of a frame, kept with it as the engine does: an echo frame sent,
// an acknowledgement received, the display frame; none for the separator.
std::string FrameOf(int n) {
  const std::string unit = telvane::OneUnitAddress(n % 11 + 1);
  switch (n % 4) {
    case 0:
      return telvane::BuildFrame(unit, '$', "EC", "121203Loop" + std::to_string(n));
    case 1:
      return telvane::BuildFrame(unit, '$', "AY");
    case 2:
      return telvane::BuildFrame("0303", '$', "ST", "121203" + std::to_string(n));
    default:
      return "";
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace telvane;
  QApplication app(argc, argv);
  QTemporaryDir logs;
  MainModel model;
  model.SetClock(LocalNow);
  TfrmMain window(model);
  SessionLog log(model);
  log.Start(logs.path().toStdString(), LocalNow());
  window.show();
  QApplication::processEvents();

  std::vector<double> appends, turns;
  appends.reserve(Lines);
  Slow slow;
  QElapsedTimer total, one;
  total.start();
  double residentAtCap = 0;
  for (int n = 1; n <= Lines; ++n) {
    const std::string line = LineNumber(n);
    const std::string frame = FrameOf(n);
    const double cpu = ThreadCpuUs();
    const auto switches = Switches();
    one.start();
    model.TraceFrame(line, frame);
    const double us = static_cast<double>(one.nsecsElapsed()) / 1e3;
    appends.push_back(us);
    if (us > 1000) {
      const auto after = Switches();
      ++slow.count;
      slow.over5ms += us > 5000;
      slow.wall += us;
      slow.cpu += ThreadCpuUs() - cpu;
      slow.waited += after.first - switches.first;
      slow.preempted += after.second - switches.second;
    }
    if (n % LinesPerTurn == 0) {
      one.start();
      QApplication::processEvents();
      turns.push_back(static_cast<double>(one.nsecsElapsed()) / 1e3);
    }
    if (n == static_cast<int>(TraceLineLimit)) residentAtCap = ResidentMiB();
  }
  const double seconds = static_cast<double>(total.nsecsElapsed()) / 1e9;
  std::printf("%d lines through the window and the log (%s), %d lines per event-loop turn\n", Lines,
              log.IsOpen() ? "written" : "NOT WRITTEN", LinesPerTurn);
  Print("append (model+log)", appends);
  PrintSlow(slow);
  Print("event-loop turn", turns);
  std::printf("amortised %.2f us a line (%.2f s in all)\n", seconds * 1e6 / Lines, seconds);
  std::vector<double> tracePaints, windowPaints;
  QWidget* trace = window.findChild<QWidget*>("mmo1");
  for (int i = 0; i < 200; ++i) {
    model.Trace(LineNumber(i));
    one.start();
    trace->repaint();
    tracePaints.push_back(static_cast<double>(one.nsecsElapsed()) / 1e3);
    one.start();
    window.repaint();
    windowPaints.push_back(static_cast<double>(one.nsecsElapsed()) / 1e3);
  }
  Print("paint of the trace", tracePaints);
  Print("paint of the window", windowPaints);
  std::printf("resident memory: %.1f MiB after %zu lines, %.1f MiB after %d lines\n", residentAtCap,
              TraceLineLimit, ResidentMiB(), Lines);

  auto* view = window.findChild<Trace*>("mmo1");
  auto timeMs = [&](auto&& work) {
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
      one.start();
      work();
      ms.push_back(static_cast<double>(one.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return std::pair{ms[ms.size() / 2], ms.back()};
  };
  for (const char* text : {"J7 ", "Loop", "e"}) {
    const auto [median, max] = timeMs([&] { view->SetFind(text, {}); });
    std::printf("find '%s' over %zu lines: %zu%s matches, median %.1f ms, max %.1f ms\n", text,
                view->RowCount(), view->Found().Matches.size(), view->Found().Over ? "+" : "",
                median, max);
    const auto [caseMedian, caseMax] =
        timeMs([&] { view->SetFind(text, {.MatchCase = true, .WholeWord = true}); });
    std::printf("  with case and whole words: median %.1f ms, max %.1f ms\n", caseMedian, caseMax);
  }
  view->SetHeld(false);
  {
    const auto [median, max] = timeMs([&] {
      view->SetFilter({.Unit = 7});
      view->SetFilter({});
    });
    std::printf("filter judge 7 on and off over %zu lines: median %.1f ms, max %.1f ms a pair\n",
                model.mmo1.size(), median, max);
    const auto [problems, problemsMax] = timeMs([&] {
      view->SetFilter({.Sent = true, .ProblemsOnly = true});
      view->SetFilter({});
    });
    std::printf("filter problems on and off: median %.1f ms, max %.1f ms a pair\n", problems,
                problemsMax);
  }
  const double before = ResidentMiB();
  window.findChild<QAction*>("mmo1.ShowTimes")->trigger();
  window.findChild<QAction*>("mmo1.ShowBytes")->trigger();
  view->SetFilter({.Received = true});
  QApplication::processEvents();
  window.repaint();
  std::printf(
      "resident memory with %zu lines, times shown, a filter and the byte view open: %.1f MiB "
      "(%.1f before)\n",
      model.mmo1.size(), ResidentMiB(), before);
  return 0;
}
