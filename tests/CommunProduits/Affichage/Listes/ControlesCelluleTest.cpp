/*
 * Checks the controls drawn inside list cells and the image button that hands the focus back to a
 * list. The fixture puts a grid on a form with a host, and Controle builds a control directly on
 * two canvases, the frame's and the grid's own. The menu test replaces Popup with a note of the
 * position, so nothing is shown. The focus test works with real focus, so it lets the message loop
 * run after taking the focus and after the click.
 */
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// Popup menus that note where they were asked to open instead of showing.
template <class TMenu>
class TMenuNote final : public TMenu {
 public:
  using TMenu::TMenu;
  void Popup(int32_t AX, int32_t AY) override { Ouvertures.push_back({AX, AY}); }
  std::vector<TPoint> Ouvertures;
};

// The using declaration makes DeroulerMenu callable from a test, which opens the menu directly
// instead of through a mouse press.
class TCellButtonEssai final : public TCellButton {
 public:
  using TCellButton::DeroulerMenu;
  using TCellButton::TCellButton;
};

// Grille answers null until a test sets FGrille; the focus test does so first, since the button is
// given the host and not the list.
class THoteAvecGrille final : public THoteListeEssai {
 public:
  TVeskListe* Grille() const override { return FGrille; }
  TVeskListe* FGrille = nullptr;
};

class ControlesCellule : public TBoucleFichesEssai {
 protected:
  template <class T>
  TPossede<T> Controle() {
    return CreerPossede<T>(FGrille, FGrille->GetTrame().GetCanvas(), FGrille->GetCanvas(), false,
                           crDefault);
  }
  THoteAvecGrille FHote;
  // Declared after FHote because the initialiser hands that host's address to the new grid.
  TVeskListe* FGrille = GrilleSurFiche(100, &FHote);
};

TEST_F(ControlesCellule, CellControlsAreKnownByClassAndHiddenUntilPainted) {
  const auto verifier = [](TDrawControl& AControle, const TClasse& ABase, bool AImage) {
    // The class name goes into the trace, so a failure tells which control it came from.
    const String nom = AControle.ClassName();
    SCOPED_TRACE(std::string(nom.begin(), nom.end()));
    EXPECT_TRUE(AControle.ClasseType().HeriteDe(ABase));
    EXPECT_FALSE(AControle.GetVisible());
    EXPECT_EQ(Supports<ICellImage>(&AControle) != nullptr, AImage);
  };
  verifier(*Controle<TCellImage>(), TDrawImage::Classe(), true);
  verifier(*Controle<TCellGroupedButton>(), TDrawGroupButtons::Classe(), false);
  verifier(*Controle<TCellCheckbox>(), TDrawCheckbox::Classe(), false);
  verifier(*Controle<TCellComboBox>(), TDrawCombobox::Classe(), false);
  verifier(*Controle<TCellRadioButton>(), TDrawRadioButton::Classe(), false);
  verifier(*Controle<TCellToggleSwitch>(), TDrawToggleSwitch::Classe(), false);
  verifier(*Controle<TCellZoneClick>(), TTransparentZoneClick::Classe(), false);
  verifier(*Controle<TCellButton>(), TDrawButton::Classe(), false);
  verifier(*Controle<THtmlDebugButton>(), TCellButton::Classe(), false);
  EXPECT_EQ(Controle<THtmlDebugButton>()->ClassName(), u"THtmlDebugButton");
}

TEST_F(ControlesCellule, ACellButtonOpensOnlyThePopupMenuOfTheProgram) {
  auto bouton = Controle<TCellButtonEssai>();
  bouton->DeroulerMenu(10, 20);  // no menu: nothing

  auto* autre = CreerComposant<TMenuNote<TPopupMenu>>(FGrille);
  // A plain TPopupMenu is passed over without an error; the TKzPopupMenu further down opens at the
  // point given.
  bouton->SetMenuDeroulant(autre);
  bouton->DeroulerMenu(10, 20);
  EXPECT_TRUE(autre->Ouvertures.empty());

  auto* menu = CreerComposant<TMenuNote<TKzPopupMenu>>(FGrille);
  bouton->SetMenuDeroulant(menu);
  bouton->DeroulerMenu(10, 20);
  ASSERT_EQ(menu->Ouvertures.size(), 1u);
  EXPECT_EQ(menu->Ouvertures[0], (TPoint{10, 20}));
}

TEST_F(ControlesCellule, AnImageButtonGivesTheFocusBackToTheListWhenAsked) {
  FHote.FGrille = FGrille;
  TWinControl* fiche = FGrille->GetParent();
  // The two rounds differ in the last constructor argument: true sends the focus to the list after
  // the click, false leaves it on the button.
  for (const bool rendre : {true, false}) {
    auto* bouton = CreerComposant<TKzSkinListeBoutonImage>(fiche, &FHote, rendre);
    bouton->SetParent(fiche);
    bouton->SetBounds(610, 10, 30, 30);
    EXPECT_FALSE(bouton->GetDrawButtonFace());
    EXPECT_FALSE(bouton->GetAutosize());
    EXPECT_EQ(bouton->GetHote(), &FHote);
    bouton->SetFocus();
    Application()->ProcessMessages();
    // The button must really hold the focus first, or the checks after the click would prove
    // nothing.
    ASSERT_TRUE(bouton->Focused()) << rendre;
    bouton->Click();
    Application()->ProcessMessages();
    EXPECT_EQ(FGrille->Focused(), rendre);
    EXPECT_EQ(bouton->Focused(), !rendre);
  }
}

}  // namespace
