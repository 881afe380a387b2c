#include "common/WholeFile.h"

#include <cerrno>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>

#include "common/WideText.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace telvane {

namespace {

constexpr const char* ReadOnlyText = "The file is read-only";
constexpr const char* NotAFileText = "Not a regular file";
constexpr const char* ForeignLinkText = "A symbolic link of another user; not followed";
constexpr const char* DanglingLinkText = "A symbolic link to a missing file; not followed";
constexpr int MaxLinkHops = 40;
constexpr int TemporaryNameTries = 100;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Sixteen letters and digits from the system's random source: 82 bits no one can guess.
std::string RandomName() {
  static constexpr char Symbols[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof Symbols - 2);
  std::string name;
  for (int i = 0; i < 16; ++i) name += Symbols[pick(random)];
  return name;
}

std::string TemporaryPath(const std::string& target) {
  return target + "." + RandomName() + ".tmp";
}

// The file a path names once its symbolic links are followed.
struct Target {
  std::string Path;
  bool Exists = false;
  std::string Error;
};

#ifdef _WIN32

std::string Utf8(const std::wstring& wide) { return Narrow(wide.data(), wide.size()); }

std::string SystemText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text =
      length ? std::wstring(buffer, length) : L"Windows error " + std::to_wstring(error);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  return Utf8(text);
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

Target Resolve(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current(Wide(path));
  for (int hops = 0; hops <= MaxLinkHops; ++hops) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(current, error);
    if (status.type() == fs::file_type::not_found)
      return {Utf8(current.wstring()), false, hops == 0 ? std::string() : DanglingLinkText};
    if (error)
      return {Utf8(current.wstring()), false, SystemText(static_cast<DWORD>(error.value()))};
    if (status.type() != fs::file_type::symlink) return {Utf8(current.wstring()), true, {}};
    fs::path next = fs::read_symlink(current, error);
    if (error)
      return {Utf8(current.wstring()), false, SystemText(static_cast<DWORD>(error.value()))};
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return {path, false, SystemText(ERROR_CANT_RESOLVE_FILENAME)};
}

FileRead ReadResolved(const std::string& path, std::size_t maxBytes) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return IsMissing(error) ? FileRead{} : FileRead{true, {}, SystemText(error)};
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {true, {}, ErrnoText(EISDIR)};
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {true, {}, SystemText(GetLastError())};
  FileRead read{true, {}, {}};
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    read.Error = NotAFileText;
  } else if (!GetFileSizeEx(file, &size)) {
    read.Error = SystemText(GetLastError());
  } else if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    read.Error = ErrnoText(EFBIG);
  } else {
    read.Bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < read.Bytes.size()) {
      DWORD got = 0;
      if (!ReadFile(file, read.Bytes.data() + done, static_cast<DWORD>(read.Bytes.size() - done),
                    &got, nullptr)) {
        read.Error = SystemText(GetLastError());
        break;
      }
      if (got == 0) break;
      done += got;
    }
    read.Bytes.resize(done);
  }
  CloseHandle(file);
  if (!read.Error.empty()) read.Bytes.clear();
  return read;
}

std::string ReplaceResolved(const std::string& path, std::string_view bytes) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) return SystemText(error);
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return ErrnoText(EISDIR);
  } else if (attributes & FILE_ATTRIBUTE_READONLY) {
    return ReadOnlyText;
  }
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 1; file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = Wide(TemporaryPath(path));
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (file == INVALID_HANDLE_VALUE &&
        ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
         attempt == TemporaryNameTries))
      return SystemText(error);
  }
  std::string failure;
  std::size_t done = 0;
  while (failure.empty() && done < bytes.size()) {
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &wrote,
                   nullptr))
      failure = SystemText(GetLastError());
    done += wrote;
  }
  if (failure.empty() && !FlushFileBuffers(file)) failure = SystemText(GetLastError());
  CloseHandle(file);
  if (failure.empty() && !MoveFileExW(temporary.c_str(), wide.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    failure = SystemText(GetLastError());
  if (!failure.empty()) DeleteFileW(temporary.c_str());
  return failure;
}

#else

// The folder part of a path with its last separator; empty for a bare file name.
std::string FolderPart(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

Target Resolve(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= MaxLinkHops; ++hops) {
    struct stat link {};
    if (lstat(current.c_str(), &link) != 0) {
      if (errno != ENOENT) return {current, false, ErrnoText(errno)};
      return {current, false, hops == 0 ? std::string() : DanglingLinkText};
    }
    if (!S_ISLNK(link.st_mode)) return {current, true, {}};
    // The same rule as the kernel's protected_symlinks, for folders without the sticky bit.
    const std::string folder = FolderPart(current);
    struct stat owner {};
    if (stat(folder.empty() ? "." : folder.c_str(), &owner) != 0)
      return {current, false, ErrnoText(errno)};
    if (link.st_uid != geteuid() && link.st_uid != owner.st_uid)
      return {current, false, ForeignLinkText};
    std::string next(static_cast<std::size_t>(link.st_size) + 1, '\0');
    const ssize_t length = readlink(current.c_str(), next.data(), next.size());
    if (length < 0) return {current, false, ErrnoText(errno)};
    // A link changed since lstat is taken as a loop rather than read short.
    if (static_cast<std::size_t>(length) >= next.size()) return {current, false, ErrnoText(ELOOP)};
    next.resize(static_cast<std::size_t>(length));
    current = next.starts_with('/') ? next : folder + next;
  }
  return {path, false, ErrnoText(ELOOP)};
}

FileRead ReadResolved(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so that a FIFO in the file's place cannot hold the program up.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileRead{} : FileRead{true, {}, ErrnoText(errno)};
  FileRead read{true, {}, {}};
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    read.Error = ErrnoText(errno);
  } else if (S_ISDIR(info.st_mode)) {
    read.Error = ErrnoText(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    read.Error = NotAFileText;
  } else {
    // The size is only a hint: the file may grow while it is read.
    read.Bytes.reserve(static_cast<std::size_t>(info.st_size) < maxBytes
                           ? static_cast<std::size_t>(info.st_size)
                           : maxBytes);
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        read.Error = ErrnoText(errno);
        break;
      }
      if (got == 0) break;
      if (read.Bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
        read.Error = ErrnoText(EFBIG);
        break;
      }
      read.Bytes.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  if (!read.Error.empty()) read.Bytes.clear();
  return read;
}

std::string WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return ErrnoText(errno);
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return {};
}

// The old file's mode and, where we may give it (as root), its owner: the new file takes the
// old one's place in every respect.
void KeepModeAndOwner(int fd, const struct stat& old) {
  fchmod(fd, old.st_mode & 07777);
  if (old.st_uid == geteuid() && old.st_gid == getegid()) return;
  // Refused unless we are root; the new file then stays ours, which is all we can do.
  [[maybe_unused]] const int owned = fchown(fd, old.st_uid, old.st_gid);
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the new file is in
// place by then either way.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string ReplaceResolved(const std::string& path, std::string_view bytes) {
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return ErrnoText(errno);
  if (exists && S_ISDIR(old.st_mode)) return ErrnoText(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return NotAFileText;
  // Write permission is asked for although the rename would not need it: a protected file stays
  // as it is. The mode bits count for root as well, who may write anything.
  if (exists && (old.st_mode & 0222) == 0) return ReadOnlyText;
  if (exists && access(path.c_str(), W_OK) != 0) return ErrnoText(errno);

  std::string temporary;
  int fd = -1;
  for (int attempt = 1; fd < 0; ++attempt) {
    temporary = TemporaryPath(path);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
              exists ? old.st_mode & 0777 : 0666);
    if (fd < 0 && (errno != EEXIST || attempt == TemporaryNameTries)) return ErrnoText(errno);
  }
  if (exists) KeepModeAndOwner(fd, old);
  std::string failure = WriteAll(fd, bytes);
  if (failure.empty() && fsync(fd) != 0) failure = ErrnoText(errno);
  if (close(fd) != 0 && failure.empty()) failure = ErrnoText(errno);
  if (failure.empty() && rename(temporary.c_str(), path.c_str()) != 0) failure = ErrnoText(errno);
  if (!failure.empty()) {
    unlink(temporary.c_str());
    return failure;
  }
  SyncFolder(FolderPart(path));
  return {};
}

#endif

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  const Target target = Resolve(path);
  if (!target.Error.empty()) return {true, {}, target.Error};
  if (!target.Exists) return {};
  return ReadResolved(target.Path, maxBytes);
}

std::string ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const Target target = Resolve(path);
  if (!target.Error.empty()) return target.Error;
  return ReplaceResolved(target.Path, bytes);
}

}  // namespace telvane
