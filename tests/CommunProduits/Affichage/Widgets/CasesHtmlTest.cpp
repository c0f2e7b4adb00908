/*
 * Covers check boxes and radio buttons whose captions are laid out as HTML: how a caption becomes
 * markup, how the control is sized around it, which clicks open a link or change the state, and
 * how radio buttons of a group uncheck each other. The fixture installs an opener that records
 * addresses instead of opening them, and puts the controls on a shown form. Mouse messages are
 * sent to points taken from the rectangles of the layout, so a repaint comes before those
 * rectangles are read. The last test compares a capture of the whole form with a reference
 * picture.
 */
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/OuvreurLiens.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

class CasesHtml : public TBoucleFichesEssai {
 protected:
  CasesHtml() {
    DefinirOuvreurUrlWidgets([this](StringView AUrl) { Ouvertes.push_back(String(AUrl)); });
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 400, 300);
    FFiche->Show();
  }
  ~CasesHtml() override {
    // The opener holds a pointer to this fixture, so it is removed before the fixture goes; a link
    // opened later would otherwise write to a destroyed vector.
    DefinirOuvreurUrlWidgets(nullptr);
    Detruire(FFiche);
  }

  template <class T>
  T* Case(StringView ACaption, int32_t ATop = 10) {
    // The form is both owner and parent, so a test may leave the control to go with it.
    auto* c = CreerComposant<T>(FFiche);
    c->SetParent(FFiche);
    c->SetLeft(10);
    c->SetTop(ATop);
    c->SetCaption(ACaption);
    return c;
  }

  // Moves over APoint, presses and releases the left button there.
  static void Cliquer(TControl& AControle, TPoint APoint) {
    const LPARAM lieu = MAKELPARAM(APoint.X, APoint.Y);
    // The three messages carry the same point, so the control sees a plain click with no movement
    // between press and release.
    AControle.Perform(WM_MOUSEMOVE, 0, lieu);
    AControle.Perform(WM_LBUTTONDOWN, MK_LBUTTON, lieu);
    AControle.Perform(WM_LBUTTONUP, 0, lieu);
  }

  // The middle of the first line of the first node with a link.
  template <class T>
  static TPoint PointLien(T& ACase) {
    // Painting lays the document out. A node without rectangles is skipped below because front()
    // needs at least one.
    ACase.Repaint();
    for (THtmlContent* noeud : ACase.Document().FlatChildNodes())
      if (!noeud->GetURL().empty() && !noeud->Rects().empty()) {
        const TRect r = noeud->Rects().front();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      }
    ADD_FAILURE() << "no link laid out";
    return {};
  }

  TForm* FFiche = nullptr;
  // Addresses handed to the opener, in the order they came.
  std::vector<String> Ouvertes;
};

TEST_F(CasesHtml, LesEsperluettesDeLaLegende) {
  struct TCas {
    StringView Caption;
    StringView Texte;
  };
  // A doubled ampersand gives a literal one, a single one underlines the character after it, and
  // one at the end disappears. Only the first single one counts: in "&Un &Deux" the second is
  // dropped without underlining. The underlined character is still escaped, as "A&<b" shows.
  const TCas cas[] = {
      {u"Sauver && &Quitter",
       u"Sauver &amp; <span style=\"text-decoration: underline;\">Q</span>uitter"},
      {u"Fin&", u"Fin"},
      {u"&Un &Deux", u"<span style=\"text-decoration: underline;\">U</span>n Deux"},
      {u"A&<b", u"A<span style=\"text-decoration: underline;\">&lt;</span>b"},
      {u"Deux\r\nlignes", u"Deux<br />lignes"},
  };
  for (const TCas& c : cas) {
    auto* boite = Case<TKzCheckBox>(c.Caption);
    EXPECT_EQ(boite->Document().GetHTMLString(),
              u"<pre style=\"font-family: Arial;\">" + String(c.Texte) + u"</pre>")
        << EnUtf8(c.Caption);
  }
  auto* html = Case<TKzCheckBox>(u"<b>&Gras</b>");
  // Once the caption is declared as HTML it enters the document unchanged: no pre element around
  // it, and the ampersand has no special meaning.
  html->SetHTMLCaption(true);
  EXPECT_EQ(html->Document().GetHTMLString(), u"<b>&Gras</b>");
}

TEST_F(CasesHtml, TailleEtPlaceDeLaLegende) {
  auto* longue = Case<TKzCheckBox>(String(200, u'm'));
  EXPECT_EQ(longue->GetHeight(), 17) << "without WordWrap, one line whatever the length";
  EXPECT_GT(longue->GetWidth(), 400);
  auto* pliee = Case<TKzCheckBox>(String(60, u'm') + u" " + String(60, u'm'), 40);
  pliee->SetWordWrap(true);
  pliee->SetTargetWidth(200);
  EXPECT_GT(pliee->GetHeight(), 17);
  // The wrapped control may exceed its target width by up to 2 pixels.
  EXPECT_LE(pliee->GetWidth(), 200 + 2);
  auto* vide = Case<TKzCheckBox>(u"", 80);
  // An empty caption leaves just the glyph, 11 pixels wide for a check box and 12 for a radio
  // button.
  EXPECT_EQ(vide->GetWidth(), 11);
  auto* radioVide = Case<TKzRadioButton>(u"", 110);
  EXPECT_EQ(radioVide->GetWidth(), 12);
  auto* gauche = Case<TKzCheckBox>(u"À gauche", 140);
  // The caption now starts at 0 and the glyph takes the last 11 pixels. With the default
  // alignment, checked next, the glyph is at 0 and the caption starts at 11 or beyond.
  gauche->SetAlignment(taLeftJustify);
  gauche->Repaint();
  EXPECT_EQ(gauche->GetRectGlyphe().Right, gauche->GetWidth());
  EXPECT_EQ(gauche->GetRectGlyphe().Left, gauche->GetWidth() - 11);
  EXPECT_EQ(gauche->GetRectCaption().Left, 0);
  auto* droite = Case<TKzCheckBox>(u"À droite", 170);
  droite->Repaint();
  EXPECT_EQ(droite->GetRectGlyphe().Left, 0);
  EXPECT_GE(droite->GetRectCaption().Left, 11);
}

// The last column of AControle's painting where something else than its background shows; -1
// for none.
int32_t DerniereColonneEncree(TWinControl& AControle) {
  TBitmap image;
  image.SetSize(AControle.GetWidth(), AControle.GetHeight());
  AControle.PaintTo(image.GetCanvas(), 0, 0);
  // The top right pixel stands for the background, so the result holds only if nothing is drawn in
  // that corner.
  const TColor fond = image.GetCanvas()->GetPixel(image.GetWidth() - 1, 0);
  // Columns are read from the right, so the first pixel that differs gives the answer and the rest
  // need no reading.
  for (int32_t x = image.GetWidth() - 1; x >= 0; --x)
    for (int32_t y = 0; y < image.GetHeight(); ++y)
      if (image.GetCanvas()->GetPixel(x, y) != fond) return x;
  return -1;
}

// Moved to the 144-dpi screen, a box has the size a new measure gives it there, its caption
// ending before its right edge.
TEST_F(CasesHtml, LaCaseSeMesureAuNouveauDpi) {
  const StringView legendes[] = {u"Joindre le fichier", u"En tant qu'un autre utilisateur",
                                 u"J'atteste avoir eu l'autorisation des personnes citées"};
  std::vector<TKzCaseHtml<TCheckBox>*> cases;
  std::vector<TKzCaseHtml<TRadioButton>*> radios;
  for (const StringView legende : legendes) {
    // The two kinds alternate down the form: check boxes at 10, 70 and 130, radio buttons at 40,
    // 100 and 160. The size is read before the new control is added.
    cases.push_back(Case<TKzCheckBox>(legende, 10 + 60 * static_cast<int32_t>(cases.size())));
    radios.push_back(Case<TKzRadioButton>(legende, 40 + 60 * static_cast<int32_t>(radios.size())));
  }
  // This position lies on the 144-dpi screen, which the next line makes sure of before anything is
  // measured.
  FFiche->SetLeft(2100);
  ASSERT_EQ(FFiche->GetCurrentPPI(), 144);
  const auto verifier = [](auto& ACase) {
    SCOPED_TRACE(EnUtf8(ACase.GetCaption()));
    const TRect bornes = ACase.GetBoundsRect();
    // Something drawn in the last column would mean a caption reaching the edge, and perhaps cut
    // there.
    EXPECT_LT(DerniereColonneEncree(ACase), bornes.Width() - 1);
    // A forced new measure must change nothing: the bounds kept from the move are already those of
    // the new dpi.
    ACase.Reajuster();
    EXPECT_EQ(ACase.GetBoundsRect(), bornes);
  };
  for (auto* boite : cases) verifier(*boite);
  for (auto* radio : radios) verifier(*radio);
}

TEST_F(CasesHtml, UnLienSOuvreSansCocherSaufSiOnBeforeBrowseLeDemande) {
  struct TCas {
    StringView Adresse;
    StringView Ouverte;  // empty: nothing
    bool Executer;
    bool Cocher;
  };
  const TCas cas[] = {
      {u"https://exemple.fr/a", u"https://exemple.fr/a", true, false},
      {u"file:///etc/passwd", u"", true, false},
      {u"calc.exe", u"http://calc.exe", true, false},
      {u"www.exemple.fr", u"http://www.exemple.fr", true, false},
      {u"mailto:a@exemple.fr", u"", false, false},
      {u"https://exemple.fr/b", u"https://exemple.fr/b", true, true},
  };
  for (const TCas& c : cas) {
    Ouvertes.clear();
    auto* boite = Case<TKzCheckBox>(u"Voir <a href=\"" + String(c.Adresse) + u"\">le lien</a>");
    boite->SetHTMLCaption(true);
    int avant = 0;
    // The handler runs before the link is followed. Its two reference parameters decide separately
    // whether the link opens and whether the box changes state.
    boite->OnBeforeBrowse = [&](TObject*, THtmlContent* ALien, bool& AExecuter, bool& ACocher) {
      ++avant;
      EXPECT_EQ(ALien->GetURL(), c.Adresse);
      AExecuter = c.Executer;
      ACocher = c.Cocher;
    };
    Cliquer(*boite, PointLien(*boite));
    EXPECT_EQ(avant, 1);
    EXPECT_EQ(Ouvertes,
              c.Ouverte.empty() ? std::vector<String>{} : std::vector<String>{String(c.Ouverte)})
        << EnUtf8(c.Adresse);
    EXPECT_EQ(boite->GetChecked(), c.Cocher) << EnUtf8(c.Adresse);
    // The handler refers to variables of this turn of the loop, so the box is destroyed before
    // they go out of scope.
    Detruire(boite);
  }
}

TEST_F(CasesHtml, UnClicHorsDesLiensCocheSaufSiLeGestionnaireRepond) {
  auto* boite = Case<TKzCheckBox>(u"Texte <a href=\"https://exemple.fr\">lien</a>");
  boite->SetHTMLCaption(true);
  boite->Repaint();
  // Six pixels into the caption falls on the plain word that precedes the link.
  const TPoint texte{boite->GetRectCaption().Left + 6, boite->GetRectCaption().Top + 6};
  Cliquer(*boite, texte);
  EXPECT_TRUE(boite->GetChecked());
  EXPECT_TRUE(Ouvertes.empty());
  int appels = 0;
  // The result tells whether the click was taken: true stops the box from changing state. Over the
  // text the inline list is not empty, so the second click below has no effect on the state.
  boite->HitNodeMouseUp = [&appels](TObject*, TShiftState AShift, const std::vector<THtmlBlock*>&,
                                    const std::vector<THtmlInLine*>& AEnLigne) {
    ++appels;
    EXPECT_TRUE(AShift & ssLeft);
    return !AEnLigne.empty();
  };
  Cliquer(*boite, texte);
  EXPECT_EQ(appels, 1);
  EXPECT_TRUE(boite->GetChecked()) << "the handler took the click";
  // This point is inside the glyph at the left, so the click still toggles the box although a
  // handler is set.
  Cliquer(*boite, {2, 2});
  EXPECT_FALSE(boite->GetChecked()) << "the box itself, outside the caption";
}

TEST_F(CasesHtml, LesBoutonsRadioDUnGroupeSeDecochent) {
  auto* a = Case<TKzRadioButton>(u"A", 10);
  auto* b = Case<TKzRadioButton>(u"B", 40);
  auto* autreGroupe = Case<TKzRadioButton>(u"C", 70);
  // The first two buttons share the default group; this one, in another group, must stay checked
  // whatever happens to them.
  autreGroupe->GroupeIndex = 1;
  int clics = 0;
  struct TCompteur {
    int& N;
    void Compter(TObject*) { ++N; }
  } compteur{clics};
  b->OnClick = TNotifyEvent(&compteur, &TCompteur::Compter);
  autreGroupe->SetChecked(true);
  a->SetChecked(true);
  EXPECT_TRUE(a->GetTabStop());
  b->SetChecked(true);
  // Checking from code raises OnClick as well, so the counter moves without any mouse message.
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(a->GetChecked());
  EXPECT_FALSE(a->GetTabStop());
  EXPECT_TRUE(autreGroupe->GetChecked()) << "another GroupeIndex stays";
  // The tab stop follows the checked button, and the link works both ways: giving it to a button
  // checks that button and unchecks its neighbour.
  a->SetTabStop(true);
  EXPECT_TRUE(a->GetChecked()) << "TabStop checks it";
  EXPECT_FALSE(b->GetChecked());
  // The silent form swaps the two states back and leaves the counter at 1.
  a->CocherSansEvenement(false);
  b->CocherSansEvenement(true);
  EXPECT_EQ(clics, 1);
  Cliquer(*b, {2, 2});
  EXPECT_EQ(clics, 1) << "clicking a checked radio button changes nothing";
  // The free function has the same effect on the group as the method: checking one button unchecks
  // the other.
  CocherSansEvenement(*a, true);
  EXPECT_FALSE(b->GetChecked());
}

TEST_F(CasesHtml, LesTitresDevientBulles) {
  auto* boite = Case<TKzCheckBox>(u"<span title=\"Explication\">Mot</span>");
  boite->SetHTMLCaption(true);
  boite->Repaint();
  THintInfo info;
  info.CursorPos = {boite->GetRectCaption().Left + 8, boite->GetRectCaption().Top + 5};
  // The message carries a pointer to the structure, which the control fills in before Perform
  // returns, so the results can be read straight after.
  boite->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, u"Explication");
  EXPECT_EQ(info.ReshowTimeout, 300);
}

TEST_F(CasesHtml, UneColonneDeCasesAvecLienEtImage) {
  const IPtr<IGestionCacheImages> cache(Creer<TGestionCacheImages>(uint8_t{0}, false));
  // The third caption names its picture by resourceid, so the cache is registered before any box
  // is made. It is removed at the end because the registry is static and would keep it for later
  // tests.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID, cache);
  const StringView legendes[] = {
      u"Simple",
      u"Avec <a href=\"https://exemple.fr\">un lien</a>",
      u"Image <img resourceid=\"BouclierElevation\"/> en ligne",
      u"<b>Gras</b> et <i>italique</i>",
  };
  int32_t haut = 10;
  for (const StringView legende : legendes) {
    auto* boite = Case<TKzCheckBox>(legende, haut);
    boite->SetHTMLCaption(true);
    // Each of these boxes is placed from the real height of the one before plus 6, since a picture
    // in a caption may make its box taller.
    haut += boite->GetHeight() + 6;
  }
  auto* grise = Case<TKzCheckBox>(u"Grisée", haut);
  // The third state is allowed before it is set.
  grise->AllowGrayed = true;
  grise->SetState(cbGrayed);
  haut += 26;
  auto* cochee = Case<TKzCheckBox>(u"Cochée", haut);
  cochee->SetChecked(true);
  haut += 26;
  auto* inactive = Case<TKzCheckBox>(u"Inactive", haut);
  inactive->SetEnabled(false);
  haut += 26;
  auto* radio = Case<TKzRadioButton>(u"Radio &choisi", haut);
  radio->SetChecked(true);
  // The queue is emptied before the capture so that pending paints are part of the picture.
  for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
  const std::filesystem::path chemin = DossierCaptures() / "cases-html-96.png";
  ASSERT_TRUE(EnregistrerCapturePng(*FFiche, String(chemin.u16string())));
  EXPECT_EQ(ComparerImageReference(chemin, "cases-html-96.png", 2), "");
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

}  // namespace
