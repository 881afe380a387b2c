#include "link/SysfsDeviceInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/Text.h"

namespace telvane {

namespace fs = std::filesystem;

namespace {

// Attributes are one short line; anything longer is not what is looked for.
constexpr std::size_t MaxAttributeBytes = 256;
// USB devices sit a few folders above their tty; the walk stops well before the root.
constexpr int MaxLevels = 8;

std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text(MaxAttributeBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return std::string(Trim(text));
}

std::string EnvironmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// The device a path leads to, links followed; the path itself when it leads nowhere.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  return error ? path : real;
}

}  // namespace

SysfsDeviceInfo SysfsDeviceInfo::FromEnvironment() {
  return {EnvironmentOr("TELVANE_SYSFS_ROOT", "/sys"),
          EnvironmentOr("TELVANE_SERIAL_BY_ID", "/dev/serial/by-id")};
}

DeviceFacts SysfsDeviceInfo::Read(const std::string& devicePath) const {
  DeviceFacts facts;
  std::error_code error;
  const fs::path device = Resolved(devicePath);
  const std::string name = device.filename().string();
  if (name.empty()) return facts;

  const fs::path driver = Resolved(fs::path(sysfsRoot_) / "class" / "tty" / name / "device");
  if (fs::is_directory(driver, error)) {
    if (auto ms = ParseInt(ReadAttribute(driver / "latency_timer"))) facts.LatencyTimerMs = *ms;
    fs::path folder = driver;
    for (int level = 0; level < MaxLevels && folder.has_relative_path(); ++level) {
      if (fs::exists(folder / "idVendor", error)) {
        facts.VendorId = ReadAttribute(folder / "idVendor");
        facts.ProductId = ReadAttribute(folder / "idProduct");
        facts.Maker = ReadAttribute(folder / "manufacturer");
        facts.Product = ReadAttribute(folder / "product");
        facts.Serial = ReadAttribute(folder / "serial");
        break;
      }
      folder = folder.parent_path();
    }
  }

  for (fs::directory_iterator it(byIdFolder_, error), end; !error && it != end; it.increment(error))
    if (Resolved(it->path()) == device) {
      facts.StableName = it->path().string();
      break;
    }
  return facts;
}

}  // namespace telvane
