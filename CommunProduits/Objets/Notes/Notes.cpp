#include "CommunProduits/Objets/Notes/Notes.h"

#include <cmath>
#include <limits>

#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Objets/Nombres/KzDouble.h"

namespace {

constexpr char16_t kNonRendue[] = u"N.Rdu";
constexpr char16_t kAbsent[] = u"Abs";
constexpr char16_t kInapte[] = u"Inap";
constexpr char16_t kDispense[] = u"Disp";
constexpr char16_t kNonNotee[] = u"N.Not";
constexpr char16_t kNonNoteeSidi[] = u"NC";
constexpr char16_t kNonNoteIdnb[] = u"NN";
constexpr char16_t kAbsentIdnb[] = u"AB";
constexpr char16_t kDispenseIdnb[] = u"DI";
// Not translated.
constexpr char16_t kZero[] = u"*";
constexpr char16_t kMasque[] = u"xx,xx";

bool Est(TypeNote ANote, TypeNote AMarque) { return ANote.Bits() == AMarque.Bits(); }

// "0.##", "00.00": decimals always shown or only when not zero.
String FormatNote(bool AAvecZero, int32_t ANbDecimales, bool AAfficherDecimale) {
  String format = AAvecZero ? u"00." : u"0.";
  if (ANbDecimales > 0)
    format.append(static_cast<size_t>(ANbDecimales), AAfficherDecimale ? u'0' : u'#');
  return format;
}

String Formater(double AValeur, bool AAvecZero, int32_t ANbDecimales, bool AAfficherDecimale) {
  return FormatFloat(FormatNote(AAvecZero, ANbDecimales, AAfficherDecimale), AValeur);
}

}  // namespace

bool EstNoteValide(TypeNote ANote) { return ClasseDouble(ANote) == 2; }

bool NotesIdentiques(TypeNote A, TypeNote B) { return DoublesEgaux(A, B); }

double ValeurTriNote(TypeNote ANote) {
  if (Est(ANote, NoteNonRendueZero) || Est(ANote, NoteAbsentZero)) return -0.0;
  if (Est(ANote, NoteFelicitations)) return std::numeric_limits<double>::infinity();
  return ANote;
}

int ComparerNotes(TypeNote A, TypeNote B) {
  return ComparerDoubles(ValeurTriNote(A), ValeurTriNote(B));
}

TypeNote MultiplierNote(TypeNote ANote, double AFacteur) {
  return EstNoteValide(ANote) ? TypeNote(ANote * AFacteur) : ANote;
}

bool NoteSuperieure(TypeNote A, TypeNote B, bool ADefaut) {
  return EstNoteValide(A) && EstNoteValide(B) ? A.Valeur > B.Valeur : ADefaut;
}

String TUtilitaireNoteString::NoteToStr(TypeNote ANote, bool AAvecZero, int32_t ANbDecimalesASaisir,
                                        double ABaremeGeneral, bool AAvecFelicitations,
                                        bool AAuFormatIDNB, bool AAfficherDecimale,
                                        bool AAuFormatSIDI) {
  if (Est(ANote, NoteAbsent)) return AAuFormatIDNB ? kAbsentIdnb : kAbsent;
  if (Est(ANote, NoteDispense)) return AAuFormatIDNB ? kDispenseIdnb : kDispense;
  if (Est(ANote, NoteNonNotee))
    return AAuFormatIDNB ? kNonNoteIdnb : (AAuFormatSIDI ? kNonNoteeSidi : kNonNotee);
  if (Est(ANote, NoteInapte)) return AAuFormatIDNB ? kDispenseIdnb : kInapte;
  if (Est(ANote, NoteNonRendue)) return AAuFormatIDNB ? kNonNoteIdnb : kNonRendue;
  if (Est(ANote, NoteAbsentZero))
    return AAuFormatIDNB ? String(kAbsentIdnb) : kAbsent + String(kZero);
  if (Est(ANote, NoteNonRendueZero))
    return AAuFormatIDNB ? String(kNonNoteIdnb) : kNonRendue + String(kZero);
  if (Est(ANote, NoteFelicitations))
    return Formater(ABaremeGeneral, false, ANbDecimalesASaisir, true) +
           (AAvecFelicitations ? u"+" : u"");
  if (Est(ANote, NoteMasquee)) return kMasque;
  if (EstNoteValide(ANote))
    return Formater(ANote, AAvecZero, ANbDecimalesASaisir, AAfficherDecimale);
  return {};
}

String TUtilitaireNoteString::NoteToStrBareme(TypeNote ANote, double ABareme,
                                              int32_t ANbDecimalesASaisir, double ABaremeGeneral,
                                              bool AAvecFelicitations) {
  if (AAvecFelicitations &&
      (Est(ANote, NoteFelicitations) || (EstNoteValide(ANote) && ANote.Valeur > ABareme)))
    return Formater(ABareme, false, ANbDecimalesASaisir, true) + u"+";
  return NoteToStr(ANote, false, ANbDecimalesASaisir, ABaremeGeneral, AAvecFelicitations, false,
                   true, false);
}

String TUtilitaireNoteString::CoefficientToStr(TypeCoefficient ACoefficient, bool AAvecZero,
                                               int32_t ANbDecimalesASaisir) {
  if (EstNoteValide(ACoefficient))
    return Formater(ACoefficient, AAvecZero, ANbDecimalesASaisir, true);
  return Est(ACoefficient, NoteMasquee) ? kMasque : u"";
}

String TUtilitaireNoteString::BaremeToStr(double ABareme, bool AAvecDecimale,
                                          int32_t ANbDecimalesASaisir) {
  if (EstNoteValide(ABareme)) return Formater(ABareme, false, ANbDecimalesASaisir, AAvecDecimale);
  return Est(ABareme, NoteMasquee) ? kMasque : u"";
}

String TUtilitaireNoteString::BonusToStr(double ABonus, int32_t ANbDecimalesASaisir,
                                         double ABaremeGeneral, bool AAvecFelicitations) {
  if (!EstNoteValide(ABonus) || ABonus == 0) return {};
  const String texte = NoteToStr(ABonus, false, ANbDecimalesASaisir, ABaremeGeneral,
                                 AAvecFelicitations, false, true, false);
  return texte.find(u'-') == String::npos ? u"+" + texte : texte;
}
