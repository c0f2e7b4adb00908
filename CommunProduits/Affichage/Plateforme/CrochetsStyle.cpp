/*
 * Keeps pairs of control class and hook class in one engine shared by the whole program, compared
 * by the addresses of their class descriptors, so a lookup finds neither base nor derived classes.
 */
#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"

#include <algorithm>

void TStyleEngine::RegisterStyleHook(const TClasse& AControlClass, const TClasse& AStyleHookClass) {
  const std::pair paire{&AControlClass, &AStyleHookClass};
  if (std::ranges::find(FCrochets, paire) == FCrochets.end()) FCrochets.push_back(paire);
}

void TStyleEngine::UnRegisterStyleHook(const TClasse& AControlClass,
                                       const TClasse& AStyleHookClass) {
  // Erasing by value does nothing when the pair was not registered.
  std::erase(FCrochets, std::pair{&AControlClass, &AStyleHookClass});
}

std::vector<const TClasse*> TStyleEngine::StyleHooks(const TClasse& AControlClass) const {
  std::vector<const TClasse*> crochets;
  for (const auto& [controle, crochet] : FCrochets)
    if (controle == &AControlClass) crochets.push_back(crochet);
  return crochets;
}

TStyleEngine* TStyleManager::Engine() {
  static TStyleEngine moteur;
  return &moteur;
}
