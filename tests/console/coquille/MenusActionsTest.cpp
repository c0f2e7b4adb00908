/*
 * Builds popup menus along two paths, opens them and saves a picture. TUtilAffichageListeActions
 * fills the first from an action list, whose category strings give the submenus and whose image
 * indexes point into a list of drawn discs. TStructureMenu fills the second from named sectors:
 * each action is placed by sector and position before the update that creates the items. Text
 * dumps of both trees go to the output, the second is also compared, and the board then opens both
 * menus for the capture.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "console/coquille/StructureMenu.h"
#include "console/coquille/UtilAffichageListeActions.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/PlancheMenusEssai.h"
#include "tests/console/coquille/ArbreMenuEssai.h"

namespace {

// The two ways of building menus, shown as a person sees them: a "Fichier" menu from an action
// list with categories and images, and a structure menu of three sectors.
class MenusActionsTest : public TBoucleFichesEssai {
 protected:
  // Frees the components created with this owner: the actions, the action list and both popup
  // menus.
  ~MenusActionsTest() override { Detruire(FProprietaire); }

  TAction* Action(TActionList* AListe, const char16_t* ACaption, const char16_t* ACategorie,
                  int32_t AImage) {
    auto* action = CreerComposant<TAction>(FProprietaire);
    action->SetCaption(ACaption);
    action->Category = ACategorie;
    action->SetImageIndex(AImage);
    action->OnExecute = TNotifyEvent(this, &MenusActionsTest::Rien);
    // The structure-menu actions pass null here and stay outside any list; they reach their menu
    // through AjouterActionMenu instead.
    if (AListe) action->SetActionList(AListe);
    return action;
  }
  void Rien(TObject*) {}

  // Discs of four colours.
  static std::unique_ptr<TImageList> Pastilles() {
    auto images = std::make_unique<TImageList>(16, 16);
    for (const TColor couleur :
         {TColor(0x3C8C2E), TColor(0x2E5CC8), TColor(0x2AA0E0), TColor(0x8C3C9E)}) {
      TBitmap image;
      image.SetSize(16, 16);
      TCanvas& canevas = *image.GetCanvas();
      // The background is painted in the colour that AddMasked receives as its mask, so just the
      // disc stays opaque. The four discs become images 0 to 3, the range the test's image indexes
      // must keep to; -1 means no image.
      canevas.GetBrush()->SetColor(clFuchsia);
      canevas.FillRect({0, 0, 16, 16});
      canevas.GetBrush()->SetColor(couleur);
      canevas.GetPen()->SetColor(couleur);
      canevas.Ellipse(2, 2, 14, 14);
      images->AddMasked(&image, clFuchsia);
    }
    return images;
  }

  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
};

TEST_F(MenusActionsTest, FichierAndAStructureOfThreeSectorsAreGrabbedOpen) {
  const std::unique_ptr<TImageList> images = Pastilles();
  auto* liste = CreerComposant<TActionList>(FProprietaire);
  liste->Images = images.get();
  Action(liste, u"&Nouveau", u"Fichier", 0);
  Action(liste, u"&Ouvrir...", u"Fichier", 1);
  Action(liste, u"En PDF", u"Fichier/Exporter<2>", 3);
  Action(liste, u"En CSV", u"Fichier/Exporter<2>", -1);
  Action(liste, u"Projet Alpha", u"Fichier/Récents/Projets<1>", -1);
  Action(liste, u"Projet Beta", u"Fichier/Récents/Projets<1>", -1);
  Action(liste, u"&Quitter", u"Fichier", -1);
  auto* fichier = CreerComposant<TPopupMenu>(FProprietaire);
  TUtilAffichageListeActions::ConstruireMenu(liste, fichier->GetItems(), true);
  std::cout << "Fichier:\n" << ArbreMenu(*fichier->GetItems());

  TStructureMenu structure;
  structure.AjouterSecteurs(u"Configuration", {u"Connexion", u"Affichage", u"Aide"});
  structure.AjouterActionMenu(u"Aide", Action(nullptr, u"À propos...", u"", -1), aLaFin);
  structure.AjouterActionMenu(u"Connexion", Action(nullptr, u"Se déconnecter", u"", -1), aLaFin);
  structure.AjouterActionMenu(u"Connexion", Action(nullptr, u"Se connecter", u"", -1), auDebut);
  structure.AjouterActionMenu(u"Affichage", Action(nullptr, u"Langue...", u"", -1), aLaFin);
  structure.AjouterActionMenu(u"Affichage", Action(nullptr, u"Thème...", u"", -1), auDebut);
  TAction* cachee = Action(nullptr, u"Réservé", u"", -1);
  // A hidden action is still placed: put at the start of Aide, it comes before "À propos..." and
  // the dump writes it in parentheses.
  cachee->SetVisible(false);
  structure.AjouterActionMenu(u"Aide", cachee, auDebut);
  auto* configuration = CreerComposant<TPopupMenu>(FProprietaire);
  auto* racine = CreerComposant<TMenuItem>(configuration);
  racine->Caption = u"Configuration";
  configuration->GetItems()->Add(racine);
  structure.MettreAJourMenu(racine, u"");
  // The second update must leave the menu as the first did: the text expected below holds each
  // action once.
  structure.MettreAJourMenu(racine, u"");
  std::cout << "Configuration:\n" << ArbreMenu(*racine);
  EXPECT_EQ(ArbreMenu(*racine),
            "Se connecter\nSe déconnecter\n-\nThème...\nLangue...\n-\n(Réservé)\nÀ propos...\n");

  TPlancheMenusEssai planche;
  // Returns a closure holding the menu pointer by value, so it can be called after ouvrir has
  // returned.
  const auto ouvrir = [](TPopupMenu* AMenu) { return [AMenu] { AMenu->Popup(200, 150); }; };
  EXPECT_TRUE(planche.Ajouter(ouvrir(fichier), {u"Exporter"}));
  EXPECT_TRUE(planche.Ajouter(ouvrir(fichier), {u"Récents", u"Projets"}));
  EXPECT_TRUE(planche.Ajouter(ouvrir(configuration), {u"Configuration"}));
  EXPECT_TRUE(planche.Enregistrer(DossierCaptures() / "menus-actions.png"));
}

}  // namespace
