#pragma once
// The readiness check composed onto the windowed program: "Readiness check…" in the Misc menu
// with a key of its own, opening the check dialog. The window offers the menu place; it knows
// nothing of the check itself.
#include <QKeySequence>

namespace telvane {

class Program;

inline const QKeySequence ReadinessCheckKey{Qt::CTRL | Qt::Key_K};

void AttachReadinessCheck(Program& program);

}  // namespace telvane
