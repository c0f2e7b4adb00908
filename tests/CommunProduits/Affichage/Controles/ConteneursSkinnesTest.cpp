/*
 * Checks skinned containers on shown forms: a scroll box that reports resizes and scrolling, a
 * page control whose tab height follows the screen's dpi, and a tool bar that paints its buttons
 * by state. Each test builds its controls under a form made by Fiche, drives them through
 * properties and window messages, then reads back counters, positions or pixels. Resize reports
 * come late, so the scroll box test has to let the clock run with Attendre before it counts them.
 */
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

class ConteneursSkinnes : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  TForm* Fiche(int32_t AX) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(AX, 100, 500, 300);
    fiche->Show();
    return fiche;
  }
};

TEST_F(ConteneursSkinnes, LaBoiteSignaleLaFinDUneRafaleDeTaillesEtSesDefilements) {
  TForm* fiche = Fiche(100);
  auto* boite = CreerComposant<TKzScrollBox>(fiche);
  boite->SetParent(fiche);
  boite->SetBounds(10, 10, 200, 100);
  auto* contenu = CreerComposant<TPanel>(boite);
  contenu->SetParent(boite);
  contenu->SetBounds(0, 0, 150, 400);
  Application()->ProcessMessages();
  Attendre(20);
  int appels = 0;
  struct TCompteur {
    int& Appels;
    void Compter(TObject*) { ++Appels; }
    void Epingler(TObject*, TScrollCode, int32_t& APosition) { APosition = 0; }
  } compteur{appels};
  boite->OnPostResize = TNotifyEvent(&compteur, &TCompteur::Compter);
  // Widths 200 to 209 with no wait between them make one burst: nothing is reported until the
  // clock moves on, then one call for all ten.
  for (int i = 0; i < 10; ++i) boite->SetBounds(10, 10, 200 + i, 100);
  EXPECT_EQ(appels, 0);
  Attendre(10);
  EXPECT_EQ(appels, 1);
  // Resized while hidden, the box has reported by the time it is shown again, without any wait.
  boite->SetVisible(false);
  boite->SetBounds(10, 10, 250, 100);
  boite->SetVisible(true);
  EXPECT_EQ(appels, 2);

  ASSERT_TRUE(boite->GetVertScrollBar()->IsScrollBarVisible());
  boite->Perform(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_GT(boite->GetVertScrollBar()->GetPosition(), 0);
  // The thumb's codes carry the position the handler sets.
  boite->OnVScroll = TScrollEvent(&compteur, &TCompteur::Epingler);
  // The high word carries a thumb position of 200; Epingler writes 0 through its reference, and
  // the box must scroll to the handler's value.
  boite->Perform(WM_VSCROLL, SB_THUMBPOSITION | (200 << 16));
  EXPECT_EQ(boite->GetVertScrollBar()->GetPosition(), 0);
  EXPECT_EQ(contenu->GetTop(), 0);
}

TEST_F(ConteneursSkinnes, LesOngletsFontTrentePixelsSurLEcran144) {
  TForm* fiche = Fiche(100);
  auto* pages = CreerComposant<TKzPageControl>(fiche);
  pages->SetParent(fiche);
  EXPECT_EQ(pages->TabHeight, 20);
  fiche->SetBounds(2000, 100, 500, 300);
  ASSERT_EQ(fiche->GetCurrentPPI(), 144);
  // 20 * 144 / 96 = 30.
  EXPECT_EQ(pages->TabHeight, 30);
}

TEST_F(ConteneursSkinnes, LesBoutonsDeLaBarreSelonLeurEtat) {
  TForm* fiche = Fiche(100);
  auto* barre = CreerComposant<TKzToolBar>(fiche);
  barre->SetParent(fiche);
  barre->SetAlign(alTop);
  barre->ShowCaptions = true;
  barre->CouleurTexte = clWhite;
  TToolButton* boutons[2];
  for (auto*& bouton : boutons) {
    bouton = CreerComposant<TToolButton>(barre);
    bouton->SetParent(barre);
    bouton->SetCaption(u"Fichier");
  }
  boutons[1]->SetEnabled(false);
  boutons[0]->Perform(CM_MOUSEENTER);
  ASSERT_TRUE(boutons[0]->Hot());
  TBitmap image;
  image.SetSize(barre->GetWidth(), barre->GetHeight());
  barre->PaintTo(image.GetCanvas(), 0, 0);
  TCanvas& canevas = *image.GetCanvas();
  // The same spot near the corner of each button: the dark colour under the hot one, the bar's own
  // background under the disabled one.
  EXPECT_EQ(canevas.GetPixel(boutons[0]->GetLeft() + 2, 2), barre->JeuCouleurs.CouleurFoncee);
  EXPECT_EQ(canevas.GetPixel(boutons[1]->GetLeft() + 2, 2), barre->CouleurFond);
  // The whole disabled button is scanned, and one exact match is enough.
  bool moyen = false;
  for (int32_t y = 0; y < boutons[1]->GetHeight(); ++y)
    for (int32_t x = boutons[1]->GetLeft(); x < boutons[1]->GetLeft() + boutons[1]->GetWidth(); ++x)
      moyen |= canevas.GetPixel(x, y) == barre->JeuCouleurs.CouleurMoyen;
  EXPECT_TRUE(moyen);
}

}  // namespace
