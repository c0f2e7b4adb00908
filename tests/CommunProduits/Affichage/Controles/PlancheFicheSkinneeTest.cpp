// One skinned window holding the labels of the six looks, a group of right-aligned buttons, an
// edit façade, a scroll bar, a track bar and a group box, grabbed with skins 0 and 1, light and
// dark, at 96 and 144 dpi; and a frame holding a page control, a tool bar, a splitter and a group
// box at both dpi (kept by CI in the capture folder).

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/Separateurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class PlancheFicheSkinnee : public TBoucleFichesEssai {};

TEST_F(PlancheFicheSkinnee, SkinsClairSombreEtDeuxDpi) {
  // The two skins belong to a component of their own, not to a form: each pass destroys its form,
  // while the skins must last through all eight passes.
  TComponent* proprietaire = CreerComposant<TComponent>(nullptr);
  TKzSkinData* skins[2] = {CreerComposant<TKzSkinData>(proprietaire),
                           CreerComposant<TKzSkinData>(proprietaire)};
  // Skin 0 keeps the colours it was created with and skin 1 takes the predefined set at index 9. A
  // list of fewer than ten sets would make at() throw here.
  skins[1]->SetJeuCouleurs(JeuxCouleursPredefinis().at(9));
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      for (int skin = 0; skin < 2; ++skin) {
        // Built before the form and destroyed at the end of the pass, after Detruire(fiche), so
        // the form is created, painted and freed under one theme.
        const TThemeEssai theme(sombre);
        auto* fiche = CreerComposant<TKzSkinForm>(nullptr, CreateNew, u"Planche", -1);
        // The left position picks the screen: 100 lies on the 96 dpi screen and 2000 on the 144
        // dpi one. The form has no owner, so each pass must free it itself.
        fiche->SetBounds(dpi == 96 ? 100 : 2000, 100, 420, 260);
        fiche->Show();
        // An ASSERT, not an EXPECT: every size below is scaled from dpi, so a form on the wrong
        // screen would give a meaningless capture under a misleading name.
        ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
        // The skin is set on the form while it is still empty, and none of the controls created
        // below is given one directly.
        fiche->SetKzSkinData(skins[skin]);
        // Scales a 96 dpi measure to the current dpi. The product comes before the division, or
        // 144 / 96 would already truncate to 1. At 144 dpi v(8) gives 12, v(69) gives 103 (from
        // 103.5) and v(-11) gives -16, since the division rounds towards zero.
        const auto v = [dpi](int32_t AValeur) { return AValeur * dpi / 96; };
        const TypeLblStyle styles[] = {lDefault,         lHyperText, lBaseConnaissance,
                                       LMainInformation, lDark,      lWarning};
        int32_t y = v(8);
        for (const TypeLblStyle style : styles) {
          auto* libelle = CreerComposant<TKzLabel>(fiche);
          libelle->SetParent(fiche);
          libelle->SetLblStyle(style);
          libelle->GetFont()->SetHeight(v(-11));
          // The enumerator's value is added to the character 0 to give a single digit, which holds
          // only while the styles' values stay below 10.
          libelle->SetCaption(u"Libellé & style " + String(1, u'0' + style));
          libelle->SetBounds(v(8), y, v(180), v(16));
          y += v(20);
        }
        // x is the right edge of the next button, so the row is built from right to left. At 96
        // dpi the first button runs from 331 to 400, and if it stays there the next one ends at
        // 331 - 6 = 325.
        int32_t x = v(400);
        for (const char16_t* legende : {u"Annuler", u"OK", u"Appliquer"}) {
          auto* bouton = CreerComposant<TKzButton>(fiche);
          bouton->SetParent(fiche);
          bouton->SetBounds(x - v(69), v(220), v(69), v(22));
          bouton->SetCaption(legende);
          // The three buttons share index 1, which puts them in one alignment group. x is then
          // read back from the button's own left, so the next one follows its real place.
          bouton->SetGroupeAlignementIndex(1);
          x = bouton->GetLeft() - v(6);
        }
        auto* facade = CreerComposant<TKzPanelEdit>(fiche);
        facade->SetParent(fiche);
        facade->SetCaption(u"08:30");
        facade->SetBounds(v(220), v(8), v(120), 0);
        auto* barre = CreerComposant<TKzScrollBar>(fiche);
        barre->SetParent(fiche);
        barre->SetBounds(v(220), v(40), v(180), v(17));
        barre->SetParams(30, 0, 100);
        auto* curseur = CreerComposant<TKzTrackBar>(fiche);
        curseur->SetParent(fiche);
        curseur->SetBounds(v(220), v(70), v(180), v(30));
        auto* groupe = CreerComposant<TKzGroupBox>(fiche);
        groupe->SetParent(fiche);
        groupe->SetCaption(u"Groupe");
        groupe->SetBounds(v(220), v(110), v(180), v(90));
        TBitmap image;
        image.SetSize(fiche->GetWidth(), fiche->GetHeight());
        fiche->PaintTo(image.GetCanvas(), 0, 0);
        // Skin, theme and dpi all enter the name, as in fiche-skin1-sombre-144.png. Dropping one
        // of them would let a pass reuse the name of another.
        const std::string nom = "fiche-skin" + std::to_string(skin) + (sombre ? "-sombre-" : "-clair-") +
                                std::to_string(dpi) + ".png";
        Capturer(image, nom);
        // Pixel (1, 1), in the corner away from the controls, serves as the background colour. The
        // check only proves that something else was painted; the look itself is judged on the
        // capture.
        EXPECT_FALSE(IsRectEmpty(BornesEncre(image, image.GetCanvas()->GetPixel(1, 1))));
        Detruire(fiche);
      }
    }
  }
  // The skins go last, once no form is left that uses them.
  Detruire(proprietaire);
}

TEST_F(PlancheFicheSkinnee, UnCadreDePagesBarreSeparateurEtGroupe) {
  for (const int32_t dpi : {96, 144}) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(dpi == 96 ? 100 : 2000, 100, 400, 260);
    fiche->Show();
    ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
    auto* cadre = CreerComposant<TKzSkinFrame>(fiche);
    cadre->SetParent(fiche);
    cadre->SetAlign(alClient);
    auto* barre = CreerComposant<TKzToolBar>(cadre);
    barre->SetParent(cadre);
    barre->SetAlign(alTop);
    barre->ShowCaptions = true;
    // The three bytes are equal, so this is the same grey whether the value is read as RGB or as
    // BGR.
    barre->CouleurTexte = 0x4B4B4B;
    for (const char16_t* legende : {u"Fichier", u"Édition", u"Affichage"}) {
      auto* bouton = CreerComposant<TToolButton>(barre);
      bouton->SetParent(barre);
      bouton->SetCaption(legende);
    }
    auto* groupe = CreerComposant<TKzGroupBox>(cadre);
    groupe->SetParent(cadre);
    groupe->SetCaption(u"Filtres");
    // The width is set before the alignment, as a left-aligned control keeps its width and has its
    // height stretched. A form 400 wide gives 400 / 3 = 133.
    groupe->SetWidth(fiche->GetWidth() / 3);
    groupe->SetAlign(alLeft);
    auto* separateur = CreerComposant<TKzSplitter>(cadre);
    separateur->SetParent(cadre);
    // Left-aligned siblings are placed in the order of their left positions. One pixel past the
    // group's width, 134 for a group of 133, makes the splitter dock to the right of the group and
    // not before it.
    separateur->SetLeft(groupe->GetWidth() + 1);
    separateur->SetAlign(alLeft);
    auto* pages = CreerComposant<TKzPageControl>(cadre);
    pages->SetParent(cadre);
    // Client alignment takes what the bar, the group and the splitter leave free.
    pages->SetAlign(alClient);
    for (const char16_t* titre : {u"Semaine", u"Mois"}) {
      auto* page = CreerComposant<TTabSheet>(pages);
      // A sheet joins through SetPageControl, not through SetParent as the other controls do.
      page->SetPageControl(pages);
      page->SetCaption(titre);
    }
    TBitmap image;
    image.SetSize(fiche->GetWidth(), fiche->GetHeight());
    fiche->PaintTo(image.GetCanvas(), 0, 0);
    Capturer(image, "cadre-pages-" + std::to_string(dpi) + ".png");
    // The same 8 pixels are expected at both dpi: the splitter's width is not scaled.
    EXPECT_EQ(separateur->GetWidth(), 8);
    // Every caption fits its button: the last one too, captioned after it joined the bar, and all
    // of them once the form moves to the 144 dpi screen and the bar's font grows.
    const auto legendesTiennent = [barre](int32_t ADpi) {
      // The canvas must carry the bar's current font before TextWidth is called. It is set again
      // on each call because the font changes between the two calls of the 96 dpi pass.
      barre->GetCanvas()->SetFont(*barre->GetFont());
      for (int32_t i = 0; i < barre->GetControlCount(); ++i) {
        const TControl& bouton = *barre->GetControls(i);
        EXPECT_GT(bouton.GetWidth(), barre->GetCanvas()->TextWidth(bouton.GetCaption()))
            << EnUtf8(bouton.GetCaption()) << " at " << ADpi << " dpi";
      }
    };
    legendesTiennent(dpi);
    // Only the pass that starts at 96 dpi has a change of screen to make; the other one is already
    // on the 144 dpi screen.
    if (dpi == 96) {
      fiche->SetLeft(2000);
      EXPECT_EQ(fiche->GetCurrentPPI(), 144);
      legendesTiennent(144);
    }
    Detruire(fiche);
  }
}

}  // namespace
