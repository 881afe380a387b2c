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
  };
  translator.SetEnglish(kEnglish);
}

}  // namespace telvane
