#pragma once
// Reading and replacing a whole small file that operators edit, link and protect by hand,
// in a folder that every user of the machine may write to.
//
// Symbolic links are followed to the file they name, but only links of our own user or of the
// folder's owner (elsewhere another user could point a save at any file of ours), and never a
// link to a missing file. A replacement never writes into the file in place: the new bytes go
// to a temporary file created exclusively beside the target under a name no one can predict
// (an existing file, folder or link of any name is never reused or followed), are flushed to
// disk, and the temporary file is renamed over the target. An interruption at any moment
// leaves the old file or the new one, whole. A target without write permission for us, or
// marked read-only, is refused.
#include <cstddef>
#include <string>
#include <string_view>

namespace telvane {

struct FileRead {
  bool Exists = false;
  std::string Bytes;
  // Why the file could not be read, in the operating system's words where it has them;
  // empty when it was read or does not exist.
  std::string Error;
};

// The whole file. A folder, a device or a file larger than `maxBytes` in its place is an error.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Replaces the file's bytes, or creates the file. Returns why it could not, empty on success.
std::string ReplaceWholeFile(const std::string& path, std::string_view bytes);

}  // namespace telvane
