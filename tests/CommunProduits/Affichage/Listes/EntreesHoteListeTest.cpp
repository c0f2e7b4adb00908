// The host's input: the zoom keys, drags over its parts reaching the page with the host as
// sender and source, cell and title hints (shown only when the content does not fit, a plain
// text never read as HTML), and the highlight under a dragged file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"
#include "tests/Support/Affichage/PixelsDifferents.h"

namespace {

// The panel's file-drag hooks, which the layer calls from a drag of another program.
class THoteEntrees final : public TKzSkinListe {
 public:
  using TKzCustomSkinListe::DoFileDragLeave;
  using TKzCustomSkinListe::DoFileDragOver;
  using TKzSkinListe::TKzSkinListe;
};

// A drag event as the page saw it.
struct TGlisse {
  // The tests compare Sender and Source by address only; Point is in the host's coordinates.
  TObject* Sender = nullptr;
  TObject* Source = nullptr;
  TPoint Point;
};

// The page's handlers.
struct TPageEssai {
  std::vector<TGlisse> Depots;
  // The answer SurForcerHint gives, whatever the host proposed.
  bool Forcer = false;
  String HintTitre;

  // Accepts every drag, so an accept flag that starts false and comes back true shows that the
  // page's handler was reached.
  void SurDragOver(TObject*, TObject*, int32_t, int32_t, TDragState, bool& AAccept) {
    AAccept = true;
  }
  void SurDragDrop(TObject* ASender, TObject* ASource, int32_t AX, int32_t AY) {
    Depots.push_back({ASender, ASource, {AX, AY}});
  }
  void SurForcerHint(TObject*, int32_t, const String&, bool& AForcer) { AForcer = Forcer; }
  void SurHintTitre(TObject*, int32_t, int32_t, String& AHint) { AHint = HintTitre; }
};

// Each test calls Liste to build the form, the host and its columns over FTable. The form owns the
// host, while the table belongs to the fixture.
class EntreesHoteListe : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
  }
  void TearDown() override {
    // The components go before the table: the "Nom" column holds a reference to it and the host
    // was given it as its source of rows.
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // Column "Nom" ALargeur wide showing each row's text, and "Note"; the grid painted.
  THoteEntrees& Liste(const std::vector<String>& ATextes, int32_t ALargeur = 200,
                      TQovOptions AOptions = {}) {
    // The rows are added and displayed before the host asks for their number further down.
    for (const String& texte : ATextes) FTable->Ajouter(texte);
    FTable->Afficher();
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 600, 400);
    fiche->Show();
    FHote = CreerComposant<THoteEntrees>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 520, 300);
    const TTablePeinte& table = *FTable;
    // HtmlNom is read when a cell is filled, not when the column is made. Since Liste paints
    // before returning, a test must set it before calling Liste.
    FHote->AjouterColonne(
        new TColonneFonction(u"Nom", ALargeur, [this, &table](uint32_t A, TypeInfosCell& I) {
          const String& texte = table.Contenu(A)->texte;
          if (HtmlNom)
            I.CreateHtmlStd(texte);
          else
            I.CreateStd(texte, taLeftJustify, u"");
          return true;
        }));
    // Has no fill function. It makes the row wider than its first cell, which the test of the file
    // drag relies on.
    FHote->AjouterColonne(new TColonneFonction(u"Note", 60, {}));
    // Without fixed columns, column 0 is "Nom", the index the tests use.
    FHote->SetFixedCols(0);
    FHote->SetQovOptions(AOptions);
    // A title row above the creation row.
    if (AOptions.Contient(AvecCreation)) FHote->SetFixedRows(2);
    FHote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FHote->SetNombreLignes(FTable->GetNombreLignes());
    FHote->AjusterPositions();
    FHote->GetListe()->PeindreListe();
    return *FHote;
  }
  // In the grid's coordinates, not the host's: a caller that speaks to the host must add the
  // grid's Left and Top. A cell going from 0 to 200 gives X = 100.
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect rect = FHote->CellRect(ACol, ARow);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  // Asks for the hint at the middle of the cell. The other text the host returns is dropped, as
  // the tests look only at the hint and at whether there is one.
  bool Hint(int32_t ACol, int32_t ARow, String& AHint) {
    String texte;
    return FHote->GetHintCellule({ACol, ARow}, Centre(ACol, ARow), texte, AHint);
  }

  bool HtmlNom = false;
  TPageEssai FPage;
  TTablePeinte* FTable = nullptr;
  // Replaced by each call of Liste, so a reference kept from an earlier call must not be used once
  // that host's form is destroyed.
  THoteEntrees* FHote = nullptr;
};

TEST_F(EntreesHoteListe, KeypadZoomStaysBetweenOneAndSixAndCtrlZeroResets) {
  Liste({u"a", u"b"});
  FHote->SetAvecZoom(true);
  TVeskListe& grille = *FHote->GetListe();
  const auto touche = [&](uint16_t AKey) { grille.KeyDown(AKey, ssCtrl); };
  // Going from 1 to 6 takes five presses, so eight must run into the limit. The subtraction that
  // follows gives 5 at once, which shows that the extra presses were not counted beyond 6.
  for (int i = 0; i < 8; ++i) touche(VK_ADD);
  EXPECT_EQ(grille.GetNiveauZoom(), 6);
  touche(VK_SUBTRACT);
  EXPECT_EQ(grille.GetNiveauZoom(), 5);
  touche(u'0');
  EXPECT_EQ(grille.GetNiveauZoom(), 1);
  touche(VK_SUBTRACT);
  EXPECT_EQ(grille.GetNiveauZoom(), 1);
  // Raises the level to 2 first, so that the keypad's zero has something to reset; at 1 the check
  // would pass without it.
  touche(VK_ADD);
  touche(VK_NUMPAD0);
  EXPECT_EQ(grille.GetNiveauZoom(), 1);
}

TEST_F(EntreesHoteListe, TheWheelOverTheCountersScrollsTheGrid) {
  // Sixty rows do not fit in a host 300 high, so the grid has somewhere to scroll.
  std::vector<String> textes(60, u"ligne");
  Liste(textes);
  TWinControl& barre = *FHote->GetAscenseurH();
  // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, hence the
  // conversion.
  const TPoint ecran = barre.ClientToScreen({5, 5});
  const int32_t haut = FHote->GetTopRow();
  // The wheel's movement is the signed high word of WPARAM. Going through uint16_t keeps the bits
  // of -120, 0xFF88, without spreading the sign over the upper bits, and leaves the low word, the
  // key state, at 0. A negative movement scrolls down, so the top row must grow.
  barre.Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16,
                MAKELPARAM(ecran.X, ecran.Y));
  EXPECT_GT(FHote->GetTopRow(), haut);
}

TEST_F(EntreesHoteListe, DragsOverAnyPartReachThePageWithTheHostAsSenderAndSource) {
  Liste({u"a", u"b"});
  FHote->OnDragOver = TDragOverEvent(&FPage, &TPageEssai::SurDragOver);
  FHote->OnDragDrop = TDragDropEvent(&FPage, &TPageEssai::SurDragDrop);
  const std::vector<TGlisse>& depots = FPage.Depots;
  TVeskListe& grille = *FHote->GetListe();
  // A drag started in the grid and dropped on it.
  bool accepte = false;
  // Called straight on the grid's own events, which the test has not set: only the host's are
  // bound to the page.
  grille.OnDragOver(&grille, &grille, 5, 7, dsDragMove, accepte);
  EXPECT_TRUE(accepte);
  grille.OnDragDrop(&grille, &grille, 5, 7);
  ASSERT_EQ(depots.size(), 1u);
  EXPECT_EQ(depots[0].Sender, FHote);
  EXPECT_EQ(depots[0].Source, FHote);
  // The page receives the point in the host's coordinates: the grid's 5, 7 moved by the grid's
  // position in the host.
  EXPECT_EQ(depots[0].Point, (TPoint{5 + grille.GetLeft(), 7 + grille.GetTop()}));
  // A control inside a part of the host, whose source comes from outside: kept.
  TKzAscenseurVListe& barre = *FHote->GetAscenseurV();
  // Takes the first component of the bar that is a control, and the bar itself if it has none. The
  // class is checked before the static_cast, since a component need not be a control.
  TControl* interieur = &barre;
  for (int32_t i = 0; i < barre.GetComponentCount() && interieur == &barre; ++i)
    if (barre.GetComponents(i)->ClasseType().HeriteDe(TControl::Classe()))
      interieur = static_cast<TControl*>(barre.GetComponents(i));
  // An assertion rather than an expectation, as the next lines call the event.
  ASSERT_TRUE(interieur->OnDragDrop);
  // Has no owner, so the test destroys it itself at the end.
  TForm* ailleurs = CreerComposant<TForm>(nullptr);
  interieur->OnDragDrop(interieur, ailleurs, 1, 2);
  ASSERT_EQ(depots.size(), 2u);
  EXPECT_EQ(depots[1].Sender, FHote);
  EXPECT_EQ(depots[1].Source, ailleurs);
  // The control may sit several levels below the host, so the expected point goes through the
  // screen; adding one Left and Top, as for the grid, would not be enough.
  EXPECT_EQ(depots[1].Point, FHote->ScreenToClient(interieur->ClientToScreen({1, 2})));
  Detruire(ailleurs);
}

TEST_F(EntreesHoteListe, HintsShowOnlyWhatDoesNotFitAndNeverTurnPlainTextIntoMarkup) {
  // Text carrying the marker that announces HTML, put in a plain cell. Its tags must come out
  // escaped, or a value typed by a user would be read as markup.
  const String marque = MarquerTexteHtml(u"<b>x</b> et encore du texte pour déborder", 0);
  struct TCas {
    const char* Nom;
    String Texte;
    int32_t Largeur;
    bool Html = false;
    // Runs after Liste, because it needs the host, and is followed by another paint.
    std::function<void(THoteEntrees&, TPageEssai&)> Preparer;
    int32_t Ligne = 1;  // grid row; 0 the title
    bool Attendu = false;
    // Pieces the hint must hold. Left empty, it means that the hint itself must be empty.
    std::vector<std::u16string> Contient = {};
    std::vector<std::u16string> Absent = {};
  };
  const TCas cas[] = {
      {"a text that fits", u"court", 200, false, nullptr, 1, false},
      {"the same text in a narrow column: the whole text",
       u"un texte qui ne tient pas du tout",
       40,
       false,
       nullptr,
       1,
       true,
       {u"un texte qui ne tient pas du tout"}},
      {"forced by the page though it fits",
       u"court",
       200,
       false,
       [](THoteEntrees& H, TPageEssai& P) {
         P.Forcer = true;
         H.SurForcerHint = TSurForcerHintEvent(&P, &TPageEssai::SurForcerHint);
       },
       1,
       true,
       {u"court"}},
      {"a plain cell holding the marker: shown as its characters",
       marque,
       40,
       false,
       nullptr,
       1,
       true,
       {u"&lt;b&gt;x&lt;/b&gt;"},
       {u"<b>x</b>"}},
      {"an HTML cell: its markup",
       u"<b>gras</b> et un long texte qui déborde",
       40,
       true,
       nullptr,
       1,
       true,
       {u"<b>gras</b>"}},
      {"a title under the resize cursor",
       u"a",
       200,
       false,
       [](THoteEntrees& H, TPageEssai&) {
         // The title speaks of resizing when columns can be sized and the grid shows the resize
         // cursor, so both are set here; the cursor is set by hand because no mouse moves.
         TListOptions options = H.GetOptions();
         options.Inclure(goColSizing);
         H.SetOptions(options);
         H.GetListe()->Cursor = crHSplit;
       },
       0,
       true,
       {u"Double-cliquer pour redimensionner automatiquement la colonne"}},
      {"a title without ShowHintTitre, even with the page's event",
       u"a",
       200,
       false,
       [](THoteEntrees& H, TPageEssai& P) {
         // The event is bound but ShowHintTitre is left alone. The call still answers true for the
         // title, with an empty hint.
         P.HintTitre = u"du titre";
         H.OnHintTitre = THintTitreEvent(&P, &TPageEssai::SurHintTitre);
       },
       0,
       true,
       {},
       {u"du titre"}},
      {"a title with ShowHintTitre: the page's text",
       u"a",
       200,
       false,
       [](THoteEntrees& H, TPageEssai& P) {
         H.SetShowHintTitre(true);
         P.HintTitre = u"du titre";
         H.OnHintTitre = THintTitreEvent(&P, &TPageEssai::SurHintTitre);
       },
       0,
       true,
       {u"du titre"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Before Liste, whose paint already fills the cells.
    HtmlNom = c.Html;
    Liste({c.Texte}, c.Largeur);
    // Clears Forcer and HintTitre left by the case before; Preparer then sets what this case
    // needs.
    FPage = {};
    if (c.Preparer) c.Preparer(*FHote, FPage);
    FHote->GetListe()->PeindreListe();
    String hint;
    EXPECT_EQ(Hint(0, c.Ligne, hint), c.Attendu);
    // Checks the table itself: a data row that expects a hint must name a piece to find. Titles
    // are exempt, since one of them expects an empty hint.
    if (c.Contient.empty() && c.Attendu && c.Ligne > 0) ADD_FAILURE() << "nothing to look for";
    for (const std::u16string& morceau : c.Contient)
      EXPECT_NE(hint.find(morceau), String::npos) << EnUtf8(hint);
    for (const std::u16string& morceau : c.Absent)
      EXPECT_EQ(hint.find(morceau), String::npos) << EnUtf8(hint);
    if (c.Contient.empty()) EXPECT_TRUE(hint.empty()) << EnUtf8(hint);
    // The form takes its host with it, and only then are the rows removed. Without Vider the next
    // case would add its text below this one, and grid row 1 would still show the first case's.
    Detruire(FHote->GetParent());
    FTable->Vider();
  }
}

TEST_F(EntreesHoteListe, AFileDraggedOverTheCreationRowLightsTheWholeRow) {
  Liste({u"a", u"b", u"c"}, 200, TQovOptions{AvecCreation});
  TVeskListe& grille = *FHote->GetListe();
  // The creation row is the last fixed one: Liste sets two fixed rows with AvecCreation, so this
  // is row 1, under the title.
  const int32_t creation = FHote->GetFixedRows() - 1;
  const TPoint point = Centre(0, creation);
  TKzCustomSkinPanel::TDragCursor curseur{};
  // Starts true, so that the false expected afterwards can only come from the call.
  bool dessiner = true;
  // DoFileDragOver takes a point of the host, while Centre gives one of the grid, hence the added
  // position.
  EXPECT_TRUE(FHote->DoFileDragOver(0, {point.X + grille.GetLeft(), point.Y + grille.GetTop()},
                                    curseur, dessiner));
  EXPECT_FALSE(dessiner);
  const TRect rect = FHote->GetRectDragFichierCourant();
  const TRect cellule = FHote->CellRect(0, creation);
  EXPECT_EQ(rect.Left, 0);
  EXPECT_EQ(rect.Top, cellule.Top);
  EXPECT_EQ(rect.Bottom, cellule.Bottom);
  // Going past the first cell's right edge shows that the highlight covers the row and not only
  // the cell under the pointer.
  EXPECT_GT(rect.Right, cellule.Right);
  TBitmap fenetre;
  PreparerBitmap(fenetre, grille.GetWidth(), grille.GetHeight(), clWhite);
  // Reads back what the window shows, to compare it with the frame the grid keeps: the highlight
  // must appear in the first and not in the second.
  HDC dc = GetDC(grille.GetHandle());
  fenetre.GetCanvas()->CopyRect({0, 0, grille.GetWidth(), grille.GetHeight()}, dc,
                                {0, 0, grille.GetWidth(), grille.GetHeight()});
  ReleaseDC(grille.GetHandle(), dc);
  Capturer(fenetre, "glisser-fichier-ligne-creation.png");
  // More than half of the highlighted pixels must differ, so a mere outline would not pass. For a
  // rectangle of 260 by 20 that means over 2600.
  EXPECT_GT(PixelsDifferents(fenetre, grille.GetTrame(), 0, 0), rect.Width() * rect.Height() / 2);
  // Over a title: nothing lit.
  EXPECT_TRUE(IsRectEmpty(FHote->GetRectDragFichier(Centre(0, 0))));
  // Leaving must clear the current rectangle, or the row would stay lit after the file has gone.
  FHote->DoFileDragLeave();
  EXPECT_TRUE(IsRectEmpty(FHote->GetRectDragFichierCourant()));
}

}  // namespace
