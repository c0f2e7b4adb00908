/*
 * Checks the message editor, which turns a named resource into a dialog box around an HTML viewer,
 * and the tip service, which gives a tip's title or shows it and returns the modal result. The
 * fixture registers the service as an extension, so direct calls and the help button of a title
 * panel reach the same instance. Tests of the layout load a resource with Charger and inspect the
 * box without running it modally. The modal test queues its steps before calling AfficherFiche,
 * because that call returns only once a button has closed the box.
 */
#include "CommunProduits/Affichage/Widgets/Dialogues/MessageEditeur.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/MonsieurFiche.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

// The application's idle step runs the application services, as the console's start-up sets it;
// the tip service registered as the console registers it.
class Fiches : public TEtapesModalesEssai {
 protected:
  Fiches() {
    Application()->Initialiser(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; }, nullptr,
        [] {});
    FProprietaire = CreerComposant<TForm>(Application(), CreateNew);
    FProprietaire->SetBounds(100, 100, 600, 400);
    FProprietaire->Show();
    TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID, FService);
  }
  ~Fiches() override {
    // The dictionary of extensions is shared by the whole process, so the entry must not outlast
    // the fixture that supplied it.
    TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
    // Also process-wide: reset here, it cannot leak into the next test even if the test that sets
    // it stops early.
    OptionsLibrairies().EspionStructureVesk = false;
    Application()->Finaliser();
    TSingletonPileMessagesEnAttente::Finaliser();
  }

  // The form owns the editor, but each test destroys it itself once done, so that editors do not
  // pile up in the loops.
  TKzTraductionEditeur* Charger(const String& ANom) {
    auto* editeur = CreerComposant<TKzTraductionEditeur>(FProprietaire);
    editeur->ChargerRessource(ANom);
    return editeur;
  }

  TForm* FProprietaire = nullptr;
  // This reference keeps the service alive while it is out of the dictionary, so the same instance
  // can be registered again.
  IPtr<IMonsieurFiche> FService{Creer<TMonsieurFiche>()};
};

TEST_F(Fiches, TheTitleIsTheUnescapedMemberTitreElseEmpty) {
  const struct {
    const char16_t* Ressource;
    const char16_t* Titre;
  } cas[] = {
      {u"AideDemo", u"Les panneaux de titre"},
      {u"SansTitre", u""},
      {u"Echappe", u"Fiche \"citée\" & <suite>"},
      {u"PasObjet", u""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Ressource));
    EXPECT_EQ(FService->TitreFiche(c.Ressource), c.Titre);
  }
  // A resource that exists but is no object gives an empty title, while a missing one throws.
  // AfficherFiche differs: it answers 0 in both cases.
  EXPECT_THROW(FService->TitreFiche(u"Absente"), EResNotFound);
}

TEST_F(Fiches, NothingToShowGivesZero) {
  // Taken before the loop, so that a component left on the form by one of the calls would show in
  // the count.
  const int32_t fiches = FProprietaire->GetComponentCount();
  for (const char16_t* nom : {u"", u"Absente", u"PasObjet", u"GenreInconnu"}) {
    SCOPED_TRACE(EnUtf8(nom));
    EXPECT_EQ(FService->AfficherFiche(nom), 0);
  }
  EXPECT_EQ(FProprietaire->GetComponentCount(), fiches) << "the message and its box are freed";
  EXPECT_TRUE(EtapesFinies());
}

// Each kind of box with the buttons it shows, whatever "boutons" asks for the information box.
TEST_F(Fiches, EachTypeBuildsItsBoxWithItsButtons) {
  const struct {
    const char16_t* Ressource;
    uint8_t Genre;
    const char16_t* Classe;
    TKzBDBoutons Boutons;
  } cas[] = {
      {u"Generale", bmeGenerale, u"TKzBoiteDeDialogueGenerale", {KzBFermer}},
      {u"SansTitre", bmeGenerale, u"TKzBoiteDeDialogueGenerale", {KzBFermer}},
      {u"Information", bmeInformation, u"TKzInformation", {KzBFermer}},
      {u"Confirmation", bmeConfirmation, u"TKzConfirmation", {KzBYes, KzBNo}},
      {u"BoutonsInvalides", bmeGenerale, u"TKzBoiteDeDialogueGenerale", {}},
      {u"Echappe", bmeFiche, u"TKzMrFiche", {KzBFermer}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Ressource));
    TKzTraductionEditeur* editeur = Charger(c.Ressource);
    EXPECT_EQ(editeur->GetGenre(), c.Genre);
    ASSERT_NE(editeur->GetBoite(), nullptr);
    EXPECT_EQ(editeur->GetBoite()->ClassName(), c.Classe);
    EXPECT_EQ(editeur->GetBoite()->GetBoutons(), c.Boutons);
    // The box displays the editor's own viewer, not a second one; the modal test relies on this
    // when it casts the control.
    EXPECT_EQ(editeur->GetBoite()->GetControle(), editeur->GetVisionneuse());
    Detruire(editeur);
  }
  for (const char16_t* nom : {u"PasObjet", u"GenreInconnu"}) {
    // Loading does not throw for these two: the editor exists without a box, so GetBoite must be
    // checked before use.
    TKzTraductionEditeur* editeur = Charger(nom);
    EXPECT_EQ(editeur->GetBoite(), nullptr);
    Detruire(editeur);
  }
}

TEST_F(Fiches, TheButtonNumberIsAnUnsigned32BitDecimal) {
  // The number is a set of bits: 1024 is 2^10, the bit of KzBFermer alone, and 4294967295 is 2^32
  // - 1, with all 32 bits set, so it contains KzBInfo too.
  EXPECT_EQ(BoutonsDepuisTexte(u"1024"), TKzBDBoutons{KzBFermer});
  EXPECT_EQ(BoutonsDepuisTexte(u"4294967295").Contient(KzBInfo), true);
  // Text that is not entirely a number in range gives the empty set, not a partial reading: 12a is
  // not taken as 12, and 4294967296 is one past the largest value.
  for (const char16_t* texte : {u"", u"-1", u"4294967296", u"12a", u" 2", u"0x10"})
    EXPECT_EQ(BoutonsDepuisTexte(texte), TKzBDBoutons{}) << EnUtf8(texte);
}

TEST_F(Fiches, ALongMessageIsAtMost768PixelsHighAndScrolls) {
  TKzTraductionEditeur* editeur = Charger(u"Longue");
  TKzHTMLViewer& visionneuse = *editeur->GetVisionneuse();
  EXPECT_EQ(visionneuse.GetHeight(), 768);
  // The content's width, laid out within "width", plus a bar.
  EXPECT_LE(visionneuse.GetWidth(), 400 + GetSystemMetricsForDpi(SM_CXVSCROLL, 96));
  EXPECT_GT(visionneuse.GetWidth(), 300);
  editeur->GetBoite()->Show();
  Application()->ProcessMessages();
  visionneuse.SetPositionDefilement(500);
  EXPECT_EQ(visionneuse.GetPositionDefilement(), 500);
  Detruire(editeur);
}

TEST_F(Fiches, TheStructureSpyShowsTheResourceNameBeforeTheTitle) {
  // Set before loading, since the box and its title are built while the resource loads.
  OptionsLibrairies().EspionStructureVesk = true;
  TKzTraductionEditeur* editeur = Charger(u"AideDemo");
  auto* fiche = dynamic_cast<TKzMrFiche*>(editeur->GetBoite());
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->GetPanneauTitre()->GetCaption(), u"[AideDemo] Les panneaux de titre");
  Detruire(editeur);
}

// The box runs modally and gives the modal result of the button that closed it; the tip grabbed.
TEST_F(Fiches, ShownModallyItAnswersThePressedButton) {
  const struct {
    const char16_t* Ressource;
    TKzBDBouton Bouton;
    const char* Capture;
  } cas[] = {
      {u"Confirmation", KzBYes, nullptr},
      {u"AideDemo", KzBFermer, "message-editeur-96.png"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Ressource));
    Plus([] {});
    // The row can be captured by reference because the step runs inside AfficherFiche, within the
    // same turn of the loop.
    Plus([&c] {
      TKzCustomMessage* message = nullptr;
      // AfficherFiche gives no access to the box it builds, so the step finds it through the stack
      // of messages on display.
      ASSERT_TRUE(TSingletonPileMessagesEnAttente::GetInstance()->MessageAffiche(message));
      if (c.Capture) {
        static_cast<TKzHTMLViewer*>(message->GetControle())->MettreAJourAffichage(0);
        Application()->ProcessMessages();
        EXPECT_TRUE(
            EnregistrerCapturePng(*message, String((DossierCaptures() / c.Capture).u16string())));
      }
      // This click ends the modal loop; without it AfficherFiche would not return.
      Cliquer(*message->GetBouton(c.Bouton));
    });
    EXPECT_EQ(FService->AfficherFiche(c.Ressource),
              TKzCustomBoiteDeDialogue::BoutonVersModalResult(c.Bouton));
    EXPECT_TRUE(EtapesFinies());
  }
}

// The help button of a title panel exists only with the service, its hint the tip's title.
TEST_F(Fiches, TheHelpIdentifierMakesTheHelpButtonWithTheTipsTitle) {
  auto* titre = CreerComposant<TKzPanelTitre>(FProprietaire);
  titre->SetParent(FProprietaire);
  titre->SetIdentifiantAide(u"AideDemo");
  ASSERT_TRUE(titre->GetBouton(TKzPanelTitre::BoutonAide));
  EXPECT_EQ(titre->BoutonStandard(TKzPanelTitre::BoutonAide)->GetHint(), u"Les panneaux de titre");
  auto* sans = CreerComposant<TKzPanelTitre>(FProprietaire);
  // Removed before the identifier is set, as that is the moment when the panel decides whether to
  // make the button.
  TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  sans->SetIdentifiantAide(u"AideDemo");
  EXPECT_FALSE(sans->GetBouton(TKzPanelTitre::BoutonAide));
  // Put back so that the fixture's destructor finds the entry it removes.
  TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID, FService);
}

}  // namespace
