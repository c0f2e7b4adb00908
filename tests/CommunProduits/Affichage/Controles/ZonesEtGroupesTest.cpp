/*
 * Checks the zone bar, the button group and the transparent click zone, drawn on a host bitmap and
 * driven by direct mouse calls. Barre and Groupe build a control at (10, 5) with its contents
 * already in place; the tests then read the rectangles it computed and aim their clicks at the
 * centres. The zones are tested for their three layouts, range selection and hints, the buttons
 * for their modes, and the transparent zone through the routing that shares out mouse events.
 */
#include "CommunProduits/Affichage/Controles/BoutonsGroupe.h"
#include "CommunProduits/Affichage/Controles/ZoneClicTransparente.h"
#include "CommunProduits/Affichage/Controles/ZonesDessinees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Controles/HoteDessinEssai.h"

namespace {

class ZonesEtGroupes : public THoteDessinEssai {
 protected:
  // The zones are added before the size and the position, so the rectangles are ready when the bar
  // is returned. With its left at 10, a bar of width L ends at 10 + L.
  TPossede<TDrawZoneRects> Barre(uint8_t AStyle, std::vector<double> AValeurs, int32_t ALargeur) {
    auto barre = CreerPossede<TDrawZoneRects>(FHote, &Canvas(), &Canvas(), false, crDefault);
    barre->SetStyle(AStyle);
    for (const double valeur : AValeurs) {
      TZoneRect zone;
      zone.FValue = valeur;
      zone.FColor = clSkyBlue;
      barre->GetZones().push_back(zone);
    }
    barre->SetVisible(true);
    barre->SetWidth(ALargeur);
    barre->SetPosition({10, 5});
    return barre;
  }
  std::vector<TRect> Rects(TDrawZoneRects& ABarre) {
    std::vector<TRect> rects;
    for (const TZoneRect& zone : ABarre.GetZones()) rects.push_back(zone.FRect);
    return rects;
  }
  // Gives the ranks of the selected zones in rising order, which lets the tests compare with a
  // plain list.
  std::vector<int> Selection(TDrawZoneRects& ABarre) {
    std::vector<int> rangs;
    for (size_t i = 0; i < ABarre.GetZones().size(); ++i)
      if (ABarre.GetZones()[i].FStates.Contient(zsSelected)) rangs.push_back(static_cast<int>(i));
    return rangs;
  }
  TPoint Centre(const TRect& ARect) {
    return {(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
  }
};

TEST_F(ZonesEtGroupes, ProportionalZonesShareTheirEdgesAndZeroValuesGiveNone) {
  auto barre = Barre(kStyleProportionnel, {1, 1, 2}, 101);
  // The zones stay one pixel inside the bar at the top and at the bottom.
  const int32_t haut = 6, bas = 5 + barre->GetHeight() - 1;
  // Each zone starts one pixel before the previous one ends. The 101 pixels plus the two shared
  // ones make 103, split in quarters: 25, 25 and the rest, 53, so the last zone ends exactly at
  // 111.
  EXPECT_EQ(Rects(*barre), (std::vector<TRect>{{10, haut, 35, bas}, {34, haut, 59, bas},
                                               {58, haut, 111, bas}}));
  EXPECT_EQ(barre->GetTotal(), 4);

  // A total of 0 gives no shares to compute: the zones are empty and the background shows along
  // the whole bar.
  auto vide = Barre(kStyleProportionnel, {0, 0, 0}, 100);
  for (const TRect& rect : Rects(*vide)) EXPECT_TRUE(IsRectEmpty(rect));
  for (int32_t x = 12; x < 108; x += 8) EXPECT_EQ(Canvas().GetPixel(x, 10), GetCouleurFond()) << x;
}

TEST_F(ZonesEtGroupes, EvenZonesGiveTheRemainderToTheLastOnes) {
  auto barre = Barre(kStyleRegulier, {1, 1, 1, 1}, 102);
  const std::vector<TRect> rects = Rects(*barre);
  // 25 each and 2 left over: the last two grow by one, sharing their edges.
  EXPECT_EQ(rects[0].Left, 10);
  // 102 / 4 gives 25 with 2 left over, so the zones run 10-35, 35-60, 60-86 and 86-112, and the
  // bar is filled to its last pixel.
  EXPECT_EQ(rects[1].Width(), 25);
  EXPECT_EQ(rects[2].Left, rects[1].Right);
  EXPECT_EQ(rects[2].Width(), 26);
  EXPECT_EQ(rects[3].Left, rects[2].Right);
  EXPECT_EQ(rects[3].Right, 112);
}

TEST_F(ZonesEtGroupes, FixedWidthZonesThatDoNotFitAreCutAndMarked) {
  auto barre = Barre(kStyleLargeurFixe, std::vector<double>(10, 1), 50);
  // The width of this text sets the width of each zone. Ten of them cannot fit in 50 pixels.
  barre->SetTexteLargeur(u"00");
  barre->Redraw();
  const std::vector<TRect> rects = Rects(*barre);
  const int32_t largeur = rects[0].Width();
  ASSERT_GT(largeur, 4);
  // Unlike the proportional zones, these are one pixel apart.
  EXPECT_EQ(rects[1].Left, rects[0].Right + 1);
  // The cut zone is recognised by its right edge, which falls exactly on the end of the bar, 10 +
  // 50 = 60. Those after it get an empty rectangle.
  const auto coupee = std::find_if(rects.begin(), rects.end(),
                                   [](const TRect& ARect) { return ARect.Right == 60; });
  ASSERT_NE(coupee, rects.end());
  EXPECT_LT(coupee->Width(), largeur);
  EXPECT_TRUE(IsRectEmpty(rects.back()));
  EXPECT_TRUE(barre->GetDebordement());
  // Scans a short stretch around the right edge for the red overflow mark, so that its exact
  // column does not matter.
  bool rouge = false;
  for (int32_t x = 50; x < 64; ++x) rouge |= Canvas().GetPixel(x, 12) == GetCouleurRouge(false);
  EXPECT_TRUE(rouge);
}

TEST_F(ZonesEtGroupes, ARangeDraggedBackOverThePressedZoneRestoresTheSavedSelection) {
  auto barre = Barre(kStyleRegulier, {1, 1, 1, 1, 1}, 100);
  barre->SetModeSelection(kSelectionBascule);
  // Zone 4 is selected beforehand and stays outside the drag: it must survive each step.
  barre->GetZones()[4].FStates.Inclure(zsSelected);
  std::vector<std::string> selections;
  barre->OnSelection = [&](TObject*, int32_t APremier, int32_t ADernier, bool ASelection) {
    selections.push_back(std::to_string(APremier) + "-" + std::to_string(ADernier) +
                         (ASelection ? "+" : "-"));
  };
  const std::vector<TRect> rects = Rects(*barre);
  // In toggle mode the press selects zone 1, and the range then runs from it to the zone under the
  // pointer.
  barre->MouseDown(ssLeft, Centre(rects[1]).X, Centre(rects[1]).Y);
  EXPECT_EQ(Selection(*barre), (std::vector<int>{1, 4}));
  barre->MouseMove(ssLeft, Centre(rects[3]).X, Centre(rects[3]).Y);
  EXPECT_EQ(Selection(*barre), (std::vector<int>{1, 2, 3, 4}));
  // Coming back shrinks the range to zone 1. Zones 2 and 3 return to the state saved at the press,
  // here unselected.
  barre->MouseMove(ssLeft, Centre(rects[1]).X, Centre(rects[1]).Y);
  EXPECT_EQ(Selection(*barre), (std::vector<int>{1, 4}));
  int32_t relachee = -1;
  barre->OnZoneMouseUp = [&](TObject*, int32_t ARang) { relachee = ARang; };
  barre->MouseUp(ssLeft, Centre(rects[1]).X, Centre(rects[1]).Y);
  EXPECT_EQ(relachee, 1);
  // The event gives the whole range at each step, not the zones that changed, and the release adds
  // no entry.
  EXPECT_EQ(selections, (std::vector<std::string>{"1-1+", "1-3+", "1-1+"}));
  // A disabled zone is never hit.
  barre->GetZones()[2].FStates.Inclure(zsDisabled);
  // A hit on a disabled zone gives -1, the same as no zone, while its neighbours still answer with
  // the hand cursor.
  EXPECT_EQ(barre->ZoneEn(Centre(rects[2]).X, Centre(rects[2]).Y), -1);
  EXPECT_EQ(barre->GetCursorAt(Centre(rects[3]).X, Centre(rects[3]).Y, crDefault), crHandPoint);
}

TEST_F(ZonesEtGroupes, AZoneHintGivesItsShareOfTheTotal) {
  auto barre = Barre(kStyleProportionnel, {1, 3}, 200);
  barre->GetZones()[0].FCaption = u"A";
  barre->Redraw();
  const TPoint centre = Centre(barre->GetZones()[0].FRect);
  // Without a hint of its own, a zone gives its percentage and its value over the total: 1 of 4 is
  // 25. As soon as FHint is set it replaces this text.
  EXPECT_EQ(barre->GetHintAt(centre.X, centre.Y), u" 25 (1/4)");
  barre->GetZones()[0].FHint = u"Lundi";
  EXPECT_EQ(barre->GetHintAt(centre.X, centre.Y), u"Lundi");
  // The second argument is a maximum of decimals: 33.33 is cut to 33.3, while 12 gets no trailing
  // zeros.
  EXPECT_EQ(FormatNombre(100.0 / 3, 1), u"33.3");
  EXPECT_EQ(FormatNombre(12, 3), u"12");
}

class ZonesEtGroupesBoutons : public ZonesEtGroupes {
 protected:
  // Automatic width is turned off before the width is set, so the three buttons share exactly 180
  // pixels, from 10 to 190.
  TPossede<TDrawGroupButtons> Groupe(uint8_t AMode) {
    auto groupe = CreerPossede<TDrawGroupButtons>(FHote, &Canvas(), &Canvas(), false, crHandPoint);
    groupe->SetMode(AMode);
    for (const char16_t* libelle : {u"Un", u"Deux", u"Trois"}) {
      TGroupButton bouton;
      bouton.FCaption = libelle;
      bouton.FActiveClr = clrGreen;
      groupe->GetBoutons().push_back(bouton);
    }
    groupe->SetVisible(true);
    groupe->SetLargeurAuto(false);
    groupe->SetWidth(180);
    groupe->SetPosition({10, 5});
    return groupe;
  }
  // Presses and releases at the same point, taken from the rectangle the group computed, so ARang
  // must be a valid rank.
  void Cliquer(TDrawGroupButtons& AGroupe, int32_t ARang) {
    const TPoint centre = Centre(AGroupe.GetBoutons()[ARang].FRect);
    AGroupe.MouseDown(ssLeft, centre.X, centre.Y);
    AGroupe.MouseUp(ssLeft, centre.X, centre.Y);
  }
  std::vector<bool> Coches(TDrawGroupButtons& AGroupe) {
    std::vector<bool> coches;
    for (int32_t i = 0; i < AGroupe.GetCount(); ++i) coches.push_back(AGroupe.GetChecked(i));
    return coches;
  }
};

TEST_F(ZonesEtGroupesBoutons, ModesDecideWhatAClickOnACheckedButtonDoes) {
  auto radio = Groupe(kModeRadio);
  Cliquer(*radio, 1);
  // The second click shows the difference between the modes: a radio button stays checked, while
  // an exclusive one is unchecked and leaves none.
  Cliquer(*radio, 1);
  EXPECT_EQ(Coches(*radio), (std::vector<bool>{false, true, false}));
  Cliquer(*radio, 2);
  EXPECT_EQ(Coches(*radio), (std::vector<bool>{false, false, true}));

  auto exclusif = Groupe(kModeExclusif);
  Cliquer(*exclusif, 1);
  Cliquer(*exclusif, 1);
  EXPECT_EQ(Coches(*exclusif), (std::vector<bool>{false, false, false}));

  auto bascules = Groupe(kModeBascules);
  Cliquer(*bascules, 0);
  Cliquer(*bascules, 2);
  EXPECT_EQ(Coches(*bascules), (std::vector<bool>{true, false, true}));
  // A rank past the last button gives false and an empty caption instead of an error.
  EXPECT_FALSE(bascules->GetChecked(7));
  EXPECT_EQ(bascules->GetCaption(7), u"");
}

TEST_F(ZonesEtGroupesBoutons, ARefusedClickPutsTheCheckedStatesBack) {
  auto groupe = Groupe(kModeRadio);
  groupe->SetChecked(0, true);
  // The handler refuses through its reference argument. The click on button 2 would have unchecked
  // button 0, so the restored state must cover the whole group and not only the clicked button.
  groupe->OnClicBouton = [](TObject*, int32_t, bool& AAccepter) { AAccepter = false; };
  Cliquer(*groupe, 2);
  EXPECT_EQ(Coches(*groupe), (std::vector<bool>{true, false, false}));
}

TEST_F(ZonesEtGroupesBoutons, PushButtonsAreDownOnlyWhilePressed) {
  auto groupe = Groupe(kModePoussoirs);
  const TPoint centre = Centre(groupe->GetBoutons()[1].FRect);
  groupe->MouseDown(ssLeft, centre.X, centre.Y);
  EXPECT_TRUE(groupe->GetBoutons()[1].FDown);
  EXPECT_FALSE(groupe->GetBoutons()[0].FDown);
  groupe->MouseUp(ssLeft, centre.X, centre.Y);
  EXPECT_FALSE(groupe->GetBoutons()[1].FDown);
  // Push buttons have a pressed state but no lasting one: nothing stays checked after the release.
  EXPECT_EQ(Coches(*groupe), (std::vector<bool>{false, false, false}));
  // Buttons share the row, the last one ending at the right edge.
  EXPECT_EQ(groupe->GetBoutons()[0].FRect.Left, 10);
  EXPECT_EQ(groupe->GetBoutons()[2].FRect.Right, 190);
  groupe->GetBoutons()[2].FEnabled = false;
  // The first point is still that of the middle button, which is enabled; only the disabled third
  // one falls back to the default cursor.
  EXPECT_EQ(groupe->GetCursorAt(centre.X, centre.Y, crDefault), crHandPoint);
  const TPoint troisieme = Centre(groupe->GetBoutons()[2].FRect);
  EXPECT_EQ(groupe->GetCursorAt(troisieme.X, troisieme.Y, crDefault), crDefault);
}

TEST_F(ZonesEtGroupes, ATransparentZoneTakesClicksHintsAndCursorsButIsNeverPainted) {
  auto zone = CreerPossede<TTransparentZoneClick>(FHote, &Canvas(), &Canvas(), false, crHandPoint);
  zone->SetZoneRect({20, 5, 60, 25});
  zone->Redraw();
  // Still white after a Redraw: the zone has left the host's bitmap untouched.
  for (int32_t x = 20; x < 60; x += 5) EXPECT_EQ(Canvas().GetPixel(x, 10), clWhite);
  zone->SetHint(u"Ouvrir");
  TRoutageControlesDessines routage(*FHote);
  // The list holds a bare pointer and zone keeps the ownership. zone is declared first, so it
  // outlives the routing.
  routage.Controles = {zone.get()};
  EXPECT_EQ(routage.HintEn({30, 10}, false), u"Ouvrir");
  EXPECT_EQ(routage.SourisDeplacee(0, {30, 10}, {7, 14}), crHandPoint);
  int clics = 0;
  struct TCompteur {
    int& Clics;
    void Compter(TObject*) { ++Clics; }
  } compteur{clics};
  zone->SetOnClick(TNotifyEvent(&compteur, &TCompteur::Compter));
  // The press and the release must both reach the zone for the single click to be counted.
  routage.SourisBas(ssLeft, {30, 10});
  routage.SourisHaut(ssLeft, {30, 10});
  EXPECT_EQ(clics, 1);
}

}  // namespace
