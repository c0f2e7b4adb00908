// Rows dragged through the layer's drag loop with the mouse as the toolkit gives it: within one
// grid, between two grids of one form, pulled out to delete, cancelled by Escape or refused; and
// the drop overlays against golden images.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"
#include "tests/Support/Affichage/SourisEssai.h"

namespace {

using Journal = std::vector<std::string>;

std::string Texte(TListCoord A) { return std::to_string(A.X) + "," + std::to_string(A.Y); }

// A host that answers a drag over its grid as its OnDragInfos would: on a cell, Action with
// Accepter and the drop line under the row. It journals the drops and deletions, and counts the
// drag notices (each one repaints the overlay) and the leaves among them.
class THoteGlisser final : public THoteListeEssai {
 public:
  THoteGlisser(const char* ANom, Journal& AJournal) : FNom(ANom), FJournal(AJournal) {}

  TDragAction Action = dlaChangerPosition;
  bool Accepter = true;
  bool Creer = true;
  int32_t Notices = 0;
  int32_t Departs = 0;

  void SurInfosGlisser(TDragObject* AObjet, int32_t AEtat, TListCoord ADestination,
                       TListCoord) override {
    ++Notices;
    if (AEtat == dsDragLeave) ++Departs;
    auto* objet = static_cast<TDragControlVesk*>(AObjet);
    if (ADestination.X == -1) return;
    objet->SetLookDragAction(Action);
    objet->SetAcceptDrag(Accepter);
    objet->OverlayLine = TDragControlVesk::dlpBottom;
  }
  void SurDepot(TDragObject*, int32_t AKind, TListCoord AOrigine,
                TListCoord ADestination) override {
    FJournal.push_back(FNom + " depot " + std::to_string(AKind) + " " + Texte(AOrigine) + " " +
                       Texte(ADestination));
  }
  void DoSuppression() override { FJournal.push_back(FNom + " suppression"); }
  String Titre = u"lignes";
  // Each drag object offered: its title and whether it deletes.
  std::vector<std::string> Offres;
  String TitreGlisser(int32_t, int32_t, const String&) override { return Titre; }
  bool CreationGlisser(TListCoord, TDragControlVesk* AObjet) override {
    Offres.push_back(EnUtf8(AObjet->Title) +
                     (AObjet->GetDefaultAction() == dlaSuppression ? " suppression" : ""));
    return Creer;
  }

 private:
  std::string FNom;
  Journal& FJournal;
};

constexpr int32_t kLignes = 10, kHauteurLigne = 15;

// Grids A (left) and B (right) on one form, a gap between them: ten rows under a title row,
// columns C0 (fixed), C1 and C2 of 80.
class GlisserGrille : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < kLignes; ++i) FTable->Ajouter(u"ligne", i);
    FTable->Afficher();
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 700, 300);
    FFiche->Show();
    FA = Grille(FHoteA, 0);
    FB = Grille(FHoteB, 350);
  }
  void TearDown() override {
    // Steps a drag that never began left behind are dropped.
    FEtapes.clear();
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  TVeskListe* Grille(THoteGlisser& AHote, int32_t AX) {
    auto* grille = CreerComposant<TVeskListe>(FFiche);
    grille->SetParent(FFiche);
    grille->SetHote(&AHote);
    grille->SetBounds(AX, 0, 300, 200);
    grille->SetDefaultRowHeight(kHauteurLigne);
    for (const char16_t* nom : {u"C0", u"C1", u"C2"})
      grille->AjouterColonne(new TColonneFonction(nom, 80, [this](uint32_t, TypeInfosCell& AInfo) {
        AInfo.CreateStd(u"t", taLeftJustify, FIndice);
        return FAvecInfos;
      }));
    LierTable(*grille, FTable);
    grille->SetQovOptions({AvecMultiSelec, AvecDragMulti, AvecDragDrop});
    return grille;
  }

  TPoint Centre(TVeskListe& AGrille, int32_t ACol, int32_t ARow) {
    const TRect rect = AGrille.CellRect(ACol, ARow);
    return AGrille.ClientToScreen({(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2});
  }
  // Input goes to A's window, as the toolkit gives it while A holds the mouse.
  QWidget& FenetreA() { return *static_cast<TWinControl*>(FA)->Hote(); }
  // A point of the form between the two grids.
  TPoint Entre() { return FFiche->ClientToScreen({325, 100}); }

  // Each queued step runs from a timer of its own, inside the drag's loop. A move is the
  // toolkit's own, made by placing the pointer.
  void Souris(QEvent::Type AType, TPoint AEcran) {
    FEtapes.push_back([this, AType, AEcran] {
      if (AType == QEvent::MouseMove)
        Placer(AEcran);
      else
        Envoyer(AType, AEcran);
    });
  }
  void Echap() {
    FEtapes.push_back([this] {
      QKeyEvent evenement(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(&FenetreA(), &evenement);
    });
  }
  // The pointer moved there first: the toolkit's own move it makes is taken before the event.
  void Placer(TPoint AEcran) {
    SetCursorPos(AEcran.X, AEcran.Y);
    QCoreApplication::processEvents();
  }
  void Envoyer(QEvent::Type AType, TPoint AEcran) {
    Placer(AEcran);
    EnvoyerSourisBoutonGauche(FenetreA(), AType, AEcran);
  }
  // The next step is queued once this one's input is taken.
  void EtapeSuivante() {
    QTimer::singleShot(0, [this] {
      if (FEtapes.empty()) return;
      const std::function<void()> etape = FEtapes.front();
      FEtapes.pop_front();
      etape();
      if (!FEtapes.empty()) EtapeSuivante();
    });
  }
  // A press on A's cell (1, 3), then a move past the threshold that starts the drag, whose loop
  // takes the queued steps. ACurseur: where the pointer really is at that move, when not there.
  void Glisser(const TPoint* ACurseur = nullptr, bool ACommence = true) {
    const TPoint pression = Centre(*FA, 1, 3);
    Envoyer(QEvent::MouseButtonPress, pression);
    const TPoint depart{pression.X + 12, pression.Y};
    Placer(ACurseur ? *ACurseur : depart);
    EtapeSuivante();
    EnvoyerSourisBoutonGauche(FenetreA(), QEvent::MouseMove, depart);
    EXPECT_EQ(FA->GetObjetGlisser(), nullptr);
    if (!ACommence) return;
    EXPECT_TRUE(FEtapes.empty()) << "every step ran inside the drag";
    EXPECT_EQ(FA->GetSourceGlisser(), (TListCoord{-1, -1}));
    EXPECT_EQ(FA->GetModeInteraction(), 0);
  }

  // What the cells give.
  bool FAvecInfos = true;
  String FIndice = u"indice";
  Journal FJournal;
  THoteGlisser FHoteA{"A", FJournal}, FHoteB{"B", FJournal};
  TTablePeinte* FTable = nullptr;
  TForm* FFiche = nullptr;
  TVeskListe* FA = nullptr;
  TVeskListe* FB = nullptr;
  std::deque<std::function<void()>> FEtapes;
};

TEST_F(GlisserGrille, ThreeRowsDraggedOntoAnotherGridArriveUnderItsTargetRow) {
  FA->SetSelection({2, 3, 4});
  Souris(QEvent::MouseMove, Centre(*FA, 1, 6));
  Souris(QEvent::MouseMove, Centre(*FB, 1, 4));
  Souris(QEvent::MouseMove, Centre(*FB, 1, 5));
  QImage image;
  FEtapes.push_back([this, &image] {
    QCoreApplication::processEvents();
    image = static_cast<TWinControl*>(FB)->Hote()->grab().toImage();
    image.save(QString::fromStdString((DossierCaptures() / "glisser-deux-listes.png").string()));
  });
  Souris(QEvent::MouseButtonRelease, Centre(*FB, 1, 5));
  Glisser();
  EXPECT_EQ(FJournal, (Journal{"B depot 1 1,3 1,5", "A depot 2 1,3 -1,-1"}));
  // The drop line under row 5, across the grid, in the accepted colour.
  const int32_t ligne = FB->CellRect(1, 5).Bottom;
  for (const int32_t x : {20, 150, 280})
    EXPECT_EQ(image.pixel(x, ligne) & 0xFFFFFF, 0x008000u) << x;
  EXPECT_EQ(FA->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 3, 4}));
}

TEST_F(GlisserGrille, RowsDroppedInTheirOwnGridAreReordered) {
  Souris(QEvent::MouseMove, Centre(*FA, 1, 5));
  Souris(QEvent::MouseMove, Centre(*FA, 2, 7));
  Souris(QEvent::MouseButtonRelease, Centre(*FA, 2, 7));
  Glisser();
  EXPECT_EQ(FJournal, (Journal{"A depot 0 1,3 2,7"}));
}

TEST_F(GlisserGrille, EscapeOrARefusalDropsNothingAndNoDragStartsWhenTheHostRefusesIt) {
  const struct {
    const char* Nom;
    bool Creer, AccepteB, Echap;
    int32_t NoticesB;  // a cancel's leave asks B nothing
  } cas[] = {
      {"escape over B", true, true, true, 1},
      {"released where B refuses", true, false, false, 2},
      {"host refuses the drag", false, true, false, 0},
  };
  for (const auto& c : cas) {
    FJournal.clear();
    FHoteA.Creer = c.Creer;
    FHoteB.Accepter = c.AccepteB;
    FHoteB.Notices = 0;
    Souris(QEvent::MouseMove, Centre(*FB, 1, 5));
    if (c.Echap)
      Echap();
    else
      Souris(QEvent::MouseButtonRelease, Centre(*FB, 1, 5));
    Glisser(nullptr, c.Creer);
    EXPECT_EQ(FJournal, Journal{}) << c.Nom;
    EXPECT_EQ(FHoteB.Notices, c.NoticesB) << c.Nom;
    // Without a drag the queued steps are the grid's plain moves and release.
    for (int32_t k = 0; k < 10 && !FEtapes.empty(); ++k) QCoreApplication::processEvents();
    Envoyer(QEvent::MouseButtonRelease, Centre(*FA, 1, 3));
  }
}

// The drag object offered to the host at the first move past the threshold, the host refusing it:
// its title (the host's, else the cell's hint) and its default action; none without a title.
TEST_F(GlisserGrille, TheDragOfferedTakesTheHostsTitleElseTheCellsHint) {
  const struct {
    const char* Nom;
    const char16_t* TitreHote;
    bool AvecInfos;
    TQovOptions Options;
    std::vector<std::string> Offres;
  } cas[] = {
      {"host's title", u"lignes", true, {AvecDragDrop}, {"lignes"}},
      {"the cell's hint", u"", true, {AvecDragDrop}, {"indice"}},
      {"no information", u"", false, {AvecDragDrop}, {""}},
      {"delete-drag", u"", true, {AvecSuppression}, {"indice suppression"}},
      {"neither option", u"lignes", true, {}, {}},
  };
  FHoteA.Creer = false;
  for (const auto& c : cas) {
    FHoteA.Offres.clear();
    FHoteA.Titre = c.TitreHote;
    FAvecInfos = c.AvecInfos;
    FA->SetQovOptions(c.Options);
    const TPoint pression = FA->ScreenToClient(Centre(*FA, 1, 3));
    FA->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pression.X, pression.Y));
    FA->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pression.X + 12, pression.Y));
    FA->Perform(WM_LBUTTONUP, 0, MAKELPARAM(pression.X + 12, pression.Y));
    EXPECT_EQ(FHoteA.Offres, c.Offres) << c.Nom;
    EXPECT_EQ(FA->GetObjetGlisser(), nullptr) << c.Nom;
  }
}

TEST_F(GlisserGrille, ADeleteDragDeletesOnlyWhenReleasedOutsideTheGrid) {
  const struct {
    const char* Nom;
    bool Dehors, Echap;
    Journal Attendu;
  } cas[] = {
      {"released outside", true, false, {"A suppression"}},
      {"released inside", false, false, {}},
      {"escape outside", true, true, {}},
  };
  // A's host offers no reorder.
  FHoteA.Action = dlaAucun;
  for (const auto& c : cas) {
    FJournal.clear();
    FA->SetQovOptions({AvecSuppression});
    const TPoint fin = c.Dehors ? Entre() : Centre(*FA, 1, 6);
    Souris(QEvent::MouseMove, Centre(*FA, 1, 5));
    Souris(QEvent::MouseMove, fin);
    if (c.Echap)
      Echap();
    else
      Souris(QEvent::MouseButtonRelease, fin);
    Glisser();
    EXPECT_EQ(FJournal, c.Attendu) << c.Nom;
  }
}

TEST_F(GlisserGrille, AGridWithoutDragDropSendsNoOverlayToAGridWithIt) {
  FA->SetQovOptions({AvecSuppression});
  Souris(QEvent::MouseMove, Centre(*FB, 1, 4));
  Souris(QEvent::MouseMove, Centre(*FB, 1, 6));
  Echap();
  Glisser();
  EXPECT_EQ(FHoteB.Notices, 0);
}

TEST_F(GlisserGrille, MovesWithinOneTargetCellRepaintOnlyWhenForced) {
  for (const bool forcer : {false, true}) {
    FB->SetForcerSurvolGlisser(forcer);
    FHoteB.Notices = 0;
    const TPoint cellule = Centre(*FB, 1, 5);
    Souris(QEvent::MouseMove, cellule);
    Souris(QEvent::MouseMove, {cellule.X + 3, cellule.Y});
    Souris(QEvent::MouseMove, {cellule.X + 6, cellule.Y + 1});
    Souris(QEvent::MouseMove, Centre(*FB, 1, 6));
    Echap();
    Glisser();
    EXPECT_EQ(FHoteB.Notices, forcer ? 4 : 2) << "forced " << forcer;
  }
}

TEST_F(GlisserGrille, ADragStartedWithThePointerOutsideLeavesTheGridOnceAtOnce) {
  const TPoint dehors = Entre();
  Souris(QEvent::MouseMove, {dehors.X + 2, dehors.Y});
  Souris(QEvent::MouseMove, {dehors.X + 4, dehors.Y});
  Echap();
  Glisser(&dehors);
  EXPECT_EQ(FHoteA.Departs, 1);
  EXPECT_EQ(FHoteA.Notices, 1);
}

// The drop overlays over a frame of grey cells, drawn as a drag over the grid draws them.
class SurcoucheGlisser : public TBoucleFichesEssai {
 protected:
  SurcoucheGlisser() {
    FGrille = GrilleSurFiche(100, nullptr);
    FGrille->SetBounds(0, 0, 240, 100);
    FGrille->SetColCount(4);
    FGrille->SetRowCount(6);
    FGrille->SetDefaultColWidth(59);
    FGrille->SetDefaultRowHeight(19);
    FGrille->CalcDrawInfo(FGrille->FDrawInfo);
    PreparerBitmap(FTrame, 240, 100, clWhite);
    for (int32_t col = 0; col < 4; ++col)
      for (int32_t ligne = 0; ligne < 5; ++ligne) {
        FTrame.GetCanvas()->GetBrush()->SetColor(col == 0 || ligne == 0 ? 0xD0D0D0 : 0xF0F0F0);
        FTrame.GetCanvas()->FillRect(FGrille->CellRect(col, ligne));
      }
  }
  std::string Comparer(const TDragControlVesk& AObjet, const std::string& ANom) {
    TBitmap image;
    PreparerBitmap(image, 240, 100, clWhite);
    image.GetCanvas()->CopyRect({0, 0, 240, 100}, FTrame.GetCanvas(), {0, 0, 240, 100});
    FGrille->DessinerSurcoucheGlisser(*image.GetCanvas(), AObjet);
    return ComparerImageReference(Capturer(image, ANom), ANom, 0);
  }

  TVeskListe* FGrille = nullptr;
  TBitmap FTrame;
};

TEST_F(SurcoucheGlisser, DropLinesAndMarkersMatchTheirGoldenImages) {
  const struct {
    const char* Image;
    TDragAction Action;
    bool Accepte;
    TDragControlVesk::TDropLinePosition Ligne;
    bool ModeCellule;
  } cas[] = {
      {"glisser-ligne-bas-acceptee.png", dlaChangerPosition, true, TDragControlVesk::dlpBottom,
       false},
      {"glisser-ligne-haut-refusee.png", dlaChangerPosition, false, TDragControlVesk::dlpTop,
       false},
      {"glisser-dedans.png", dlaInsererDedans, true, TDragControlVesk::dlpInside, false},
      {"glisser-cellule-bas.png", dlaChangerPosition, true, TDragControlVesk::dlpBottom, true},
      {"glisser-deplacement.png", dlaDeplacement, true, TDragControlVesk::dlpNone, false},
      // A refused move or insertion shows nothing.
      {"glisser-rien.png", dlaInsererDedans, false, TDragControlVesk::dlpInside, false},
  };
  TDragControlVesk objet(FGrille, dlaAucun);
  FGrille->SetCibleGlisser({2, 2});
  for (const auto& c : cas) {
    TListOptions options = FGrille->GetOptions();
    if (c.ModeCellule)
      options.Inclure(goCellSelect);
    else
      options.Exclure(goCellSelect);
    FGrille->SetOptions(options);
    objet.SetLookDragAction(c.Action);
    objet.SetAcceptDrag(c.Accepte);
    objet.OverlayLine = c.Ligne;
    EXPECT_EQ(Comparer(objet, c.Image), "") << c.Image;
  }
}

}  // namespace
