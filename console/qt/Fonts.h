#pragma once
// The window's fonts. Its design names Windows fonts ("Segoe UI", "Tahoma"); where they are
// missing, Liberation Sans stands in (Arial's widths, within a few percent of both), then Arial.
// Left to itself, fontconfig would pick DejaVu Sans, about a tenth wider, which cuts translated
// captions. Scripts these fonts lack (Chinese, for one) still come from the system's fallback.
#include <QFont>

namespace telvane {

QFont DesignFont(const QString& family, int pixelSize);

}  // namespace telvane
