/*
 * Exercises the text edit opened over a grid cell: first the bare decision of which keys end it in
 * the creation row, then the modal edit itself. The fixture starts a cell's edit on a small grid,
 * and Editer then runs the edit until a key ends it. Each test therefore queues its typing with
 * Plus before calling Editer, and the queued steps find the field through the entry singleton. The
 * outcome comes back in FTexte and FTouche.
 */
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// The creation row's keys: which end the edit, each reported as a Return. Right arrow in the
// middle of the text moves the caret.
TEST(EditionTexteCellule, TheCreationRowEndsOnReturnTabAndRightAtTheEndOnly) {
  // AuDebut and ALaFin place the caret at the start or the end of the text. VK_RIGHT shows their
  // use: it ends the edit with the caret at the end, does not in the middle or at the start, and
  // with ssCtrl ends it even in the middle.
  const struct {
    uint16_t Touche;
    TShiftState Etat;
    bool AuDebut, ALaFin;
    bool Termine;
  } cas[] = {
      {VK_RETURN, 0, false, false, true}, {VK_RETURN, ssShift, false, true, false},
      {VK_TAB, 0, true, false, true},     {VK_TAB, ssShift, false, false, true},
      {VK_RIGHT, 0, false, false, false}, {VK_RIGHT, 0, true, false, false},
      {VK_RIGHT, 0, false, true, true},   {VK_RIGHT, ssCtrl, false, false, true},
      {VK_DOWN, 0, false, true, false},   {VK_UP, 0, true, true, false},
      {VK_LEFT, 0, true, false, false},   {VK_END, ssCtrl, false, false, false},
      {VK_NEXT, 0, false, false, false},  {'A', 0, false, false, false},
  };
  for (const auto& c : cas) {
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(ValidationLigneCreation(c.Touche, c.Etat, c.AuDebut, c.ALaFin, touche), c.Termine)
        << c.Touche << " " << int(c.Etat) << " " << c.AuDebut << c.ALaFin;
    // The reported key is checked only for keys that end the edit; what the others leave in it is
    // not fixed here.
    if (c.Termine) EXPECT_EQ(touche, tvRetour) << c.Touche;
  }
}

// Has no behaviour of its own: it gives EditerTexteCellule a controller to receive.
class TControleurEssai final : public TImplemente<TObjetInterfacable> {
 public:
  TControleurEssai() : TImplemente(true) {}
};

class EditionTexteCelluleGrille : public TEtapesModalesEssai {
 protected:
  // The edit starts last, once the rows have their height and count, so that its rectangle is that
  // of the final layout.
  EditionTexteCelluleGrille() {
    FGrille->SetDefaultRowHeight(24);
    FGrille->SetRowCount(3);
    FGrille->StockerAgencement();
    FGrille->CommencerEditionCellule({1, 1});
  }
  // Runs before the members go, so the components are destroyed while FHote, whose address the
  // grid was given, still exists.
  ~EditionTexteCelluleGrille() override { Application()->DestroyComponents(); }
  // Meant for the queued steps: the singleton has a field to give only while the edit runs.
  static TCustomEdit& Champ() {
    auto* champ = dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
    EXPECT_NE(champ, nullptr);
    return *champ;
  }
  bool Editer(const TypeFonctionValidationSaisie& AValidation = nullptr) {
    return EditerTexteCellule(*FGrille, 50, false, false, AValidation, FTouche, FTexte,
                              FControleur);
  }

  // Declared before FGrille, whose initializer takes its address.
  THoteListeEssai FHote;
  TVeskListe* FGrille = GrilleSurFiche(100, &FHote);
  IPtr<IInterface> FControleur{Creer<TControleurEssai>()};
  TypeToucheDeValidation FTouche = tvAucune;
  String FTexte = u"avant";
};

TEST_F(EditionTexteCelluleGrille, TheTypedTextComesBackWithTheKeyOverTheEditedCell) {
  // The field's parent is the grid, so its Left and Top compare directly with this rectangle.
  const TRect cellule = FGrille->GetRectEdition();
  Plus([&] {
    TCustomEdit& champ = Champ();
    EXPECT_EQ(champ.GetParent(), FGrille);
    EXPECT_EQ((TPoint{champ.GetLeft(), champ.GetTop()}), cellule.TopLeft()) << "over the cell";
    // Selecting everything makes the typed text replace "avant" instead of joining it.
    champ.SelectAll();
    Taper(champ, "nouveau");
    EnvoyerTouche(champ, Qt::Key_Return);
  });
  EXPECT_TRUE(Editer());
  EXPECT_EQ(FTexte, u"nouveau");
  EXPECT_EQ(FTouche, tvRetour);
  // The checks inside the step count only if it ran.
  EXPECT_TRUE(EtapesFinies());
}

TEST_F(EditionTexteCelluleGrille, OutsideTheCreationRowTheColumnsKeysDecide) {
  // Tab is not in the list given to EstToucheDeValidation below, so the entry must still be in
  // esInit after it; Down, the one key listed, then ends the edit.
  Plus([] {
    EnvoyerTouche(Champ(), Qt::Key_Tab);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
    EnvoyerTouche(Champ(), Qt::Key_Down);
  });
  const TypeFonctionValidationSaisie bas = [](uint16_t AKey, TShiftState AShift, bool ADebut,
                                              bool AFin, TypeToucheDeValidation& ATouche) {
    return EstToucheDeValidation({VK_DOWN}, AKey, AShift, ADebut, AFin, ATouche);
  };
  EXPECT_TRUE(Editer(bas));
  EXPECT_EQ(FTouche, tvFlecheBas);
}

TEST_F(EditionTexteCelluleGrille, InTheCreationRowTabValidatesAsReturnAndDownDoesNotEnd) {
  FGrille->SetModeInteraction(4);
  Plus([] {
    Champ().SelectAll();
    Taper(Champ(), "ligne");
    EnvoyerTouche(Champ(), Qt::Key_Down);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
    EnvoyerTouche(Champ(), Qt::Key_Tab);
  });
  // Accepts whatever key it is given, as tvFlecheBas. Had it been followed, the Down sent first
  // would have ended the edit; the tvRetour expected below shows that the creation row's own keys
  // decided.
  const TypeFonctionValidationSaisie bas = [](uint16_t, TShiftState, bool, bool,
                                              TypeToucheDeValidation& ATouche) {
    ATouche = tvFlecheBas;
    return true;
  };
  EXPECT_TRUE(Editer(bas));
  EXPECT_EQ(FTexte, u"ligne");
  EXPECT_EQ(FTouche, tvRetour);
}

}  // namespace
