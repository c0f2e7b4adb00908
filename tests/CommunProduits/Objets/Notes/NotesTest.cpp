#include "CommunProduits/Objets/Notes/Notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

using U = TUtilitaireNoteString;
constexpr double kInfini = std::numeric_limits<double>::infinity();

class Notes : public ::testing::Test {
 protected:
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
};

TEST_F(Notes, TextsOfNumericAndSpecialMarks) {
  EXPECT_EQ(U::NoteToStr(12.5, false, 2, 20, false, false, true, false), u"12,50");
  EXPECT_EQ(U::NoteToStr(12.5, false, 2, 20, false, false, false, false), u"12,5");
  EXPECT_EQ(U::NoteToStr(5.5, true, 2, 20, false, false, false, false), u"05,5");
  EXPECT_EQ(U::NoteToStr(12, false, 2, 20, false, false, false, false), u"12");
  EXPECT_EQ(U::NoteToStr(12.5, false, 0, 20, false, false, true, false), u"13");
  const struct {
    TypeNote Note;
    const char16_t* Normal;
    const char16_t* Idnb;
  } speciales[] = {
      {NoteNonRendue, u"N.Rdu", u"NN"},
      {NoteAbsent, u"Abs", u"AB"},
      {NoteInapte, u"Inap", u"DI"},
      {NoteDispense, u"Disp", u"DI"},
      {NoteNonNotee, u"N.Not", u"NN"},
      {NoteNonRendueZero, u"N.Rdu*", u"NN"},
      {NoteAbsentZero, u"Abs*", u"AB"},
      {NoteMasquee, u"xx,xx", u"xx,xx"},
      {NoteFelicitations, u"20,00", u"20,00"},
      {kInfini, u"", u""},
      {std::numeric_limits<double>::quiet_NaN(), u"", u""},
  };
  for (const auto& s : speciales) {
    EXPECT_EQ(EnUtf8(U::NoteToStr(s.Note, false, 2, 20, false, false, true, false)),
              EnUtf8(s.Normal));
    EXPECT_EQ(EnUtf8(U::NoteToStr(s.Note, false, 2, 20, false, true, true, false)), EnUtf8(s.Idnb));
  }
  EXPECT_EQ(U::NoteToStr(NoteNonNotee, false, 2, 20, false, false, true, true), u"NC");
  EXPECT_EQ(U::NoteToStr(NoteFelicitations, false, 2, 20, true, false, true, false), u"20,00+");
}

TEST_F(Notes, ScalesCoefficientsAndBonuses) {
  EXPECT_EQ(U::NoteToStrBareme(21, 20, 2, 20, true), u"20,00+");
  EXPECT_EQ(U::NoteToStrBareme(NoteFelicitations, 10, 1, 20, true), u"10,0+");
  EXPECT_EQ(U::NoteToStrBareme(15, 20, 2, 20, true), u"15,00");
  EXPECT_EQ(U::NoteToStrBareme(21, 20, 2, 20, false), u"21,00");
  EXPECT_EQ(U::CoefficientToStr(1.5, true, 2), u"01,50");
  EXPECT_EQ(U::CoefficientToStr(NoteMasquee, false, 2), u"xx,xx");
  EXPECT_EQ(U::CoefficientToStr(NoteAbsent, false, 2), u"");
  EXPECT_EQ(U::BaremeToStr(20, true, 2), u"20,00");
  EXPECT_EQ(U::BaremeToStr(20, false, 2), u"20");
  EXPECT_EQ(U::BaremeToStr(NoteMasquee, true, 2), u"xx,xx");
  EXPECT_EQ(U::BaremeToStr(kInfini, true, 2), u"");
  EXPECT_EQ(U::BonusToStr(0.5, 1, 20, false), u"+0,5");
  EXPECT_EQ(U::BonusToStr(-0.5, 1, 20, false), u"-0,5");
  EXPECT_EQ(U::BonusToStr(0, 1, 20, false), u"");
  EXPECT_EQ(U::BonusToStr(NoteAbsent, 1, 20, false), u"");
}

TEST(NotesOrdre, SpecialMarksAreRecognisedByTheirBitsOnly) {
  EXPECT_TRUE(NotesIdentiques(NoteAbsent, NoteAbsent));
  EXPECT_FALSE(NotesIdentiques(NoteAbsent, NoteAbsentZero));
  EXPECT_TRUE(EstNoteValide(-0.0));
  EXPECT_FALSE(EstNoteValide(NoteFelicitations));
  EXPECT_FALSE(EstNoteValide(-kInfini));
  EXPECT_EQ(MultiplierNote(NoteAbsent, 2).Bits(), NoteAbsent.Bits());
  EXPECT_EQ(MultiplierNote(7, 2).Valeur, 14);
  EXPECT_TRUE(NoteSuperieure(12, 10, false));
  EXPECT_TRUE(NoteSuperieure(NoteAbsent, 10, true));
  EXPECT_FALSE(NoteSuperieure(10, NoteFelicitations, false));
}

TEST(NotesOrdre, ListsAndSetsOfMarksSortInTheMarksOrder) {
  const std::vector<TypeNote> attendu = {
      NoteNonNotee, NoteDispense, NoteInapte, NoteAbsent, NoteNonRendue, NoteMasquee, -kInfini,
      -3.5,         -0.0,         0.0,        12,         19.75,         kInfini};
  std::vector<TypeNote> notes = attendu;
  std::mt19937 hasard(25);
  std::uniform_real_distribution<double> tirage(-1e6, 1e6);
  for (int i = 0; i < 200; ++i) notes.push_back(tirage(hasard));
  notes.push_back(NoteAbsentZero);
  notes.push_back(NoteNonRendueZero);
  notes.push_back(NoteFelicitations);
  std::shuffle(notes.begin(), notes.end(), hasard);
  std::sort(notes.begin(), notes.end(),
            [](TypeNote A, TypeNote B) { return TypeListe<TypeNote>::Comparateur(A, B) < 0; });
  // Specials first in their order, then -∞; numeric marks ascending with the Zero marks at 0;
  // NoteFelicitations and +∞ last.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(notes[i].Bits(), attendu[i].Bits()) << i;
  for (size_t i = 8; i < notes.size(); ++i)
    EXPECT_LE(ValeurTriNote(notes[i - 1]), ValeurTriNote(notes[i])) << i;
  EXPECT_TRUE(std::isinf(ValeurTriNote(notes.back())));

  TypeEnsemble<TypeNote> ensemble;
  for (TypeNote note : {TypeNote(12), NoteAbsent, NoteAbsentZero, NoteFelicitations, TypeNote(0)})
    ensemble.Ajouter(note);
  ASSERT_EQ(ensemble.Nombre, 4) << "0 and NoteAbsentZero are one element";
  EXPECT_EQ(ensemble.Elements[0].Bits(), NoteAbsent.Bits());
  EXPECT_EQ(ValeurTriNote(ensemble.Elements[1]), 0);
  EXPECT_EQ(ensemble.Elements[2].Valeur, 12);
  EXPECT_EQ(ensemble.Elements[3].Bits(), NoteFelicitations.Bits());
  TypeListe<TypeNote> liste;
  for (TypeNote note : {TypeNote(12), NoteAbsent, NoteAbsentZero, NoteFelicitations, TypeNote(0)})
    liste.Ajouter(note);
  EXPECT_TRUE(liste.NonTriee);
  EXPECT_EQ(liste.IndexOf(TypeNote(0)), 2) << "NoteAbsentZero equals 0";
}

}  // namespace
