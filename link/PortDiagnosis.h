#pragma once
// Why a device can or cannot be used as the serial line, in words an operator can act on:
// free; held by another program (named, with its process id, where the system shows it);
// not permitted (with the group that owns the device and how to join it); or not a serial
// device at all (a folder, a regular file, /dev/null, a link to nothing, a path too long).
//
// Whether the user may open the device is judged from its mode, owner and group against an
// identity passed in, so the judgement can be checked for any user by a test running as root.
#include <optional>
#include <string>
#include <vector>

namespace telvane {

enum class PortUse { Free, Held, NotPermitted, NotSerial, Missing };

struct PortState {
  PortUse Use = PortUse::Missing;
  // One line: "free", or the reason with its remedy.
  std::string Why;
};

struct UserIdentity {
  unsigned Uid = 0;
  std::vector<unsigned> Groups;  // the primary group among them
  // The user this program runs as.
  static UserIdentity Current();
};

// Longest device path taken seriously; a longer "Ports" entry is refused unread.
inline constexpr std::size_t MaxDevicePathChars = 4096;

#ifndef _WIN32
// What keeps the file at `path` from being a serial device, judged from the file alone
// without opening it: nothing there or a link to nothing (Missing), a path too long, a folder
// or a regular file (NotSerial). Empty for a character device, which only opening it judges
// further. Windows device names are not files.
std::optional<PortState> FileTrouble(const std::string& path);
#endif

// `path` is the device a port number stands for. Processes are looked for under `procRoot`
// (the system's /proc), this program's own process never counting as another program.
PortState DiagnosePort(const std::string& path, const UserIdentity& who,
                       const std::string& procRoot = "/proc");

// Nothing at all at `path`, not even a link to a device that has gone: most of the usual
// device names have no device behind them and are no port to mention.
bool NothingAt(const std::string& path, const PortState& state);

// The reason the user this program runs as cannot use `path`, empty when it can: the one
// sentence every place that reports a failed open adds.
std::string PortProblem(const std::string& path);

}  // namespace telvane
