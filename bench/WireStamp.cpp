// LD_PRELOAD shim for the wire benchmark: stamps every write(2) (or read(2)) on the file
// descriptor whose path is $TELVANE_STAMP_PATH with CLOCK_MONOTONIC, and writes the stamps to
// $TELVANE_STAMP_OUT when the process ends: "seconds bytes-in-hex" a line. With
// TELVANE_STAMP_CALL=read it stamps reads instead (the far end of the line).
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Stamp {
  double seconds;
  std::string bytes;
};

using Call = ssize_t (*)(int, void*, size_t);
using WriteCall = ssize_t (*)(int, const void*, size_t);

std::mutex guard;
std::vector<Stamp>* stamps = new std::vector<Stamp>();

bool Watched(int fd) {
  const char* path = std::getenv("TELVANE_STAMP_PATH");
  if (!path || !*path) return false;
  char link[64];
  char target[256];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::strcmp(target, path) == 0;
}

bool Mode(const char* call) {
  const char* mode = std::getenv("TELVANE_STAMP_CALL");
  return std::strcmp(mode && *mode ? mode : "write", call) == 0;
}

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Record(double seconds, const void* data, ssize_t n) {
  std::lock_guard<std::mutex> lock(guard);
  stamps->push_back(
      {seconds, std::string(static_cast<const char*>(data), static_cast<std::size_t>(n))});
}

struct Dump {
  ~Dump() {
    // Every process started under the shim ends here (xvfb-run, Xvfb, ...): only the one that
    // stamped something writes the file.
    const char* out = std::getenv("TELVANE_STAMP_OUT");
    if (!out || stamps->empty()) return;
    FILE* file = std::fopen(out, "w");
    if (!file) return;
    for (const Stamp& stamp : *stamps) {
      std::fprintf(file, "%.6f ", stamp.seconds);
      for (unsigned char c : stamp.bytes) std::fprintf(file, "%02x", c);
      std::fprintf(file, "\n");
    }
    std::fclose(file);
  }
} dump;

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static auto real = reinterpret_cast<WriteCall>(dlsym(RTLD_NEXT, "write"));
  if (fd <= 2 || !Mode("write") || !Watched(fd)) return real(fd, data, size);
  // Stamped before the call: the moment the program hands the frame to the device.
  const double before = Now();
  const ssize_t n = real(fd, data, size);
  if (n > 0) Record(before, data, n);
  return n;
}

extern "C" ssize_t read(int fd, void* data, size_t size) {
  static auto real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "read"));
  const ssize_t n = real(fd, data, size);
  if (n > 0 && fd > 2 && Mode("read") && Watched(fd)) Record(Now(), data, n);
  return n;
}
