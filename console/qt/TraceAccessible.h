#pragma once
// The trace for assistive technology: read-only multi-line text with a caret on the line the
// operator moved to, the selected lines, character extents and the character at a point, so
// a screen reader can read it line by line and word by word and a magnifier can follow.
#include <cstddef>

namespace telvane {

class Trace;

void InstallTraceAccessible();
// Characters gone from the top and rows added at the bottom since last told, as one removal
// and one insertion, never one per line: each event makes a screen reader ask for text.
void TellTextChanged(Trace* trace, int removed, std::size_t added);
void TellCaret(Trace* trace);

}  // namespace telvane
