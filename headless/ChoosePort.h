#pragma once
// A headless run chooses its port as the operator would: through the port selector's handler,
// with the same speed setting and the same messages.
#include <optional>
#include <string>

namespace telvane {

class MainModel;
class TfrmMTEs;

// Opens port `number`. Nothing when it is open; otherwise why not, which may be empty when the
// port said nothing. The message boxes of the rest of the run are noted nowhere: nobody sees
// them without a window.
std::optional<std::string> ChoosePort(MainModel& window, TfrmMTEs& engine, int number);

}  // namespace telvane
