/*
 * Exercises TKzSelec, the form that wraps the selection frame, with real windows and messages.
 * Placement tests compare exact rectangles on two screens; others check the room taken by an added
 * control, the result of Executer for each way of closing, and a non-modal form's reaction to
 * losing activation. Steps queued with Plus run while Executer pumps messages, so they must be
 * queued before that call. Forms are freed by Detruire or, with cSelecAutodetruire, by themselves
 * after closing, and then the test must not touch them again.
 */
#include "CommunProduits/Affichage/Selection/KzSelec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"
#include "tests/CommunProduits/Affichage/Selection/FicheSelecEssai.h"

namespace {

// Counts its validations; an abandon at the next load is armed by the test.
class TContenuValidationsEssai : public TContenuSelecEssai {
 public:
  int32_t FValidations = 0;
  bool Valider(TListeSelec* AListe, const TypeLignesSelec& ACochees,
               const TypeLignesSelec& ADecochees) override {
    // Counted before the base class answers, so a refused validation counts as well.
    ++FValidations;
    return TContenuSelecEssai::Valider(AListe, ACochees, ADecochees);
  }
};

class KzSelecTest : public TFicheSelecEssai {
 protected:
  TKzSelec* Fiche(const TRect& ARect) {
    return CreerComposant<TKzSelec>(Application(), u"Choix", FSkins->Skins[1], ARect);
  }
  // The form at the given size, placed beside ARect.
  TRect Placer(const TRect& ARect, int32_t ALargeur, int32_t AHauteur) {
    TKzSelec* fiche = Fiche(ARect);
    fiche->SetBounds(0, 0, ALargeur, AHauteur);
    fiche->PlacerPresDuRect();
    // Copied before the form is destroyed. The origin given above does not matter, since only the
    // size enters the placement.
    const TRect place = fiche->GetBoundsRect();
    Detruire(fiche);
    return place;
  }
  // A line checked makes the form validatable; then its button is clicked.
  static void Valider(TKzSelec& AFiche) {
    EXPECT_FALSE(AFiche.BoutonValider->GetEnabled());
    AFiche.GetListeSelection()->SetLignesCochees({1});
    EXPECT_TRUE(AFiche.BoutonValider->GetEnabled());
    Cliquer(*AFiche.BoutonValider);
  }
  TPossedeEssai<TContenuValidationsEssai> FContenu = PossederEssai<TContenuValidationsEssai>();
};

// Beside a rectangle near each edge and corner of both screens' work areas.
TEST_F(KzSelecTest, PlacementDansLaZoneDeTravailDeLEcranDuRectangle) {
  const struct {
    const char* Cas;
    TRect Rect;
    int32_t Largeur, Hauteur;
    TRect Place;
  } cas[] = {
      {"au large", Bounds(100, 100, 80, 20), 300, 200, Bounds(185, 125, 300, 200)},
      {"bord droit", Bounds(1800, 100, 80, 20), 300, 200, Bounds(1620, 125, 300, 200)},
      {"bord bas", Bounds(100, 950, 80, 20), 300, 200, Bounds(185, 840, 300, 200)},
      {"coin, large", Bounds(1800, 950, 80, 20), 300, 200, Bounds(1495, 840, 300, 200)},
      {"coin, haute", Bounds(1800, 950, 80, 20), 200, 300, Bounds(1720, 645, 200, 300)},
      {"plus haute que la zone", Bounds(100, 100, 80, 20), 300, 1200, Bounds(185, 0, 300, 1040)},
      {"second écran, coin", Bounds(3100, 700, 50, 20), 300, 200, Bounds(2795, 560, 300, 200)},
      {"second écran, bas", Bounds(2000, 700, 50, 20), 300, 200, Bounds(2055, 560, 300, 200)},
      {"second écran, plus haute", Bounds(2000, 50, 50, 20), 300, 900, Bounds(2055, 0, 300, 760)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_EQ(Placer(c.Rect, c.Largeur, c.Hauteur), c.Place);
  }
  // An empty rectangle gives nothing to be placed beside, so the call must leave the bounds alone.
  TKzSelec* fiche = Fiche({});
  const TRect avant = fiche->GetBoundsRect();
  fiche->PlacerPresDuRect();
  EXPECT_EQ(fiche->GetBoundsRect(), avant) << "no rectangle, no move";
}

// The parallel control takes its room above, below or beside the list.
TEST_F(KzSelecTest, EncadrementSelonLeControleParallele) {
  const struct {
    TAlign Align;
    int32_t Largeur, Hauteur;
  } cas[] = {{alTop, 0, 50 + 6}, {alBottom, 0, 50 + 6}, {alLeft, 120 + 6, 0}, {alRight, 120 + 6, 0}};
  // The size is compared before and after adding the control, so the form's own borders and
  // buttons cancel out. What remains is the control's 120 or 50 pixels plus a gap of 6, on one
  // axis only.
  for (const auto& c : cas) {
    TKzSelec* fiche = Fiche({});
    const TSize sans = fiche->GetTailleEncadrement();
    auto* controle = CreerComposant<TPanel>(Application());
    controle->SetBounds(0, 0, 120, 50);
    fiche->AjouterControleParallele(controle, c.Align, true);
    const TSize avec = fiche->GetTailleEncadrement();
    EXPECT_EQ(avec.cx - sans.cx, c.Largeur) << int(c.Align);
    EXPECT_EQ(avec.cy - sans.cy, c.Hauteur) << int(c.Align);
    Detruire(fiche);
    EXPECT_EQ(controle->GetParent(), nullptr) << "the caller's control survives the form";
  }
}

// How each showing ends, modal or pumping the loop: its buttons and its content's answers.
TEST_F(KzSelecTest, ResultatsModauxSelonLaFinDeLAffichage) {
  const struct {
    const char* Cas;
    TypeOptionsSelec Options;
    std::function<void(TKzSelec&, TContenuValidationsEssai&)> Fin;
    int32_t Resultat;
    int32_t Validations;
  } cas[] = {
      {"validé", {cSelecModale}, [](TKzSelec& F, auto&) { Valider(F); }, 1, 1},
      {"annulé", {cSelecModale}, [](TKzSelec& F, auto&) { Cliquer(*F.BoutonFermer); }, 2, 0},
      {"rechargement abandonné", {cSelecModale},
       [](TKzSelec& F, TContenuValidationsEssai& C) {
         C.FValider = false;
         C.FAbandonner = true;
         Valider(F);
       },
       3, 1},
      {"non modal validé", {}, [](TKzSelec& F, auto&) { Valider(F); }, 1, 1},
      {"non modal fermé par la fenêtre", {}, [](TKzSelec& F, auto&) { F.Close(); }, 2, 0},
      {"fermer valide d'abord", {cSelecModale, cSelecAvecBoutonFermer},
       [](TKzSelec& F, auto&) {
         EXPECT_FALSE(F.BoutonValider->GetVisible());
         EXPECT_EQ(F.BoutonFermer->GetCaption(), u"Fermer");
         Cliquer(*F.BoutonFermer);
       },
       2, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The content is shared by the rows, and the abandoned row leaves it refusing and abandoning.
    FContenu->FEtats.assign(3, cEtatDecoche);
    FContenu->FValider = true;
    FContenu->FAbandonner = false;
    FContenu->FValidations = 0;
    TKzSelec* fiche = Fiche(Bounds(300, 300, 80, 20));
    // Queued before Executer, which does not return until the form closes. EtapesFinies then
    // confirms that the step really ran.
    Plus([&] {
      ASSERT_TRUE(fiche->GetVisible());
      c.Fin(*fiche, *FContenu);
    });
    EXPECT_EQ(fiche->Executer(FContenu.get(), c.Options, {cSelecAvecCheck}), c.Resultat);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_FALSE(fiche->GetVisible());
    EXPECT_EQ(FContenu->FValidations, c.Validations);
    Detruire(fiche);
  }
  // A content that does not load: 3, never shown.
  FContenu->FAbandonner = true;
  TKzSelec* fiche = Fiche({});
  EXPECT_EQ(fiche->Executer(FContenu.get(), {cSelecModale}, {}), 3);
  EXPECT_FALSE(fiche->GetVisible());
}

TEST_F(KzSelecTest, UneFicheNonModaleSeFermeQuandUneAutreFenetreSActive) {
  auto* autre = CreerComposant<TForm>(Application());
  autre->SetBounds(600, 600, 200, 100);
  autre->Show();
  for (const bool rester : {false, true}) {
    SCOPED_TRACE(rester);
    FContenu->FEtats.assign(3, cEtatDecoche);
    TKzSelec* fiche = Fiche(Bounds(300, 300, 80, 20));
    TypeOptionsSelec options{cSelecAutodetruire};
    if (rester) options.Inclure(cSelecResterSurPerteFocus);
    EXPECT_EQ(fiche->Executer(FContenu.get(), options, {}), 0) << "returns at once";
    // The handle is kept because the form may free itself: afterwards the pointer can no longer be
    // used, but IsWindow can still be asked about the handle.
    const HWND fenetre = fiche->GetHandle();
    SetActiveWindow(fenetre);
    Application()->ProcessMessages();
    ASSERT_TRUE(fiche->GetActive());
    SetActiveWindow(autre->GetHandle());
    // Several rounds of messages give the deactivation, the closing and the freeing time to follow
    // one another.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_EQ(IsWindow(fenetre), rester) << "closed, then freed by itself";
    // Only the form told to stay is still there to destroy; the other has already freed itself.
    if (rester) Detruire(fiche);
  }
}

// With no line to show, the frame is hidden and the panel's caption takes its place, while the
// form itself still opens.
TEST_F(KzSelecTest, UneListeVideMontreLaLegendeDuPanneau) {
  TKzSelec* fiche = Fiche(Bounds(300, 300, 80, 20));
  fiche->PanelPrincipal->SetCaption(u"Aucun proxy déclaré");
  EXPECT_EQ(fiche->Executer(FContenu.get(), {cSelecAutodetruire}, {}), 0);
  EXPECT_TRUE(fiche->GetVisible());
  EXPECT_FALSE(fiche->GetListeSelection()->GetVisible());
  Capturer(*fiche, "selection-liste-vide");
  fiche->Close();
  // Lets the form finish freeing itself before the test ends.
  Application()->ProcessMessages();
}

// Opened under a button near the right edge of each screen; a loaded list never shrinks.
TEST_F(KzSelecTest, SousUnBoutonPresDuBordDroitA96Et144Dpi) {
  // Each pair is a screen's DPI and the x coordinate of its right edge.
  for (const auto& [dpi, droite] : {std::pair{96, 1920}, std::pair{144, 3200}}) {
    SCOPED_TRACE(dpi);
    auto* hote = CreerComposant<TForm>(Application());
    // At 96 DPI the host starts at 1720 and the button at least 60 further, so a form wider than
    // 140 pixels would cross the edge at 1920 and has to move left.
    hote->SetBounds(droite - 200, 100, 180, 80);
    auto* bouton = CreerComposant<TButton>(hote);
    bouton->SetParent(hote);
    bouton->SetBounds(60, 20, 100, 25);
    hote->Show();
    FContenu->FEtats.assign(6, cEtatDecoche);
    TKzSelec* fiche = TKzSelec::CreerSousControle(u"Choix", bouton);
    TListeSelec& cadre = *fiche->GetListeSelection();
    cadre.DefinirColonnes({0, 1}, {-90, -60});
    EXPECT_EQ(fiche->Executer(FContenu.get(), {cSelecAutodetruire}, {cSelecAvecCheck}), 0);
    Capturer(*fiche, "selection-" + std::to_string(dpi));
    const TPoint coin = bouton->ClientToScreen({0, 0});
    EXPECT_EQ(fiche->GetBoundsRect().Right, droite) << "moved left by its overflow";
    EXPECT_EQ(fiche->GetTop(), coin.Y + bouton->GetHeight() + 5);
    EXPECT_EQ(fiche->GetCurrentPPI(), dpi);
    const int32_t hauteur = cadre.GetHeight();
    // Asks for a height of 10 once the six lines are loaded; the frame must keep the height it
    // had.
    fiche->DemanderTaille(&cadre, cadre.GetWidth(), 10);
    EXPECT_EQ(cadre.GetHeight(), hauteur);
    fiche->Close();
    Application()->ProcessMessages();
  }
}

}  // namespace
