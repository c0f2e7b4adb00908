#include "CommunProduits/Base/Flottants.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// A double has no more meaningful decimal digits; further requested digits are written as zeros.
constexpr int kChiffresDouble = 17;
// Enough for the exact decimal expansion of any double (at most 767 significant digits).
constexpr int kChiffresExacts = 780;

// The value 0.Chiffres × 10^Exposant, rounded; no digits for zero.
struct Decimal {
  std::array<char, kChiffresDouble> Chiffres{};
  int Nombre = 0;
  int Exposant = 0;
  bool Negatif = false;

  bool EstZero() const { return Nombre == 0; }
  char16_t Chiffre(int64_t AIndex) const {
    return AIndex >= 0 && AIndex < Nombre ? static_cast<char16_t>(Chiffres[AIndex]) : u'0';
  }
};

// Writes AValeur in scientific notation with APrecision digits after the first into
// [ADebut, AFin), copies its digits without the point to AChiffres and returns its exponent.
int EcrireScientifique(double AValeur, int APrecision, char* ADebut, char* AFin, char* AChiffres) {
  const char* fin =
      std::to_chars(ADebut, AFin, AValeur, std::chars_format::scientific, APrecision).ptr;
  const char* e = std::find(static_cast<const char*>(ADebut), fin, 'e');
  char* sortie = AChiffres;
  for (const char* c = ADebut; c != e; ++c)
    if (*c != '.') *sortie++ = *c;
  int exposant = 0;
  const char* debutExposant = e + 1;
  if (*debutExposant == '+') ++debutExposant;
  std::from_chars(debutExposant, fin, exposant);
  return exposant;
}

// E such that 10^(E-1) <= AAbs < 10^E. Doubles are too sparse for 17 rounded digits to reach the
// next power of ten.
int ExposantDe(double AAbs) {
  char texte[32];
  char chiffres[32];
  return EcrireScientifique(AAbs, kChiffresDouble - 1, texte, texte + sizeof texte, chiffres) + 1;
}

// AAbs (of exponent AExposant) rounded to ANombre significant digits, which may be 0 (rounds to
// 0 or to 10^AExposant). Halves round away from zero, decided on the exact value.
Decimal Arrondir(double AAbs, int ANombre, int AExposant) {
  Decimal resultat;
  if (ANombre < 0) return resultat;
  char texte[40];
  char chiffres[40];
  const int exposant = EcrireScientifique(AAbs, ANombre, texte, texte + sizeof texte, chiffres);
  if (exposant + 1 != AExposant) {
    // ANombre + 1 digits already carried into the next power of ten: so do ANombre digits.
    resultat.Chiffres[0] = '1';
    resultat.Nombre = 1;
    resultat.Exposant = AExposant + 1;
    return resultat;
  }
  bool versLeHaut = chiffres[ANombre] > '5';
  if (chiffres[ANombre] == '5') {
    // The next digit was rounded itself: only the exact expansion tells a half from less.
    char exact[kChiffresExacts + 16];
    char chiffresExacts[kChiffresExacts + 16];
    EcrireScientifique(AAbs, kChiffresExacts, exact, exact + sizeof exact, chiffresExacts);
    versLeHaut = chiffresExacts[ANombre] >= '5';
  }
  std::copy(chiffres, chiffres + ANombre, resultat.Chiffres.begin());
  resultat.Nombre = ANombre;
  resultat.Exposant = AExposant;
  if (versLeHaut) {
    int i = ANombre - 1;
    while (i >= 0 && resultat.Chiffres[i] == '9') --i;
    if (i < 0) {
      resultat.Chiffres[0] = '1';
      resultat.Nombre = 1;
      resultat.Exposant = AExposant + 1;
      return resultat;
    }
    ++resultat.Chiffres[i];
    resultat.Nombre = i + 1;
  }
  while (resultat.Nombre > 0 && resultat.Chiffres[resultat.Nombre - 1] == '0') --resultat.Nombre;
  return resultat;
}

// AValeur (finite) rounded to APrecision significant digits, and to ADecimales decimals if given.
Decimal Decomposer(double AValeur, int APrecision, std::optional<int64_t> ADecimales) {
  const double abs = std::fabs(AValeur);
  if (abs == 0) return Decimal();
  const int exposant = ExposantDe(abs);
  int64_t nombre = std::min(APrecision, kChiffresDouble);
  if (ADecimales) nombre = std::min<int64_t>(nombre, exposant + *ADecimales);
  Decimal resultat = Arrondir(abs, static_cast<int>(std::max<int64_t>(nombre, -1)), exposant);
  resultat.Negatif = AValeur < 0 && !resultat.EstZero();
  return resultat;
}

void EcrireEntierAbsolu(String& ATexte, uint32_t AValeur, int AMinimum) {
  char chiffres[16];
  const char* fin = std::to_chars(chiffres, chiffres + sizeof chiffres, AValeur).ptr;
  for (int64_t n = fin - chiffres; n < AMinimum; ++n) ATexte.push_back(u'0');
  for (const char* c = chiffres; c != fin; ++c) ATexte.push_back(static_cast<char16_t>(*c));
}

// "d.ddd" + "E" + exponent: AChiffres digits in all, at least AMinimum exponent digits, "+" for a
// positive exponent only when APlus.
void EcrireExposant(String& ATexte, const Decimal& AValeur, int AChiffres, bool APlus, int AMinimum,
                    char16_t ASeparateur) {
  ATexte.push_back(AValeur.Chiffre(0));
  if (AChiffres > 1) {
    ATexte.push_back(ASeparateur);
    for (int i = 1; i < AChiffres; ++i) ATexte.push_back(AValeur.Chiffre(i));
  }
  ATexte.push_back(u'E');
  const int exposant = AValeur.EstZero() ? 0 : AValeur.Exposant - 1;
  if (exposant < 0)
    ATexte.push_back(u'-');
  else if (APlus)
    ATexte.push_back(u'+');
  EcrireEntierAbsolu(ATexte, static_cast<uint32_t>(std::abs(exposant)), AMinimum);
}

void EcrireGeneral(String& ATexte, const Decimal& AValeur, int APrecision, int AChiffresExposant,
                   char16_t ASeparateur) {
  const int exposant = AValeur.Exposant;
  if (AValeur.EstZero()) {
    ATexte.push_back(u'0');
  } else if (exposant > APrecision || exposant < -3) {
    EcrireExposant(ATexte, AValeur, AValeur.Nombre, false, AChiffresExposant, ASeparateur);
  } else if (exposant <= 0) {
    ATexte.push_back(u'0');
    ATexte.push_back(ASeparateur);
    ATexte.append(static_cast<size_t>(-exposant), u'0');
    for (int i = 0; i < AValeur.Nombre; ++i) ATexte.push_back(AValeur.Chiffre(i));
  } else {
    for (int i = 0; i < exposant; ++i) ATexte.push_back(AValeur.Chiffre(i));
    if (AValeur.Nombre > exposant) {
      ATexte.push_back(ASeparateur);
      for (int i = exposant; i < AValeur.Nombre; ++i) ATexte.push_back(AValeur.Chiffre(i));
    }
  }
}

// Integer part with AMilliers between groups of three digits (none when 0), then ADecimales
// decimals.
void EcrireFixe(String& ATexte, const Decimal& AValeur, int ADecimales, char16_t AMilliers,
                char16_t ASeparateur) {
  const int exposant = AValeur.EstZero() ? 0 : AValeur.Exposant;
  if (exposant <= 0) ATexte.push_back(u'0');
  for (int i = 0; i < exposant; ++i) {
    ATexte.push_back(AValeur.Chiffre(i));
    const int reste = exposant - 1 - i;
    if (AMilliers != 0 && reste > 0 && reste % 3 == 0) ATexte.push_back(AMilliers);
  }
  if (ADecimales > 0) {
    ATexte.push_back(ASeparateur);
    for (int i = 0; i < ADecimales; ++i) ATexte.push_back(AValeur.Chiffre(int64_t(exposant) + i));
  }
}

std::optional<String> TexteNonFini(double AValeur) {
  if (std::isnan(AValeur)) return u"NAN";
  if (std::isinf(AValeur)) return AValeur > 0 ? u"INF" : u"-INF";
  return std::nullopt;
}

// One section of a picture format, as read before the value is written.
struct Image {
  int Entiers = 0;           // digit placeholders before the point
  int EntiersMinimum = 0;    // from the first "0" to the point
  int Decimales = 0;         // digit placeholders after the point
  int DecimalesMinimum = 0;  // up to the last "0" after the point
  bool Milliers = false;
  bool Scientifique = false;
  int ChiffresExposant = 0;
};

bool EstGuillemet(char16_t c) { return c == u'\'' || c == u'"'; }

// Index just past the quoted literal that starts at APos.
size_t FinLitteral(StringView ASection, size_t APos) {
  const size_t fin = ASection.find(ASection[APos], APos + 1);
  return fin == StringView::npos ? ASection.size() : fin + 1;
}

// Number of exponent digits after an "E+"/"E-" at APos, or nullopt when APos starts no exponent.
std::optional<size_t> Exposant(StringView ASection, size_t APos) {
  if ((ASection[APos] != u'E' && ASection[APos] != u'e') || APos + 1 >= ASection.size() ||
      (ASection[APos + 1] != u'+' && ASection[APos + 1] != u'-'))
    return std::nullopt;
  size_t n = 0;
  while (APos + 2 + n < ASection.size() && ASection[APos + 2 + n] == u'0') ++n;
  return n;
}

Image Analyser(StringView ASection) {
  Image image;
  bool point = false;
  int premierZero = -1;
  for (size_t i = 0; i < ASection.size();) {
    const char16_t c = ASection[i];
    if (EstGuillemet(c)) {
      i = FinLitteral(ASection, i);
      continue;
    }
    if (c == u'0' || c == u'#') {
      if (!point) {
        if (c == u'0' && premierZero < 0) premierZero = image.Entiers;
        ++image.Entiers;
      } else {
        ++image.Decimales;
        if (c == u'0') image.DecimalesMinimum = image.Decimales;
      }
    } else if (c == u'.') {
      point = true;
    } else if (c == u',') {
      image.Milliers = true;
    } else if (auto n = Exposant(ASection, i); n && !image.Scientifique) {
      image.Scientifique = true;
      image.ChiffresExposant = static_cast<int>(std::min<size_t>(*n, 4));
      i += 2 + *n;
      continue;
    }
    ++i;
  }
  if (premierZero >= 0) image.EntiersMinimum = image.Entiers - premierZero;
  return image;
}

// Writes AValeur (absolute) through one section. Returns nullopt when it rounds to zero and
// AZeroAilleurs asks for the zero section instead.
std::optional<String> EcrireSection(StringView ASection, double AValeur, bool ANegatif,
                                    bool AZeroAilleurs, const TParametresRegionaux& AParametres) {
  const Image image = Analyser(ASection);
  Decimal valeur;
  String entiers;
  String decimales;
  int exposant = 0;
  if (image.Scientifique) {
    valeur = Decomposer(AValeur, std::max(image.Entiers + image.Decimales, 1), std::nullopt);
    if (!valeur.EstZero()) exposant = valeur.Exposant - image.Entiers;
    for (int i = 0; i < image.Entiers && !valeur.EstZero(); ++i)
      entiers.push_back(valeur.Chiffre(i));
    for (int i = 0; i < image.Decimales; ++i)
      decimales.push_back(valeur.Chiffre(int64_t(image.Entiers) + i));
  } else {
    valeur = Decomposer(AValeur, kChiffresDouble, image.Decimales);
    for (int i = 0; i < valeur.Exposant && !valeur.EstZero(); ++i)
      entiers.push_back(valeur.Chiffre(i));
    for (int i = 0; i < image.Decimales; ++i)
      decimales.push_back(valeur.Chiffre(int64_t(valeur.Exposant) + i));
  }
  if (valeur.EstZero() && AZeroAilleurs) return std::nullopt;
  if (entiers.size() < static_cast<size_t>(image.EntiersMinimum))
    entiers.insert(0, image.EntiersMinimum - entiers.size(), u'0');
  while (decimales.size() > static_cast<size_t>(image.DecimalesMinimum) && decimales.back() == u'0')
    decimales.pop_back();

  String texte;
  if (ANegatif && !valeur.EstZero()) texte.push_back(u'-');
  const char16_t milliers = image.Milliers ? AParametres.SeparateurMilliers : u'\0';
  const size_t longueur = entiers.size();
  auto ecrireEntier = [&](size_t AIndex) {
    texte.push_back(entiers[AIndex]);
    const size_t reste = longueur - 1 - AIndex;
    if (milliers != 0 && reste > 0 && reste % 3 == 0) texte.push_back(milliers);
  };
  // Digits beyond the placeholders go before the first one.
  const size_t enTrop =
      longueur > static_cast<size_t>(image.Entiers) ? longueur - image.Entiers : 0;
  int entier = 0;
  int decimale = 0;
  bool point = false;
  bool exposantEcrit = false;
  for (size_t i = 0; i < ASection.size();) {
    const char16_t c = ASection[i];
    if (EstGuillemet(c)) {
      const size_t fermeture = std::min(ASection.find(c, i + 1), ASection.size());
      texte.append(ASection.substr(i + 1, fermeture - i - 1));
      i = fermeture + 1;
      continue;
    }
    if ((c == u'0' || c == u'#') && !point) {
      if (entier == 0)
        for (size_t k = 0; k < enTrop; ++k) ecrireEntier(k);
      const int64_t index = int64_t(entier) - (int64_t(image.Entiers) - int64_t(longueur));
      if (index >= 0) ecrireEntier(static_cast<size_t>(index));
      ++entier;
    } else if (c == u'0' || c == u'#') {
      if (static_cast<size_t>(decimale) < decimales.size()) texte.push_back(decimales[decimale]);
      ++decimale;
    } else if (c == u'.') {
      if (!point) {
        if (image.Entiers == 0)
          for (size_t k = 0; k < longueur; ++k) ecrireEntier(k);
        if (!decimales.empty()) texte.push_back(AParametres.SeparateurDecimal);
      }
      point = true;
    } else if (auto n = Exposant(ASection, i); n && !exposantEcrit) {
      exposantEcrit = true;
      texte.push_back(c);
      if (exposant < 0)
        texte.push_back(u'-');
      else if (ASection[i + 1] == u'+')
        texte.push_back(u'+');
      EcrireEntierAbsolu(texte, static_cast<uint32_t>(std::abs(exposant)), image.ChiffresExposant);
      i += 2 + *n;
      continue;
    } else if (c != u',') {
      texte.push_back(c);
    }
    ++i;
  }
  return texte;
}

}  // namespace

String FloatToStrF(double AValeur, TypeFormatFlottant AFormat, int APrecision, int AChiffres,
                   const TParametresRegionaux& AParametres) {
  if (auto texte = TexteNonFini(AValeur)) return *texte;
  const int precision = std::clamp(APrecision, 1, 18);
  const char16_t separateur = AParametres.SeparateurDecimal;
  String texte;
  if (AFormat == TypeFormatFlottant::ffGeneral || AFormat == TypeFormatFlottant::ffExponent) {
    const Decimal valeur = Decomposer(AValeur, precision, std::nullopt);
    if (valeur.Negatif) texte.push_back(u'-');
    const int chiffresExposant = std::clamp(AChiffres, 0, 4);
    if (AFormat == TypeFormatFlottant::ffGeneral)
      EcrireGeneral(texte, valeur, precision, chiffresExposant, separateur);
    else
      EcrireExposant(texte, valeur, precision, true, chiffresExposant, separateur);
    return texte;
  }
  const int decimales = std::clamp(AChiffres, 0, 18);
  const Decimal valeur = Decomposer(AValeur, precision, decimales);
  String nombre;
  if (valeur.Exposant > precision)
    EcrireGeneral(nombre, valeur, precision, 0, separateur);
  else
    EcrireFixe(nombre, valeur, decimales,
               AFormat == TypeFormatFlottant::ffFixed ? u'\0' : AParametres.SeparateurMilliers,
               separateur);
  if (valeur.Negatif) texte.push_back(u'-');
  if (AFormat != TypeFormatFlottant::ffCurrency) return texte + nombre;
  const String& symbole = AParametres.SymboleMonetaire;
  switch (AParametres.FormatMonetaire) {
    case 1:
      return texte + nombre + symbole;
    case 2:
      return texte + symbole + u" " + nombre;
    case 3:
      return texte + nombre + u" " + symbole;
    default:
      return texte + symbole + nombre;
  }
}

String FloatToStr(double AValeur, const TParametresRegionaux& AParametres) {
  return FloatToStrF(AValeur, TypeFormatFlottant::ffGeneral, 15, 0, AParametres);
}

String FormatFloat(StringView AFormat, double AValeur, const TParametresRegionaux& AParametres) {
  if (auto texte = TexteNonFini(AValeur)) return *texte;
  // Up to three sections, split on ";" outside quoted literals: positive, negative, zero.
  std::array<StringView, 3> sections;
  size_t nombreSections = 0;
  size_t debut = 0;
  for (size_t i = 0; i <= AFormat.size() && nombreSections < 3;) {
    if (i < AFormat.size() && EstGuillemet(AFormat[i])) {
      i = FinLitteral(AFormat, i);
      continue;
    }
    if (i == AFormat.size() || AFormat[i] == u';') {
      sections[nombreSections++] = AFormat.substr(debut, i - debut);
      debut = i + 1;
    }
    ++i;
  }
  const StringView positive = sections[0];
  const StringView negative = nombreSections > 1 ? sections[1] : StringView();
  const StringView zero = nombreSections > 2 ? sections[2] : StringView();
  const bool negatif = AValeur < 0;
  const double abs = std::fabs(AValeur);
  if (abs == 0 && !zero.empty()) return *EcrireSection(zero, 0, false, false, AParametres);
  const bool sectionNegative = negatif && !negative.empty();
  const StringView section = sectionNegative ? negative : positive;
  if (section.empty()) return FloatToStr(AValeur, AParametres);
  // A value that rounds to zero takes the zero section when there is one.
  if (auto texte =
          EcrireSection(section, abs, negatif && !sectionNegative, !zero.empty(), AParametres))
    return *texte;
  return *EcrireSection(zero, 0, false, false, AParametres);
}

bool TryTexteEnFlottant(StringView ATexte, char16_t ASeparateurDecimal, double& AValeur,
                        TLectureFlottant ALecture) {
  const auto blanc = [](char16_t c) { return c == u' ' || c == u'\t'; };
  if (ALecture.Blancs) {
    while (!ATexte.empty() && blanc(ATexte.front())) ATexte.remove_prefix(1);
    while (!ATexte.empty() && blanc(ATexte.back())) ATexte.remove_suffix(1);
  }
  std::string ascii;
  size_t i = 0;
  if (i < ATexte.size() && (ATexte[i] == u'+' || ATexte[i] == u'-'))
    if (ATexte[i++] == u'-') ascii += '-';
  const auto chiffres = [&] {
    const size_t debut = i;
    while (i < ATexte.size() && ATexte[i] >= u'0' && ATexte[i] <= u'9')
      ascii += static_cast<char>(ATexte[i++]);
    return i - debut;
  };
  if (ALecture.InfinisEtNaN) {
    String mot;
    for (size_t j = i; j < ATexte.size(); ++j)
      mot += ATexte[j] >= u'a' && ATexte[j] <= u'z' ? static_cast<char16_t>(ATexte[j] - 32)
                                                    : ATexte[j];
    const bool negatif = !ascii.empty();
    if (mot == u"INF" || mot == u"INFINITY") {
      AValeur = negatif ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
      return true;
    }
    if (mot == u"NAN") {
      AValeur = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
  }
  size_t nombreChiffres = chiffres();
  if (i < ATexte.size() && ATexte[i] == ASeparateurDecimal) {
    ++i;
    ascii += '.';
    nombreChiffres += chiffres();
  }
  if (nombreChiffres == 0) return false;
  if (i < ATexte.size() && (ATexte[i] == u'e' || ATexte[i] == u'E')) {
    ++i;
    ascii += 'e';
    if (i < ATexte.size() && (ATexte[i] == u'+' || ATexte[i] == u'-'))
      ascii += static_cast<char>(ATexte[i++]);
    if (chiffres() == 0) return false;
  }
  if (i != ATexte.size()) return false;
  double valeur;
  const auto [fin, erreur] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valeur,
                                             std::chars_format::general);
  if (erreur != std::errc() || fin != ascii.data() + ascii.size()) return false;
  AValeur = valeur;
  return true;
}
