#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "console/application/GestionServeurAdministre.h"
#include "console/outils/KzFicParametrageVesk.h"

// The option-editing form's signature: true when validated, with the names of the option sets to
// save and of those whose option file is to be deleted.
using TypeEditeurOptions = std::function<bool(
    std::span<TOptionsWrapper* const> AWrappers, StringView ATitre,
    std::vector<String>& AOptionsASauvegarder, std::vector<String>& AFichiersOptionsASupprimer)>;

// The editing of a relay's dynamic options: the option sets the relay exchanges as XML, read into
// the console's wrappers of the same names, edited, and sent back when the user validates.
//
// Lifetime: AEntite is not counted; the main window's command makes one, loads and frees it.
// Thread: main thread.
class TGestionOptionsDynamiques final : public TObject {
 public:
  KZ_CLASSE(TGestionOptionsDynamiques, TObject)
  // AEditeur: the options page in selection mode unless another is given.
  TGestionOptionsDynamiques(TGestionServeurAdministre& AEntite,
                            std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
                            TypeEditeurOptions AEditeur = ExecuterParametrageSelection);

  // Reads the relay's options into the wrappers (the sets it sends that no wrapper is named
  // after are skipped, the others keep their values), shows the editor, and when validated sends
  // every wrapper's values with the sets to save and the option files to delete. "Service non
  // recensé %s" without the relay's service; a text without document element raises the
  // parser's error and nothing is shown.
  void ChargerOptionsServeur();

  const std::vector<std::unique_ptr<TOptionsWrapper>>& GetWrappers() const {
    return FOptionsWrapper;
  }

 private:
  // Null when none is named so (exact comparison).
  TOptionsWrapper* ChercherWrapper(const String& ANom) const;

  std::vector<std::unique_ptr<TOptionsWrapper>> FOptionsWrapper;
  TGestionServeurAdministre& FGestionServeurAdministre;
  TypeEditeurOptions FEditeur;
};
