/*
 * Checks the standard controls in their Kz variants: buttons that size themselves to their
 * caption, a scroll bar with start and end events, and an edit of fixed height. The fixture shows
 * one form at 96 dpi and Controle places a control on it; moving that form, or opening another,
 * beyond x = 2000 gives 144 dpi. Sizes are compared with text measured in the control's own font,
 * not with fixed widths. Delayed events depend on the fixture's clock, which Attendre moves
 * forward.
 */
#include "CommunProduits/Affichage/Controles/ControlesStd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

class ControlesStd : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  ControlesStd() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 600, 300);
    FFiche->Show();
  }
  template <class T>
  T* Controle(TRect ABornes) {
    // The form is passed as owner, so the tests keep plain pointers and delete nothing.
    T* controle = CreerComposant<T>(FFiche);
    controle->SetParent(FFiche);
    controle->SetBoundsRect(ABornes);
    return controle;
  }
  TForm* FFiche = nullptr;
  std::vector<std::string> FJournal;
};

TEST_F(ControlesStd, LeBoutonSeDimensionneSelonSaLegende) {
  auto* bouton = Controle<TKzButton>(Bounds(300, 10, 69, 22));
  bouton->SetCaption(u"OK");
  // A short caption leaves the width at 69, which acts as a minimum.
  EXPECT_EQ(bouton->GetBoundsRect(), Bounds(300, 10, 69, 22));
  const String longue = u"Enregistrer et fermer la fenêtre";
  bouton->SetCaption(longue);
  // The caption measured in the font's points at the button's 96 dpi.
  const int32_t largeur = 30 + TailleTexteAuDPI(bouton->GetFont(), longue, 96).cx;
  EXPECT_EQ(bouton->GetWidth(), largeur);
  // The button grows to the left: its right edge stays at 300 + 69 = 369.
  EXPECT_EQ(bouton->GetLeft() + bouton->GetWidth(), 300 + 69);
}

// Moved to the 144-dpi screen, each button measures its caption in the new font at the new dpi;
// the scaled right edge stays where it was.
TEST_F(ControlesStd, LeBoutonSeMesureAuNouveauDpi) {
  const StringView legendes[] = {u"OK", u"Annuler ma demande", u"Demander des jetons OAuth",
                                 u"Actualiser les jetons OAuth"};
  std::vector<TKzButton*> boutons;
  for (const StringView legende : legendes) {
    const int32_t haut = 10 + 30 * static_cast<int32_t>(boutons.size());
    boutons.push_back(Controle<TKzButton>(Bounds(300, haut, 69, 22)));
    boutons.back()->SetCaption(legende);
  }
  FFiche->SetLeft(2100);
  ASSERT_EQ(FFiche->GetCurrentPPI(), 144);
  for (size_t i = 0; i < boutons.size(); ++i) {
    SCOPED_TRACE(EnUtf8(legendes[i]));
    TKzButton& bouton = *boutons[i];
    // The margins become 30 * 1.5 = 45, and the least width 69 * 1.5 = 103.5, cut to 103.
    EXPECT_EQ(bouton.GetWidth(),
              std::max(45 + TailleTexteAuDPI(bouton.GetFont(), legendes[i], 144).cx, 103));
    // 369 * 1.5 = 553.5, which MulDiv rounds to 554. The scaled left edge plus 103 would give 450
    // + 103 = 553, so the right edge has to be scaled on its own.
    EXPECT_EQ(bouton.GetLeft() + bouton.GetWidth(), MulDiv(300 + 69, 144, 96));
  }
}

// Where the shield lies, whole, in the button's row, its top at ATop: the leftmost column where at
// least nine in ten of its opaque pixels are found, -1 when nowhere.
int32_t ColonneBouclier(TButton& ABouton, TBitmap& ABouclier, int32_t ATop) {
  TBitmap image;
  image.SetSize(ABouton.GetWidth(), ABouton.GetHeight());
  ABouton.PaintTo(image.GetCanvas(), 0, 0);
  for (int32_t x = 0; x + ABouclier.GetWidth() <= image.GetWidth(); ++x) {
    int opaques = 0, trouves = 0;
    for (int32_t y = 0; y < ABouclier.GetHeight(); ++y)
      for (int32_t i = 0; i < ABouclier.GetWidth(); ++i) {
        const TColor c = ABouclier.GetCanvas()->GetPixel(i, y);
        // Black counts as transparent in the shield's picture and is left out of both totals.
        if (c == clBlack) continue;
        ++opaques;
        trouves += image.GetCanvas()->GetPixel(x + i, ATop + y) == c;
      }
    // Nine tenths in whole numbers: 100 opaque pixels need 90 matches. Without the first
    // condition, a picture with no opaque pixel would match at column 0.
    if (opaques > 0 && trouves * 10 >= opaques * 9) return x;
  }
  return -1;
}

// A button that asks for root's rights: the shield before its caption, the two centred, the
// button wider by it toward its group's side; greyed with the button; gone when no longer asked.
TEST_F(ControlesStd, LeBoutonQuiDemandeLesDroitsPorteLeBouclierAvantSaLegende) {
  auto* bouton = Controle<TKzButton>(Bounds(100, 200, 69, 22));
  bouton->SetCaption(u"Copier ces paramètres");
  const TRect sans = bouton->GetBoundsRect();
  TBitmap bouclier;
  ASSERT_TRUE(ChargerIconeBouclierUAC(bouclier));
  // The search must fail before the shield is asked for, which shows that the caption alone isn't
  // mistaken for it.
  EXPECT_EQ(ColonneBouclier(*bouton, bouclier, (sans.Height() - 16) / 2), -1);

  bouton->SetElevationRequired(true);
  EXPECT_TRUE(bouton->GetElevationRequired());
  // 16 pixels of picture and 4 of gap, added on the left since the right edge stays put.
  EXPECT_EQ(bouton->GetWidth(), sans.Width() + 16 + 4);
  EXPECT_EQ(bouton->GetLeft() + bouton->GetWidth(), sans.Right);
  const int32_t colonne = ColonneBouclier(*bouton, bouclier, (bouton->GetHeight() - 16) / 2);
  // 15 pixels of margin, then the picture, 4 pixels and the caption.
  EXPECT_EQ(colonne, 15);

  bouton->SetEnabled(false);
  EXPECT_EQ(ColonneBouclier(*bouton, bouclier, (bouton->GetHeight() - 16) / 2), -1) << "greyed";
  bouton->SetEnabled(true);
  bouton->SetElevationRequired(false);
  EXPECT_EQ(bouton->GetBoundsRect(), sans);
  EXPECT_EQ(bouton->GetImages(), nullptr);
}

TEST_F(ControlesStd, UnGroupeSeRangeAGaucheDuBoutonQuiGrandit) {
  TKzButton* boutons[3];
  for (int i = 0; i < 3; ++i) {
    boutons[i] = Controle<TKzButton>(Bounds(100 + i * 150, 50, 69, 22));
    boutons[i]->SetCaption(u"OK");
    boutons[i]->SetGroupeAlignementIndex(1);
  }
  auto* autre = Controle<TKzButton>(Bounds(520, 50, 69, 22));
  autre->SetGroupeAlignementIndex(2);
  // The last button grows leftward from its right edge at 469 and the rest of group 1 lines up
  // beside it with gaps of 6 pixels, although they were placed 150 apart. The button of group 2
  // stays at 520.
  boutons[2]->SetCaption(u"Enregistrer");
  const TRect grand = boutons[2]->GetBoundsRect();
  EXPECT_GT(grand.Width(), 69);
  EXPECT_EQ(grand.Right, 400 + 69);
  EXPECT_EQ(boutons[1]->GetLeft() + boutons[1]->GetWidth(), grand.Left - 6);
  EXPECT_EQ(boutons[0]->GetLeft() + boutons[0]->GetWidth(), boutons[1]->GetLeft() - 6);
  EXPECT_EQ(autre->GetLeft(), 520);

  const TRect avant = boutons[0]->GetBoundsRect();
  // Set on one button, the alignment reaches its whole group and no other; by itself it moves
  // nothing.
  boutons[2]->SetGroupeAlignement(taLeftJustify);
  for (TKzButton* bouton : boutons) EXPECT_EQ(bouton->GetGroupeAlignement(), taLeftJustify);
  EXPECT_EQ(autre->GetGroupeAlignement(), taRightJustify);
  EXPECT_EQ(boutons[0]->GetBoundsRect(), avant);
}

TEST_F(ControlesStd, LaBarreAnnonceLeDebutEtLaFinDuDefilement) {
  auto* barre = Controle<TKzScrollBar>(Bounds(10, 100, 200, 20));
  barre->SetParams(0, 0, 100);
  const auto code = [&](TScrollCode ACode) {
    int32_t position = barre->GetPosition();
    // The cast selects the OnScroll of TScrollBar even if the derived class has a member of that
    // name; the position is passed by reference, hence the local variable.
    static_cast<TScrollBar*>(barre)->OnScroll(barre, ACode, position);
  };
  struct TFin {
    std::vector<std::string>& Journal;
    void Debut(TObject*) { Journal.push_back("debut"); }
    void Fin(TObject*) { Journal.push_back("fin"); }
  } fin{FJournal};
  barre->OnBeginScroll = TNotifyEvent(&fin, &TFin::Debut);
  barre->OnEndScroll = TNotifyEvent(&fin, &TFin::Fin);
  code(scLineDown);
  code(scEndScroll);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"debut", "fin"}));

  FJournal.clear();
  for (int i = 0; i < 3; ++i) code(scLineDown);
  // With no scEndScroll, the end comes from a delay: still pending after 200, reached by 250. The
  // three scrolls share a single start.
  Attendre(200);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"debut"}));
  Attendre(50);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"debut", "fin"}));
}

TEST_F(ControlesStd, UnChangementRefuseNeSeSignalePas) {
  auto* barre = Controle<TKzScrollBar>(Bounds(10, 100, 200, 20));
  barre->SetParams(0, 0, 100);
  int changements = 0;
  bool accepter = false;
  struct TEcoute {
    int& Changements;
    bool& Accepter;
    void Avant(TObject*, bool& AAccept) { AAccept = Accepter; }
    void Apres(TObject*) { ++Changements; }
  } ecoute{changements, accepter};
  barre->OnBeforeChange = TOnBeforeChange(&ecoute, &TEcoute::Avant);
  barre->OnChange = TNotifyEvent(&ecoute, &TEcoute::Apres);
  // A refusal holds back OnChange, not the move: the position still becomes 10.
  barre->SetPosition(10);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(barre->GetPosition(), 10);
  accepter = true;
  barre->SetPosition(20);
  EXPECT_EQ(changements, 1);
  barre->SetPositionSansEvenement(30);
  EXPECT_EQ(changements, 1);

  barre->SetPageSize(40);
  // With a maximum of 20, the 30 given last isn't kept as the page size, which drops from 40 to 0.
  barre->SetParametres(0, 20, 0, 30);
  EXPECT_EQ(barre->GetPageSize(), 0);
  EXPECT_EQ(barre->GetMax(), 20);
}

TEST_F(ControlesStd, LeChampDeFacadeGardeVingtPixelsDeHaut) {
  auto* champ = Controle<TKzPanelEdit>(Bounds(10, 150, 120, 50));
  // 50 was asked for and 20 is kept; on the 144 dpi form below, 10 is asked for and 20 * 1.5 = 30
  // is kept.
  EXPECT_EQ(champ->GetHeight(), 20);
  const TRect edition = champ->RectEdition(0);
  EXPECT_EQ(edition.Left, 3);
  EXPECT_EQ(edition.Right, champ->GetClientWidth() - 3);

  TForm* grande = nullptr;
  Application()->CreateForm(grande);
  grande->SetBounds(2000, 100, 300, 200);
  grande->Show();
  auto* champ144 = CreerComposant<TKzPanelEdit>(grande);
  champ144->SetParent(grande);
  champ144->SetBounds(10, 10, 100, 10);
  EXPECT_EQ(champ144->GetHeight(), 30);
}

}  // namespace
