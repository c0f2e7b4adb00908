/*
 * Keeps a double in step with the text of a number edit. Keys are filtered first; the resulting
 * change goes through Normaliser, which repairs the text, reports errors and stores the parsed
 * value, even one outside the limits. Assignments, steps and leaving the field go through
 * SetValeur, which corrects the value and writes the text back. FNormalisation stops text written
 * through Reecrire from being normalised again, and NaN in FValeur marks an empty edit.
 * FNbChiffres, derived from the limits, bounds the integer digits.
 */
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/ParametresRegionaux.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Sums of steps and fractions are compared with this slack: 10.58 + 0.01 is not above 0.59.
constexpr double kEcart = 1e-9;

String Ascii(const std::string& ATexte) { return String(ATexte.begin(), ATexte.end()); }

double PartieEntiere(double AValeur) { return std::trunc(AValeur); }
double PartieFractionnaire(double AValeur) { return AValeur - std::trunc(AValeur); }

// The sign is dropped and zero counts as one digit: -120.5 gives 3, 0.5 gives 1.
int32_t ChiffresPartieEntiere(double AValeur) {
  return static_cast<int32_t>(std::to_string(static_cast<int64_t>(std::fabs(AValeur))).size());
}

char16_t SeparateurDecimal() { return ParametresRegionaux().SeparateurDecimal; }
char16_t SeparateurHeure() { return ParametresRegionaux().SeparateurHeure; }

}  // namespace

TKzNumericEdit::TKzNumericEdit(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomEdit(ACle, AOwner) {}

// --- Value

bool TKzNumericEdit::EstVide() const { return std::isnan(FValeur); }

double TKzNumericEdit::GetValue() const {
  if (EstVide()) return FValueType == vtHours || FValueType == vtTime ? 0 : FMinValue;
  if (!ALimites()) return FValeur;
  // Typing stores the value unclamped, so the limits are applied on reading: with 10..50, a typed
  // 5 reads as 10 before the field is left.
  if (FValeur < FMinValue) return FMinValue;
  if (FValeur > FMaxValue) return FMaxValue;
  return FValeur;
}

void TKzNumericEdit::SetValueSansEvenement(double AValue) {
  // The handler is taken out during the assignment and put back on both paths, so an exception
  // cannot leave the edit without its OnChange.
  const TNotifyEvent evenement = std::exchange(OnChange, TNotifyEvent());
  try {
    SetValeur(AValue, true);
  } catch (...) {
    OnChange = evenement;
    throw;
  }
  OnChange = evenement;
}

// NaN empties the edit; other values are corrected first by type, then by limits, before being
// written or checked.
void TKzNumericEdit::SetValeur(double AValue, bool AMajTexte) {
  if (std::isnan(AValue)) {
    const String separateur(1, Separateur());
    String texte;
    if (FValueType == vtTime)
      texte = u"00" + separateur + u"00";
    else if (FValueType == vtHours)
      texte = (FShowDigits ? u"0" + separateur + u"00" : u"0" + separateur + u"0");
    FValeur = kNaN;
    // Written through Reecrire because Normaliser would parse "00:00" as the number 0 and the edit
    // would no longer count as empty.
    Reecrire(texte);
    AfficherInfo(u"");
    return;
  }
  double v = AValue;
  if (FValueType == vtHours || FValueType == vtTime) {
    // The fraction is scaled to minutes and rounded to six places, since a subtraction such as
    // 1.59 - 1 can leave a hair over 59. 12.75 gives 75 and becomes 12.59.
    const double minutes =
        std::round(PartieFractionnaire(v) * std::pow(10.0, std::min(FDecimal, 2)) * 1e6) / 1e6;
    if (minutes > 59) {
      v = PartieEntiere(v) + 0.59;
      SignalerErreursSaisie(Erreur(ieBadRange));
    }
    // Only the hours are pulled back and the minutes stay: with a maximum of 23.59, 25.30 becomes
    // 23.30, while 23.45 is untouched because 23 is below 23.59.
    if (FMaxValue != 0 && PartieEntiere(v) >= FMaxValue)
      v = PartieEntiere(FMaxValue) + PartieFractionnaire(v);
  } else if (!ALimites()) {
    v = std::clamp(v, -kBorne, kBorne);
  } else {
    // A limit of 0 is skipped, except that a zero minimum beside a non-zero maximum still acts as
    // a floor: with 0..100, -5 becomes 0 and 150 becomes 100.
    if (FMinValue != 0 && v < FMinValue) v = FMinValue;
    if (FMaxValue != 0) {
      if (FMinValue == 0 && v < 0) v = 0;
      if (v > FMaxValue) v = FMaxValue;
    }
  }
  if (AMajTexte) {
    // The value is set before the text so that code run by the text change finds it. Normaliser
    // then reads the text back, so 1.239 with two decimals ends as 1.24.
    FValeur = v;
    SetText(FormatValeur(v));
  } else if (v != AValue && !(FValueType == vtTime && v <= 24)) {
    SignalerErreursSaisie(Erreur(ieBadRange));
  }
}

// Writes text without normalising it again. The previous flag is restored rather than cleared, so
// a nested call does not reopen normalisation for the outer one.
void TKzNumericEdit::Reecrire(StringView ATexte) {
  const bool avant = std::exchange(FNormalisation, true);
  try {
    SetText(ATexte);
  } catch (...) {
    FNormalisation = avant;
    throw;
  }
  FNormalisation = avant;
}

int32_t TKzNumericEdit::GetHours() const {
  if ((FValueType != vtHours && FValueType != vtTime) || EstVide()) return 0;
  return static_cast<int32_t>(PartieEntiere(FValeur));
}

int32_t TKzNumericEdit::GetMinutes() const {
  if ((FValueType != vtHours && FValueType != vtTime) || EstVide()) return 0;
  // Rounded, not truncated: 0.29 * 100 is slightly below 29 in binary and would lose a minute.
  return static_cast<int32_t>(std::lround(PartieFractionnaire(FValeur) * 100));
}

void TKzNumericEdit::SetHours(int32_t AHeures) {
  if (FValueType != vtHours && FValueType != vtTime) return;
  // The minutes are kept: 7 hours over 12.30 gives 7.30. An empty edit supplies 0 minutes.
  SetValeur(AHeures + GetMinutes() / 100.0, true);
}

void TKzNumericEdit::SetMinutes(int32_t AMinutes) {
  if (FValueType != vtHours && FValueType != vtTime) return;
  // Minutes need two decimals: with one, 12.35 could not be written in full.
  FDecimal = 2;
  SetValeur(GetHours() + std::clamp(AMinutes, 0, 59) / 100.0, true);
}

// --- Settings

void TKzNumericEdit::SetMinValue(double AValue) {
  FMinValue = std::max(AValue, -kBorne);
  // Reapplies the current value under the new limit. An empty edit passes NaN here and stays
  // empty.
  SetValeur(FValeur, true);
  RecalculerNbChiffres();
  AjusterTaille();
}

void TKzNumericEdit::SetMaxValue(double AValue) {
  FMaxValue = std::min(AValue, kBorne);
  SetValeur(FValeur, true);
  RecalculerNbChiffres();
  AjusterTaille();
}

void TKzNumericEdit::SetDecimal(int32_t ADecimal) {
  FDecimal = std::clamp(ADecimal, 0, 15);
  SetValeur(FValeur, true);
  RecalculerNbChiffres();
  AjusterTaille();
}

// The type is stored first because SetCustomSeparator and SetValeur format by it. Hours get no
// maximum, times get 23:59, and the maximum is in place before SetValeur applies it to the current
// value.
void TKzNumericEdit::SetValueType(TypeValueType AType) {
  FValueType = AType;
  if (AType == vtFloat) FCustomSeparator = 0;
  if (AType == vtHours || AType == vtTime) {
    SetCustomSeparator(SeparateurHeure());
    FShowDigits = true;
    FDecimal = 2;
    FMaxValue = AType == vtTime ? 23.59 : 0;
  }
  SetValeur(FValeur, true);
  RecalculerNbChiffres();
  AjusterTaille();
}

void TKzNumericEdit::SetCustomSeparator(char16_t ASeparateur) {
  // 0 passes this test and gives the separator back to the type, as Separateur only uses a
  // non-zero custom one.
  if (ASeparateur == u',' || ASeparateur == u'.' || ASeparateur == u';' ||
      EstChiffre(ASeparateur) || ASeparateur == SeparateurDecimal())
    return;
  FCustomSeparator = ASeparateur;
  if (!EstVide()) SetText(FormatValeur(FValeur));
}

void TKzNumericEdit::SetShowDigits(bool AValeur) {
  if (AValeur == FShowDigits) return;
  FShowDigits = AValeur;
  if (!EstVide()) SetText(FormatValeur(FValeur));
}

void TKzNumericEdit::SetAutosize(bool AValeur) {
  FAutosize = AValeur;
  RecalculerNbChiffres();
  AjusterTaille();
}

// The unit in grey bold italics on a bitmap, shown as the edit's zone image at its right end.
void TKzNumericEdit::SetUnitText(StringView AUnite) {
  FUnitText = String(AUnite);
  if (FUnitText.empty()) {
    SupprimerZone();
  } else {
    auto image = std::make_unique<TBitmap>();
    // A 1x1 bitmap is enough to get a canvas for measuring; the real size is set once the text
    // extent is known.
    image->SetSize(1, 1);
    TCanvas& mesure = *image->GetCanvas();
    mesure.SetFont(*GetFont());
    mesure.GetFont()->SetStyle(fsBold | fsItalic);
    const TSize taille = mesure.TextExtent(FUnitText);
    image->SetSize(taille.cx, taille.cy);
    TCanvas& canevas = *image->GetCanvas();
    // The background is painted into the image, using the enabled and read-only state at the time
    // of this call.
    canevas.GetBrush()->SetColor(GetCouleurFondSaisie(!GetEnabled() || GetReadOnly()));
    canevas.FillRect({0, 0, taille.cx, taille.cy});
    canevas.SetFont(*GetFont());
    canevas.GetFont()->SetStyle(fsBold | fsItalic);
    canevas.GetFont()->SetColor(GetCouleurTexte(false));
    canevas.GetBrush()->SetStyle(bsClear);
    canevas.TextOut(0, 0, FUnitText);
    DefinirZoneImage(std::move(image));
  }
  // Runs for an empty unit too, so removing the unit leaves the edit right-aligned.
  if (GetAlignment() == taRightJustify)
    RecreateWnd();
  else
    SetAlignment(taRightJustify);
  AjusterTaille();
}

// Counts the integer digits Normaliser lets through, sign excluded: -5..100 gives 3. Without
// limits it is 10, the number of digits in kBorne. A limit of 0 adds nothing to the count.
void TKzNumericEdit::RecalculerNbChiffres() {
  if (!ALimites()) {
    FNbChiffres = 10;
    return;
  }
  if (FMinValue != 0) FNbChiffres = ChiffresPartieEntiere(FMinValue);
  if (FValueType == vtTime)
    FNbChiffres = 2;
  else if (FMaxValue != 0)
    FNbChiffres = std::max(FNbChiffres, ChiffresPartieEntiere(FMaxValue));
}

// Sizes the edit for a sample of its longest expected text: a maximum of 100 with two decimals
// measures "999", the separator and "99", then the unit, padding spaces and both borders.
void TKzNumericEdit::AjusterTaille() {
  if (!FAutosize) return;
  const String neufs(std::max(FNbChiffres, 0), u'9');
  const String separateur(1, Separateur());
  String exemple;
  switch (FValueType) {
    case vtInteger:
      exemple = neufs;
      break;
    case vtFloat:
      exemple = neufs + separateur + String(FDecimal, u'9');
      break;
    case vtHours:
      exemple = neufs + separateur + u"59";
      break;
    case vtTime:
      exemple = u"23" + separateur + u"59";
      break;
  }
  // Reached for integers while no digit count has been computed yet.
  if (exemple.empty()) exemple = u"999";
  exemple = FUnitText.empty() ? u" " + exemple + u" " : u" " + exemple + u"  " + FUnitText + u" ";
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*GetFont());
  SetBounds(GetLeft(), GetTop(), mesure.GetCanvas()->TextWidth(exemple) + 2 * Bord(), GetHeight());
}

// --- Text

char16_t TKzNumericEdit::Separateur() const {
  if (FCustomSeparator) return FCustomSeparator;
  switch (FValueType) {
    case vtFloat:
      return SeparateurDecimal();
    case vtHours:
    case vtTime:
      return SeparateurHeure();
    default:
      return 0;
  }
}

// Accepts more than the separator shown, so a comma or a point works in each locale; callers
// replace it with Separateur(). The test for 0 matters because integers may have no separator.
bool TKzNumericEdit::EstSeparateur(char16_t ACaractere) const {
  if (ACaractere == u',' || ACaractere == u'.' || ACaractere == u';' ||
      (ACaractere && ACaractere == Separateur()) || ACaractere == SeparateurDecimal())
    return true;
  return (FValueType == vtHours || FValueType == vtTime) && ACaractere == SeparateurHeure();
}

String TKzNumericEdit::FormatValeur(double AValeur) const {
  // The cast truncates toward zero, so an integer edit shows 2.9 as 2.
  const auto entier = [&] { return Ascii(std::to_string(static_cast<int64_t>(AValeur))); };
  if (FValueType == vtInteger) return entier();
  if (FValueType == vtTime) {
    const int32_t heures = static_cast<int32_t>(PartieEntiere(AValeur));
    const int32_t minutes = static_cast<int32_t>(std::lround(PartieFractionnaire(AValeur) * 100));
    char tampon[32];
    // Two digits at least on both sides: 9.05 is written 09:05.
    std::snprintf(tampon, sizeof tampon, "%.2d", heures);
    String texte = Ascii(tampon) + String(1, Separateur());
    std::snprintf(tampon, sizeof tampon, "%.2d", minutes);
    return texte + Ascii(tampon);
  }
  if (!FShowDigits && PartieFractionnaire(AValeur) == 0) return entier();
  // Large enough for the edit's own range: a sign, ten digits, a point and fifteen decimals take
  // 27 characters.
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.*f", FDecimal, AValeur);
  String texte = Ascii(tampon);
  // Trailing zeros go when digits are not forced: 1.50 is shown as 1.5, with the separator in
  // place of the point.
  if (!FShowDigits)
    while (!texte.empty() && texte.back() == u'0') texte.pop_back();
  std::replace(texte.begin(), texte.end(), u'.', Separateur());
  return texte;
}

bool TKzNumericEdit::TryStrToValue(StringView ATexte, double& AValeur) const {
  std::string ascii;
  for (char16_t c : ATexte) {
    // strtod is given a point whatever separator the edit shows. Spaces are refused here because
    // strtod would skip leading ones.
    if (c && c == Separateur()) c = u'.';
    if (c > 0x7F || c == u' ') return false;
    ascii += static_cast<char>(c);
  }
  if (ascii.empty()) return false;
  char* fin = nullptr;
  const double valeur = std::strtod(ascii.c_str(), &fin);
  // The whole text must be consumed, so "12a" fails, and overflow to infinity is refused. AValeur
  // is left untouched on failure.
  if (fin != ascii.c_str() + ascii.size() || !std::isfinite(valeur)) return false;
  AValeur = valeur;
  return true;
}

// --- Keys

void TKzNumericEdit::KeyPress(char16_t& AKey) {
  // The base goes first and may set the key to 0, which ends the handling. Digits pass untouched
  // and are judged afterwards by Normaliser.
  TKzCustomEdit::KeyPress(AKey);
  if (AKey == 0 || AKey == VK_ESCAPE || AKey == VK_RETURN || AKey == VK_TAB || EstChiffre(AKey))
    return;
  if (GetReadOnly()) {
    AKey = 0;
    return;
  }
  String texte = GetText();
  size_t separateur = String::npos;
  for (size_t i = 0; i < texte.size(); ++i)
    if (EstSeparateur(texte[i])) separateur = i;
  const bool moins = texte.find(u'-') != String::npos;
  const int32_t curseur = GetSelStart();

  if (AKey == VK_BACK) {
    String copie = texte;
    // Backspace is tried on a copy. If that leaves a final separator, the separator goes too:
    // "12,5" becomes "12". Otherwise Normaliser would complete "12," to "12,0" and the separator
    // could not be erased this way.
    const size_t position = static_cast<size_t>(std::max(curseur, 1)) - 1;
    if (position < copie.size()) copie.erase(position, 1);
    if (!copie.empty() && EstSeparateur(copie.back())) {
      copie.pop_back();
      AKey = 0;
      Reecrire(copie);
      // Called by hand because Reecrire keeps Change from doing it, and FValeur must follow the
      // new text.
      Normaliser();
      SetSelStart(static_cast<int32_t>(GetText().size()));
    }
    return;
  }
  // A minus typed at any caret position toggles the leading sign, so 12 becomes -12 and then 12
  // again. The key is swallowed so that it is not inserted as well.
  if (AKey == u'-') {
    AKey = 0;
    if (!NegatifsAcceptes()) return SignalerErreursSaisie(Erreur(ieBadRange));
    if (moins) {
      if (texte.front() != u'-') return;
      texte.erase(0, 1);
    } else {
      texte.insert(texte.begin(), u'-');
    }
    SetText(texte);
    SetSelStart(curseur + 1);
    return;
  }
  if (EstSeparateur(AKey)) {
    if (FValueType == vtInteger) {
      AKey = 0;
      return SignalerErreursSaisie(Erreur(ieBadChar));
    }
    // A second separator is not inserted; the caret moves just after the existing one, ready for
    // the decimals.
    if (separateur != String::npos) {
      AKey = 0;
      SetSelStart(static_cast<int32_t>(separateur) + 1);
      return;
    }
    AKey = Separateur();
    return;
  }
  AKey = 0;
  SignalerErreursSaisie(Erreur(ieBadChar));
}

void TKzNumericEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TKzCustomEdit::KeyDown(AKey, AShift);
  // For hours and times, End selects the last character and Home the first, so the next digit
  // typed replaces it. Combinations with Shift, Ctrl or Alt keep their usual effect.
  if ((FValueType != vtHours && FValueType != vtTime) || (AShift & (ssShift | ssCtrl | ssAlt)) ||
      (AKey != VK_END && AKey != VK_HOME))
    return;
  const int32_t longueur = static_cast<int32_t>(GetText().size());
  if (AKey == VK_END) {
    SetSelStart(std::max(longueur - 1, 0));
    SetSelLength(longueur > 0 ? 1 : 0);
  } else {
    SetSelStart(0);
    SetSelLength(longueur > 0 ? 1 : 0);
  }
  AKey = 0;
}

// --- Normalisation

void TKzNumericEdit::Change() {
  // Normalising comes before the base handling, which therefore runs with the repaired text and an
  // up-to-date FValeur.
  if (!FNormalisation) Normaliser();
  TKzCustomEdit::Change();
}

// Works on a copy of the text in a fixed order: leading zeros, sign, foreign characters, decimals,
// integer digits, then conversion. Each step counts on the earlier ones, and the caret position is
// adjusted along the way.
void TKzNumericEdit::Normaliser() {
  const String original = GetText();
  String t = original;
  TInputErrors erreurs = 0;
  int32_t curseur = HandleAllocated() ? GetSelStart() : 0;
  int32_t selection = 0;
  const bool heures = FValueType == vtHours || FValueType == vtTime;
  const int32_t d = FNbChiffres;
  const auto Ecrire = [&] {
    // Unchanged text is not written back, which leaves the caret and selection alone.
    if (t == GetText()) return;
    Reecrire(t);
    if (HandleAllocated()) {
      const int32_t position = std::clamp(curseur, 0, static_cast<int32_t>(t.size()));
      SetSelStart(position);
      SetSelLength(selection);
    }
  };

  if (t.empty()) {
    SetValeur(kNaN, true);
    return;
  }
  // Times keep their leading zeros. Elsewhere "007" becomes "7" with the caret moved two places
  // left; "0,5" is cut to ",5" here and gets its zero back below.
  if (FValueType != vtTime) {
    const size_t zeros = std::min(t.find_first_not_of(u'0'), t.size());
    t.erase(0, zeros);
    if (t.empty()) {
      t = u"0";
      curseur = 1;
    } else {
      curseur = std::max(0, curseur - static_cast<int32_t>(zeros));
    }
  }
  // Scanning from the end lets characters be erased without shifting the indexes still to visit. A
  // lone minus is dropped too, so the sign can be entered only once there is a digit.
  for (size_t i = t.size(); i-- > 0;) {
    if (t[i] != u'-') continue;
    if (i != 0 || !NegatifsAcceptes() || t.size() == 1) {
      t.erase(i, 1);
      erreurs |= Erreur(ieBadRange);
    }
  }
  if (FValueType == vtInteger) {
    for (size_t i = t.size(); i-- > 0;)
      if (!EstChiffre(t[i]) && t[i] != u'-') {
        t.erase(i, 1);
        erreurs |= Erreur(ieBadChar);
      }
    if (d > 0) {
      // The sign does not use up a digit: with d = 3, "-1234" is cut to "-123".
      const size_t limite = static_cast<size_t>(d) + (!t.empty() && t.front() == u'-' ? 1 : 0);
      if (t.size() > limite) {
        t.resize(limite);
        erreurs |= Erreur(ieBadRange);
      }
    }
  } else {
    // The last separator wins and p follows it as characters before it are erased: "1.2,5" keeps
    // the comma, loses the point and gives "12,5" with p = 2.
    size_t p = String::npos;
    for (size_t i = t.size(); i-- > 0;) {
      if (EstSeparateur(t[i])) {
        if (p == String::npos) {
          t[i] = Separateur();
          p = i;
        } else {
          t.erase(i, 1);
          --p;
        }
      } else if (!EstChiffre(t[i]) && t[i] != u'-') {
        t.erase(i, 1);
        if (p != String::npos) --p;
        erreurs |= Erreur(ieBadChar);
      }
    }
    if (p != String::npos) {
      const size_t apres = t.size() - p - 1;
      if (p == 0) {
        t.insert(t.begin(), u'0');
        p = 1;
        curseur = 2;
      } else if (apres == 0) {
        // The added zero is selected, so the next digit replaces it: "12," becomes "12,0", then
        // typing 5 gives "12,5".
        t += u'0';
        curseur = static_cast<int32_t>(p) + 1;
        selection = 1;
      } else if (heures && apres >= 2) {
        if (apres > 2) t.resize(p + 3);
        const String minutes = t.substr(p + 1, 2);
        // Minutes above 59 are reported but stay in the text, to allow correction; SetValeur
        // brings 12:75 to 12:59 when the field is left.
        if (apres == 2 && (!EstChiffre(minutes[0]) || !EstChiffre(minutes[1]) ||
                           (minutes[0] - u'0') * 10 + (minutes[1] - u'0') > 59))
          erreurs |= Erreur(ieDoublePrecision);
      } else if (apres > static_cast<size_t>(FDecimal)) {
        // Extra decimals are cut, not rounded: with two decimals, "1,239" becomes "1,23".
        t.resize(p + 1 + FDecimal);
        curseur = static_cast<int32_t>(t.size());
        erreurs |= Erreur(ieDoublePrecision);
      }
    }
    if (d > 0) {
      const bool moins = !t.empty() && t.front() == u'-';
      if (p != String::npos && moins) {
        if (p > static_cast<size_t>(d) + 1) {
          // d + 1 skips the sign: with d = 3, "-1234,5" becomes "-123,5".
          t.erase(d + 1, p - (d + 1));
          p = d + 1;
          curseur = std::min(curseur, static_cast<int32_t>(p));
          erreurs |= Erreur(ieBadRange);
        }
      } else if (p != String::npos && p > static_cast<size_t>(d)) {
        // With d = 2, typing 3 after the 12 of "12,50" gives "123,50" and a caret at 3. The 3
        // replaces the first decimal, giving "12,30" with the caret after it.
        if (curseur == d + 1 && p + 1 < t.size()) {
          // The digit just typed past the limit goes after the separator.
          const char16_t chiffre = t[d];
          t[p + 1] = chiffre;
          t.erase(d, p - d);
          p = d;
          curseur = static_cast<int32_t>(p) + 2;
        } else {
          // Surplus integer digits are dropped; for hours and times this is not reported.
          t.erase(d, p - d);
          if (!heures) {
            p = d;
            curseur = std::min(curseur, d);
            erreurs |= Erreur(ieBadRange);
          }
        }
      } else if (p == String::npos) {
        if (moins && t.size() > static_cast<size_t>(d) + 1) {
          t.resize(d + 1);
          erreurs |= Erreur(ieBadRange);
        } else if (!moins && t.size() > static_cast<size_t>(d)) {
          // The first surplus digit opens the fraction and later ones are dropped: with d = 2,
          // "125" becomes "12,5", so the separator need not be typed.
          t = t.substr(0, d) + String(1, Separateur()) + t.substr(d, 1);
          curseur = static_cast<int32_t>(t.size());
        }
      }
    }
  }
  double valeur = 0;
  const bool convertit = TryStrToValue(t, valeur);
  // A value outside the limits is reported, not corrected, because it may be half typed: with
  // 10..50, the 1 of 15 is already below the minimum.
  if (!(erreurs & Erreur(ieBadRange)) && ALimites() && convertit &&
      (valeur < FMinValue || valeur > FMaxValue))
    erreurs |= Erreur(ieBadRange);
  // Called with no error as well, so that a message from an earlier keystroke does not stay
  // displayed.
  SignalerErreursSaisie(erreurs);
  if (!convertit) {
    SetValeur(kNaN, true);
    return;
  }
  // Stored before the text is written, so handlers run by that write read the new value.
  FValeur = valeur;
  Ecrire();
}

void TKzNumericEdit::SignalerErreursSaisie(TInputErrors AErreurs) {
  String texte;
  const String separateur(1, Separateur());
  if (AErreurs & Erreur(ieBadChar)) {
    if (FValueType == vtInteger) {
      texte += NegatifsAcceptes() ? u"Seuls les chiffres et le signe - sont autorisés"
                                  : u"Seuls les chiffres sont autorisés";
    } else {
      String liste = NegatifsAcceptes() ? u", ; . -" : u", ; . ";
      // Adds the separators this type also accepts, skipping 0 and those already listed.
      if (FValueType != vtFloat)
        for (const char16_t c : {Separateur(), SeparateurHeure(), u':'})
          if (c && liste.find(c) == String::npos) liste += u" " + String(1, c);
      texte += Format(u"Seuls les chiffres et les caractères \"%s\" sont autorisés", {liste});
    }
    texte += u"\r\n";
  }
  if (AErreurs & Erreur(ieBadRange)) {
    if (FValueType == vtTime)
      texte += Format(u"Les valeurs saisies ne doivent pas dépasser %d%s%d", {23, separateur, 59}) +
               u"\r\n";
    else if (ALimites())
      texte += Format(u"Les valeurs saisies doivent être comprises entre %s et %s",
                      {FormatValeur(FMinValue), FormatValeur(FMaxValue)}) +
               u"\r\n";
  }
  if (AErreurs & Erreur(ieDoublePrecision)) {
    texte += FValueType == vtHours || FValueType == vtTime
                 ? String(u"Le nombre de minutes est limité à 59")
                 : Format(u"La partie fractionnaire est limitée à %d chiffres", {FDecimal});
    texte += u"\r\n";
  }
  // The handler receives the text by reference and runs before the tip is shown, so it can reword
  // or empty the message.
  if (AErreurs && OnInputErrors) OnInputErrors(this, AErreurs, texte);
  AfficherInfo(texte);
}

// --- Stepping

double TKzNumericEdit::PasCourant() {
  const String texte = GetText();
  const size_t separateur = Separateur() ? texte.find(Separateur()) : String::npos;
  if (separateur != String::npos && GetSelStart() > static_cast<int32_t>(separateur)) {
    const double puissance = std::pow(10.0, FDecimal);
    return Increment * (std::round(std::pow(10.0, -FDecimal) * puissance) / puissance);
  }
  return Increment;
}

bool TKzNumericEdit::Pas(bool AMonter, int32_t ANombre) {
  double valeur = 0;
  if (!TryStrToValue(GetText(), valeur)) return false;
  const double pas = PasCourant() * ANombre;
  double v = valeur - pas;
  if (AMonter) {
    const double fraction = PartieFractionnaire(valeur);
    const double plafond = FValueType == vtFloat ? 0.99 : 0.59;
    // A fractional step past the ceiling goes to the next whole number and drops the excess: 12:59
    // plus 0.01 gives 13:00, and so does 12:55 plus ten such steps. Whole steps keep the minutes:
    // 12:59 gives 13:59.
    if (pas < 1 && FValueType != vtInteger && pas + fraction > plafond + kEcart)
      v = PartieEntiere(valeur) + 1;
    else
      v = valeur + pas;
  }
  // Rounding to nine decimals removes the noise of binary sums. Going down from 13:00 gives 12.99,
  // which SetValeur caps at 12.59.
  ChangerValeur(std::round(v * 1e9) / 1e9);
  return true;
}

void TKzNumericEdit::ChangerValeur(double AValeur) {
  // std::clamp requires the low bound not to exceed the high one, hence the max when the maximum
  // is below the minimum.
  const double v = ALimites() ? std::clamp(AValeur, FMinValue, std::max(FMinValue, FMaxValue))
                              : std::clamp(AValeur, -kBorne, kBorne);
  // Both events fire before the change, so a handler still reads the old value through GetValue;
  // an unchanged value fires neither.
  if (v > GetValue() && OnValueUp) OnValueUp(this);
  if (v < GetValue() && OnValueDown) OnValueDown(this);
  const int32_t curseur = GetSelStart();
  SetValeur(v, true);
  // The caret is put back because PasCourant reads it: otherwise repeated steps could switch
  // between units and decimals.
  SetSelStart(std::min(curseur, static_cast<int32_t>(GetText().size())));
}

// --- Window procedure

void TKzNumericEdit::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_KEYDOWN: {
      const auto touche = static_cast<uint16_t>(AMessage.WParam);
      const bool pasAPas =
          touche == VK_UP || touche == VK_DOWN || touche == VK_PRIOR || touche == VK_NEXT;
      // Handled without the base, so these keys do not also move the caret. A read-only edit
      // swallows them without stepping.
      if (pasAPas && SupportUpDownKeys) {
        if (!GetReadOnly())
          Pas(touche == VK_UP || touche == VK_PRIOR,
              touche == VK_PRIOR || touche == VK_NEXT ? 10 : 1);
        return;
      }
      if ((touche == VK_LEFT || touche == VK_RIGHT) && !(EtatModificateurs() & ssShift)) {
        // Left and Right move a one-character selection: it is collapsed, the base moves the
        // caret, then the character after it is selected, so typing overwrites. At the end of the
        // text nothing is selected.
        if (GetSelLength() == 1) SetSelLength(0);
        TKzCustomEdit::WndProc(AMessage);
        if (GetSelStart() < static_cast<int32_t>(GetText().size())) SetSelLength(1);
        return;
      }
      break;
    }
    case WM_MOUSEWHEEL:
      // Each wheel message counts as one step whatever its delta. If the text does not convert,
      // Pas returns false and the base gets the message.
      if (GetEnabled() && SupportUpDownWheel &&
          Pas(GET_WHEEL_DELTA_WPARAM(AMessage.WParam) > 0, 1)) {
        AMessage.Result = 1;
        return;
      }
      break;
    case CM_EXIT: {
      double valeur = 0;
      if (EstVide()) {
        if (FValueType == vtHours || FValueType == vtTime) SetValeur(kNaN, true);
      } else {
        // The typed value is finally corrected here, before the base handles the exit: with
        // 10..50, a 5 left in the field becomes 10. Text that does not convert gives the minimum.
        SetValeur(TryStrToValue(GetText(), valeur) ? valeur : FMinValue, true);
      }
      AfficherInfo(u"");
      TerminerPhase(kPhaseInfo);
      break;
    }
    case CM_FONTCHANGED:
      // The base handles the font change first, then the width is measured again with the new
      // font.
      TKzCustomEdit::WndProc(AMessage);
      RecalculerNbChiffres();
      AjusterTaille();
      return;
    default:
      break;
  }
  TKzCustomEdit::WndProc(AMessage);
}
