// The floor the wire benchmark measures the program against: one bare thread that writes the
// program's own echo frames for eleven units to the same pseudo-terminal, one write(2) at a
// time, and sleeps the interval after each, doing nothing else. What it shows is what the
// machine, the kernel and the reader add to any writer; the rest of the program's error is
// its own. Prints "phase echo-bare INTERVAL START END" for each interval, as
// telvane-bench-wire prints its phases. Arguments: DEVICE INTERVAL...
#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Text.h"
#include "link/Commands.h"

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The units' acknowledgements come back on the line; nobody needs them, but left unread they
// would fill the terminal's buffer.
void Drain(int fd) {
  char buffer[256];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
}

void Sleep(int ms) {
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace telvane;
  if (argc < 3) {
    std::fprintf(stderr, "usage: telvane-bench-bare DEVICE INTERVAL...\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  // As the program's serial port does: raw bytes, no echo, no line discipline.
  termios mode{};
  if (tcgetattr(fd, &mode) == 0) {
    cfmakeraw(&mode);
    tcsetattr(fd, TCSANOW, &mode);
  }
  const int units = 11;
  for (int i = 2; i < argc; ++i) {
    const int interval = std::atoi(argv[i]);
    if (interval <= 0) continue;
    // As many frames as the program's echo phase at this interval writes.
    const int loops = std::max(2, 20000 / interval / units);
    const double start = Now();
    for (int loop = 1; loop <= loops; ++loop)
      for (int unit = 1; unit <= units; ++unit) {
        const std::string judge = Hex(static_cast<unsigned>(unit), 2);
        const std::string frame =
            ShowText(judge + judge, '$', LayoutEchoLoop, std::to_string(loop));
        if (::write(fd, frame.data(), frame.size()) < 0) std::perror("write");
        Drain(fd);
        Sleep(interval);
      }
    std::printf("phase echo-bare %d %.6f %.6f\n", interval, start, Now());
    std::fflush(stdout);
  }
  ::close(fd);
  return 0;
}
