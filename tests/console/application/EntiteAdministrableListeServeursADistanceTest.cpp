// The entity of the servers administered at a distance: what the bar and the page area ask of it,
// and its one page.
#include "console/application/EntiteAdministrableListeServeursADistance.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/application/FrameASListeServeursADistance.h"
#include "console/application/MoteurPagesAS.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/console/application/ListeServeursADistanceEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace EntiteAdministrableListeServeursADistanceEssai {

// Each test gets a registered application information and an unregistered list. Entite() hands the
// list to the entity as an argument but never the information, so an entity can only reach the
// latter through the extension dictionary.
class EntiteAdministrableListeServeursADistance : public TBoucleFichesEssai {
 protected:
  EntiteAdministrableListeServeursADistance() {
    // Members are initialised before this body runs, so FInformation is already built here
    // although it is declared further down.
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, FInformation);
  }
  ~EntiteAdministrableListeServeursADistance() override {
    // The dictionary is shared by the whole program: an entry left here would still be found by
    // the tests that run after this one.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
  IPtr<TEntiteAdministrableListeServeursADistance> Entite(StringView ALibelleOnglet,
                                                          StringView ATitre) {
    // Only the tab's label and the page's title vary between tests; every other argument is fixed,
    // which lets the tests compare against literals.
    return CreerEntiteAdministrable<TEntiteAdministrableListeServeursADistance>(
        nullptr, nullptr, u"Gestion des serveurs distants", ALibelleOnglet, u"IconeAjouterServeur",
        u"IconeVevezo64", FListe, kPortDefautServeurADistance, ATitre, u"");
  }

  const IPtr<IInformationApplication> FInformation = CreerInformationApplicationConsole();
  // Kept by the fixture so that a test can check that the page works on this very list and not on
  // another one.
  const IPtr<IListeServeursAdministresADistance> FListe{
      CreerReference<IListeServeursAdministresADistance, TListeEnregistreeEssai>()};
};

TEST_F(EntiteAdministrableListeServeursADistance, AlwaysOpenWithOnePageBuiltAtConstruction) {
  const IPtr<TEntiteAdministrableListeServeursADistance> entite = Entite(u"", u"");
  EXPECT_EQ(EnUtf8(entite->GetNom()), "Gestion des serveurs distants");
  EXPECT_EQ(EnUtf8(entite->GetNomIcone()), "IconeAjouterServeur");
  EXPECT_EQ(EnUtf8(entite->GetNomIconeGrande()), "IconeVevezo64");
  EXPECT_EQ(entite->GetGenre(), 1);
  EXPECT_TRUE(entite->GetEstLocal());
  // Written as a number rather than as the constant passed by Entite(), so a change of the
  // constant's value shows up here and in the page's check below.
  EXPECT_EQ(entite->GetPortDefaut(), 8193);
  EXPECT_EQ(entite->GetInformationApplication(), FInformation);
  // The label comes from the application information and a fixed suffix; the name given at
  // creation, "Gestion des serveurs distants", plays no part in it.
  EXPECT_EQ(EnUtf8(entite->GetLibelle()),
            EnUtf8(FInformation->NomEtVersion(4, kOptionNomLibelleGenre)) +
                " - Administration à distance");
  EXPECT_TRUE(entite->GetMessageHTML().empty());
  EXPECT_FALSE(entite->AvecVerrouillage());
  // Locked or not, it is connected, accessible and needs no login.
  for (const bool verrou : {false, true}) {
    // Locking is recorded and read back, but must change none of the three answers that follow.
    entite->SetVerrouille(verrou);
    EXPECT_EQ(entite->EstVerrouille(), verrou);
    EXPECT_TRUE(entite->EstConnecte());
    EXPECT_TRUE(entite->EstAccessible());
    EXPECT_TRUE(entite->Authentifier());
  }

  TCollectionAffichage& collection = *entite->GetCollectionAffichage();
  // Fatal on failure, because item 0 is read on the next line.
  ASSERT_EQ(collection.Nombre(), 1);
  auto* onglet = dynamic_cast<TOngletAS*>(collection.GetItemFromIndex(0));
  ASSERT_NE(onglet, nullptr);
  EXPECT_EQ(EnUtf8(onglet->ID), "LISTESERVEURSADISTANCE");
  // The fixture was given no label for the tab, so this is the entity's own default; the title
  // checked at the end is a default in the same way.
  EXPECT_EQ(EnUtf8(onglet->Libelle), "Liste des serveurs");
  EXPECT_NE(onglet->GetImageNormale(), nullptr);
  ASSERT_TRUE(onglet->GetInstanciateur());

  // The factory builds the page of this entity's list.
  TForm* fiche = CreerComposant<TForm>(Application());
  // The page is made for this form, and the test frees the form alone at the end, never the page
  // by itself.
  TControl* cadre = onglet->GetInstanciateur()->CreerFrame(fiche);
  auto* page = dynamic_cast<TFrameASListeServeursADistance*>(cadre);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetListe(), FListe);
  EXPECT_EQ(page->GetContenu()->GetPortDefaut(), 8193);
  EXPECT_EQ(EnUtf8(page->PanelTitreListe->GetCaption()),
            "Liste des serveurs administrés à distance");
  Detruire(fiche);
}

TEST_F(EntiteAdministrableListeServeursADistance, GivenTextsReplaceTheDefaults) {
  // The label and the title are passed with different texts, so swapping the two arguments inside
  // the entity would fail one of the checks below.
  const IPtr<TEntiteAdministrableListeServeursADistance> entite =
      Entite(u"Serveurs", u"Mes serveurs");
  auto* onglet = dynamic_cast<TOngletAS*>(entite->GetCollectionAffichage()->GetItemFromIndex(0));
  ASSERT_NE(onglet, nullptr);
  EXPECT_EQ(EnUtf8(onglet->Libelle), "Serveurs");
  TForm* fiche = CreerComposant<TForm>(Application());
  auto* page =
      dynamic_cast<TFrameASListeServeursADistance*>(onglet->GetInstanciateur()->CreerFrame(fiche));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(EnUtf8(page->PanelTitreListe->GetCaption()), "Mes serveurs");
  Detruire(fiche);
}

}  // namespace EntiteAdministrableListeServeursADistanceEssai
