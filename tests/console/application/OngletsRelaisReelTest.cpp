// The product's relay entity on a live relay linked to the stand-in main server: its tabs and its
// action while the relay is linked, and a tab click on the locked entity that asks the login.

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
    FPages.reset();
    if (FFiche) Detruire(FFiche);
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
  // The login dialog answered once it is open (the remote calls before it turn the loop), two
  // turns after: shown, then focused. The steps end after the delay without dialog.
  void RepondreQuandOuvert(QString ALogin, QString AMotDePasse, bool AValider) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDelaiMs);
    FAttenteDialogue = [this, limite, ALogin, AMotDePasse, AValider] {
      if (!BoiteSaisieLoginOuverte()) {
        if (std::chrono::steady_clock::now() < limite) Plus(FAttenteDialogue);
        return;
      }
      Plus([] {});
      Plus([ALogin, AMotDePasse, AValider] {
        ASSERT_TRUE(RepondreSaisieLogin(ALogin, AMotDePasse, AValider));
      });
    };
    Plus(FAttenteDialogue);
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
  void Servir() {
    for (int i = 0; i < 10 && FGestion->GetTraitementsEnAttente(); ++i)
      TServicesApplication::Invoquer(dsiBouclePrincApp);
  }
  String Courant() {
    TObjetAffichage* courant = FRelais->GetCollectionAffichage()->ObjetAffichageCourant();
    return courant ? courant->ID : String();
  }
  void Cliquer(StringView AId) {
    TGraphicTab* onglet = FBarre->ChercherOngletParId(AId);
    ASSERT_NE(onglet, nullptr);
    onglet->Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    onglet->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  }

  IPtr<TGestionServeurAdministreVevezoQov> FRelais;
  TForm* FFiche = nullptr;
  TKzControleCollectionAffichageAS* FBarre = nullptr;
  std::unique_ptr<TZonePagesAS> FPages;
  std::function<void()> FAttenteDialogue;
};

TEST_F(OngletsRelaisReel, LinkedRelayTabsActionAndTheLoginOnATabClick) {
  TRelaisAdministreEssai relais("onglets-relais");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(FRelais->GetEstLocal());

  ASSERT_TRUE(AttendreEtat(3)) << "the relay never reported its link to the stand-in";
  const std::vector<std::string> table = TableOnglets();
  for (const std::string& ligne : table) std::cout << "état 3  " << ligne << "\n";
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table.back(), "ADMINISTRATIONDISTANCE | Administration à distance | 1 | 0");
  EXPECT_EQ(Action(), "Se déconnecter 0");
  EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, 3);

  // The main window's part, the entity locked: a click asks the login; cancelled, the page stays.
  // (The login's own steps are the signalled entity's tests'.)
  Application()->CreateForm(FFiche);
  FFiche->SetBounds(100, 100, 520, 560);
  FBarre = CreerComposant<TKzControleCollectionAffichageAS>(FFiche);
  FBarre->SetParent(FFiche);
  FBarre->SetAlign(alLeft);
  FBarre->SetWidth(190);
  auto* zone = CreerComposant<TPanel>(FFiche);
  zone->SetParent(FFiche);
  zone->SetAlign(alClient);
  FPages = std::make_unique<TZonePagesAS>(FFiche, zone, *FBarre, FGestion);
  FPages->SetEntite(FRelais.get());
  Servir();
  ASSERT_TRUE(FRelais->EstVerrouille());
  EXPECT_EQ(Courant(), u"CHOIXSERVEUR");
  RepondreQuandOuvert(QStringLiteral("admin"), QString(), false);
  Cliquer(u"MISEAJOUR");
  EXPECT_TRUE(EtapesFinies()) << "no login asked";
  EXPECT_EQ(Courant(), u"CHOIXSERVEUR");
  FPages->SetEntite(nullptr);
}

}  // namespace OngletsRelaisReelEssai
