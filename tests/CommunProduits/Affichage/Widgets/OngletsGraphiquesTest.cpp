/*
 * Drives a tab bar over a small tree of display objects and checks its label modes, settings mode,
 * addresses, clicks and hover. The first fixture builds the groups, a shown form, the bar and a
 * side button; the tests act on the bar through its methods or through mouse messages, then read
 * the outcome on the tabs and on the groups' current and checked states. A second fixture adds a
 * clock that the test advances, for the hover timer. The groups must outlive the bar that displays
 * them.
 */
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// Three work groups of two tabs each: "planning.semaine", "planning.jour", ...
class OngletsGraphiques : public TBoucleFichesEssai {
 protected:
  OngletsGraphiques() {
    FGroupes = std::make_unique<TGroupesDeTravail>(nullptr);
    const struct {
      const char16_t* Id;
      const char16_t* Libelle;
      const char16_t* Court;
    } groupes[] = {{u"planning", u"Planification des cours", u"Cours"},
                   {u"salles", u"Occupation des salles", u"Salles"},
                   {u"bilan", u"Bilan des enseignants", u"Bilan"}};
    // Starts at the second predefined colour set, so the three groups take indexes 1, 2 and 3;
    // at() throws if the list holds fewer than four.
    size_t jeu = 1;
    for (const auto& g : groupes) {
      auto* groupe = new TGroupeDeTravail(FGroupes.get(), g.Id);
      groupe->JeuCouleurs = JeuxCouleursPredefinis().at(jeu++);
      groupe->Libelle = g.Libelle;
      groupe->LibelleCourt = g.Court;
      groupe->AttacherSousCollection(std::make_unique<TOnglets>(groupe));
      for (const char16_t* id : {u"semaine", u"jour"}) {
        auto* onglet = new TOnglet(groupe->SousCollection.get(), id);
        onglet->Libelle = id;
      }
      // Each group has "semaine" as its current tab, and "planning" becomes the current group
      // below; the address test relies on both.
      groupe->SousCollection->SetObjetAffichageCourant(groupe->SousCollection->GetItemFromIndex(0));
    }
    FGroupes->SetObjetAffichageCourant(FGroupes->GetItemFromIndex(0));
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 900, 200);
    FFiche->Show();
    FBarre = CreerComposant<TKzControleCollectionAffichage>(FFiche);
    FBarre->SetParent(FFiche);
    FBarre->SetBounds(0, 0, 900, 30);
    FBouton = CreerComposant<TButton>(FFiche);
    FBouton->SetParent(FBarre);
    FBouton->SetBounds(0, 0, 80, 28);
    FBarre->ControlesLateraux[4] = FBouton;
    FBarre->AfficherCollection(FGroupes.get());
    Application()->ProcessMessages();
  }
  // This body runs before the members are destroyed, so the form and the bar it owns go while the
  // groups on display still exist. The bar and the button are not freed separately.
  ~OngletsGraphiques() override { Detruire(FFiche); }

  TObjetAffichage* Groupe(int32_t AIndex) { return FGroupes->GetItemFromIndex(AIndex); }

  std::unique_ptr<TGroupesDeTravail> FGroupes;
  TForm* FFiche = nullptr;
  TKzControleCollectionAffichage* FBarre = nullptr;
  TButton* FBouton = nullptr;
};

TEST_F(OngletsGraphiques, LibellesCourtsPuisOngletsRetrecis) {
  ASSERT_EQ(FBarre->Onglets().size(), 3u);
  TGraphicTab* courant = FBarre->ChercherOnglet(Groupe(0));
  ASSERT_NE(courant, nullptr);
  EXPECT_EQ(FBarre->Onglets().front()->Objet(), Groupe(2)) << "reverse order";
  int32_t longs = 0, courts = 0;
  for (TGraphicTab* onglet : FBarre->Onglets()) {
    longs += onglet->LargeurPourMode(0);
    courts += onglet->LargeurPourMode(1);
  }
  const int32_t courantCourt = courant->LargeurPourMode(1);
  const int32_t bouton = FBouton->GetWidth();
  struct TCas {
    int32_t Largeur;
    uint8_t Mode;
    bool Retrecis;
  };
  // The widths come from the tabs' own measures rather than fixed pixel counts. With the button
  // and 50 pixels to spare the long labels fit; 10 pixels under their sum forces the short ones;
  // 30 under the sum of the short ones leaves no shorter label to use, so the tabs other than the
  // current one must shrink.
  const TCas cas[] = {
      {longs + bouton + 50, 0, false},
      {longs - 10, 1, false},
      {courts - 30, 1, true},
  };
  for (const TCas& c : cas) {
    FBarre->SetWidth(c.Largeur);
    EXPECT_EQ(FBarre->ModeLibelles(), c.Mode) << c.Largeur;
    EXPECT_EQ(courant->Libelle(), c.Mode == 0 ? u"Planification des cours" : u"Cours");
    for (TGraphicTab* onglet : FBarre->Onglets()) {
      if (onglet == courant) {
        EXPECT_EQ(onglet->GetWidth(), onglet->LargeurPourMode(c.Mode)) << "the current keeps it";
      } else if (c.Retrecis) {
        EXPECT_LT(onglet->GetWidth(), onglet->LargeurPourMode(c.Mode)) << c.Largeur;
      } else {
        EXPECT_EQ(onglet->GetWidth(), onglet->LargeurPourMode(c.Mode)) << c.Largeur;
      }
    }
  }
  // Laid out left to right in collection order.
  EXPECT_EQ(courant->GetLeft(), 0);
  // The narrowest case ran last: the current tab still has its full short width, so the second tab
  // starts exactly there.
  EXPECT_EQ(FBarre->ChercherOnglet(Groupe(1))->GetLeft(), courantCourt);
}

TEST_F(OngletsGraphiques, BoutonPersonnaliserEtCochesEnParametrage) {
  EXPECT_EQ(FBouton->GetCaption(), u"Personnaliser");
  FBarre->SetModeParametrage(tmChangeSettings);
  Application()->ProcessMessages();
  EXPECT_EQ(FBarre->GetHeight(), 60);
  TGraphicTab* salles = FBarre->ChercherOnglet(Groupe(1));
  ASSERT_NE(salles, nullptr);
  // The tick rectangle is read after a synchronous repaint in settings mode, so that it belongs to
  // the layout now on screen.
  salles->Repaint();
  const TRect coche = salles->RectCoche();
  ASSERT_FALSE(IsRectEmpty(coche));
  // The click aims at the centre of the tick, in the tab's own coordinates; elsewhere on the tab
  // it would not test the tick.
  const LPARAM lieu = MAKELPARAM((coche.Left + coche.Right) / 2, (coche.Top + coche.Bottom) / 2);
  salles->Perform(WM_LBUTTONDOWN, MK_LBUTTON, lieu);
  salles->Perform(WM_LBUTTONUP, 0, lieu);
  EXPECT_FALSE(Groupe(1)->Checked);
  EXPECT_FALSE(Groupe(1)->SousCollection->GetItemFromIndex(0)->Checked) << "descendants follow";
  EXPECT_TRUE(Groupe(0)->EstCourant()) << "a tick does not activate";
  FBarre->SetModeParametrage(tmApplySettings);
  // The count is of tabs, not groups: three groups of two make 6, and unticking "salles" took its
  // two away, which leaves 4.
  EXPECT_EQ(FBouton->GetCaption(), u"Personnalisé (4/6)");
  FBarre->SetModeParametrage(tmShowAll);
  EXPECT_EQ(FBouton->GetCaption(), u"Tous visibles");
}

// "planning.semaine" is already current, so without the flag the call returns null, and with it
// the tab. An unknown or empty address gives null even with the flag. The upper-case "SALLES"
// shows that case is ignored, and one call makes both the group and its inner tab current.
TEST_F(OngletsGraphiques, ActiverAdresseDesObjetsCourants) {
  EXPECT_EQ(FBarre->ActiverAdresse(u"planning.semaine", false), nullptr);
  EXPECT_EQ(FBarre->ActiverAdresse(u"inconnu.semaine", true), nullptr);
  EXPECT_EQ(FBarre->ActiverAdresse(u"", true), nullptr);
  TGraphicTab* force = FBarre->ActiverAdresse(u"planning.semaine", true);
  ASSERT_NE(force, nullptr);
  EXPECT_EQ(force->Objet(), Groupe(0));
  TGraphicTab* salles = FBarre->ActiverAdresse(u"SALLES.jour", false);
  ASSERT_NE(salles, nullptr);
  EXPECT_TRUE(Groupe(1)->EstCourant());
  EXPECT_TRUE(Groupe(1)->SousCollection->GetItemFromID(u"jour")->EstCourant());
}

TEST_F(OngletsGraphiques, UnClicActiveSaufLOngletCourant) {
  std::vector<TObjetAffichage*> activees;
  FBarre->OnPageActivate = [&activees](TObject*, TObjetAffichage* AObjet) {
    activees.push_back(AObjet);
  };
  // Both tabs are looked up before the first click. The first is the current one and must raise no
  // event, so the list ends with the third group alone.
  for (TGraphicTab* onglet :
       {FBarre->ChercherOnglet(Groupe(0)), FBarre->ChercherOnglet(Groupe(2))}) {
    onglet->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    onglet->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  EXPECT_EQ(activees, std::vector<TObjetAffichage*>{Groupe(2)});
  EXPECT_TRUE(Groupe(2)->EstCourant());
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  const std::filesystem::path chemin = DossierCaptures() / "onglets-graphiques.png";
  EXPECT_TRUE(EnregistrerCapturePng(*FBarre, String(chemin.u16string())));
}

}  // namespace

namespace {

// The hover on a manual clock: the clock moves while the menu's loop waits.
class SurvolOnglets : public OngletsGraphiques, public THorlogeBoucleEssai {};

TEST_F(SurvolOnglets, LeSurvolArmeLaMinuterieEtLaSortieLArrete) {
  // The activation message makes the application active, which the next line requires before any
  // hover is simulated.
  FFiche->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  ASSERT_TRUE(Application()->GetActive());
  TGraphicTab* salles = FBarre->ChercherOnglet(Groupe(1));
  std::vector<TObjetAffichage*> sorties;
  FBarre->OnPageLeave = [&sorties](TObject*, TObjetAffichage* AObjet) {
    sorties.push_back(AObjet);
  };
  salles->Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_NE(MinuterieSurvolOnglets(), nullptr);
  EXPECT_TRUE(MinuterieSurvolOnglets()->GetEnabled());
  // The timer is reached through a function, not through the bar, and remembers which tab armed
  // it.
  EXPECT_EQ(MinuterieSurvolOnglets()->Onglet, salles);
  EXPECT_EQ(MinuterieSurvolOnglets()->GetInterval(), 100u);
  salles->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(MinuterieSurvolOnglets()->GetEnabled());
  EXPECT_EQ(sorties, std::vector<TObjetAffichage*>{Groupe(1)});
  // The pointer elsewhere: the ticks disable it without dropping anything.
  SetCursorPos(100, 700);
  salles->Perform(CM_MOUSEENTER, 0, 0);
  // Far longer than the 100 ms interval, so the timer has had its chance to tick and open the
  // menu.
  Attendre(2000);
  EXPECT_FALSE(MenuSurgissantOuvert());
  // Customising: no hover timer armed.
  salles->Perform(CM_MOUSELEAVE, 0, 0);
  FBarre->SetModeParametrage(tmChangeSettings);
  // The tab is looked up again after the mode change instead of reusing the earlier pointer.
  FBarre->ChercherOnglet(Groupe(1))->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_FALSE(MinuterieSurvolOnglets()->GetEnabled());
}

}  // namespace
