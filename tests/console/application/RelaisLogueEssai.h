#pragma once

// A signalled managed server of the test's process connected to a real relay over its local
// socket and logged in as the stand-in's super administrator, the relay's settings managers
// attached.

#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

#include "console/application/GestionsParametresRelais.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

// First among the bases: an earlier test may have stopped the application's services, which the
// entity's fixture registers with.
struct TServicesApplicationRepris {
  TServicesApplicationRepris() { TServicesApplication::Reinitialiser(); }
};

// AServeur logged in as the stand-in's super administrator, the console's session of that login
// opened: the calls under a session carry it. Raises when the login is refused.
template <class TServeur>
void OuvrirSessionAdministrateur(TServeur& AServeur) {
  TypeJetonLogin jeton;
  uint32_t ident = 0;
  AServeur.SeLoguerSurServeur(TRelaisAdministreEssai::kLoginAdministrateur,
                              TRelaisAdministreEssai::kMotDePasseAdministrateur, jeton, ident);
  const IPtr<IInformationApplication>& information = AServeur.GetInformationApplication();
  AServeur.GetSessions()->OuvrirSessionClientExecutable(
      information->GetProduit(), information->GetGenreApplication(),
      information->GetVersionApplication(), u"", true, TGUID(), false, jeton, NouveauGuid(),
      TGUID(), nullptr, static_cast<uint8_t>(TypeStatutConnexion::DemandeModif),
      static_cast<uint8_t>(TypeStatutConnexion::AutoriseModif), 0, ident, 0, ML_ModeAdministratif,
      true, 0);
}

class RelaisLogueEssai : private TServicesApplicationRepris, public ServeurAdministreSignaleEssai {
 protected:
  // A refusal comes back from the relay as a serialised exception, readable only with its class's
  // meta-information, which an earlier test's application may have freed with the registry.
  RelaisLogueEssai() { EnregistrerMetaInfoExceptionsSerialisables(); }

  static void SetUpTestSuite() {
    ServeurAdministreSignaleEssai::SetUpTestSuite();
    EnregistrerServicesParametresRelais();
  }

  // False, with the reason traced, when the relay is not ready, the entity not connected within
  // the delay or the login refused. ATcp: over the relay's TCP administration port.
  bool ConnecterEtLoguer(TRelaisAdministreEssai& ARelais, bool ATcp = false) {
    if (!ARelais.Erreur().empty()) {
      ADD_FAILURE() << ARelais.Erreur();
      return false;
    }
    Creer(ATcp ? FabriqueTcp(ARelais.AdresseAdministration())
               : FabriqueLocale(ARelais.SocketAdministration()));
    AttacherGestionsParametresRelais(*FServeur);
    if (!AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; })) {
      ADD_FAILURE() << "not connected: " << EnUtf8(FServeur->GetDerniereErreur());
      return false;
    }
    OuvrirSessionAdministrateur(*FServeur);
    return true;
  }
};
