/*
 * Builds the English caption of each main-window control, keyed by the control's name, and gives
 * the whole table to the translator. It is the base that the translator's other languages are
 * matched against by key. The keys are the names the window and the model look up: menu items,
 * labels and buttons. Dotted keys cover the trace's context menu, and a separate block covers the
 * link statistics window and the indicators' tool tips.
 */
#include "console/MainCaptions.h"

namespace telvane {

// Must run before any caption is looked up by key; the model's constructor calls it together with
// the other text loaders.
void LoadMainCaptions(Translator& translator) {
  // The static constexpr table exists for the whole run, so the translator can be handed it
  // directly. The Label8 note quotes the btnStop caption "Cancel All", so the two must change
  // together. The defaults in brackets in Label10 to Label17 repeat the spin edits' start texts in
  // MainModel's constructor (250, 230, 190, 8000, 120) and must follow any change there.
  static constexpr EnglishText kEnglish[] = {
      {"SpTBXExit", "Exit"},
      {"SpTBXFindMTEs", "Find MTEs"},
      {"SpTBXNextDive", "Next Dive"},
      {"SpTBXEcho", "Echo Test"},
      {"SpTBXSubmenuCmds", "Misc"},
      {"SpTBXSubmenuItemLang", "Language.."},
      {"SpTBXHelp", "Help"},
      {"SpTBXStatusScr", "Status Screen"},
      {"SpTBXResetAll", "Reset All MTEs"},
      {"SpTBXGetAwards", "Get Awards"},
      {"SpTBXBuzz", "Buzz"},
      {"SpTBXLangX", "Your language"},
      {"rgCOMPorts", "Select COM Port"},
      {"mnuPortsAgain", "Look for ports again"},
      {"btnPoll", "Poll Awards"},
      {"btnStop", "Cancel All"},
      {"cbKeepAlive", "Keep Alive"},
      {"Label1", "Echo Test Results"},
      {"Label2", "Sends"},
      {"Label3", "Replies"},
      {"Label4", "Echo loops"},
      {"Label5", "Echo interval"},
      {"Label6", "Duration"},
      {"Label7", "Note:"},
      {"Label8",
       "Selecting Misc > Get Awards will start polling for awards and assumes that MTEs 1 to "
       "<number of MTEs> are all active and consecutive. If there are any gaps, the polling will "
       "continue for ever until you click the \"Cancel All\" button"},
      {"Label9", "Intervals in milliseconds (default)"},
      {"Label10", "Find MTEs (250)"},
      {"Label11", "Award polling (230)"},
      {"Label12", "Write Judge numbers (190)"},
      {"Label13", "Judge"},
      {"Label15", "Find unaddressed MTEs (8000)"},
      {"Label16", "Award"},
      {"Label17", "Next dive (120)"},
      // The trace's context menu.
      {"mmo1.CopyAll", "Copy all"},
      {"mmo1.SaveAs", "Save trace as…"},
      {"mmo1.OpenLogFolder", "Open log folder"},
      // The link statistics window, its Misc item and the indicators' tool tips. The window
      // also uses Label13 "Judge", Label2 "Sends" and Label3 "Replies" for its columns.
      {"SpTBXLinkStats", "Link statistics…"},
      {"frmLinkStats", "Link statistics"},
      {"colSerial", "Serial code"},
      {"colBattery", "Battery"},
      {"colLost", "Lost %"},
      {"colRttMin", "Min ms"},
      {"colRttMedian", "Median ms"},
      {"colRttP95", "95% ms"},
      {"colRttMax", "Max ms"},
      {"colLate", "Late"},
      {"colBadCheck", "Bad check"},
      {"colNote", "Note"},
      {"lblMostLost", "most replies lost"},
      {"lblSlowest", "slowest"},
      {"lblChartLoss", "Replies lost (%)"},
      {"lblChartMedian", "Median response time (ms)"},
      {"lblLineDropped", "Packets dropped (address not hexadecimal)"},
      {"lblLineTimedOut", "Incomplete packets timed out"},
      {"lblLineNoise", "Bytes of noise"},
      {"lblStatsNone", "No echo test yet"},
      {"lblStatsRunning", "Echo test running"},
      {"lblStatsDone", "Figures of the last echo test"},
      {"lblLastResponse", "Last response time"},
      {"btnExportCsv", "Export CSV…"},
      {"btnCloseStats", "Close"},
      {"msgUnableToWrite", "Unable to write to "},
  };
  // Every key in kEnglish is handed over in one call.
  translator.SetEnglish(kEnglish);
}

}  // namespace telvane
