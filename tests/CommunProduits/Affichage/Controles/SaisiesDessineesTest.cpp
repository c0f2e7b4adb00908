/*
 * Checks the drawn edit, check box, radio button, combo and switch, which are painted on a bitmap
 * and driven by direct calls instead of window messages. Creer places a control on the host and
 * counts its redraws in Dessins, while Changements counts the click or change events a test
 * connects. Cliquer plays a press followed by a click. The combo opens a test list that records
 * where it was dropped and lets a test choose an item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/CasesDessinees.h"
#include "CommunProduits/Affichage/Controles/ComboDessine.h"
#include "CommunProduits/Affichage/Controles/EditionDessinee.h"
#include "CommunProduits/Affichage/Controles/InterrupteurDessine.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "tests/CommunProduits/Affichage/Controles/HoteDessinEssai.h"
#include "tests/Support/Affichage/ListeDeroulanteEssai.h"

namespace {

class SaisiesDessinees : public THoteDessinEssai {
 protected:
  // The redraw handler is attached last, so the draws caused by showing and placing the control
  // are not counted. The same bitmap canvas serves for both canvas arguments.
  template <class T>
  TPossede<T> Creer(const TRect& ABornes) {
    auto controle = CreerPossede<T>(FHote, FBitmap.GetCanvas(), FBitmap.GetCanvas(), false,
                                    crHandPoint);
    controle->SetVisible(true);
    controle->SetBoundsRect(ABornes);
    controle->OnDessine = TNotifyEvent(this, &SaisiesDessinees::Dessine);
    return controle;
  }
  void Dessine(TObject*) { ++Dessins; }
  void Change(TObject*) { ++Changements; }
  TNotifyEvent EvenementChange() { return TNotifyEvent(this, &SaisiesDessinees::Change); }
  // Presses 2 pixels inside the top left corner, then calls Click directly. No MouseUp is sent, so
  // the tests that check GetEnfonce rely on Click to end the pressed state.
  void Cliquer(TDrawControl& AControle) {
    const TRect bornes = AControle.GetBoundsRect();
    AControle.MouseDown(ssLeft, bornes.Left + 2, bornes.Top + 2);
    AControle.Click();
  }

  int Dessins = 0;
  int Changements = 0;
};

TEST_F(SaisiesDessinees, AnEditShowsItsValueByType) {
  auto edition = Creer<TDrawEdit>({10, 10, 110, 30});
  struct TCas {
    TypeValeurEdition Type;
    double Valeur;
    int32_t Decimales;
    String Attendu;
  };
  // One text serves two types: it is the whole display for tveTexte and the unit after the number
  // for tveDecimalEtUnite.
  edition->SetTexte(u"kg");
  // An integer is cut, not rounded: 3.9 gives 3. With one decimal 1.25 gives 1.3. Times are
  // fractions of a day, so 0.5 is 12:00, while cumulated hours go past 24: 1.5 days give 36h00. A
  // date of 0 shows nothing.
  const TCas cas[] = {
      {tveTexte, 5, 0, u"kg"},           {tveDecimal, 2.5, 2, u"2.50"},
      {tveEntier, 3.9, 0, u"3"},         {tveDecimalEtUnite, 1.25, 1, u"1.3 kg"},
      {tveHeure, 0.5, 0, u"12:00"},      {tveHeuresCumulees, 1.5, 0, u"36h00"},
      {tveDate, 0, 0, u""},
  };
  for (const TCas& c : cas) {
    edition->SetValeur(c.Type, c.Valeur, c.Decimales);
    EXPECT_EQ(edition->TexteAffiche(), c.Attendu) << int(c.Type);
  }
  // Only checks that a real date shows something, in contrast to 0; its format is left open.
  edition->SetValeur(tveDate, 45000, 0);
  EXPECT_FALSE(edition->TexteAffiche().empty());
  EXPECT_EQ(edition->GetCursor(), crIBeam);
  edition->SetEnabled(false);
  EXPECT_EQ(edition->GetCursor(), crDefault);
}

TEST_F(SaisiesDessinees, ACheckBoxTogglesOnlyWhenEnabled) {
  auto caseACocher = Creer<TDrawCheckbox>({10, 10, 110, 30});
  caseACocher->SetOnClick(EvenementChange());
  // While disabled, the box must neither change state nor raise OnClick; the same click after
  // enabling does both, once.
  caseACocher->SetEnabled(false);
  Cliquer(*caseACocher);
  EXPECT_FALSE(caseACocher->GetChecked());
  EXPECT_EQ(Changements, 0);
  caseACocher->SetEnabled(true);
  Cliquer(*caseACocher);
  EXPECT_TRUE(caseACocher->GetChecked());
  EXPECT_EQ(Changements, 1);
  EXPECT_FALSE(caseACocher->GetEnfonce());
}

TEST_F(SaisiesDessinees, ARadioButtonWithAChangeHandlerLeavesTheRepaintToIt) {
  auto radio = Creer<TDrawRadioButton>({10, 10, 110, 30});
  // Clears the draws made so far, so that the next checks count only the radio's own changes.
  Dessins = 0;
  radio->SetChecked(true);
  EXPECT_EQ(Dessins, 1);
  // From here a change raises OnChange and the radio no longer redraws itself: Dessins stays at 1
  // while Changements grows. A handler must therefore see to the repaint.
  radio->OnChange = EvenementChange();
  radio->SetChecked(false);
  EXPECT_EQ(Dessins, 1);
  EXPECT_EQ(Changements, 1);
  // Changing the group counts as a change too, even though the checked state is the same.
  radio->SetGroupe(3);
  EXPECT_EQ(Changements, 2);
  Cliquer(*radio);
  EXPECT_TRUE(radio->GetChecked());
}

TEST_F(SaisiesDessinees, AComboDropsItsListAndAPressWhileDroppedClosesIt) {
  TListeDeroulanteEssai liste;
  auto combo = Creer<TDrawCombobox>({10, 10, 150, 30});
  combo->SetListeDeroulante(&liste);
  for (const char16_t* item : {u"Lundi", u"Mardi", u"Mercredi"}) combo->GetItems().Add(item);
  // Only ranks 0 to 2 exist: rank 7 selects nothing and gives an empty text instead of failing.
  combo->SetNumeroItem(7);
  combo->SetHint(u"Jour");
  EXPECT_EQ(combo->GetTexteCourant(), u"");
  EXPECT_EQ(combo->GetHintAt(12, 12), u"Jour");

  std::vector<int32_t> choix;
  combo->OnChange = [&](TObject*, int32_t ARang) { choix.push_back(ARang); };
  // The handler gets the drop position by reference and can move it. The combo offers its top left
  // corner (10, 10), so adding 20 drops the list at (10, 30), just under the combo.
  combo->OnDropDown = [](TObject*, TPoint& APosition) { APosition.Y += 20; };
  combo->SetOnClick(EvenementChange());
  Cliquer(*combo);
  EXPECT_TRUE(combo->GetDeroule());
  ASSERT_EQ(liste.Positions.size(), 1u);
  EXPECT_EQ(liste.Positions[0], (TPoint{10, 30}));
  EXPECT_EQ(liste.NombreItems, 3);
  EXPECT_EQ(liste.ComboRect, combo->GetBoundsRect());
  // Choosing rank 1 reports the choice once through OnChange, updates the text and closes the
  // list.
  liste.Choisir(1);
  EXPECT_EQ(choix, std::vector<int32_t>{1});
  EXPECT_EQ(combo->GetTexteCourant(), u"Mardi");
  EXPECT_FALSE(combo->GetDeroule());
  // The combo's click never calls OnClick.
  EXPECT_EQ(Changements, 0);

  Cliquer(*combo);
  ASSERT_TRUE(combo->GetDeroule());
  // The press closes the list and the click that follows must not open it again, so the number of
  // drops stays at two.
  Cliquer(*combo);
  EXPECT_FALSE(combo->GetDeroule());
  EXPECT_FALSE(liste.DroppedDown());
  EXPECT_EQ(liste.Positions.size(), 2u);
  EXPECT_FALSE(combo->GetEnfonce());
}

TEST_F(SaisiesDessinees, ATooNarrowSwitchDrawsOnlyItsLeftLabel) {
  auto interrupteur = Creer<TDrawToggleSwitch>({10, 10, 200, 30});
  interrupteur->SetTextes(u"Non", u"Oui");
  // Automatic width is turned off first, so that the widths set by the test are the ones used.
  interrupteur->SetLargeurAuto(false);
  interrupteur->SetWidth(200);
  interrupteur->Redraw();
  EXPECT_FALSE(IsRectEmpty(interrupteur->GetRectGauche()));
  EXPECT_FALSE(IsRectEmpty(interrupteur->GetRectDroite()));
  Cliquer(*interrupteur);
  EXPECT_TRUE(interrupteur->GetActif());

  // Leaves 10 pixels beyond the left label, too few for the switch and the second label, so the
  // right rectangle comes out empty. The rectangles are read after a Redraw at the new width.
  interrupteur->SetWidth(interrupteur->GetRectGauche().Width() + 10);
  interrupteur->Redraw();
  EXPECT_FALSE(IsRectEmpty(interrupteur->GetRectGauche()));
  EXPECT_TRUE(IsRectEmpty(interrupteur->GetRectDroite()));
}

}  // namespace
