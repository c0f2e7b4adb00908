// The page engine on the product's entity of a live relay, locked as a console starts: a click
// on a tab asks the login first, a cancelled dialog keeps the former tab, an accepted one unlocks
// the entity and the page's frame is built from the relay.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "console/application/FrameConfigMajAS.h"
#include "console/application/FrameJournalEvenementsAS.h"
#include "console/application/ServiceReconnexionServeurAdministre.h"
#include "console/coquille/GestionSkin.h"
#include "tests/console/application/RelaisVevezoReelEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace ClicOngletRelaisReelEssai {

class ClicOngletRelaisReel : public RelaisVevezoReelEssai {
 protected:
  ClicOngletRelaisReel() {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  }
  ~ClicOngletRelaisReel() override {
    if (FPages) FPages->SetEntite(nullptr);
    FPages.reset();
    // The entity first: its end waits on the idle services, whose events the form's end takes.
    if (FRelais) FRelais->GetInvocateurAbonnes()->Retirer(FAbonne);
    FRelais = nullptr;
    Application()->DestroyComponents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  }

  // The main window's part: the vertical bar on the left, the page area on its right.
  void CreerFenetre() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 620, 520);
    FBarre = CreerComposant<TKzControleCollectionAffichageAS>(FFiche);
    FBarre->SetParent(FFiche);
    FBarre->SetAlign(alLeft);
    FBarre->SetWidth(190);
    FZone = CreerComposant<TPanel>(FFiche);
    FZone->SetParent(FFiche);
    FZone->SetAlign(alClient);
    FPages = std::make_unique<TZonePagesAS>(FFiche, FZone, *FBarre, FGestion);
  }
  // The main loop's queue served until empty: the page changes it holds run.
  void Servir() {
    for (int i = 0; i < 10 && FGestion->GetTraitementsEnAttente(); ++i)
      TServicesApplication::Invoquer(dsiBouclePrincApp);
  }
  // A click on the tab of that page; the login dialog it opens is answered by the steps.
  void CliquerOnglet(StringView AId) {
    TGraphicTab* onglet = FBarre->ChercherOngletParId(AId);
    ASSERT_NE(onglet, nullptr);
    const LPARAM point = MAKELPARAM(10, 10);
    onglet->Perform(WM_LBUTTONDOWN, 0, point);
    onglet->Perform(WM_LBUTTONUP, 0, point);
  }
  String Courant() {
    TObjetAffichage* courant = FRelais->GetCollectionAffichage()->ObjetAffichageCourant();
    return courant ? courant->ID : String();
  }

  IPtr<TGestionSkin> FSkins{::Creer<TGestionSkin>(nullptr)};
  TForm* FFiche = nullptr;
  TKzControleCollectionAffichageAS* FBarre = nullptr;
  TPanel* FZone = nullptr;
  std::unique_ptr<TZonePagesAS> FPages;
};

TEST_F(ClicOngletRelaisReel, ATabClickOnALockedRelayAsksTheLoginThenBuildsThePage) {
  TRelaisAdministreEssai relais("clic-onglet-relais");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(AttendreEtat(3)) << InfosLien();
  ASSERT_TRUE(FRelais->EstVerrouille());
  CreerFenetre();
  FPages->SetEntite(FRelais.get());
  Servir();
  ASSERT_EQ(Courant(), u"CHOIXSERVEUR");
  EXPECT_EQ(FPages->GetTexte(), u"Choix du serveur");
  FJournal.clear();

  // Cancelled: the former tab stays, the entity locked, nothing built.
  Repondre({false});
  CliquerOnglet(u"MISEAJOUR");
  Servir();
  EXPECT_EQ(Compter("dialogue"), 1u) << testing::PrintToString(FJournal);
  EXPECT_EQ(Courant(), u"CHOIXSERVEUR");
  EXPECT_TRUE(FRelais->EstVerrouille());
  EXPECT_EQ(FPages->GetFrame(), nullptr);
  EXPECT_EQ(FPages->GetTexte(), u"Choix du serveur");

  // The stand-in's administrator: unlocked, the update page built from the relay.
  Repondre({true});
  CliquerOnglet(u"MISEAJOUR");
  EXPECT_EQ(Compter("dialogue"), 2u) << testing::PrintToString(FJournal);
  EXPECT_FALSE(FRelais->EstVerrouille());
  EXPECT_EQ(Courant(), u"MISEAJOUR");
  Servir();
  ASSERT_NE(FPages->GetFrame(), nullptr);
  EXPECT_NE(dynamic_cast<TFrameConfigMajAS*>(FPages->GetFrame()), nullptr);
  EXPECT_EQ(FPages->GetFrame()->GetParent(), FZone);

  // Unlocked: the next tab asks nothing; the update page goes for the journal's.
  CliquerOnglet(u"JOURNALADMIN");
  Servir();
  EXPECT_EQ(Compter("dialogue"), 2u) << testing::PrintToString(FJournal);
  EXPECT_EQ(Courant(), u"JOURNALADMIN");
  EXPECT_NE(dynamic_cast<TFrameJournalDesEvenementsAS*>(FPages->GetFrame()), nullptr);
  EXPECT_EQ(Compter("dialogue en trop"), 0u);

  // Locked, as the main window does: the update page goes, its caption in its place; it would
  // otherwise outlive the relay and call it at the end.
  CliquerOnglet(u"MISEAJOUR");
  Servir();
  ASSERT_NE(dynamic_cast<TFrameConfigMajAS*>(FPages->GetFrame()), nullptr);
  FVerrouillage->VerrouillerServeur(IPtr<IInterface>(FRelais->CommeInterface()), true);
  EXPECT_TRUE(FRelais->EstVerrouille());
  EXPECT_EQ(FPages->GetFrame(), nullptr);
  EXPECT_EQ(FPages->GetTexte(), u"Mise à jour automatique");
}

// The relay stopped and started again while its main server is away: its users are still to
// come from there, so its empty base lets nobody in anonymously and a tab click asks the login.
TEST_F(ClicOngletRelaisReel, AfterTheRelayRestartsATabClickAsksTheLoginAgain) {
  TRelaisAdministreEssai relais("clic-onglet-relance");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(AttendreEtat(3)) << InfosLien();
  Repondre({true});
  ASSERT_TRUE(FRelais->Authentifier());

  ASSERT_TRUE(relais.Processus().TuerServeur());
  ASSERT_EQ(relais.Processus().ArreterRelais(), std::optional<int>(0));
  ASSERT_TRUE(AttendreQue([&] { return FRelais->GetInterlocuteurServeur() == nullptr; }));
  EXPECT_TRUE(FRelais->EstVerrouille());
  ASSERT_TRUE(relais.Processus().RelancerRelais()) << relais.Erreur();
  // The console's clock stands still: each turn of its reconnection is given.
  ASSERT_TRUE(AttendreQue([&] {
    Avancer(TServiceReconnexionServeurAdministre::kIntervalle);
    return FRelais->GetInterlocuteurServeur() != nullptr;
  }));
  CreerFenetre();
  FPages->SetEntite(FRelais.get());
  Servir();
  ASSERT_EQ(Courant(), u"CHOIXSERVEUR");
  FJournal.clear();
  Repondre({false});
  CliquerOnglet(u"JOURNALADMIN");
  Servir();
  EXPECT_EQ(Compter("dialogue"), 1u) << testing::PrintToString(FJournal);
  EXPECT_TRUE(FRelais->EstVerrouille());
  EXPECT_EQ(Courant(), u"CHOIXSERVEUR");
  EXPECT_EQ(FPages->GetFrame(), nullptr);
  EXPECT_EQ(Compter("dialogue en trop"), 0u);
}

}  // namespace ClicOngletRelaisReelEssai
