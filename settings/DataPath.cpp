/*
 * Finds the machine-wide application-data folder and builds the settings paths from it.
 * CommonAppDataFolderSought takes the environment override or the platform folder,
 * CommonAppDataFolder keeps it only when it exists, and SettingsFilePath extends it through
 * DataPathIn.
 */
#include "settings/DataPath.h"

#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace telvane {

namespace {

std::string PlatformFolder() {
#ifdef _WIN32
  // Not created when missing: a machine without it is a broken installation.
  wchar_t buffer[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK)
    return {};
  std::u8string utf8 = std::filesystem::path(buffer).u8string();
  // The wide path becomes UTF-8 bytes; an empty answer above means the shell call failed.
  return std::string(utf8.begin(), utf8.end());
#else
  return "/var/lib";
#endif
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload makes a missing or unreadable path answer false instead of throwing.
  return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace

std::string CommonAppDataFolderSought() {
  const char* overridden = std::getenv("TELVANE_COMMON_APPDATA");
  return overridden && *overridden ? std::string(overridden) : PlatformFolder();
}

std::string CommonAppDataFolder() {
  std::string folder = CommonAppDataFolderSought();
  return !folder.empty() && IsFolder(folder) ? folder : std::string();
}

std::string DataPathIn(const std::string& commonFolder) {
  if (commonFolder.empty()) return {};
  std::string path = commonFolder;
  // A separator is added only when missing, so "/var/lib" and "/var/lib/" give the same path.
  if (path.back() != '/' && path.back() != PathSeparator) path += PathSeparator;
  return path + "Kelm" + PathSeparator + "OstrelUtils" + PathSeparator;
}

std::string SettingsFilePath() {
  const std::string dataPath = DataPathIn(CommonAppDataFolder());
  return dataPath.empty() ? std::string() : dataPath + SettingsFileName;
}

std::string FolderOf(const std::string& filePath) {
  // On Windows either slash ends the folder part: "C:\d\Telvane.ini" gives "C:\d\", and a bare
  // name gives empty.
  std::size_t cut = filePath.find_last_of(PathSeparator == '/' ? "/" : "/\\");
  return cut == std::string::npos ? std::string() : filePath.substr(0, cut + 1);
}

}  // namespace telvane
