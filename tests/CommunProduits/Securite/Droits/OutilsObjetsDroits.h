#pragma once

#include <cstring>
#include <string>

#include "CommunProduits/Securite/Droits/DelegationAuthentification.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"

// Tests that write and read the serialisable classes of the session and login declarations, all
// registered as at the console's start-up.
class TTestObjetsDroits : public TTestObjets {
 protected:
  static void SetUpTestSuite() {
    TTestObjets::SetUpTestSuite();
    EnregistrerExceptionDroitsInsuffisants();
    EnregistrerExceptionDeconnexionClient();
    EnregistrerExceptionsAuthentification();
    EnregistrerMetaInfoDelegationsAuthentification();
  }

  static TBytes Ecrire(TObject* AObjet) {
    TPossede<TBinaryFormatter> formateur = NouveauFormateur();
    Binaire(formateur).EcrireObjet(AObjet, TFSTout::Classe());
    return OctetsEcrits(Binaire(formateur));
  }
  static TObjetPossede Lire(TBytes AOctets) {
    TPossede<TBinaryFormatter> formateur = FormateurSur(std::move(AOctets));
    TObjetPossede objet = Binaire(formateur).LireObjet(TFSTout::Classe());
    EXPECT_EQ(formateur->GetFlux().OctetsRestants(), 0u) << "bytes left unread";
    return objet;
  }
  // A class name as the binary form writes it: its length, then its letters in upper case.
  static std::string HexaNom(const char* ANom) {
    TBytes octets{static_cast<uint8_t>(std::strlen(ANom)), 0, 0, 0};
    octets.insert(octets.end(), ANom, ANom + std::strlen(ANom));
    return EnHexa(octets);
  }
};
