/*
 * Checks drawn controls, which have no window of their own: they paint on the host's canvas and
 * get the mouse from it. The buttons write their mouse events into the fixture's Journal, the
 * click handlers write there too, and Dessins counts drawings, so tests can compare exact
 * sequences as well as pixels. Most tests call a control directly; the routing test goes through
 * TRoutageControlesDessines, which picks the control under the pointer and keeps track of the hot
 * and the pressed one. A click has to follow a press, or it does nothing.
 */
#include "CommunProduits/Affichage/Controles/ControlesPicto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "tests/CommunProduits/Affichage/Controles/HoteDessinEssai.h"

namespace {

// A button that writes what reaches it into a shared log.
class TBoutonJournal final : public TDrawButton {
 public:
  KZ_CLASSE(TBoutonJournal, TDrawButton)
  TBoutonJournal(TWinControl* AHote, TCanvas* ACanvas, std::vector<std::string>& AJournal,
                 std::string ANom)
      : TDrawButton(AHote, ACanvas, ACanvas, false, crHandPoint),
        FJournal(AJournal),
        FNom(std::move(ANom)) {}

  // Logged before the base call, so whatever the base sets off comes later in the log.
  void MouseDown(TShiftState AShift, int32_t AX, int32_t AY) override {
    Noter("down");
    TDrawButton::MouseDown(AShift, AX, AY);
  }
  void MouseEnter() override { Noter("enter"); }
  void MouseLeave() override {
    Noter("leave");
    TDrawButton::MouseLeave();
  }
  bool MouseUp(TShiftState AShift, int32_t AX, int32_t AY) override {
    // The base runs first because its answer, whether the button was still pressed, decides the
    // text; a second release after the same press logs a plain "up".
    const bool enfonce = TDrawButton::MouseUp(AShift, AX, AY);
    Noter(enfonce ? "up pressed" : "up");
    return enfonce;
  }

 protected:
  // Takes the place of the real drop-down, so no menu opens; the text tells whether the button was
  // still held when the menu's turn came.
  void DeroulerMenu(int32_t, int32_t) override {
    Noter(GetEnfonce() ? "menu while pressed" : "menu");
  }

 private:
  void Noter(const std::string& AEvenement) { FJournal.push_back(FNom + " " + AEvenement); }

  // Held by reference: the log must outlive the button, as the fixture's member outlives the
  // buttons local to a test.
  std::vector<std::string>& FJournal;
  std::string FNom;
};

class ControlesDessines : public THoteDessinEssai {
 protected:
  TPossede<TBoutonJournal> Bouton(const std::string& ANom, const TRect& ABornes) {
    auto bouton = CreerPossede<TBoutonJournal>(FHote, &Canvas(), Journal, ANom);
    bouton->SetPicto(C_icon_ok, 20, 0);
    bouton->SetVisible(true);
    bouton->SetBoundsRect(ABornes);
    // Attached last, so drawings caused by the set-up above are not counted in Dessins.
    bouton->OnDessine = TNotifyEvent(this, &ControlesDessines::Dessine);
    return bouton;
  }
  void Dessine(TObject*) { ++Dessins; }
  void Clic(TObject* ASender) {
    Journal.push_back(std::string("click") +
                      (static_cast<TDrawControl*>(ASender)->GetEnfonce() ? " pressed" : ""));
  }
  void ClicQuiLeve(TObject* ASender) {
    // Logged before the throw, so the journal proves that the handler was reached.
    Clic(ASender);
    throw Exception(u"refus");
  }
  TNotifyEvent EvenementClic() { return TNotifyEvent(this, &ControlesDessines::Clic); }
  TNotifyEvent EvenementClicQuiLeve() {
    return TNotifyEvent(this, &ControlesDessines::ClicQuiLeve);
  }
  // Scans the rectangle without its right and bottom edges and stops at the first exact match:
  // blended pixels don't count, one solid pixel is enough, and an empty rectangle gives false.
  bool Montre(TColor ACouleur, const TRect& ARect) {
    for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
      for (int32_t x = ARect.Left; x < ARect.Right; ++x)
        if (Canvas().GetPixel(x, y) == ACouleur) return true;
    return false;
  }

  std::vector<std::string> Journal;
  int Dessins = 0;
};

TEST_F(ControlesDessines, ANewControlIsHiddenAndEnabled) {
  auto bouton = CreerPossede<TDrawButton>(FHote, &Canvas(), &Canvas(), false, crDefault);
  bouton->SetPicto(C_icon_ok, 20, 0);
  bouton->SetBoundsRect({10, 10, 40, 30});
  EXPECT_FALSE(bouton->GetVisible());
  EXPECT_TRUE(bouton->GetEnabled());
  EXPECT_FALSE(bouton->ContientPoint({15, 15}));
  bouton->SetVisible(true);
  EXPECT_TRUE(bouton->ContientPoint({15, 15}));
}

// The hit test reads the edges one by one: the left and top edges are in, the right and bottom
// ones out, as for a rectangle, zoomed or not.
TEST_F(ControlesDessines, TheHitTestIsTheBoundsRectangle) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  bouton->SetCaption(u"Cellule");
  for (const double zoom : {1.0, 1.5}) {
    // The zoom is set before the bounds are read, since they depend on it; the scan then covers
    // two pixels outside each edge.
    bouton->OnGetZoom = [zoom](TDrawControl*) { return zoom; };
    const TRect bornes = bouton->GetBoundsRect();
    for (int32_t y = bornes.Top - 2; y <= bornes.Bottom + 1; ++y)
      for (int32_t x = bornes.Left - 2; x <= bornes.Right + 1; ++x)
        ASSERT_EQ(bouton->ContientPoint({x, y}), PtInRect(bornes, {x, y}))
            << "zoom " << zoom << " at " << x << ", " << y;
  }
}

TEST_F(ControlesDessines, AMoveRepaintsANormalControlOnly) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  Dessins = 0;
  bouton->SetPosition({50, 10});
  EXPECT_EQ(Dessins, 1);
  // While hovered, the control takes the new position but draws nothing, so the count stays at 1.
  bouton->SetSurvol(true, {7, 14});
  bouton->SetPosition({60, 10});
  EXPECT_EQ(Dessins, 1);
  EXPECT_EQ(bouton->GetPosition(), (TPoint{60, 10}));
  // The same caption again repaints nothing.
  bouton->SetSurvol(false, {7, 14});
  bouton->SetCaption(u"Texte");
  EXPECT_EQ(Dessins, 2);
  bouton->SetCaption(u"Texte");
  EXPECT_EQ(Dessins, 2);
}

TEST_F(ControlesDessines, WithoutItsOwnClientColourItTakesTheCanvasBrush) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  Canvas().GetBrush()->SetColor(clYellow);
  Canvas().GetBrush()->SetStyle(bsSolid);
  // The button already stands at this point; its client colour has to follow the brush even so.
  bouton->SetPosition({10, 10});
  EXPECT_EQ(bouton->GetCouleurs().FClientColor, clYellow);
  Canvas().GetBrush()->SetStyle(bsClear);
  bouton->SetPosition({100, 10});
  EXPECT_EQ(bouton->GetCouleurs().FClientColor, clNone);
  // Erased in the theme's background: its corner outside the face.
  EXPECT_TRUE(Montre(GetCouleurFond(), bouton->GetBoundsRect()));

  // The second colour given is the one read back as FClientColor; once it is set, the yellow brush
  // no longer replaces it.
  bouton->SetCouleurs(TCtrlColors::CreateMulti(clNone, clAqua, clNone, 0));
  Canvas().GetBrush()->SetColor(clYellow);
  Canvas().GetBrush()->SetStyle(bsSolid);
  bouton->SetPosition({10, 10});
  EXPECT_EQ(bouton->GetCouleurs().FClientColor, clAqua);
}

TEST_F(ControlesDessines, TheCaptionIsTheHintOnlyWhenTruncated) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  bouton->SetCaption(u"Court");
  EXPECT_EQ(bouton->GetHintAt(15, 15), u"");
  // With automatic width the button would grow to fit the caption, and nothing would be cut at 50
  // pixels.
  bouton->SetLargeurAuto(false);
  bouton->SetWidth(50);
  bouton->SetCaption(u"Un libellé bien trop long pour ce bouton");
  bouton->Redraw();
  EXPECT_EQ(bouton->GetHintAt(15, 15), u"Un libellé bien trop long pour ce bouton");
  bouton->SetHint(u"Aide");
  EXPECT_EQ(bouton->GetHintAt(15, 15), u"Aide");
}

TEST_F(ControlesDessines, AClickCallsTheHandlerThenTheMenuThenReleasesAlsoWhenItRaises) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  bouton->SetOnClick(EvenementClic());
  // Unpressed or disabled: nothing.
  bouton->Click();
  bouton->MouseDown(ssLeft, 15, 15);
  bouton->SetEnabled(false);
  bouton->Click();
  EXPECT_EQ(Journal, (std::vector<std::string>{"a down"}));
  bouton->SetEnabled(true);

  Journal.clear();
  // A bare object will do as the menu, since the overridden DeroulerMenu only writes to the log.
  TObject menu;
  bouton->SetMenuDeroulant(&menu);
  bouton->MouseDown(ssLeft, 15, 15);
  bouton->Click();
  // The release comes from Click itself, after the handler and the menu, which both still find the
  // button pressed.
  EXPECT_EQ(Journal, (std::vector<std::string>{"a down", "click pressed", "a menu while pressed",
                                               "a up pressed"}));
  EXPECT_FALSE(bouton->GetEnfonce());

  Journal.clear();
  bouton->SetOnClick(EvenementClicQuiLeve());
  bouton->MouseDown(ssLeft, 15, 15);
  // The exception reaches the caller and the menu is skipped, yet the release is still logged and
  // the button ends up raised.
  EXPECT_THROW(bouton->Click(), Exception);
  EXPECT_EQ(Journal, (std::vector<std::string>{"a down", "click pressed", "a up pressed"}));
  EXPECT_FALSE(bouton->GetEnfonce());
}

TEST(ControlesPicto, ButtonStateFromItsFourInputs) {
  struct TCas {
    bool Actif, Enfonce, Bas;
    TEtatsControleDessine Etat;
    EnumFBITypeImage Attendu;
  };
  // Disabled wins even over pressed, down and hot together. Pressed gives Click only when the
  // button isn't down; down and hot gives DownMouseOn; kEtatModeChaud alone doesn't count as hot.
  const TCas cas[] = {
      {false, true, true, kEtatChaud, FBITI_Disabled}, {true, true, false, 0, FBITI_Click},
      {true, true, true, 0, FBITI_Down},               {true, false, true, kEtatChaud, FBITI_DownMouseOn},
      {true, false, true, 0, FBITI_Down},              {true, false, false, kEtatChaud, FBITI_MouseOn},
      {true, false, false, kEtatModeChaud, FBITI_Normal},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(EtatBouton(c.Actif, c.Enfonce, c.Bas, c.Etat), c.Attendu)
        << c.Actif << c.Enfonce << c.Bas << int(c.Etat);
}

TEST_F(ControlesDessines, TheDownGlyphShowsOnlyWhilePressedOrDown) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  // Both glyphs have the same shape, so colour alone tells which one was painted.
  bouton->SetPictos(TypeInfoChar::CreateBasic(C_icon_circle_blank, clRed, efsNormal, rNormal),
                    TypeInfoChar::CreateBasic(C_icon_circle_blank, clLime, efsNormal, rNormal), 20,
                    0);
  const auto vu = [&](TColor ACouleur) { return Montre(ACouleur, bouton->GetBoundsRect()); };
  bouton->Redraw();
  EXPECT_TRUE(vu(clRed));
  EXPECT_FALSE(vu(clLime));
  bouton->SetSurvol(true, {7, 14});
  EXPECT_TRUE(vu(clRed));
  // No Redraw follows: the press has to repaint the button by itself.
  bouton->MouseDown(ssLeft, 15, 15);
  EXPECT_TRUE(vu(clLime));
  EXPECT_FALSE(vu(clRed));
  bouton->MouseUp(ssLeft, 15, 15);
  bouton->SetBas(true);
  bouton->Redraw();
  EXPECT_TRUE(vu(clLime));
}

TEST_F(ControlesDessines, AnAutomaticButtonWithoutCaptionIsAsWideAsItsZoomedGlyph) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  // A glyph 16 high and 18 wide: at a zoom of 1.5 the width becomes 27 and the height 24, whatever
  // bounds Bouton was given.
  bouton->SetPicto(C_icon_ok, 16, 18);
  EXPECT_EQ(bouton->GetWidth(), 18);
  bouton->OnGetZoom = [](TDrawControl*) { return 1.5; };
  EXPECT_EQ(bouton->GetWidth(), 27);
  EXPECT_EQ(bouton->GetHeight(), 24);
  bouton->SetCaption(u"Ok");
  EXPECT_GT(bouton->GetWidth(), 27);
}

TEST_F(ControlesDessines, StripStatesAreCutAndAMissingResourceShowsTheErrorStrip) {
  auto bouton = Bouton("a", {10, 10, 40, 30});
  bouton->SetImageRessource(u"EtatsSix");
  EXPECT_EQ(bouton->GetTaillePicto(), (TSize{16, 16}));
  bouton->Redraw();
  ASSERT_NE(bouton->GetImageEtat(FBITI_Normal), nullptr);
  EXPECT_EQ(bouton->GetImageEtat(FBITI_Normal)->GetWidth(), 16);
  // A state's picture isn't there until the button has been drawn in that state, so Click has none
  // before the press.
  EXPECT_EQ(bouton->GetImageEtat(FBITI_Click), nullptr);
  bouton->MouseDown(ssLeft, 15, 15);
  ASSERT_NE(bouton->GetImageEtat(FBITI_Click), nullptr);

  auto manquant = Bouton("b", {50, 10, 80, 30});
  EXPECT_NO_THROW(manquant->SetImageRessource(u"Absente"));
  ASSERT_NE(manquant->GetImage(), nullptr);
  EXPECT_EQ(manquant->GetImage()->GetHeight(), 16);
  // The error strip is 96 by 16, room for six squares of 16.
  EXPECT_EQ(manquant->GetImage()->GetWidth(), 96);
}

TEST_F(ControlesDessines, TheHostRoutesTheMouseToEnabledVisibleControls) {
  auto actif = Bouton("actif", {10, 10, 40, 30});
  auto inactif = Bouton("inactif", {50, 10, 80, 30});
  inactif->SetEnabled(false);
  auto cache = Bouton("cache", {90, 10, 120, 30});
  cache->SetVisible(false);
  auto image = CreerPossede<TDrawImage>(FHote, &Canvas(), &Canvas(), false, crDefault);
  image->SetPicto(C_icon_bug, 20, 0);
  image->SetVisible(true);
  image->SetBoundsRect({130, 10, 150, 30});
  TRoutageControlesDessines routage(*FHote);
  // The router gets plain pointers; the owners above are declared before it and are therefore
  // destroyed after it.
  routage.Controles = {actif.get(), inactif.get(), cache.get(), image.get()};
  actif->SetOnClick(EvenementClic());
  inactif->SetOnClick(EvenementClic());

  // x = 55 falls on the disabled button and x = 95 on the hidden one; neither may be captured.
  routage.SourisBas(ssLeft, {55, 15});
  routage.SourisBas(ssLeft, {95, 15});
  EXPECT_EQ(routage.GetEnfonce(), nullptr);
  EXPECT_EQ(routage.SourisDeplacee(0, {55, 15}, {7, 14}), crDefault);
  // A picture never captures the mouse.
  routage.SourisBas(ssLeft, {135, 15});
  EXPECT_EQ(routage.GetEnfonce(), nullptr);
  EXPECT_TRUE(Journal.empty());

  EXPECT_EQ(routage.SourisDeplacee(0, {15, 15}, {7, 14}), crHandPoint);
  EXPECT_EQ(routage.GetChaud(), actif.get());
  EXPECT_TRUE(actif->GetEtat() & kEtatChaud);
  routage.SourisBas(ssLeft, {15, 15});
  EXPECT_EQ(routage.GetEnfonce(), actif.get());
  routage.SourisHaut(ssLeft, {16, 16});
  EXPECT_EQ(routage.GetEnfonce(), nullptr);
  // One release logs two ups: Click raises the button, then the router's release finds it already
  // up.
  EXPECT_EQ(Journal, (std::vector<std::string>{"actif enter", "actif down", "click pressed",
                                               "actif up pressed", "actif up"}));

  // Leaving the host releases the pressed control and cools the hot one.
  Journal.clear();
  // The button is still hot from the earlier move, so no second "actif enter" is logged; on the
  // way out, the leave comes before the release.
  routage.SourisBas(ssLeft, {15, 15});
  routage.SourisSortie();
  EXPECT_EQ(Journal, (std::vector<std::string>{"actif down", "actif leave", "actif up pressed"}));
  EXPECT_FALSE(actif->GetEnfonce());
  EXPECT_EQ(routage.GetChaud(), nullptr);

  actif->SetHint(u"Valider");
  EXPECT_EQ(routage.HintEn({15, 15}, false), u"Valider");
  EXPECT_EQ(routage.HintEn({200, 15}, false), u"");
  // The menu hangs from the button's lower left corner, x = 10 and y = 30 in the host, given in
  // screen coordinates.
  EXPECT_EQ(actif->GetPointMenu(), FHote->ClientToScreen({10, 30}));
}

}  // namespace
