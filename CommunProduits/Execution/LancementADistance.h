#pragma once

#include <memory>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// Whether the running program is a local copy started in place of an executable on a remote disk
// (switches "CopieLocale", "ExeOriginal" <path> and "Contexte" <value>). Read from the command line
// on first use; freed at the early finalisation. Main thread.
class TSingletonLancementADistance : public TClasseNonInstanciable {
 public:
  static bool EstInitialementLanceSurDisqueDistant();
  // The executable on the remote disk; empty without the switch.
  static String ExeOriginalDistant();
  // The command line of the first start: the remote executable, a blank, then each parameter
  // followed by a blank, without "CopieLocale", and without "ExeOriginal" and "Contexte" and the
  // value after each.
  static String LigneDeCommandeOriginale();

  static void Finaliser();

 private:
  struct TLancementADistance {
    bool FEstInitialementLanceSurDisqueDistant = false;
    String FExeOriginalDistant;
  };
  static const TLancementADistance& Lancement();

  static std::unique_ptr<TLancementADistance> FLancement;
};
