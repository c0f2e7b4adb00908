#pragma once

// The SMTP form under test: the console's skins, the special folders of a test application (its
// temporary folder under the test root), the HTTP sessions, recorded messages, and the keys let go.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/messagerie/EditionConfigOAuthSmtp.h"
#include "console/messagerie/FicheConfigurationSmtp.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

namespace configuration_smtp_essai {

inline IPtr<IInformationApplication> InformationEssai() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6, 0}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

// Parameters of the account "Vie scolaire" for the server of APort.
inline TypeParametresSmtp ParametresEssai(uint16_t APort, bool AAuthentification = false) {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = Config(APort, AAuthentification);
  TypeInfoExpediteurSmtp compte;
  compte.Confirmes = true;
  compte.NomEtAdresse = {u"Vie scolaire", u"vie.scolaire@lycee.test"};
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  return parametres;
}

class TConfigurationSmtpEssai : public TFichesConsoleEssai {
 protected:
  TConfigurationSmtpEssai() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IDossierSpecial::IID, CreerReference<IDossierSpecial, TDossierSpecial>(FInformation));
  }
  ~TConfigurationSmtpEssai() override {
    TenirMajCtrl(false);
    DefinirEditionConfigOAuthSmtp(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  }

  static void TenirMajCtrl(bool AEnfoncees) {
    DefinirEtatTouche(VK_SHIFT, AEnfoncees);
    DefinirEtatTouche(VK_CONTROL, AEnfoncees);
  }

  // Prepared and shown; freed with the application's components at the end of the test.
  TFicheConfigurationSmtp& Fiche(const TypeParametresSmtp& AParametres,
                                 const IPtr<IServiceProfilsMessagerie>& AProfils = {},
                                 bool AAnciennesVersionsTLS = true) {
    auto* fiche = CreerComposant<TFicheConfigurationSmtp>(Application());
    fiche->Preparer(FInformation, FSessions, FAttente, AProfils, AParametres,
                    AAnciennesVersionsTLS);
    fiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    return *fiche;
  }

  const IPtr<IInformationApplication> FInformation = InformationEssai();
  const IPtr<ISessionsClientsHttp> FSessions = SessionsHttpEssai("configuration-smtp");
  const IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
  TEnregistrementMessagesRepondus FMessages;
};

}  // namespace configuration_smtp_essai
