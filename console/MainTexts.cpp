#include "console/MainTexts.h"

namespace telvane {

void LoadMainTexts(Translator& translator) {
  static constexpr EnglishText kEnglish[] = {
      {"IDS_1", "Failed to open COM"},
      {"IDS_2", "Using COM"},
      {"IDS_6", "Start of Echo Test"},
      {"IDS_7", "If you are willing to help translate this program"},
      {"IDS_8", "into your language, please send me an email."},
      {"IDS_9", "Unable to locate Common Application Data folder."},
      {"IDS_10", "This is a Critical Error."},
      // Adapters.
      {"msgPortsFound", "Ports found: "},
      {"msgNoPortFound", "No port found"},
      {"msgPortBack", "back"},
      {"msgReopened", "reopened"},
      {"lblLineEcho", "Adapter echoes ignored"},
      // Titles and the button of the standard message boxes.
      {"MsgDlg.Error", "Error"},
      {"MsgDlg.Information", "Information"},
      {"MsgDlg.OK", "OK"},
      // The trace's own lines of the port probe; a list of ports follows "Ports found: ".
      // What the screen reader is told. A port number follows "Port open: COM"; a list of
      // judge numbers follows "Units found", "Missing:", "No acknowledgement from judges" and
      // "No answer from judges".
      {"Say.PortOpen", "Port open: COM"},
      {"Say.PortLost", "Port lost: COM"},
      {"Say.PortBack", "Port back: COM"},
      {"Say.ScanStarted", "Looking for units"},
      {"Say.UnitsFound", "Units found"},
      {"Say.NoUnits", "No units found"},
      {"Say.Missing", "Missing:"},
      {"Say.Judge", "Judge"},
      {"Say.NoReport", "no report"},
      {"Say.BatteryGood", "battery good"},
      {"Say.BatteryWeak", "battery weak"},
      {"Say.BatteryLow", "battery low"},
      {"Say.Award", "award"},
      {"Say.DiveSent", "Dive sent:"},
      {"Say.AckedByAll", "Dive acknowledged by all"},
      {"Say.NotAcked", "No acknowledgement from judges"},
      {"Say.EchoTest", "echo test"},
      {"Say.EchoEnded", "Echo test ended"},
      {"Say.Sent", "sent"},
      {"Say.Answered", "answered"},
      {"Say.NotAnswered", "No answer from judges"},
      {"Say.Cancelled", "All cancelled"},
      {"Say.NeedPort", "Choose a port first"},
      {"Say.NeedUnits", "Find the units first"},
  };
  translator.SetEnglish(kEnglish);
}

}  // namespace telvane
