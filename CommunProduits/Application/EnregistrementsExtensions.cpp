/*
 * Remembers what was registered with the application so that it can be undone. Each entry holds
 * GUIDs, an undo function, or both; Finaliser undoes the entries from last to first, and
 * LibererAvantLesAutres takes one out of turn.
 */
#include "CommunProduits/Application/EnregistrementsExtensions.h"

#include <algorithm>
#include <exception>

void TEnregistrementsExtensions::Ajouter(const TGUID& AGuid, const IPtr<IInterface>& AExtension,
                                         std::function<void()> AAvantRetrait) {
  FApplication.AjouterExtension(AGuid, AExtension);
  // Recorded after the registration, so one that throws leaves no entry to undo.
  FEntrees.push_back({{AGuid}, std::move(AAvantRetrait)});
}

void TEnregistrementsExtensions::Ajouter(std::span<const TGUID> AGuids,
                                         const IPtr<IInterface>& AExtension) {
  FApplication.AjouterExtensions(AGuids, AExtension);
  FEntrees.push_back({{AGuids.begin(), AGuids.end()}, {}});
}

void TEnregistrementsExtensions::AjouterAnnulation(std::function<void()> AAnnulation) {
  FEntrees.push_back({{}, std::move(AAnnulation)});
}

void TEnregistrementsExtensions::Annuler(TEntree& AEntree) {
  std::exception_ptr echec;
  if (AEntree.Annulation) try {
      // Runs while the extension is still registered; a failure is held back until the removal is
      // done.
      AEntree.Annulation();
    } catch (...) {
      echec = std::current_exception();
    }
  // The dictionary removes an object under every GUID it holds when one of them goes.
  if (!AEntree.Guids.empty()) FApplication.SupprimerExtension(AEntree.Guids.front());
  if (echec) std::rethrow_exception(echec);
}

void TEnregistrementsExtensions::LibererAvantLesAutres(const TGUID& AGuid) {
  const auto entree = std::find_if(FEntrees.begin(), FEntrees.end(), [&AGuid](const TEntree& AE) {
    return std::find(AE.Guids.begin(), AE.Guids.end(), AGuid) != AE.Guids.end();
  });
  if (entree == FEntrees.end()) return;
  TEntree liberee = std::move(*entree);
  // Erased before the undo, so Finaliser won't repeat it even if it throws.
  FEntrees.erase(entree);
  Annuler(liberee);
}

void TEnregistrementsExtensions::Finaliser() {
  std::exception_ptr echec;
  while (!FEntrees.empty()) {
    // Taking the last entry afresh each turn also covers entries added by an undo function.
    TEntree derniere = std::move(FEntrees.back());
    FEntrees.pop_back();
    try {
      Annuler(derniere);
    } catch (...) {
      // The first failure is kept and the remaining entries are still undone.
      if (!echec) echec = std::current_exception();
    }
  }
  if (echec) std::rethrow_exception(echec);
}
