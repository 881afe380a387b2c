#pragma once
// The readiness check's own words in English (keys "Check.…" beside the verdict words of
// reports/VerdictTexts): the line's verdict, the progress, the dialog and its messages. The
// translation tables give the other languages under the same keys.
#include "common/Translator.h"

namespace telvane {

// Puts these texts and the verdict words into `translator`.
void LoadReadinessTexts(Translator& translator);

}  // namespace telvane
