// The product's relay entity on a live relay linked to the stand-in main server: its tabs and its
// action while the relay is linked.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MoteurPagesAS.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace OngletsRelaisReelEssai {

class OngletsRelaisReel : public RelaisLogueEssai {
 protected:
  ~OngletsRelaisReel() override {
    if (FRelais) FRelais->GetInvocateurAbonnes()->Retirer(FAbonne);
    FRelais = nullptr;
  }

  // The product's entity on ARelais's socket, connected and its session opened; false when not
  // connected within the delay.
  bool Connecter(TRelaisAdministreEssai& ARelais) {
    if (!ARelais.Erreur().empty()) {
      ADD_FAILURE() << ARelais.Erreur();
      return false;
    }
    const TypeVersion version = InformationRelaisDeclaree()->GetVersionApplication();
    FRelais = CreerEntiteAdministrable<TGestionServeurAdministreVevezoQov>(
        FabriqueLocale(ARelais.SocketAdministration()), u"", FVerrouillage, FGestion,
        InformationRelaisDeclaree(), FClientMiseAJour, nullptr, FAttente,
        TUtilitaireInfoProtection::ConstruireInfoStd(*InformationConsoleEssai(version)));
    FRelais->GetInvocateurAbonnes()->Ajouter(FAbonne);
    if (!AttendreQue([&] { return FRelais->GetInterlocuteurServeur() != nullptr; })) {
      ADD_FAILURE() << "not connected: " << EnUtf8(FRelais->GetDerniereErreur());
      return false;
    }
    TypeJetonLogin jeton;
    uint32_t ident = 0;
    FRelais->SeLoguerSurServeur(TRelaisAdministreEssai::kLoginAdministrateur,
                                TRelaisAdministreEssai::kMotDePasseAdministrateur, jeton, ident);
    const IPtr<IInformationApplication>& information = FRelais->GetInformationApplication();
    FRelais->GetSessions()->OuvrirSessionClientExecutable(
        information->GetProduit(), information->GetGenreApplication(),
        information->GetVersionApplication(), u"", true, TGUID(), false, jeton, NouveauGuid(),
        TGUID(), nullptr, static_cast<uint8_t>(TypeStatutConnexion::DemandeModif),
        static_cast<uint8_t>(TypeStatutConnexion::AutoriseModif), 0, ident, 0, ML_ModeAdministratif,
        true, 0);
    return true;
  }
  // True once the relay reports that state of its link.
  bool AttendreEtat(uint8_t AEtat) {
    return AttendreQue([&] {
      FRelais->GetObjet<TGestionASConnexionServeurSecondaire>()->Actualiser();
      return FRelais->GetEtatConnexionServeurPrincipal() == AEtat;
    });
  }
  // Identifier, caption, enabled, factory present.
  std::vector<std::string> TableOnglets() {
    std::vector<std::string> table;
    TCollectionAffichage& collection = *FRelais->GetCollectionAffichage();
    TypeChangementsUpdateCollectionAffichage changements = 0;
    collection.Update(nullptr, changements);
    for (int32_t i = 0; i < collection.Nombre(); ++i) {
      auto* onglet = dynamic_cast<TOngletAS*>(collection.GetItemFromIndex(i));
      table.push_back(EnUtf8(onglet->ID) + " | " + EnUtf8(onglet->Libelle) + " | " +
                      (onglet->EstAccessible(false) ? "1" : "0") + " | " +
                      (onglet->GetInstanciateur() ? "1" : "0"));
    }
    return table;
  }
  std::string Action() {
    FRelais->MettreAJourActionConnexion(nullptr);
    TAction& action = *FRelais->GetActionConnexion();
    return EnUtf8(action.GetCaption()) + (action.GetEnabled() ? " 1" : " 0");
  }
  IPtr<TGestionServeurAdministreVevezoQov> FRelais;
};

TEST_F(OngletsRelaisReel, LinkedRelayTabsAndAction) {
  TRelaisAdministreEssai relais("onglets-relais");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(FRelais->GetEstLocal());

  ASSERT_TRUE(AttendreEtat(3)) << "the relay never reported its link to the stand-in";
  const std::vector<std::string> table = TableOnglets();
  for (const std::string& ligne : table) std::cout << "état 3  " << ligne << "\n";
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table.back(), "ADMINISTRATIONDISTANCE | Administration à distance | 1 | 1");
  EXPECT_EQ(Action(), "Se déconnecter 0");
  EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, 3);
}

}  // namespace OngletsRelaisReelEssai
