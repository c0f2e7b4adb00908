/*
 * Names the main file for the instant ANbJours days before now, ignoring the text parameter.
 */
#include "relay/journaux/JournalJsonStats.h"

#include "CommunProduits/Plateforme/Horloge.h"

std::vector<String> TJournalJsonStats::GetFichiers(StringView, int32_t ANbJours) {
  constexpr int64_t kMsParJour = 86400000;
  return {GetNomFichierALaDate(Horloge().UTCMs() - int64_t(ANbJours) * kMsParJour, u"")};
}
