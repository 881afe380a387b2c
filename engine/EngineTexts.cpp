/*
 * Hands the translator the engine's English texts, each a key with its English wording. The engine
 * then looks up messages by key, such as the judge label DoAliveReply sends with Text("IDS_107").
 */
#include "engine/EngineTexts.h"

namespace telvane {

void LoadEngineTexts(Translator& translator) {
  static constexpr EnglishText kEnglish[] = {
      {"IDS_103", "Start of MTE Scan"},
      {"IDS_104", "End of Award Polling.."},
      {"IDS_105", "..Display awards on MTEs"},
      {"IDS_106", "End of MTE Scan"},
      {"IDS_107", "Judge: "},
      {"IDS_110", "End of Echo Test"},
      {"IDS_111", "Start of MTE Reset - finishes with MTE Scan"},
      {"IDS_112", "Start of Award Polling"},
      {"IDS_114", "End of Displaying Awards"},
      // Adapters.
      {"msgAdapterEcho", "the adapter echoes what it sends; its echo is ignored"},
  };
  translator.SetEnglish(kEnglish);
}

}  // namespace telvane
