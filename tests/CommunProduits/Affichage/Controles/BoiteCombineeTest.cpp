/*
 * Checks the combo box's one-line height, default text, list width, hints and owner drawing. The
 * tests work on shown forms and paint controls into bitmaps to examine what was drawn. The left
 * edge given to a form selects its monitor: 100 is at 96 dpi and 2000 at 144 dpi, which is how
 * scaling is exercised.
 */
#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class BoiteCombineeTest : public TBoucleFichesEssai {
 protected:
  TKzComboBox* Creer(int32_t AGauche) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(AGauche, 100, 400, 200);
    fiche->Show();
    auto* combo = CreerComposant<TKzComboBox>(fiche);
    combo->SetParent(fiche);
    // The height of 40 does not last: the box brings itself back to one line, 20 pixels at 96 dpi.
    combo->SetBounds(10, 10, 150, 40);
    return combo;
  }

  // The closed face's ink, between the frame and the button.
  static TRect EncreFace(TKzComboBox& ACombo) {
    TBitmap image;
    image.SetSize(ACombo.GetWidth(), ACombo.GetHeight());
    ACombo.PaintTo(image.GetCanvas(), 0, 0);
    TBitmap face;
    // Two pixels of frame on both sides and the width of the drop-down button are cut off, so that
    // the ink found can only be text. With no text the result is an empty rectangle.
    const int32_t largeur = ACombo.GetWidth() - GetSystemMetrics(SM_CXVSCROLL) - 4;
    face.SetSize(largeur, ACombo.GetHeight() - 4);
    face.GetCanvas()->CopyRect({0, 0, largeur, ACombo.GetHeight() - 4}, image.GetCanvas(),
                               {2, 2, 2 + largeur, ACombo.GetHeight() - 2});
    return BornesEncre(face, ACombo.GetColor());
  }
};

TEST_F(BoiteCombineeTest, UneLigneDeHaut) {
  TKzComboBox* combo = Creer(100);
  EXPECT_EQ(combo->GetHeight(), 20);
  EXPECT_EQ(combo->GetStyle(), csDropDownList);
  EXPECT_EQ(combo->DropDownCount, 30);
  // One line grows with the resolution: 20 * 144 / 96 = 30.
  EXPECT_EQ(Creer(2000)->GetHeight(), 30);
  // A box already created must follow its form to the other monitor too; the messages are
  // processed so that the change of resolution reaches it before the height is read.
  combo->GetParent()->SetBounds(2000, 100, 400, 200);
  Application()->ProcessMessages();
  EXPECT_EQ(combo->GetHeight(), 30);
}

TEST_F(BoiteCombineeTest, LeTexteParDefautNeSeVoitQueFermeSansChoix) {
  TKzComboBox* combo = Creer(100);
  combo->GetItems()->Add(u"Lundi");
  // An item in the list is not a choice: until one is selected, the face is blank.
  EXPECT_TRUE(IsRectEmpty(EncreFace(*combo)));
  combo->SetDefaultText(u"Choisir un jour");
  EXPECT_TRUE(combo->AfficheTexteParDefaut());
  const TRect defaut = EncreFace(*combo);
  EXPECT_FALSE(IsRectEmpty(defaut));
  TBitmap image;
  image.SetSize(combo->GetWidth(), combo->GetHeight());
  combo->PaintTo(image.GetCanvas(), 0, 0);
  Capturer(image, "combo-texte-defaut.png");
  // Opening the list is enough to hide the default text, even though nothing is selected yet.
  combo->SetDroppedDown(true);
  EXPECT_FALSE(combo->AfficheTexteParDefaut());
  combo->SetDroppedDown(false);
  EXPECT_EQ(combo->SelectionnerTexte(u"Lundi"), 0);
  EXPECT_FALSE(combo->AfficheTexteParDefaut());
  // "Lundi" is shorter than "Choisir un jour", so narrower ink shows that the choice has replaced
  // the default text.
  EXPECT_LT(EncreFace(*combo).Width(), defaut.Width());
  // A text that is not among the items answers -1.
  EXPECT_EQ(combo->SelectionnerTexte(u"Mardi"), -1);
}

TEST_F(BoiteCombineeTest, LaListeLargeEstBorneeAuxDeuxTiersDuMoniteur) {
  // The limits are two thirds of a width: 1920 * 2 / 3 = 1280, and 1280 * 2 / 3 = 853 once rounded
  // down. A row of 1000 W exceeds both.
  for (const auto& [gauche, dpi, limite] :
       {std::tuple{100, 96, 1280}, std::tuple{2000, 144, 853}}) {
    TKzComboBox* combo = Creer(gauche);
    combo->GetItems()->Add(u"court");
    combo->GetItems()->Add(String(1000, u'W'));
    combo->SetDroppedDown(true);
    // The scroll bar, at the monitor's own resolution, and 10 more pixels are added on top of the
    // limit.
    EXPECT_EQ(combo->Liste()->GetWidth(), limite + GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) + 10)
        << dpi;
    TBitmap image;
    image.SetSize(combo->Liste()->GetWidth(), combo->Liste()->GetHeight());
    combo->Liste()->PaintTo(image.GetCanvas(), 0, 0);
    Capturer(image, "combo-liste-" + std::to_string(dpi) + ".png");
    combo->SetDroppedDown(false);
  }
}

TEST_F(BoiteCombineeTest, UnAjoutApresOuvertureRecalculeLaLargeur) {
  TKzComboBox* combo = Creer(100);
  combo->GetItems()->Add(u"a");
  combo->SetDroppedDown(true);
  // With short rows the list is as wide as the box, 150 pixels.
  EXPECT_EQ(combo->Liste()->GetWidth(), 150);
  combo->SetDroppedDown(false);
  combo->GetItems()->Add(String(60, u'W'));
  // The list must be reopened for the new row to count, since its width is worked out again on
  // opening.
  combo->SetDroppedDown(true);
  EXPECT_GT(combo->Liste()->GetWidth(), 150);
  EXPECT_EQ(combo->Liste()->GetWidth(), combo->CalculerLargeurListe());
}

TEST_F(BoiteCombineeTest, UnTexteTropLargeDevientLIndicationAvantLaSienne) {
  TKzComboBox* combo = Creer(100);
  const String long_ = String(40, u'W');
  combo->GetItems()->Add(long_);
  combo->GetItems()->Add(u"ok");
  combo->SetItemIndex(0);
  // CM_HINTSHOW lets the control rewrite HintStr in place, so the string read back is the hint
  // that would be displayed.
  const auto indication = [&](StringView AHint) {
    THintInfo info;
    info.HintStr = String(AHint);
    combo->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
  };
  EXPECT_EQ(indication(u""), long_);
  // Forty W do not fit in a box of 150 pixels, so the whole text comes first and the box's own
  // hint follows on a new line. "ok" fits, and below its hint is left alone.
  EXPECT_EQ(indication(u"Aide"), long_ + u"\nAide");
  combo->SetItemIndex(1);
  EXPECT_EQ(indication(u"Aide"), u"Aide");
}

// Records which event drew what.
struct TDessinsEssai {
  // An entry is the event's letter, the row's index and a mark: "F1e" is the closed face drawn
  // with odComboBoxEdit set. A "?" means that the canvas was null or that the flag was not the one
  // the event normally gets.
  std::string Journal;
  void Fermee(TWinControl*, TCanvas* ACanvas, int32_t AIndex, int32_t, int32_t, const TRect&,
              TOwnerDrawState AState) {
    Journal += "F" + std::to_string(AIndex) + ((AState & odComboBoxEdit) && ACanvas ? "e" : "?");
  }
  void Liste(TWinControl*, TCanvas* ACanvas, int32_t AIndex, int32_t, int32_t, const TRect&,
             TOwnerDrawState AState) {
    Journal += "L" + std::to_string(AIndex) + (!(AState & odComboBoxEdit) && ACanvas ? "" : "?");
  }
};

TEST_F(BoiteCombineeTest, LaFaceFermeeEtLesLignesOntChacuneLeurEvenement) {
  TKzComboBox* combo = Creer(100);
  combo->SetStyle(csOwnerDrawFixed);
  combo->GetItems()->Add(u"un");
  combo->GetItems()->Add(u"deux");
  combo->SetItemIndex(1);
  TDessinsEssai dessins;
  combo->OnClosedBoxDrawItem = TKzDrawItem(&dessins, &TDessinsEssai::Fermee);
  combo->OnComboBoxDrawItem = TKzDrawItem(&dessins, &TDessinsEssai::Liste);
  TBitmap image;
  image.SetSize(combo->GetWidth(), combo->GetHeight());
  combo->PaintTo(image.GetCanvas(), 0, 0);
  EXPECT_EQ(dessins.Journal, "F1e");
  dessins.Journal.clear();
  combo->SetDroppedDown(true);
  TBitmap liste;
  liste.SetSize(combo->Liste()->GetWidth(), combo->Liste()->GetHeight());
  combo->Liste()->PaintTo(liste.GetCanvas(), 0, 0);
  EXPECT_EQ(dessins.Journal, "L0L1");
  // Without its own event, the closed face goes to the rows' one.
  combo->SetDroppedDown(false);
  combo->OnClosedBoxDrawItem = TKzDrawItem();
  dessins.Journal.clear();
  combo->PaintTo(image.GetCanvas(), 0, 0);
  // The "?" is expected here: the rows' event receives the selected row 1 with odComboBoxEdit set,
  // which lets a handler tell the closed face from a row.
  EXPECT_EQ(dessins.Journal, "L1?");
}

}  // namespace
