#pragma once

// A signalled managed server of the test's process connected to a real relay over its local
// socket and logged in as the stand-in's super administrator, the relay's settings managers
// attached.

#include "console/application/GestionsParametresRelais.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

class RelaisLogueEssai : public ServeurAdministreSignaleEssai {
 protected:
  static void SetUpTestSuite() {
    ServeurAdministreSignaleEssai::SetUpTestSuite();
    EnregistrerServicesParametresRelais();
  }

  // False, with the reason traced, when the relay is not ready, the entity not connected within
  // the delay or the login refused.
  bool ConnecterEtLoguer(TRelaisAdministreEssai& ARelais) {
    if (!ARelais.Erreur().empty()) {
      ADD_FAILURE() << ARelais.Erreur();
      return false;
    }
    Creer(FabriqueLocale(ARelais.SocketAdministration()));
    AttacherGestionsParametresRelais(*FServeur);
    if (!AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; })) {
      ADD_FAILURE() << "not connected: " << EnUtf8(FServeur->GetDerniereErreur());
      return false;
    }
    TypeJetonLogin jeton;
    uint32_t ident = 0;
    FServeur->SeLoguerSurServeur(TRelaisAdministreEssai::kLoginAdministrateur,
                                 TRelaisAdministreEssai::kMotDePasseAdministrateur, jeton, ident);
    return true;
  }
};
