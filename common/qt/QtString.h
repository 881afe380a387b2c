#pragma once
// The core's texts are UTF-8 std::strings; Qt's are QStrings. One conversion for the whole edge.
#include <QString>
#include <string_view>

namespace telvane {

inline QString ToQ(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace telvane
