#pragma once
// A headless run chooses its port as the operator would: through the port selector's handler,
// with the same speed setting and the same messages; and names it the same way in every line.
#include <optional>
#include <string>

namespace telvane {

class MainModel;
class TfrmMTEs;

// Opens port `number`. Nothing when it is open; otherwise the line that says so and why
// ("cannot open port 7 (/dev/ttyS6): no such device"). The message boxes of the rest of the
// run are noted nowhere: nobody sees them without a window.
std::optional<std::string> ChoosePort(MainModel& window, TfrmMTEs& engine, int number);

// "port 7 (/dev/ttyS6)".
std::string PortName(const TfrmMTEs& engine, int number);

}  // namespace telvane
