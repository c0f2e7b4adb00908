// The grid's draw-control manager: the lists each kind lands in, the look-ups, the default sizes,
// the radio groups, the placement in a cell, the hit test by region, the removals and a removal
// asked from inside a control's own click; then controls in painted cells clicked through the
// grid's mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// The handlers the controls run; a click may act on the grid through Pendant.
struct TClics {
  // Names of the clicked controls in the order of the clicks; a name is copied, so it can still be
  // compared once its control has been freed.
  std::vector<String> Recus;
  // Runs inside the click, after the name is noted, while the control is still executing; when
  // empty, the click is only recorded.
  std::function<void(TObject*)> Pendant;
  // The cast holds because this handler is given to draw controls alone; another kind of sender
  // would make it invalid.
  void Clic(TObject* AEmetteur) {
    Recus.push_back(static_cast<TDrawControl*>(AEmetteur)->Nom);
    if (Pendant) Pendant(AEmetteur);
  }
  TNotifyEvent Evenement() { return TNotifyEvent(this, &TClics::Clic); }
};

class ControlesDessinGrille : public TBoucleFichesEssai {
 protected:
  // A first frame of 5 rows of 5 columns, which the controls draw on.
  void SetUp() override {
    FGrille->SetDefaultRowHeight(30);
    FGrille->StockerAgencement();
    FGrille->PeindreListe();
  }
  // Destroys the components while FHote and FClics still exist, since the grid points to the host
  // and the controls' handlers point to FClics.
  void TearDown() override { Application()->DestroyComponents(); }
  TCellButton* Bouton(StringView ANom, TypeDrawCtrlKind AKind = dckInnerCells) {
    // The size is given as 16 by 16, so the default sizes play no part and a press two pixels
    // inside the placed corner hits the button.
    return FGrille->CreerBoutonCode(ANom, 0xF00C, u"", FClics.Evenement(), 16, 16, AKind);
  }
  void Souris(UINT AMessage, TPoint APoint) {
    // A press carries MK_LBUTTON because the button is down during that message; a release carries
    // 0. The point travels packed in the last parameter, X in the low word and Y in the high word.
    FGrille->Perform(AMessage, AMessage == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                     MAKELPARAM(APoint.X, APoint.Y));
  }
  void Cliquer(const TDrawControl& AControle) {
    // The rectangle is read before the first message and the control is not touched again, because
    // its own click handler may remove it. A control at {100, 100, 116, 116} is clicked at (108,
    // 108).
    const TRect rect = const_cast<TDrawControl&>(AControle).GetBoundsRect();
    const TPoint centre{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    Souris(WM_LBUTTONDOWN, centre);
    Souris(WM_LBUTTONUP, centre);
  }
  int32_t Nombre(int32_t AListe) const {
    return static_cast<int32_t>(FGrille->GetControlesDessin(AListe).size());
  }

  TClics FClics;
  THoteListeEssai FHote;
  TVeskListe* FGrille = GrilleSurFiche(100, &FHote);
};

TEST_F(ControlesDessinGrille, EachKindLandsInItsListAndIsFoundByNameAndClass) {
  // Each row gives a kind, the list it must land in, and the kind GenreControle must answer for
  // the central, bottom and right regions. An overlay kind stays an overlay in the three of them;
  // a plain kind follows the region, whichever kind the control was made with.
  const struct {
    TypeDrawCtrlKind Genre;
    int32_t Liste;
    TypeDrawCtrlKind Central, Bas, Droite;
  } cas[] = {
      {dckInnerCells, 0, dckInnerCells, dckFixedBottomCells, dckFixedRightCells},
      {dckInnerCellsOverlay, 0, dckInnerCellsOverlay, dckFixedCellsOverlay, dckFixedCellsOverlay},
      {dckFixedBottomCells, 2, dckInnerCells, dckFixedBottomCells, dckFixedRightCells},
      {dckFixedRightCells, 1, dckInnerCells, dckFixedBottomCells, dckFixedRightCells},
      {dckFixedCellsOverlay, 2, dckInnerCellsOverlay, dckFixedCellsOverlay, dckFixedCellsOverlay},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Genre));
    const int32_t avant = Nombre(c.Liste);
    // The name ends with the digit of the kind's own value, which is how the look-ups below can
    // ask for B0 and B2.
    TCellButton* bouton = Bouton(u"B" + String(1, static_cast<char16_t>(u'0' + c.Genre)), c.Genre);
    // The count is compared with the one taken before, because lists 0 and 2 each receive two of
    // the five kinds.
    ASSERT_EQ(Nombre(c.Liste), avant + 1);
    EXPECT_EQ(FGrille->GetControlesDessin(c.Liste).back().get(), bouton);
    EXPECT_EQ(TVeskListe::GenreControle(*bouton, cCentral), c.Central);
    EXPECT_EQ(TVeskListe::GenreControle(*bouton, cBottom), c.Bas);
    EXPECT_EQ(TVeskListe::GenreControle(*bouton, cRight), c.Droite);
    // The footer answers like the right region.
    EXPECT_EQ(TVeskListe::GenreControle(*bouton, cFooter), c.Droite);
  }
  // Shares its name with the bottom button but lies in list 0, which is searched first. The button
  // look-up must therefore pass over it by class, and the check box look-up must stop on it.
  TCellCheckbox* caseACocher =
      FGrille->CreerCaseACocher(u"B2", u"Cocher", u"", FClics.Evenement(), dckInnerCells);
  // Lists 0, 1 then 2, of the class asked or a descendant.
  EXPECT_EQ(FGrille->ChercherBouton(u"B2"), FGrille->GetControlesDessin(2).front().get());
  EXPECT_EQ(FGrille->ChercherControle(u"B2", TDrawCBRB::Classe()), caseACocher);
  EXPECT_EQ(FGrille->ChercherControle(u"B0", TDrawControl::Classe()),
            FGrille->GetControlesDessin(0).front().get());
  // No control has this name; on the next line the name exists but its class does not match. Both
  // answer null.
  EXPECT_EQ(FGrille->ChercherControle(u"B9", TDrawControl::Classe()), nullptr);
  EXPECT_EQ(FGrille->ChercherControle(u"B0", TDrawCBRB::Classe()), nullptr);
  // The manager the adapter would receive is the grid's.
  IPtr<IDrawControlManager> manager(static_cast<IDrawControlManager*>(FGrille));
  EXPECT_NE(manager->CreerZoneClic(u"Z", u"Zone", FClics.Evenement(), dckFixedRightCells), nullptr);
  // The right-hand button made in the loop, plus the click zone just created through the
  // interface.
  EXPECT_EQ(Nombre(1), 2);
}

TEST_F(ControlesDessinGrille, SizesNotGivenTakeTheDefaultSquareOfTheRatio) {
  for (const int32_t reglage : {0, 2}) {
    FGrille->ReglageTaille = reglage;
    // The line's icon side, less 0 to 3 units a side from the large to the small ratio, one more
    // on larger rows.
    const int32_t ligne = FGrille->TailleIconeLigne();
    const int32_t plus = reglage != 0 ? 1 : 0;
    // With a line icon of 24 and a setting of 2, plus is 1: the large square is 24 - 2 = 22, the
    // normal one 24 - 4 = 20 and the small one 24 - 8 = 16. With a setting of 0 they are 24, 22
    // and 18.
    EXPECT_EQ(FGrille->GetTailleControle(rGrand), (TSize{ligne - 2 * plus, ligne - 2 * plus}));
    EXPECT_EQ(FGrille->GetTailleControle(rPetit).cx, ligne - 2 * (3 + plus));
    const int32_t normal = ligne - 2 * (1 + plus);
    // A width and a height of 0 both ask for the default, here the normal square.
    TCellButton* code = FGrille->CreerBoutonCode(u"C", 0xF00C, u"", {}, 0, 0, dckInnerCells);
    EXPECT_EQ(code->GetWidth(), normal) << reglage;
    EXPECT_EQ(code->GetHeight(), normal) << reglage;
    const TypeInfoChar moyen = TypeInfoChar::CreateBasic(0xF00C, clNone, efsNormal, rMoyen);
    // Each dimension is settled on its own: the width of 30 is kept, while the height of 0 takes
    // the medium square that the glyph's own ratio names.
    TCellButton* glyphe = FGrille->CreerBoutonGlyphe(u"G", moyen, u"", {}, 30, 0, dckInnerCells);
    EXPECT_EQ(glyphe->GetWidth(), 30);
    EXPECT_EQ(glyphe->GetHeight(), FGrille->GetTailleControle(rMoyen).cy);
  }
  TCellButton* points = FGrille->CreerBoutonPoints(u"P", u"Choisir", {}, dckInnerCells);
  EXPECT_EQ(points->GetHint(), u"Choisir");
  // A missing picture leaves the placeholder, without an exception.
  EXPECT_NE(FGrille->CreerImage(u"I", u"PAS_DE_TELLE_IMAGE", u"", dckInnerCells)->GetImage(),
            nullptr);
}

TEST_F(ControlesDessinGrille, CheckingARadioButtonUnchecksTheOthersOfItsGroupOnly) {
  std::vector<TCellRadioButton*> radios;
  // Three buttons share group 1 in the inner list; the fourth is alone in group 2, in the
  // right-hand list.
  for (const int32_t groupe : {1, 1, 1, 2})
    radios.push_back(FGrille->CreerBoutonRadio(u"R", u"", u"", groupe, {},
                                               groupe == 2 ? dckFixedRightCells : dckInnerCells));
  // Checked before the others, so that the two checks made in group 1 afterwards have a chance to
  // disturb it.
  radios[3]->SetChecked(true);
  radios[0]->SetChecked(true);
  radios[1]->SetChecked(true);
  EXPECT_FALSE(radios[0]->GetChecked());
  EXPECT_TRUE(radios[1]->GetChecked());
  EXPECT_FALSE(radios[2]->GetChecked());
  EXPECT_TRUE(radios[3]->GetChecked()) << "another group keeps its state";
}

TEST_F(ControlesDessinGrille, PlacementInACell) {
  // The cell is 100 wide and 40 high. The expected rectangles show a cell margin of 4 pixels on
  // the left and right: a 16-wide control on the right ends at 200 - 4 = 196 and starts at 180.
  // Centred vertically, its 16 pixels of height run from 60 - 8 = 52 to 68.
  const TRect cellule{100, 40, 200, 80};
  const int32_t petit = FGrille->GetTailleControle(rPetit).cx;
  const int32_t grand = FGrille->GetTailleControle(rGrand).cy;
  const struct {
    const char* Nom;
    uint8_t AlignH, AlignV;
    bool AvecMarge, SansMarge, Remplissage, DemandeMarge;
    int32_t Largeur;
    TRect Attendu;
  } cas[] = {
      {"right with the cell margin", 1, 2, true, false, false, false, 16, {180, 52, 196, 68}},
      {"left with the cell margin", 0, 0, true, false, false, false, 16, {104, 40, 120, 56}},
      {"centred without margin", 2, 1, true, true, false, false, 16, {142, 64, 158, 80}},
      {"half a margin asked by the control",
       0,
       0,
       false,
       false,
       false,
       true,
       16,
       {102, 42, 118, 58}},
      {"stretched over the room left", 0, 2, true, false, true, false, 16, {104, 52, 196, 68}},
      {"raised to the small square",
       1,
       0,
       false,
       false,
       false,
       false,
       2,
       {200 - petit, 40, 200, 40 + 16}},
  };
  for (const auto& c : cas) {
    // A new zone for each case, so no size, flag or visibility carries over from the case before.
    TCellZoneClick* zone = FGrille->CreerZoneClic(u"Z", u"", {}, dckInnerCells);
    zone->SetWidth(c.Largeur);
    zone->SetHeight(16);
    // Stretching replaces the width of 16 with the room between the margins, 104 to 196, and
    // leaves the height alone.
    zone->Remplissage = c.Remplissage;
    // The margin asked by the control itself is 2 pixels and applies to the top as well: the
    // corner goes from (100, 40) to (102, 42).
    zone->AvecMarge = c.DemandeMarge;
    const TRect rect =
        FGrille->PlacerControle(*zone, cellule, c.AlignH, c.AvecMarge, c.AlignV, c.SansMarge);
    EXPECT_EQ(rect, c.Attendu) << c.Nom;
    // The rectangle returned and the bounds stored in the control must agree, since later hit
    // tests use the control and not the returned value.
    EXPECT_EQ(zone->GetBoundsRect(), c.Attendu) << c.Nom;
    EXPECT_TRUE(zone->GetVisible()) << c.Nom;
  }
  // Never taller than the large square, nor wider than a narrow cell, still from its margin.
  TCellZoneClick* haute = FGrille->CreerZoneClic(u"H", u"", {}, dckInnerCells);
  haute->SetWidth(50);
  haute->SetHeight(200);
  // The width of 50 is cut to the cell's 6, but the control still starts at the margin of 4, so it
  // runs from 4 to 10, past the cell's right edge at 6.
  EXPECT_EQ(FGrille->PlacerControle(*haute, {0, 0, 6, 300}, 0, true, 0, false),
            (TRect{4, 0, 10, grand}));
}

TEST_F(ControlesDessinGrille, TheHitTestTakesTheRegionsListKindsAndStates) {
  const TRect rect{10, 10, 30, 30};
  TCellZoneClick* simple = FGrille->CreerZoneClic(u"S", u"", {}, dckInnerCells);
  TCellZoneClick* dessus = FGrille->CreerZoneClic(u"D", u"", {}, dckInnerCellsOverlay);
  TCellZoneClick* bas = FGrille->CreerZoneClic(u"B", u"", {}, dckFixedBottomCells);
  TCellZoneClick* droite = FGrille->CreerZoneClic(u"R", u"", {}, dckFixedRightCells);
  // All four share one rectangle, so position cannot tell them apart and only region, kind and
  // state decide.
  for (TCellZoneClick* zone : {simple, dessus, bas, droite}) zone->SetZoneRect(rect);
  // For ASuperposes, 0 leaves the overlay controls out, 2 takes nothing but them and 1 accepts
  // both. AInactifs lets disabled controls be found too.
  const auto en = [&](TypeCadran ARegion, uint8_t ASuperposes, bool AInactifs = false) {
    return FGrille->ChercherControleEn(20, 20, ARegion, ASuperposes, AInactifs);
  };
  EXPECT_EQ(en(cCentral, 0), simple);
  EXPECT_EQ(en(cCentral, 2), dessus);
  EXPECT_EQ(en(cBottom, 0), bas);
  EXPECT_EQ(en(cRight, 0), droite);
  EXPECT_EQ(en(cFooter, 0), droite);
  // No overlay was made for the fixed cells, and the plain bottom control does not stand in for
  // one.
  EXPECT_EQ(en(cBottom, 2), nullptr);
  // The rectangle ends at x = 30, so x = 40 misses it even with both kinds and disabled controls
  // accepted.
  EXPECT_EQ(FGrille->ChercherControleEn(40, 20, cCentral, 1, true), nullptr);
  simple->SetEnabled(false);
  EXPECT_EQ(en(cCentral, 0), nullptr);
  EXPECT_EQ(en(cCentral, 1), dessus) << "the overlay comes next in list order";
  EXPECT_EQ(en(cCentral, 0, true), simple);
  // AInactifs brings back disabled controls but not invisible ones.
  simple->SetVisible(false);
  EXPECT_EQ(en(cCentral, 0, true), nullptr);
}

TEST_F(ControlesDessinGrille, RemovalsForgetThePressedControlAndFreeTheirControls) {
  Bouton(u"A");
  TCellButton* b = Bouton(u"B");
  TCellCheckbox* c = FGrille->CreerCaseACocher(u"C", u"", u"", {}, dckInnerCells);
  Bouton(u"D", dckFixedBottomCells);
  FGrille->PlacerControle(*b, {100, 100, 140, 140}, 0, false, 0, true);
  Souris(WM_LBUTTONDOWN, {102, 102});
  ASSERT_EQ(FGrille->GetControlePresse(), b);
  FGrille->SetControleSurvol(b);
  // The answer is the index the control had in its list: A was 0, so B is 1. A control that is no
  // longer there gives -1.
  EXPECT_EQ(FGrille->RetirerControle(b), 1);
  // The pressed and hovered controls are held apart from the lists and must be forgotten with the
  // removal; otherwise the release below would reach a control that has gone.
  EXPECT_EQ(FGrille->GetControlePresse(), nullptr);
  EXPECT_EQ(FGrille->GetControleSurvol(), nullptr);
  EXPECT_EQ(FGrille->RetirerControle(b), -1) << "already gone";
  Souris(WM_LBUTTONUP, {102, 102});
  EXPECT_TRUE(FClics.Recus.empty());

  // Takes the buttons out of every list, A from list 0 and D from list 2; the check box is not a
  // TDrawButton and stays.
  FGrille->RetirerControlesDeClasse(TDrawButton::Classe());
  ASSERT_EQ(Nombre(0), 1);
  EXPECT_EQ(FGrille->GetControlesDessin(0).front().get(), c);
  EXPECT_EQ(Nombre(2), 0);
  FGrille->ViderControles();
  EXPECT_EQ(Nombre(0) + Nombre(1) + Nombre(2), 0);
}

TEST_F(ControlesDessinGrille, AClickThatEmptiesTheListsFreesTheControlsAfterItReturns) {
  TCellButton* bouton = Bouton(u"Supprimer");
  Bouton(u"Autre", dckFixedRightCells);
  FGrille->PlacerControle(*bouton, {100, 100, 140, 140}, 0, false, 0, true);
  // The row of the button goes, and every control with it; the button itself runs on.
  FClics.Pendant = [this](TObject*) {
    // The lists are empty at once, within the click, and a hit test at the button's place finds
    // nothing, although the button's own code has still to return.
    FGrille->ViderControles();
    EXPECT_EQ(Nombre(0) + Nombre(1) + Nombre(2), 0);
    EXPECT_EQ(FGrille->ChercherControleEn(102, 102, cCentral, 1, true), nullptr);
  };
  Cliquer(*bouton);
  EXPECT_EQ(FClics.Recus, std::vector<String>{u"Supprimer"});
  EXPECT_EQ(FGrille->GetControlePresse(), nullptr);

  // Its own removal alone, the same way.
  TCellButton* seul = Bouton(u"Seul");
  FGrille->PlacerControle(*seul, {100, 100, 140, 140}, 0, false, 0, true);
  // Replaces the earlier callback, which would otherwise empty the lists again. The index is 0
  // because this button is alone in its list.
  FClics.Pendant = [this](TObject* AEmetteur) {
    EXPECT_EQ(FGrille->RetirerControle(static_cast<TDrawControl*>(AEmetteur)), 0);
  };
  Cliquer(*seul);
  EXPECT_EQ(Nombre(0), 0);
}

TEST_F(ControlesDessinGrille, TitleButtonsAreMadeOnceThenOnlyHinted) {
  auto* colonne = new TInfoColonne(u"A", 60, u"");
  FGrille->AjouterColonne(colonne);
  // An empty hint takes the default text. The second declaration below keeps the same button and
  // changes its hint, so a pointer taken now stays valid.
  colonne->DeclarerBtnTitreParametre(u"", {});
  TDrawButton* parametre = colonne->GetBtnTitleParametre();
  ASSERT_NE(parametre, nullptr);
  EXPECT_EQ(parametre->GetHint(), u"Ouvrir les paramètres");
  EXPECT_EQ(parametre->GetHeight(), FGrille->GetTailleControle(rMoyen).cy);
  colonne->DeclarerBtnTitreParametre(u"Réglages", {});
  EXPECT_EQ(colonne->GetBtnTitleParametre(), parametre);
  EXPECT_EQ(parametre->GetHint(), u"Réglages");
  colonne->DeclarerBtnTitrePopup(nullptr, u"", {});
  EXPECT_EQ(colonne->GetBtnTitlePopupMenu()->GetHint(), u"Afficher les options");
  EXPECT_EQ(Nombre(0), 2);
  // Both title buttons sit in list 0 of the grid, and the column takes them out when it releases
  // its objects.
  colonne->LibererObjetsColonne();
  EXPECT_EQ(Nombre(0), 0);
}

// Buttons, check boxes and toggles in the cells of a painted list, clicked through the grid.
TEST_F(ControlesDessinGrille, ControlsInPaintedCellsRunTheirHandlersWhenClicked) {
  TTablePeinte* table = Creer<TTablePeinte>();
  std::vector<TDrawControl*> boutons, cases, bascules;
  for (int32_t i = 0; i < 3; ++i) {
    table->Ajouter(u"ligne", i);
    const String n(1, static_cast<char16_t>(u'1' + i));
    boutons.push_back(FGrille->CreerBoutonCode(u"bouton " + n, 0xF00C, u"", FClics.Evenement(), 0,
                                               0, dckInnerCells));
    cases.push_back(
        FGrille->CreerCaseACocher(u"case " + n, u"Cocher", u"", FClics.Evenement(), dckInnerCells));
    bascules.push_back(FGrille->CreerInterrupteur(u"bascule " + n, u"Oui", u"Non", u"",
                                                  FClics.Evenement(), dckInnerCells));
  }
  table->Afficher();
  FGrille->SetDefaultRowHeight(26);
  const auto colonne = [&](StringView ANom, std::vector<TDrawControl*>& AControles) {
    // The function keeps a reference to the vector of controls, not a copy, so the vectors must
    // outlive every painting of the grid. Article numbers start at 1, hence the - 1: article 2
    // shows the control at index 1.
    FGrille->AjouterColonne(
        new TColonneFonction(ANom, 150, [&AControles](uint32_t ANumero, TypeInfosCell& I) {
          TElementInfo element;
          element.FKind = pkDrawCtrl;
          element.FDrawCtrl = AControles.at(ANumero - 1);
          I.FDrawCell = dwDrawCtrl;
          I.SetSingleElementInfo(element);
          I.FSinglePicHAlign = taCenter;
          return true;
        }));
  };
  colonne(u"Boutons", boutons);
  colonne(u"Cases", cases);
  colonne(u"Bascules", bascules);
  LierTable(*FGrille, table);
  // Painting is what places the controls in their cells and makes them visible, so the clicks
  // below can only follow it.
  FGrille->PeindreListe();
  FGrille->Presenter();
  for (TDrawControl* controle : {boutons[1], cases[1], bascules[2]})
    ASSERT_TRUE(controle->GetVisible()) << "placed by the painting of its cell";

  Cliquer(*boutons[1]);
  Cliquer(*cases[1]);
  Cliquer(*bascules[2]);
  EXPECT_EQ(FClics.Recus, (std::vector<String>{u"bouton 2", u"case 2", u"bascule 3"}));
  // The click changes the control's own state as well as running the handler.
  EXPECT_TRUE(static_cast<TDrawCheckbox*>(cases[1])->GetChecked());
  EXPECT_TRUE(static_cast<TDrawToggleSwitch*>(bascules[2])->GetActif());
  EXPECT_FALSE(static_cast<TDrawCheckbox*>(cases[0])->GetChecked());

  // Grabs: a button held down, then a hot one drawn on the frame.
  FGrille->PeindreListe();
  // The bounds are read again after the repaint, which places the controls anew.
  const TRect b = boutons[0]->GetBoundsRect();
  Souris(WM_LBUTTONDOWN, {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  EXPECT_EQ(FGrille->GetControlePresse(), boutons[0]);
  EXPECT_TRUE(boutons[0]->GetEnfonce());
  Capturer(FGrille->GetTrame(), "controles-cellules-enfonce-96.png");
  Souris(WM_LBUTTONUP, {0, 0});
  EXPECT_EQ(FClics.Recus.size(), 3u) << "released off the button: no click";
  EXPECT_FALSE(boutons[0]->GetEnfonce());
  // Both canvases are set to the frame's, so the hovered state is drawn straight into the image
  // that is captured next.
  cases[2]->SetCanvas(FGrille->GetTrame().GetCanvas(), FGrille->GetTrame().GetCanvas());
  cases[2]->SetSurvol(true, FGrille->GetTailleChiffre());
  Capturer(FGrille->GetTrame(), "controles-cellules-survol-96.png");
  // The components go before the table because the grid is still bound to it.
  Application()->DestroyComponents();
  Detruire(table);
}

}  // namespace
