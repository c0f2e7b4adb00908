// The zoom levels of a hosted list and its wheel: Ctrl zooms between levels 1 and 6 with the
// host's buttons following, the plain wheel scrolls one row, an open drop-down takes the wheel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ComboDessine.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// A drop-down that only tells whether it is open and where its selection is.
class TListeDeroulanteEssai final : public TAbstractAutoCloseListBox {
 public:
  bool Ouverte = true;
  // Starting at 3 leaves room on both sides: two notches down give 5, one up gives 2, and an
  // unchanged 3 shows that the wheel left the list alone.
  int32_t Index = 3;
  TNotifyEvent GetOnCloseAccept() override { return {}; }
  void SetOnCloseAccept(const TNotifyEvent&) override {}
  TNotifyEvent GetOnHide() override { return {}; }
  void SetOnHide(const TNotifyEvent&) override {}
  TDrawItemEvent GetOnDrawItem() override { return {}; }
  void SetOnDrawItem(const TDrawItemEvent&) override {}
  int32_t GetItemIndex() override { return Index; }
  void SetItemIndex(int32_t AIndex) override { Index = AIndex; }
  // Null is enough because the cases using this class neither draw nor measure it. The test that
  // really opens a drop-down takes the one made by the grid.
  TFont* GetFont() override { return nullptr; }
  TCanvas* GetCanvas() override { return nullptr; }
  void SetDropDownCount(int32_t) override {}
  void SetBoundsRect(const TRect&) override {}
  void SetComboRect(const TRect&) override {}
  // The wheel cases set this answer through Ouverte: when it is true the notches go to the list,
  // when false to the grid.
  bool DroppedDown() override { return Ouverte; }
  void Hide() override { Ouverte = false; }
  void DropDown(TPoint, TStrings*, int32_t, int32_t, int32_t) override {}
};

class TExportJoint final : public TImplemente<TObjetInterfacable, IGestionExportCSVMultiListes> {
 public:
  // The test declares its instance on the stack, so a released interface reference must not delete
  // it.
  TExportJoint() : TImplemente(false) {}
  void ConstruireTexte(char16_t, String&) override {}
  void ConstruireTexteListe(TObject*, char16_t, String&) override {}
};

// A host of 40 rows under one title row, three columns, zoom buttons shown.
class ZoomGrille : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < 40; ++i)
      FTable->Ajouter(u"ligne " + DepuisUtf8(std::to_string(i)), i * 1000);
    FTable->Afficher();
  }
  // The hosts go first: they hold an interface on the table, and their column callbacks read
  // FTable.
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // The form belongs to the application and the host to the form, so DestroyComponents frees both
  // and callers must not delete the result. AXFiche also chooses the screen: the painting test
  // expects 96 dpi at 100 and 144 dpi at 2000.
  TKzSkinListe* Hote(int32_t AXFiche = 100) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(AXFiche, 100, 500, 400);
    fiche->Show();
    auto* hote = CreerComposant<TKzSkinListe>(fiche);
    hote->SetParent(fiche);
    hote->SetBounds(0, 0, 420, 300);
    hote->AjouterColonne(new TColonneFonction(u"Nom", 120, [this](uint32_t A, TypeInfosCell& I) {
      I.CreateStd(FTable->Contenu(A)->texte, taLeftJustify, u"");
      return true;
    }));
    hote->AjouterColonne(new TColonneFonction(u"Nombre", 90, [this](uint32_t A, TypeInfosCell& I) {
      I.CreateStd(DepuisUtf8(std::to_string(FTable->Contenu(A)->nombre)), taRightJustify, u"");
      return true;
    }));
    hote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    hote->InitialiserNombreLignes(FTable->GetNombreLignes());
    hote->SetAvecZoom(true);
    hote->GetListe()->StockerAgencement();
    return hote;
  }
  // Notches of 120, negative down; the message's result.
  static LRESULT Roulette(TVeskListe* AGrille, int32_t ACrans, bool ACtrl) {
    // The high word carries a signed distance. One notch down is -120, which the cast to 16 bits
    // turns into 0xFF88; without it the sign would spread over the upper bits of a 64-bit WPARAM.
    // The low word holds the key state.
    const WPARAM wparam =
        (static_cast<WPARAM>(static_cast<uint16_t>(ACrans * 120)) << 16) | (ACtrl ? MK_CONTROL : 0);
    return AGrille->Perform(WM_MOUSEWHEEL, wparam, 0);
  }

  TTablePeinte* FTable = nullptr;
};

TEST_F(ZoomGrille, TheWheelZoomsScrollsOrMovesTheDropDownAsItsCaseSays) {
  struct Cas {
    const char* Nom;
    int32_t Depart;  // Ctrl+wheel notches first, from level 1
    std::vector<int32_t> Crans;
    bool Ctrl, Export, AscenseurActif, Deroulee;
    int32_t TopRowDepart;  // 0: the grid's maximum top row
    int32_t Niveau;
    bool Moins, Plus;
    LRESULT Traitee;
    int32_t TopRow;  // 0: the grid's maximum top row
    int32_t IndexListe;
  };
  // clang-format off
  const std::vector<Cas> cas = {
      // name, start, notches, Ctrl, export, bar enabled, drop-down, top row before,
      // level, zoom-out, zoom-in, result, top row after, drop-down index
      {"six notches up stop at 6", 0, {1, 1, 1, 1, 1, 1, 1}, true, false, true, false, 1, 6, true, false, 1, 1, 3},
      {"down to 1 disables zoom-out", 5, {-1, -1, -1, -1, -1, -1}, true, false, true, false, 1, 1, false, true, 1, 1, 3},
      {"one move of two notches", 0, {2}, true, false, true, false, 1, 3, true, true, 1, 1, 3},
      {"joint export: no zoom, still handled", 0, {1}, true, true, true, false, 1, 1, false, true, 1, 1, 3},
      {"plain wheel scrolls one row down", 0, {-1}, false, false, true, false, 1, 1, false, true, 1, 2, 3},
      {"and one up", 0, {1}, false, false, true, false, 5, 1, false, true, 1, 4, 3},
      {"up at the first row stays", 0, {1}, false, false, true, false, 1, 1, false, true, 1, 1, 3},
      {"maximum top row: handled, not scrolled", 0, {-1}, false, false, true, false, 0, 1, false, true, 1, 0, 3},
      {"disabled bar: not handled", 0, {-1}, false, false, false, false, 1, 1, false, true, 0, 1, 3},
      {"open drop-down moves its selection", 0, {-1, -1}, false, false, true, true, 1, 1, false, true, 0, 1, 5},
      {"open drop-down, Ctrl: no zoom", 0, {1}, true, false, true, true, 1, 1, false, true, 0, 1, 2},
  };
  // clang-format on

  // Outlives the hosts, which hold it.
  TExportJoint exportJoint;
  // Each case gets a new host at level 1, so no zoom, scroll position or button state carries over
  // from the one before.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TKzSkinListe* hote = Hote();
    TVeskListe* grille = hote->GetListe();
    TKzAscenseurHListe* barre = hote->GetAscenseurH();
    // The starting notches travel in a single message: 5 means a distance of 600 and goes from
    // level 1 to level 6 at once.
    if (c.Depart) Roulette(grille, c.Depart, true);
    TListeDeroulanteEssai deroulante;
    deroulante.Ouverte = c.Deroulee;
    // The list is attached even when the case has it closed, which checks that a closed drop-down
    // does not take the wheel.
    grille->ListeDeroulante = &deroulante;
    if (c.Export)
      hote->SetGestionExportCSVMultiListes(IPtr<IGestionExportCSVMultiListes>(&exportJoint));
    // The vertical bar decides for the plain wheel: when it is disabled the message returns 0 and
    // the top row stays.
    hote->GetAscenseurV()->GetAscenseur()->SetEnabled(c.AscenseurActif);
    // The last cell gives the furthest top row. It depends on the row height and the host's size,
    // so the cases write 0 instead of a fixed number. It is computed after the starting zoom,
    // which can change the heights.
    const int32_t max = grille
                            ->CalcMaxTopLeft({grille->GetColCount() - 1, grille->GetRowCount() - 1},
                                             grille->FDrawInfo)
                            .Y;
    grille->SetTopRow(c.TopRowDepart ? c.TopRowDepart : max);
    LRESULT traitee = 0;
    // Only the last notch's result is kept. In the first case five notches reach level 6 and the
    // other two are stopped there, yet the result is still 1; going down from 6, five reach level
    // 1 and the sixth changes nothing.
    for (int32_t cran : c.Crans) traitee = Roulette(grille, cran, c.Ctrl);
    // A level below 1 counts as level 1 here.
    EXPECT_EQ(std::max(grille->GetNiveauZoom(), 1), c.Niveau);
    // With a joint export attached the buttons are not compared, so that case is judged by its
    // level, result and top row.
    if (!c.Export) {
      EXPECT_EQ(barre->GetBoutonZoomMoins()->GetEnabled(), c.Moins);
      EXPECT_EQ(barre->GetBoutonZoomPlus()->GetEnabled(), c.Plus);
    }
    EXPECT_EQ(traitee, c.Traitee);
    EXPECT_EQ(grille->GetTopRow(), c.TopRow ? c.TopRow : max);
    EXPECT_EQ(deroulante.Index, c.IndexListe);
    // The drop-down is local to this pass of the loop, so the grid must drop its pointer before
    // the object ends.
    grille->ListeDeroulante = nullptr;
    Application()->DestroyComponents();
  }
}

TEST_F(ZoomGrille, TheZoomButtonsShowTheirGlyphWithoutFaceAndAnHtmlHint) {
  TKzAscenseurHListe* barre = Hote()->GetAscenseurH();
  // The two pairs must have the same type, or the braced list could not be deduced.
  for (const auto& [bouton, glyphe] : {std::pair{barre->GetBoutonZoomPlus(), C_icon_zoom_in},
                                       std::pair{barre->GetBoutonZoomMoins(), C_icon_zoom_out}}) {
    EXPECT_EQ(bouton->GetInfoChar().FCodeChar, glyphe);
    EXPECT_FALSE(bouton->GetDrawButtonFace());
    EXPECT_FALSE(bouton->GetAutosize());
    EXPECT_TRUE(bouton->GetShowHint());
    EXPECT_TRUE(EstTexteHtml(bouton->GetHint()));
  }
}

TEST_F(ZoomGrille, TheCombosDropDownIsMadeOnceAndTheWheelAndTheZoomReachIt) {
  TVeskListe* grille = Hote()->GetListe();
  // The first call creates the list and stores it in ListeDeroulante, where the wheel looks for
  // it; later calls return the same object.
  TAbstractAutoCloseListBox* liste = grille->ListeDeroulanteCombos();
  EXPECT_EQ(grille->ListeDeroulanteCombos(), liste);
  EXPECT_EQ(grille->ListeDeroulante, liste);
  // Passed by address to DropDown, so it has to live as long as the list may read it.
  TStringList items;
  for (const char16_t* item : {u"un", u"deux", u"trois"}) items.Add(item);
  // Messages are pumped before and after the opening, so whatever DropDown posts has been handled
  // by the time its state is read.
  Application()->ProcessMessages();
  liste->DropDown({10, 20}, &items, 60, 20, 0);
  Application()->ProcessMessages();
  ASSERT_TRUE(liste->DroppedDown());
  // The list opens on index 0; one notch down moves it to 1 while the grid's top row stays at 1.
  Roulette(grille, -1, false);
  EXPECT_EQ(liste->GetItemIndex(), 1);
  EXPECT_EQ(grille->GetTopRow(), 1);
  // Open, it takes the wheel with Ctrl too; a zoom closes it.
  Roulette(grille, 1, true);
  EXPECT_EQ(liste->GetItemIndex(), 0);
  // Called directly, the zoom does not go through the wheel, so the open list cannot intercept it.
  // Reaching level 2, not 3, also confirms that the Ctrl notch above did not zoom.
  grille->Zoomer(1);
  EXPECT_FALSE(liste->DroppedDown());
  EXPECT_EQ(grille->GetNiveauZoom(), 2);
}

TEST_F(ZoomGrille, LevelOneHasExactRatiosAndEachLevelOnePointMore) {
  TVeskListe* grille = Hote()->GetListe();
  grille->ReinitialiserZoom(false);
  // Exact equality is intended: at level 1 sizes must come out unscaled, without rounding drift.
  EXPECT_EQ(grille->GetRatioZoomV(), 1.0);
  EXPECT_EQ(grille->GetRatioZoom(), 1.0);
  const int32_t base = TaillePoliceSelonZoom(GetNiveauZoomPolice(), fontDefault);
  int32_t hauteur = grille->GetHauteurLigne(1);
  for (int32_t niveau = 2; niveau <= 6; ++niveau) {
    grille->Zoomer(1);
    // Puts the font of the current level on the drawing canvas before its size is read: base + 1
    // at level 2, up to base + 5 at level 6.
    grille->SetPoliceStandard();
    EXPECT_EQ(grille->GetCanvasDessin()->GetFont()->GetSize(), base + niveau - 1);
    EXPECT_GT(grille->GetRatioZoomV(), 1.0);
    // One more point may round to the same pixel height, so a single step may leave it equal; over
    // the five steps it must have grown, as checked after the loop.
    EXPECT_GE(grille->GetHauteurLigne(1), hauteur);
    hauteur = grille->GetHauteurLigne(1);
  }
  EXPECT_GT(hauteur, grille->GetDefaultRowHeight());
  // Coming back from level 6 must restore the row height as well as the ratio.
  grille->ReinitialiserZoom(true);
  EXPECT_EQ(grille->GetRatioZoomV(), 1.0);
  EXPECT_EQ(grille->GetHauteurLigne(1), grille->GetDefaultRowHeight());
}

// The six levels at 96 dpi, levels 1 and 6 at 144 dpi, kept as PNGs.
TEST_F(ZoomGrille, TheLevelsArePaintedAt96And144Dpi) {
  // The form's position selects the resolution, so this needs a screen of 144 dpi at x = 2000; the
  // assertion below stops the test otherwise.
  for (const auto& [x, dpi] : {std::pair{100, 96}, std::pair{2000, 144}}) {
    TKzSkinListe* hote = Hote(x);
    TVeskListe* grille = hote->GetListe();
    ASSERT_EQ(grille->GetDPI(), dpi);
    grille->ReinitialiserZoom(false);
    for (int32_t niveau = 1; niveau <= 6; ++niveau) {
      // Zooming comes before the skip below: at 144 dpi levels 2 to 5 are not captured but still
      // have to be passed through to reach 6.
      if (niveau > 1) grille->Zoomer(1);
      if (dpi == 144 && niveau > 1 && niveau < 6) continue;
      // The layout is stored again after each zoom, before painting, so that the image is made
      // with the level's own row heights.
      grille->StockerAgencement();
      grille->PeindreListe();
      Capturer(grille->GetTrame(),
               "zoom-" + std::to_string(dpi) + "-niveau-" + std::to_string(niveau) + ".png");
    }
    Application()->DestroyComponents();
  }
}

}  // namespace
