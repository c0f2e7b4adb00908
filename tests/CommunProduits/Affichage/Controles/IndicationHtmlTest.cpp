/*
 * Checks a hint window that shows plain or HTML text: how wide it lays the text out, how it cuts
 * what is too tall, where it lands near a screen corner and when it draws again. Most tests call
 * CalcHintRect, which returns the rectangle and leaves the picture in Image() and the layout in
 * Document(), then read pixels or counters. The form must first stand on the monitor of the wanted
 * dpi, because the widths scale with it. The last test goes through the application's own hint
 * path instead.
 */
#include "CommunProduits/Affichage/Controles/IndicationHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// The numbers keep the words distinct, and the space after each one, the last included, gives the
// layout a place to break: Mots(2) is "mot0 mot1 ".
String Mots(int ANombre) {
  String texte;
  for (int i = 0; i < ANombre; ++i) texte += u"mot" + DepuisUtf8(std::to_string(i)) + u" ";
  return texte;
}

// The main form, active, on the screen of the dpi asked; one hint window.
class IndicationHtmlTest : public TBoucleFichesEssai {
 protected:
  IndicationHtmlTest() {
    Application()->CreateForm(FFiche);
    FFenetre = CreerComposant<TKzHintCommun>(FFiche);
    Placer(96);
  }
  // The work areas are set per monitor and not held by the fixture, so both are reset here.
  // Otherwise the 300-pixel-high area of one test would reach the next.
  ~IndicationHtmlTest() override {
    DefinirZoneTravailMoniteur(0, nullptr);
    DefinirZoneTravailMoniteur(1, nullptr);
  }
  // The dpi follows from the form's left edge: 100 is on the 96 dpi monitor, 2000 on the 144 dpi
  // one, which starts at x = 1920. A failed ASSERT leaves only this method, and the calling test
  // goes on.
  void Placer(int32_t ADpi) {
    FFiche->SetBounds(ADpi == 96 ? 100 : 2000, 100, 300, 200);
    FFiche->Show();
    SetActiveWindow(FFiche->GetHandle());
    // Pending messages are handled before the checks, so that the move and the activation have
    // taken effect.
    Application()->ProcessMessages();
    ASSERT_EQ(FFiche->GetCurrentPPI(), ADpi);
    ASSERT_EQ(Screen()->GetActiveForm(), FFiche);
  }
  // A TColor keeps red in its lowest byte, so 0x0000FF is pure red and not blue.
  static bool Rouge(TBitmap& AImage, int32_t AX, int32_t AY) {
    return ColorToRGB(AImage.GetCanvas()->GetPixel(AX, AY)) == 0x0000FF;
  }

  TForm* FFiche = nullptr;
  TKzHintCommun* FFenetre = nullptr;
};

TEST_F(IndicationHtmlTest, LargeurDeMiseEnPageSelonLeCrochetEtLeDpi) {
  // Widths are given for 96 dpi and scaled: 300 * 144 / 96 = 450. Without a width in the marker
  // 450 applies, which becomes 675 at 144 dpi.
  const struct {
    int32_t Crochet;  // 0: none
    int32_t Dpi;
    int32_t Largeur;
  } cas[] = {{300, 96, 300}, {300, 144, 450}, {0, 96, 450}, {0, 144, 675}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Crochet) + " at " + std::to_string(c.Dpi));
    Placer(c.Dpi);
    const String texte =
        c.Crochet ? MarquerTexteHtml(Mots(200), c.Crochet) : String(kMarqueurHtml) + Mots(200);
    const TRect rect = FFenetre->CalcHintRect(10000, texte, nullptr);
    // Wrapped words fill the width but the last one.
    EXPECT_LE(rect.Width(), c.Largeur);
    // The lower bound shows that the text really wrapped at the limit: for 675 the width must be
    // from 608 to 675.
    EXPECT_GT(rect.Width(), c.Largeur * 9 / 10);
  }
}

TEST_F(IndicationHtmlTest, UnTexteSimpleRevientALaLigneAuPlusEtroitDesDeuxLimites) {
  for (const int32_t dpi : {96, 144}) {
    Placer(dpi);
    const int32_t marges = 2 * ValeurSelonDPI(3, dpi);
    for (const int32_t maximum : {200, 2000}) {
      // The caller's maximum is taken in pixels as it is, while the 450 is scaled. At 144 dpi the
      // limits are therefore 200 and 675, so each of the two wins once.
      const int32_t limite = std::min(maximum, ValeurSelonDPI(450, dpi));
      const TRect rect = FFenetre->CalcHintRect(maximum, Mots(200), nullptr);
      EXPECT_LE(rect.Width(), limite + marges) << dpi << " " << maximum;
      EXPECT_GT(rect.Width(), limite * 9 / 10) << dpi << " " << maximum;
    }
  }
}

TEST_F(IndicationHtmlTest, TropHautPourLaZoneDeTravailCoupeAvecLaBarreEtLaFleche) {
  const TRect zone{0, 0, 1920, 300};
  DefinirZoneTravailMoniteur(0, &zone);
  String lignes;
  // Forty lines ended by a break are far taller than the 300 pixels of the work area, whatever the
  // width.
  for (int i = 0; i < 40; ++i) lignes += Mots(8) + u"<br>";
  const TRect rect = FFenetre->CalcHintRect(10000, MarquerTexteHtml(lignes, 0), nullptr);
  EXPECT_EQ(rect.Height(), 300 - FFenetre->Document().GetLineSpacingPx());
  TBitmap& image = FFenetre->Image();
  Capturer(image, "indication-trop-haute.png");
  const int32_t h = image.GetHeight();
  // The bar takes rows h - 6 to h - 4 and starts 50 pixels from the left, ending before the last
  // 50 on the right. The probes sit just inside and just outside these edges, so a shift of one
  // pixel fails.
  EXPECT_TRUE(Rouge(image, 50, h - 6));
  EXPECT_TRUE(Rouge(image, 50, h - 4));
  EXPECT_FALSE(Rouge(image, 49, h - 5));
  EXPECT_FALSE(Rouge(image, 50, h - 3));
  EXPECT_FALSE(Rouge(image, image.GetWidth() - 50, h - 5));
  // The arrow's red inside, centred above the bottom.
  EXPECT_TRUE(Rouge(image, image.GetWidth() / 2, h - 8));
}

TEST_F(IndicationHtmlTest, PresDuCoinDeLEcran144LeCoinBasDroitEstAuCurseur) {
  Placer(144);
  // Ten pixels inside the bottom right corner of the second monitor, which starts at x = 1920 and
  // is 1280 by 800: the point (3190, 790).
  const TPoint curseur{1920 + 1280 - 10, 800 - 10};
  const TRect taille = FFenetre->CalcHintRect(10000, u"Une indication", nullptr);
  // The rectangle offered starts 20 below the cursor, at y = 810, already under the screen's
  // bottom edge at 800, so it has to be moved.
  FFenetre->ActivateHintData(OffsetRect(taille, curseur.X, curseur.Y + 20), u"Une indication",
                             new TKzHintData(curseur));
  const TRect place = FFenetre->GetBoundsRect();
  EXPECT_EQ(place.Right, curseur.X);
  EXPECT_EQ(place.Bottom, curseur.Y);
  EXPECT_EQ(place.Width(), taille.Width());
  // Where nothing needs correcting the rectangle stays as given.
  const TRect libre = Bounds(10, 10, 50, 20);
  EXPECT_EQ(TKzHintCommun::PlacerDansZone(libre, {500, 500}, {0, 0, 1920, 1080}), libre);
  // Wider than the work area: moved to its left and cut to its width.
  EXPECT_EQ(TKzHintCommun::PlacerDansZone(Bounds(0, 0, 400, 20), {50, 10}, {0, 0, 300, 1080}),
            Bounds(0, 10, 300, 20));
}

TEST_F(IndicationHtmlTest, LaMemeIndicationHtmlNEstNiMiseEnPageNiDessineeDeNouveau) {
  const String texte = MarquerTexteHtml(u"<b>Titre</b><br>" + Mots(30), 0);
  const TRect premier = FFenetre->CalcHintRect(10000, texte, nullptr);
  const int64_t dessins = FFenetre->Document().Statistiques().Dessins;
  EXPECT_EQ(FFenetre->CalcHintRect(10000, texte, nullptr), premier);
  EXPECT_EQ(FFenetre->Document().Statistiques().Dessins, dessins);
  // A plain hint between them empties the document: the HTML is laid out again.
  FFenetre->CalcHintRect(10000, u"simple", nullptr);
  EXPECT_EQ(FFenetre->CalcHintRect(10000, texte, nullptr), premier);
  // The count rises by two over the plain hint and the HTML laid out after it, whereas the
  // immediate repeat above added nothing.
  EXPECT_EQ(FFenetre->Document().Statistiques().Dessins, dessins + 2);
}

TEST_F(IndicationHtmlTest, ThemeSombreFondNoirEtTexteBlanc) {
  // Must live through both passes, since the hint is drawn in the theme in force at the time of
  // the call.
  const TThemeEssai theme(true);
  for (const bool html : {false, true}) {
    const String texte = u"Indication dans le thème sombre";
    FFenetre->CalcHintRect(10000, html ? MarquerTexteHtml(texte, 0) : texte, nullptr);
    TBitmap& image = FFenetre->Image();
    Capturer(image, html ? "indication-sombre-html.png" : "indication-sombre.png");
    EXPECT_EQ(ColorToRGB(image.GetCanvas()->GetPixel(0, 0)), 0x000000);
    // The theme's text colour is light: the text's strokes are.
    EXPECT_EQ(GetCouleurTexte(true) & 0xFF, GetCouleurTexte(true) >> 16 & 0xFF);
    EXPECT_GT(GetCouleurTexte(true) & 0xFF, 0xC0);
    bool encre = false;
    // Looks for one pixel with the top bit set in all three channels, each at least 128, and stops
    // at the first. On a black background only the text can give one.
    for (int32_t y = 0; y < image.GetHeight() && !encre; ++y)
      for (int32_t x = 0; x < image.GetWidth() && !encre; ++x)
        encre = (ColorToRGB(image.GetCanvas()->GetPixel(x, y)) & 0x808080) == 0x808080;
    EXPECT_TRUE(encre);
  }
}

TEST_F(IndicationHtmlTest, UnTexteExterneMarqueSAfficheTelQuel) {
  EXPECT_EQ(TexteHintExterne(u"Dupont <Marie>"), u"Dupont <Marie>");
  // A text that would itself pass for HTML comes back as HTML whose visible text is the input, so
  // its marker and tags show as characters.
  const String externe = TexteHintExterne(u"<veskohtml!><b>x</b>");
  ASSERT_TRUE(EstTexteHtml(externe));
  int32_t largeur = 0;
  EXPECT_EQ(HtmlToPlainText(ExtraireTexteHtml(externe, largeur, 0)), u"<veskohtml!><b>x</b>");
  FFenetre->CalcHintRect(10000, externe, nullptr);
  Capturer(FFenetre->Image(), "indication-texte-externe.png");
}

TEST_F(IndicationHtmlTest, LeGestionnaireDonneLaFenetreHtmlAuxIndicationsNonVides) {
  THintManager gestionnaire;
  EXPECT_EQ(Application()->HintColor, clWhite);
  THintInfo info;
  info.HintWindowClass = HintWindowClassParDefaut();
  String vide;
  // An empty hint must leave the window class it was given, so the window made from it is not the
  // HTML one.
  bool montrer = true;
  gestionnaire.OnShowHint(vide, montrer, info);
  THintWindow* standard = info.HintWindowClass(FFiche);
  EXPECT_EQ(dynamic_cast<TKzHintCommun*>(standard), nullptr);

  gestionnaire.Installer();
  auto* bouton = CreerComposant<TPanel>(FFiche);
  bouton->SetParent(FFiche);
  bouton->SetBounds(10, 10, 80, 30);
  bouton->SetHint(MarquerTexteHtml(u"<b>Gras</b> et normal", 0));
  bouton->SetShowHint(true);
  // The point (40, 15) is the middle of the 80 by 30 panel. The cursor is put there and the hover
  // reported before the hint is activated at the same place.
  const TPoint centre = bouton->ClientToScreen({40, 15});
  SetCursorPos(centre.X, centre.Y);
  IndicationsSurSouris(bouton, centre);
  Application()->ActivateHint(centre);
  auto* fenetre = dynamic_cast<TKzHintCommun*>(Application()->FenetreIndication());
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->GetVisible());
  Application()->CancelHint();
}

}  // namespace
