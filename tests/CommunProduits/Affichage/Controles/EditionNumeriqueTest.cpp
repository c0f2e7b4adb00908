/*
 * Checks a numeric edit that holds integers, decimals or times, typed and stepped under French
 * regional settings. Creer makes a focused, empty edit of a given type and limits; the tests then
 * type or press keys and compare the text, the value and the info tip, since a refused key or an
 * out-of-range text shows in one without the others. Times are stored as hours.minutes in a
 * double, so 10.59 is 10:59 and a step of 0.01 is one minute. The last test paints the edit and
 * measures the ink to place the number and its unit.
 */
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

class EditionNumeriqueTest : public TBoucleFichesEssai {
 protected:
  EditionNumeriqueTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 200);
    FFiche->Show();
    FAutre = CreerComposant<TEdit>(FFiche);
    FAutre->SetParent(FFiche);
    FAutre->SetBounds(10, 120, 100, 24);
  }

  // A limit of 0 means none and is not set, so the edit keeps its default there. vtTime gets 23.59
  // as its maximum whatever AMax says. The text is emptied last, after the focus, so that typing
  // starts from nothing.
  TKzNumericEdit* Creer(TypeValueType AType, double AMin, double AMax) {
    auto* edition = CreerComposant<TKzNumericEdit>(FFiche);
    edition->SetParent(FFiche);
    edition->SetBounds(10, 10, 150, 20);
    edition->SetValueType(AType);
    if (AMin != 0) edition->SetMinValue(AMin);
    if (AMax != 0 || AType == vtTime) edition->SetMaxValue(AType == vtTime ? 23.59 : AMax);
    edition->SetFocus();
    edition->SetText(u"");
    return edition;
  }

  // Reads the tip as a string, where an empty result covers both a tip that was not created and
  // one that is no longer showing.
  static std::string Info(TKzCustomEdit& AEdition) {
    TInfoTipWindow* fenetre = AEdition.FenetreInfo();
    return fenetre && fenetre->Showing() ? EnUtf8(fenetre->GetCaption()) : std::string();
  }

  // Initialised before the constructor body runs, so the form and its edits are created with the
  // French decimal comma already in force.
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
  TForm* FFiche = nullptr;
  TEdit* FAutre = nullptr;
};

// The text keeps what was typed while the value is brought within the limits: with 1..999, "0"
// stays on screen but reads 1, and so does an empty text. A fourth digit in "1234" is refused and
// leaves 123. Without limits a minus toggles the sign wherever it is typed, so "12-" gives -12 and
// "12--" gives 12 again. A dot is taken as the comma, and a third decimal is refused. "1075" shows
// 10:75 and reads 10.75, below 23.59, so only the tip reports the minutes.
TEST_F(EditionNumeriqueTest, TouchesTapeesParGenre) {
  const struct {
    TypeValueType Type;
    double Min, Max;
    const char* Tape;
    const char* Texte;
    double Valeur;
    const char* Info;
  } kCas[] = {
      {vtInteger, 1, 999, "a", "", 1, "Seuls les chiffres sont autorisés"},
      {vtInteger, 1, 999, "0", "0", 1, "Les valeurs saisies doivent être comprises entre 1 et 999"},
      {vtInteger, 1, 999, "1234", "123", 123,
       "Les valeurs saisies doivent être comprises entre 1 et 999"},
      {vtInteger, 0, 10, "-", "", 0, "Les valeurs saisies doivent être comprises entre 0 et 10"},
      {vtInteger, 0, 10, "5-", "5", 5, "Les valeurs saisies doivent être comprises entre 0 et 10"},
      {vtInteger, 0, 0, "007", "7", 7, ""},
      {vtInteger, 0, 0, "12-", "-12", -12, ""},
      {vtInteger, 0, 0, "12--", "12", 12, ""},
      {vtInteger, 0, 0, "1,", "1", 1, "Seuls les chiffres et le signe - sont autorisés"},
      {vtFloat, 0, 0, "3,", "3,0", 3, ""},
      {vtFloat, 0, 0, "3.", "3,0", 3, ""},
      {vtFloat, 0, 0, "3,456", "3,45", 3.45, "La partie fractionnaire est limitée à 2 chiffres"},
      {vtFloat, 0, 0, "x", "", 0,
       "Seuls les chiffres et les caractères \", ; . -\" sont autorisés"},
      // Read back clamped to the limits.
      {vtTime, 0, 0, "2500", "25:00", 23.59, "Les valeurs saisies ne doivent pas dépasser 23:59"},
      {vtTime, 0, 0, "1075", "10:75", 10.75, "Le nombre de minutes est limité à 59"},
      {vtTime, 0, 0, "0930", "09:30", 9.30, ""},
  };
  for (const auto& cas : kCas) {
    TKzNumericEdit* edition = Creer(cas.Type, cas.Min, cas.Max);
    // An empty time shows 00:00, all selected as the focus leaves it.
    edition->SelectAll();
    Taper(*edition, QString::fromUtf8(cas.Tape));
    const std::string contexte = std::string(cas.Tape) + " type " + std::to_string(cas.Type);
    if (std::string(cas.Texte) == "0" && cas.Type == vtInteger) {
      EXPECT_EQ(EnUtf8(edition->GetText()), "0") << contexte;
    } else if (cas.Type == vtTime && std::string(cas.Texte).empty()) {
      EXPECT_EQ(EnUtf8(edition->GetText()), "00:00") << contexte;
    } else {
      EXPECT_EQ(EnUtf8(edition->GetText()), cas.Texte) << contexte;
    }
    // The values are sums of binary fractions, so they are compared within a tolerance.
    EXPECT_NEAR(edition->GetValue(), cas.Valeur, 1e-9) << contexte;
    EXPECT_EQ(Info(*edition), cas.Info) << contexte;
    // Each case gets its own edit, so no type, limit or open tip carries over to the next.
    Detruire(edition);
  }
}

TEST_F(EditionNumeriqueTest, LeSeparateurTapeAjouteUnZeroSelectionne) {
  TKzNumericEdit* edition = Creer(vtFloat, 0, 0);
  Taper(*edition, "3,");
  EXPECT_EQ(EnUtf8(edition->GetText()), "3,0");
  // In "3,0" the zero is at position 2 and is selected, so the next digit overwrites it: "45"
  // gives "3,45", not "3,045".
  EXPECT_EQ(edition->GetSelStart(), 2);
  EXPECT_EQ(edition->GetSelLength(), 1);
  Taper(*edition, "45");
  EXPECT_EQ(EnUtf8(edition->GetText()), "3,45");
  // A separator typed again only moves the caret after the existing one.
  edition->SetSelStart(0);
  Taper(*edition, ",");
  EXPECT_EQ(EnUtf8(edition->GetText()), "3,45");
  EXPECT_EQ(edition->GetSelStart(), 2);
}

TEST_F(EditionNumeriqueTest, HeuresPasAPasEtVideQuitte) {
  TKzNumericEdit* edition = Creer(vtTime, 0, 0);
  edition->SetValue(10.59);
  EXPECT_EQ(EnUtf8(edition->GetText()), "10:59");
  // One minute: 10.59 + 0.01 is 10.60, and the sixty minutes carry into the next hour, 11:00.
  edition->Increment = 0.01;
  edition->SetSelStart(0);
  EnvoyerTouche(*edition, Qt::Key_Up);
  EXPECT_EQ(EnUtf8(edition->GetText()), "11:00");
  EXPECT_EQ(edition->GetHours(), 11);
  EXPECT_EQ(edition->GetMinutes(), 0);

  // Leaving an empty time fills in 00:00, yet EstVide stays true, so the display alone does not
  // tell a missing time from midnight.
  edition->SetText(u"");
  FAutre->SetFocus();
  EXPECT_EQ(EnUtf8(edition->GetText()), "00:00");
  EXPECT_TRUE(edition->EstVide());
  EXPECT_EQ(edition->GetValue(), 0);
}

TEST_F(EditionNumeriqueTest, HeuresCorrigeesAUneMinuteEnDessousDeLHeure) {
  TKzNumericEdit* edition = Creer(vtHours, 0, 0);
  edition->SetValue(1.00);
  edition->Increment = 0.01;
  edition->SetSelStart(0);
  EnvoyerTouche(*edition, Qt::Key_Down);
  // 0.99 asked: 99 minutes become 59.
  EXPECT_NEAR(edition->GetValue(), 0.59, 1e-9);
  // vtHours shows the hour without a leading zero, where vtTime shows 09:30.
  EXPECT_EQ(EnUtf8(edition->GetText()), "0:59");
}

// A page key moves by ten times Increment, here 1: 5 goes to 15 although LargeIncrement is 3, then
// back to 5, and Down gives 4. OnValueUp fires once for the whole page up, not once per step, and
// not at all on the way down.
TEST_F(EditionNumeriqueTest, PagePrendDixPasQuelQueSoitLargeIncrement) {
  TKzNumericEdit* edition = Creer(vtInteger, 0, 0);
  edition->SetValue(5);
  edition->LargeIncrement = 3;
  int montees = 0;
  struct TCompte {
    int& N;
    void Sur(TObject*) { ++N; }
  } compte{montees};
  edition->OnValueUp = TNotifyEvent(&compte, &TCompte::Sur);
  EnvoyerTouche(*edition, Qt::Key_PageUp);
  EXPECT_EQ(edition->GetValue(), 15);
  EnvoyerTouche(*edition, Qt::Key_PageDown);
  EnvoyerTouche(*edition, Qt::Key_Down);
  EXPECT_EQ(edition->GetValue(), 4);
  EXPECT_EQ(montees, 1);
}

// Even with no limits set, values stop at plus or minus kBorne: 1e12 is cut to it, and the text
// shows ten nines.
TEST_F(EditionNumeriqueTest, SansLimitesLaValeurEstBornee) {
  TKzNumericEdit* edition = Creer(vtInteger, 0, 0);
  edition->SetValue(1e12);
  EXPECT_EQ(edition->GetValue(), TKzNumericEdit::kBorne);
  edition->SetValue(-1e12);
  EXPECT_EQ(edition->GetValue(), -TKzNumericEdit::kBorne);
  EXPECT_EQ(EnUtf8(edition->GetText()), "-9999999999");
}

TEST_F(EditionNumeriqueTest, LUniteAligneADroiteEtSAfficheEnGris) {
  TKzNumericEdit* edition = Creer(vtInteger, 0, 100);
  edition->SetUnitText(u"%");
  edition->SetValue(42);
  EXPECT_EQ(edition->GetAlignment(), taRightJustify);
  ASSERT_NE(edition->GetZoneImage(), nullptr);
  const TRect zone = edition->RectangleBouton();
  // The unit is drawn outside the client area. Both rectangles are in window coordinates, the same
  // as the image painted below, so they can be used to crop it.
  EXPECT_GE(zone.Left, edition->RectangleClientFenetre().Right);
  TBitmap image;
  image.SetSize(edition->GetWidth(), edition->GetHeight());
  edition->PaintTo(image.GetCanvas(), 0, 0);
  Capturer(image, "edition-numerique-unite.png");
  // Cropping to the unit's zone keeps the number's ink from passing for the unit's.
  TBitmap unite;
  unite.SetSize(zone.Width(), zone.Height());
  unite.GetCanvas()->CopyRect({0, 0, zone.Width(), zone.Height()}, image.GetCanvas(), zone);
  EXPECT_FALSE(IsRectEmpty(BornesEncre(unite, GetCouleurFondSaisie(false))));
  // The number right-aligned against the unit, not hidden under it.
  const TRect client = edition->RectangleClientFenetre();
  TBitmap nombre;
  nombre.SetSize(client.Width(), client.Height());
  nombre.GetCanvas()->CopyRect({0, 0, client.Width(), client.Height()}, image.GetCanvas(), client);
  const TRect encre = BornesEncre(nombre, GetCouleurFondSaisie(false));
  EXPECT_FALSE(IsRectEmpty(encre));
  // The last ink must be within 10 pixels of the client's right edge, which a left-aligned or
  // covered number would miss.
  EXPECT_GT(encre.Right, client.Width() - 10);
}

}  // namespace
