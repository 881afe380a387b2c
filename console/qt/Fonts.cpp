/*
 * Builds a pixel-sized font whose family falls back to Liberation Sans, then Arial.
 */
#include "console/qt/Fonts.h"

#include <QStringList>

namespace telvane {

QFont DesignFont(const QString& family, int pixelSize) {
  QFont font;
  font.setFamilies({family, "Liberation Sans", "Arial"});
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace telvane
