// A switch between the light and dark themes while a form is open: every control of it, standard
// or skinned, reads its colours from the new theme, not only those that read the theme at each
// painting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionEntier.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/Separateurs.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/EditionsRiches.h"
#include "CommunProduits/Affichage/Plateforme/Memos.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

class ChangementTheme : public TBoucleFichesEssai {};

// What a control took from the theme it was made in: its background and its text colour, each
// TCouleursPrisesDuTheme's field or its own.
struct TCouleursControle {
  TControl* Controle;
  std::string Nom;
  TColor TCouleursPrisesDuTheme::*Fond;   // null: a colour of its own
  TColor TCouleursPrisesDuTheme::*Texte;  // null: a colour of its own
  TColor Propre;
};

template <class T>
T* Placer(TWinControl* AParent, int32_t AIndex) {
  T* controle = CreerComposant<T>(AParent);
  controle->SetParent(AParent);
  controle->SetBounds(8 + (AIndex % 4) * 100, 8 + (AIndex / 4) * 40, 90, 30);
  return controle;
}

// Scrolling controls whose vertical bar shows, in the row below the others.
template <class T>
T* PlacerDefilant(TWinControl* AParent, int32_t AIndex) {
  T* controle = CreerComposant<T>(AParent);
  controle->SetParent(AParent);
  controle->SetBounds(8 + AIndex * 100, 210, 90, 120);
  return controle;
}

template <class T>
T* BoiteAvecContenu(TWinControl* AParent, int32_t AIndex) {
  T* boite = PlacerDefilant<T>(AParent, AIndex);
  auto* contenu = CreerComposant<TPanel>(boite);
  contenu->SetParent(boite);
  contenu->SetBounds(0, 0, 60, 400);
  return boite;
}

// The share of dark pixels down the middle of the vertical scroll bar of AControle, a child of
// the form painted in AImage: its middle third, half a bar's width in from the right edge and
// its frame.
double PartSombreBarre(TBitmap& AImage, const TControl& AControle) {
  const int32_t x =
      AControle.GetLeft() + AControle.GetWidth() - 3 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  const int32_t haut = AControle.GetTop() + AControle.GetHeight() / 3;
  const int32_t bas = AControle.GetTop() + 2 * AControle.GetHeight() / 3;
  int32_t sombres = 0;
  for (int32_t y = haut; y < bas; ++y) {
    const TColor pixel = AImage.GetCanvas()->GetPixel(x, y);
    const int32_t luminance =
        (299 * (pixel & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * ((pixel >> 16) & 0xFF)) / 1000;
    if (luminance < 0x80) ++sombres;
  }
  return static_cast<double>(sombres) / (bas - haut);
}

TEST_F(ChangementTheme, EveryControlOfAnOpenFormReadsTheNewThemesColours) {
  auto* fiche = CreerComposant<TKzSkinForm>(nullptr, CreateNew, u"Thème", -1);
  fiche->SetBounds(100, 100, 420, 420);
  int32_t i = 0;
  std::vector<TControl*> controles = {
      Placer<TKzLabel>(fiche, i++),     Placer<TKzButton>(fiche, i++),
      Placer<TKzPanelEdit>(fiche, i++), Placer<TKzScrollBar>(fiche, i++),
      Placer<TKzTrackBar>(fiche, i++),  Placer<TKzGroupBox>(fiche, i++),
      Placer<TKzScrollBox>(fiche, i++), Placer<TKzEditEntier>(fiche, i++),
      Placer<TKzLineSep>(fiche, i++),   Placer<TButton>(fiche, i++),
      Placer<TEdit>(fiche, i++),        Placer<TCheckBox>(fiche, i++),
      Placer<TListBox>(fiche, i++),     Placer<TComboBox>(fiche, i++),
      Placer<TPanel>(fiche, i++),       Placer<TLabel>(fiche, i++)};
  // A message's background, and a colour of the program's own that stays.
  auto* message = Placer<TPanel>(fiche, i++);
  message->SetColor(GetCouleurFondMessage());
  auto* propre = Placer<TPanel>(fiche, i++);
  propre->SetColor(0x2060A0);
  propre->GetFont()->SetColor(0x102030);
  controles.push_back(message);
  controles.push_back(propre);
  // The scroll bars the layer paints, and those of the toolkit's text widgets.
  auto* liste = PlacerDefilant<TListBox>(fiche, 2);
  for (int32_t ligne = 0; ligne < 40; ++ligne) liste->GetItems()->Add(u"Ligne");
  auto* memo = PlacerDefilant<TMemo>(fiche, 3);
  memo->SetScrollBars(ssVertical);
  const std::vector<std::pair<TControl*, std::string>> defilants = {
      {BoiteAvecContenu<TKzScrollBox>(fiche, 0), "TKzScrollBox's bar"},
      {BoiteAvecContenu<TScrollBox>(fiche, 1), "TScrollBox's bar"},
      {liste, "TListBox's bar"},
      {memo, "TMemo's bar"}};
  fiche->Show();
  Application()->ProcessMessages();

  // Each control's colours in the light theme say which it took from it.
  const TCouleursPrisesDuTheme clair = CouleursPrisesDuTheme(false);
  std::vector<TCouleursControle> attendus;
  attendus.push_back(
      {fiche, "form", &TCouleursPrisesDuTheme::Fond, &TCouleursPrisesDuTheme::Texte, clNone});
  for (TControl* controle : controles) {
    TCouleursControle attendu{controle, EnUtf8(controle->ClassName()), nullptr, nullptr,
                              controle->GetColor()};
    if (controle->GetColor() == clair.Fond) attendu.Fond = &TCouleursPrisesDuTheme::Fond;
    if (controle->GetColor() == clair.FondMessage)
      attendu.Fond = &TCouleursPrisesDuTheme::FondMessage;
    if (controle->GetFont()->GetColor() == clair.Texte)
      attendu.Texte = &TCouleursPrisesDuTheme::Texte;
    attendus.push_back(attendu);
  }
  EXPECT_EQ(attendus.back().Fond, nullptr);
  EXPECT_EQ(attendus.back().Texte, nullptr);

  for (const bool sombre : {true, false}) {
    const TThemeEssai theme(sombre);
    Application()->ProcessMessages();
    const TCouleursPrisesDuTheme couleurs = CouleursPrisesDuTheme(sombre);
    for (const TCouleursControle& attendu : attendus) {
      const std::string cas = attendu.Nom + (sombre ? ", dark" : ", light");
      EXPECT_EQ(attendu.Controle->GetColor(),
                attendu.Fond ? couleurs.*attendu.Fond : attendu.Propre)
          << cas;
      if (attendu.Texte) {
        EXPECT_EQ(attendu.Controle->GetFont()->GetColor(), couleurs.*attendu.Texte) << cas;
      }
    }
    EXPECT_EQ(propre->GetFont()->GetColor(), 0x102030u) << "a text colour of its own stays";
    // Painted with it: the form below its controls is the new background.
    TBitmap image;
    image.SetSize(fiche->GetWidth(), fiche->GetHeight());
    fiche->PaintTo(image.GetCanvas(), 0, 0);
    EXPECT_EQ(image.GetCanvas()->GetPixel(fiche->GetWidth() / 2, fiche->GetHeight() - 30),
              couleurs.Fond)
        << (sombre ? "dark" : "light");
    for (const auto& [controle, nom] : defilants) {
      const double part = PartSombreBarre(image, *controle);
      EXPECT_TRUE(sombre ? part > 0.9 : part < 0.1)
          << nom << (sombre ? ", dark: " : ", light: ") << part << " of it dark";
    }
    image.SaveToFile(String((DossierCaptures() / (sombre ? "changement-theme-sombre.png"
                                                         : "changement-theme-clair.png"))
                                .u16string()));
  }
  Detruire(fiche);
}

}  // namespace
