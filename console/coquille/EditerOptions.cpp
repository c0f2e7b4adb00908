/*
 * Answers false at once and empties both lists, so no names from an earlier call remain.
 */
#include "console/coquille/EditerOptions.h"

bool EditerOptions(std::span<TOptionsWrapper* const>, StringView,
                   std::vector<String>& AOptionsASauvegarder,
                   std::vector<String>& AFichiersOptionsASupprimer) {
  AOptionsASauvegarder.clear();
  AFichiersOptionsASupprimer.clear();
  return false;
}
