#include "link/PortDiagnosis.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/Text.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace telvane {

namespace fs = std::filesystem;

namespace {

PortState Free() { return {PortUse::Free, "free"}; }

}  // namespace

#ifdef _WIN32

// Windows names no holder and has no device modes to judge: a failed open says why itself.
UserIdentity UserIdentity::Current() { return {}; }

PortState DiagnosePort(const std::string& path, const UserIdentity&, const std::string&) {
  if (path.size() > MaxDevicePathChars)
    return {PortUse::NotSerial, "the path is " + std::to_string(path.size()) + " characters long"};
  return Free();
}

#else

namespace {

std::string GroupName(gid_t gid) {
  if (const group* g = getgrgid(gid)) return g->gr_name;
  return std::to_string(gid);
}

// The first other process with the device open, as "name (pid N)"; empty when none is seen
// (or the system does not let this user see the others' open files).
std::string Holder(const fs::path& device, const std::string& procRoot) {
  const std::string self = std::to_string(getpid());
  std::error_code error;
  for (fs::directory_iterator proc(procRoot, error), end; !error && proc != end; proc.increment(error)) {
    const std::string pid = proc->path().filename().string();
    if (pid == self || !ParseInt(pid)) continue;
    std::error_code fdError;
    for (fs::directory_iterator fd(proc->path() / "fd", fdError), none; !fdError && fd != none;
         fd.increment(fdError)) {
      std::error_code linkError;
      if (fs::read_symlink(fd->path(), linkError) != device || linkError) continue;
      std::ifstream comm(proc->path() / "comm");
      std::string name;
      std::getline(comm, name);
      return (name.empty() ? std::string("a program") : name) + " (pid " + pid + ")";
    }
  }
  return {};
}

std::string HeldReason(const std::string& holder, const std::string& path) {
  if (holder.rfind("ModemManager ", 0) == 0)
    return path + " is held by " + holder +
           ", which takes USB serial adapters for modems: stop it (sudo systemctl stop "
           "ModemManager) or keep it off the adapter with a udev rule (user guide, \"Connecting "
           "an adapter\")";
  if (holder.rfind("brltty ", 0) == 0)
    return path + " is held by " + holder +
           ", the Braille display driver: remove the package brltty (sudo apt remove brltty) "
           "unless a Braille display is used (user guide, \"Connecting an adapter\")";
  return path + " is held by another program: " + holder;
}

bool MayReadWrite(const struct stat& st, const UserIdentity& who) {
  if (who.Uid == 0) return true;
  mode_t need;
  if (st.st_uid == who.Uid)
    need = S_IRUSR | S_IWUSR;
  else if (std::find(who.Groups.begin(), who.Groups.end(), st.st_gid) != who.Groups.end())
    need = S_IRGRP | S_IWGRP;
  else
    need = S_IROTH | S_IWOTH;
  return (st.st_mode & need) == need;
}

}  // namespace

UserIdentity UserIdentity::Current() {
  UserIdentity who{static_cast<unsigned>(geteuid()), {static_cast<unsigned>(getegid())}};
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) who.Groups.push_back(static_cast<unsigned>(groups[static_cast<std::size_t>(i)]));
  }
  return who;
}

std::optional<PortState> FileTrouble(const std::string& path) {
  if (path.size() > MaxDevicePathChars)
    return PortState{PortUse::NotSerial, "the path is " + std::to_string(path.size()) + " characters long"};
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0) return PortState{PortUse::Missing, path + ": no such device"};
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    std::error_code error;
    return PortState{PortUse::Missing,
                     path + " is a link to nothing (" + fs::read_symlink(path, error).string() + ")"};
  }
  if (S_ISDIR(st.st_mode)) return PortState{PortUse::NotSerial, path + " is a folder, not a serial device"};
  if (!S_ISCHR(st.st_mode)) return PortState{PortUse::NotSerial, path + " is a file, not a serial device"};
  return std::nullopt;
}

PortState DiagnosePort(const std::string& path, const UserIdentity& who, const std::string& procRoot) {
  if (std::optional<PortState> trouble = FileTrouble(path)) return *std::move(trouble);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {PortUse::Missing, path + ": no such device"};

  if (!MayReadWrite(st, who)) {
    const std::string group = GroupName(st.st_gid);
    if ((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
      return {PortUse::NotPermitted, "you are not in the group '" + group + "' that owns " + path +
                                         ": sudo adduser USER " + group +
                                         ", then log out and in again"};
    return {PortUse::NotPermitted, "you may not open " + path +
                                       " (only its owner may): ask the administrator for a udev rule "
                                       "giving it to the group 'dialout'"};
  }

  // The mode allows it; what remains is whether it is a terminal at all (/dev/null is not),
  // and whether another program has it.
  std::error_code error;
  const fs::path device = fs::canonical(path, error);
  const std::string holder = Holder(error ? fs::path(path) : device, procRoot);
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int why = errno;
    if (why == EBUSY)
      return {PortUse::Held, holder.empty() ? path + " is held by another program" : HeldReason(holder, path)};
    if (why == EACCES || why == EPERM)
      return {PortUse::NotPermitted, "you may not open " + path + ": permission denied"};
    return {PortUse::Missing, path + ": " + std::error_code(why, std::generic_category()).message()};
  }
  const bool terminal = isatty(fd) != 0;
  close(fd);
  if (!terminal) return {PortUse::NotSerial, path + " is not a serial device"};
  if (!holder.empty()) return {PortUse::Held, HeldReason(holder, path)};
  return Free();
}

#endif

bool NothingAt(const std::string& path, const PortState& state) {
  std::error_code error;
  return state.Use == PortUse::Missing && !fs::is_symlink(path, error);
}

std::string PortProblem(const std::string& path) {
  const PortState state = DiagnosePort(path, UserIdentity::Current());
  return state.Use == PortUse::Free ? std::string() : state.Why;
}

}  // namespace telvane
