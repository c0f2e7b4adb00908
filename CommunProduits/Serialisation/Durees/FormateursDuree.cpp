#include "CommunProduits/Serialisation/Durees/FormateursDuree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

constexpr char16_t kPatternChaineEnDuree[] = u"Impossible de convertir en durée la chaîne \"%s\".";
constexpr char16_t kPatternCaractereInattendu[] = u"Caractère inattendu \"%0:s\" après \"%1:s\".";
constexpr char16_t kPatternMinutesIncorrectes[] = u"Nombre de minutes incorrect \"%d\".";
constexpr char16_t kPatternSecondesIncorrectes[] = u"Nombre de secondes incorrect \"%d\".";
constexpr char16_t kPatternUniteInconnue[] =
    u"Unité inconnue \"%0:s\", les unités connues sont \"%1:s\" et \"%2:s\".";
constexpr char16_t kPatternUniteInconnueSecondes[] =
    u"Unité inconnue \"%0:s\", les unités connues sont \"%1:s\", \"%2:s\" et \"%3:s\".";
constexpr char16_t kPatternSeparateurInconnu[] =
    u"Séparateur horaire inconnu \"%0:s\" au lieu de \"%1:s\".";
constexpr char16_t kPatternNegatif[] = u"- %s";
constexpr char16_t kFormatHeuresDecimales[] = u"0.00";
constexpr char16_t kDivisionParZero[] = u"Division par zéro";
constexpr char16_t kNaN[] = u"NAN";
constexpr char16_t kPlusInfini[] = u"+ infini";
constexpr char16_t kMoinsInfini[] = u"- infini";
// Beyond 2^53 milliseconds the parts would no longer be exact.
constexpr double kJoursDebogageMaximum = 104249991.37431702;

bool NonFinie(TypeDuree ADuree) { return !std::isfinite(ADuree); }

String MinusculesEtMajuscules(StringView ATexte) {
  return MinusculesInvariantes(ATexte) + MajusculesInvariantes(ATexte);
}

String Naturel(uint64_t AValeur) { return Format(u"%d", {AValeur}); }

String DeuxChiffresDuree(uint64_t AValeur) { return Format(u"%.2d", {AValeur}); }

uint64_t Magnitude(int64_t AValeur) {
  return AValeur < 0 ? 0 - static_cast<uint64_t>(AValeur) : static_cast<uint64_t>(AValeur);
}

IPtr<IErreur> Erreur(StringView AChaine, TypeDuree& ADuree, StringView ADetail = {}) {
  ADuree = std::numeric_limits<double>::quiet_NaN();
  return CreerReference<IErreur, TErreurChaineEnDuree>(AChaine, ADetail);
}

// A decimal number in the user's locale.
bool LireNombreLocal(StringView ATexte, double& AValeur) {
  return TryTexteEnFlottant(ATexte, ParametresRegionaux().SeparateurDecimal, AValeur);
}

// Of a number of minutes per unit, rounded to the nearest minute (halves to even).
IPtr<IErreur> LireUnites(StringView AChaine, double AMinutesParUnite, TypeDuree& ADuree) {
  double nombre;
  if (!LireNombreLocal(AChaine, nombre)) return Erreur(AChaine, ADuree);
  ADuree = std::nearbyint(nombre * AMinutesParUnite) / kMinutesParJour;
  return nullptr;
}

String EcrireUnites(TypeDuree ADuree, double AMinutesParUnite) {
  if (NonFinie(ADuree)) return {};
  if (AMinutesParUnite == 0) throw EZeroDivide(kDivisionParZero);
  return Format(u"%n", {ADuree * kMinutesParJour / AMinutesParUnite});
}

// The walk shared by the hours-and-minutes parse and the one with seconds.
class TAnalyseHoraire {
 public:
  TAnalyseHoraire(StringView ATexte, StringView AUniteHeures, StringView AUniteMinutes,
                  StringView AUniteSecondes, bool AAvecSecondes, StringView AMasqueUnites,
                  StringView AMasqueSeparateurs)
      : FTexte(ATexte),
        FUniteHeures(AUniteHeures),
        FUniteMinutes(AUniteMinutes),
        FUniteSecondes(AUniteSecondes),
        FAvecSecondes(AAvecSecondes),
        FMasqueUnites(AMasqueUnites),
        FMasqueSeparateurs(AMasqueSeparateurs) {}

  // Total seconds (minutes without seconds), or false with FDetail.
  bool Analyser(int64_t& ATotal) {
    Collecter(u" (");
    const StringView signe = Collecter(u"+-");
    Collecter(u" (");
    while (!FErreur && FPosition < FTexte.size()) LireElement();
    if (!FErreur && !FHeures && !FMinutes && !FSecondes) FErreur = true;
    if (FErreur) return false;
    const int64_t minutes = FMinutes.value_or(0) + 60 * FHeures.value_or(0);
    ATotal = FAvecSecondes ? FSecondes.value_or(0) + 60 * minutes : minutes;
    if (signe == u"-") ATotal = -ATotal;
    return true;
  }

  const String& Detail() const { return FDetail; }

 private:
  StringView Collecter(StringView AEnsemble) {
    const size_t debut = FPosition;
    while (FPosition < FTexte.size() && AEnsemble.find(FTexte[FPosition]) != StringView::npos)
      ++FPosition;
    return FTexte.substr(debut, FPosition - debut);
  }

  void Echouer(String ADetail = {}) {
    FErreur = true;
    FDetail = std::move(ADetail);
  }

  void CaractereInattendu(size_t APosition) {
    Echouer(Format(kPatternCaractereInattendu,
                   {FTexte.substr(APosition, 1), FTexte.substr(0, APosition)}));
  }

  void LireElement() {
    String chiffres;
    size_t separateur = StringView::npos;
    while (FPosition < FTexte.size()) {
      const char16_t c = FTexte[FPosition];
      if (c >= u'0' && c <= u'9')
        chiffres += c;
      else if (FMasqueSeparateurs.find(c) != StringView::npos)
        separateur = separateur == StringView::npos ? FPosition : separateur;
      else
        break;
      ++FPosition;
    }
    // No digits, or more than a signed 32-bit integer holds, count as 0.
    int64_t nombre = 0;
    for (char16_t c : chiffres) {
      nombre = nombre * 10 + (c - u'0');
      if (nombre > INT32_MAX) {
        nombre = 0;
        break;
      }
    }
    Collecter(u" ");
    const StringView unite = Collecter(FMasqueUnites);
    size_t parenthese = StringView::npos;
    while (FPosition < FTexte.size() && (FTexte[FPosition] == u' ' || FTexte[FPosition] == u')')) {
      if (FTexte[FPosition] == u')' && parenthese == StringView::npos) parenthese = FPosition;
      ++FPosition;
    }
    if (parenthese != StringView::npos && FPosition < FTexte.size()) {
      CaractereInattendu(parenthese);
    } else if (MinusculesInvariantes(unite) == MinusculesInvariantes(FUniteHeures)) {
      if (FHeures || FMinutes || FSecondes)
        Echouer();
      else
        FHeures = nombre;
    } else if (separateur != StringView::npos) {
      CaractereInattendu(separateur);
    } else if (FAvecSecondes ? unite == FUniteMinutes : unite.empty() || unite == FUniteMinutes) {
      if (FMinutes || FSecondes)
        Echouer();
      else if (nombre >= 60)
        Echouer(Format(kPatternMinutesIncorrectes, {nombre}));
      else
        FMinutes = nombre;
    } else if (FAvecSecondes && (unite.empty() || unite == FUniteSecondes)) {
      if (FSecondes)
        Echouer();
      else if (nombre >= 60)
        Echouer(Format(kPatternSecondesIncorrectes, {nombre}));
      else
        FSecondes = nombre;
    } else if (FAvecSecondes) {
      Echouer(Format(kPatternUniteInconnueSecondes,
                     {unite, FUniteHeures, FUniteMinutes, FUniteSecondes}));
    } else if (!FUniteMinutes.empty()) {
      Echouer(Format(kPatternUniteInconnue, {unite, FUniteHeures, FUniteMinutes}));
    } else {
      Echouer(Format(kPatternSeparateurInconnu, {unite, FUniteHeures}));
    }
  }

  StringView FTexte;
  StringView FUniteHeures, FUniteMinutes, FUniteSecondes;
  bool FAvecSecondes;
  StringView FMasqueUnites, FMasqueSeparateurs;
  size_t FPosition = 0;
  bool FErreur = false;
  String FDetail;
  std::optional<int64_t> FHeures, FMinutes, FSecondes;
};

}  // namespace

TErreurChaineEnDuree::TErreurChaineEnDuree(StringView AChaine, StringView ADetail)
    : TErreur(Format(kPatternChaineEnDuree, {AChaine}) +
              (ADetail.empty() ? String() : u" " + String(ADetail))) {}

String InsererSeparateurMilliers(StringView ATexte, StringView ASeparateur, char16_t ADecimal) {
  if (ASeparateur.empty()) return String(ATexte);
  const size_t finEntier = std::min(ATexte.find(ADecimal), ATexte.size());
  const StringView signe = ATexte.starts_with(u'-') ? ATexte.substr(0, 1) : StringView();
  const StringView chiffres = ATexte.substr(signe.size(), finEntier - signe.size());
  String texte(signe);
  for (size_t i = 0; i < chiffres.size(); ++i) {
    if (i > 0 && (chiffres.size() - i) % 3 == 0) texte += ASeparateur;
    texte += chiffres[i];
  }
  return texte + String(ATexte.substr(finEntier));
}

TFormateurDureeEnHeuresEtMinutes::TFormateurDureeEnHeuresEtMinutes(StringView AUniteHeures,
                                                                   StringView AUniteMinutes,
                                                                   StringView ASeparateurMilliers)
    : FUniteHeures(AUniteHeures),
      FUniteMinutes(AUniteMinutes),
      FSeparateurMilliers(ASeparateurMilliers),
      FMasqueUnites(MinusculesEtMajuscules(AUniteHeures) + MinusculesEtMajuscules(AUniteMinutes)),
      FMasqueSeparateurMilliers(MinusculesEtMajuscules(ASeparateurMilliers)) {}

String TFormateurDureeEnHeuresEtMinutes::DureeEnChaine(TypeDuree ADuree) {
  if (NonFinie(ADuree)) return {};
  const uint64_t minutes = Magnitude(DureeEnNombreEntier(ADuree, kMinutesParJour));
  const String texte =
      InsererSeparateurMilliers(Naturel(minutes / 60), FSeparateurMilliers, u'\0') + FUniteHeures +
      DeuxChiffresDuree(minutes % 60) + FUniteMinutes;
  return DureeNegative(ADuree) ? Format(kPatternNegatif, {texte}) : texte;
}

IPtr<IErreur> TFormateurDureeEnHeuresEtMinutes::TryChaineEnDuree(StringView AChaine,
                                                                 TypeDuree& ADuree) {
  TAnalyseHoraire analyse(AChaine, FUniteHeures, FUniteMinutes, {}, false, FMasqueUnites,
                          FMasqueSeparateurMilliers);
  int64_t minutes;
  if (!analyse.Analyser(minutes)) return Erreur(AChaine, ADuree, analyse.Detail());
  ADuree = static_cast<double>(minutes) / kMinutesParJour;
  return nullptr;
}

TFormateurDureeEnHeuresEtMinutesEtSecondes::TFormateurDureeEnHeuresEtMinutesEtSecondes(
    StringView AUniteHeures, StringView AUniteMinutes, StringView AUniteSecondes,
    StringView ASeparateurMilliers)
    : TFormateurDureeEnHeuresEtMinutes(AUniteHeures, AUniteMinutes, ASeparateurMilliers),
      FUniteSecondes(AUniteSecondes) {
  FMasqueUnites += MinusculesEtMajuscules(AUniteSecondes);
}

String TFormateurDureeEnHeuresEtMinutesEtSecondes::DureeEnChaine(TypeDuree ADuree) {
  if (NonFinie(ADuree)) return {};
  const uint64_t secondes = Magnitude(DureeEnNombreEntier(ADuree, kSecondesParJour));
  const String texte =
      InsererSeparateurMilliers(Naturel(secondes / 3600), FSeparateurMilliers, u'\0') +
      FUniteHeures + u" " + DeuxChiffresDuree(secondes / 60 % 60) + FUniteMinutes + u" " +
      DeuxChiffresDuree(secondes % 60) + FUniteSecondes;
  return DureeNegative(ADuree) ? Format(kPatternNegatif, {texte}) : texte;
}

IPtr<IErreur> TFormateurDureeEnHeuresEtMinutesEtSecondes::TryChaineEnDuree(StringView AChaine,
                                                                           TypeDuree& ADuree) {
  TAnalyseHoraire analyse(AChaine, FUniteHeures, FUniteMinutes, FUniteSecondes, true, FMasqueUnites,
                          FMasqueSeparateurMilliers);
  int64_t secondes;
  if (!analyse.Analyser(secondes)) return Erreur(AChaine, ADuree, analyse.Detail());
  ADuree = static_cast<double>(secondes) / kSecondesParJour;
  return nullptr;
}

TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures(
    StringView ASeparateurMilliers)
    : FSeparateurMilliers(ASeparateurMilliers),
      FMasqueSeparateurMilliers(MinusculesEtMajuscules(ASeparateurMilliers)) {}

String TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(TypeDuree ADuree) {
  if (NonFinie(ADuree)) return {};
  return InsererSeparateurMilliers(FormatFloat(kFormatHeuresDecimales, ADuree * 24),
                                   FSeparateurMilliers, ParametresRegionaux().SeparateurDecimal);
}

IPtr<IErreur> TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(StringView AChaine,
                                                                      TypeDuree& ADuree) {
  String texte(AChaine);
  if (!FSeparateurMilliers.empty())
    for (size_t p = texte.find(FSeparateurMilliers); p != String::npos;
         p = texte.find(FSeparateurMilliers, p))
      texte.erase(p, FSeparateurMilliers.size());
  double heures;
  if (!LireNombreLocal(texte, heures)) return Erreur(AChaine, ADuree);
  ADuree = heures / 24;
  return nullptr;
}

String TFormateurDureeEnHeuresEtCentiemes::DureeEnChaine(TypeDuree ADuree) {
  return TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(DureeVersCentiemes(ADuree));
}

IPtr<IErreur> TFormateurDureeEnHeuresEtCentiemes::TryChaineEnDuree(StringView AChaine,
                                                                   TypeDuree& ADuree) {
  IPtr<IErreur> erreur = TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(AChaine, ADuree);
  if (!erreur) ADuree = CentiemesVersDuree(ADuree);
  return erreur;
}

String TFormateurDureeEnHeuresEtCentiemesMinimise::DureeEnChaine(TypeDuree ADuree) {
  if (NonFinie(ADuree)) return {};
  return FloatToStr(static_cast<double>(DureeEnCentiemes(ADuree)) / 100);
}

String TFormateurDureeEnSequences::DureeEnChaine(TypeDuree ADuree) {
  return EcrireUnites(ADuree, DureeSequence);
}

IPtr<IErreur> TFormateurDureeEnSequences::TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) {
  return LireUnites(AChaine, DureeSequence, ADuree);
}

String TFormateurDureeEnPlaces::DureeEnChaine(TypeDuree ADuree) {
  return EcrireUnites(ADuree, static_cast<double>(DureePlace) * NombrePlace);
}

IPtr<IErreur> TFormateurDureeEnPlaces::TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) {
  return LireUnites(AChaine, static_cast<double>(DureePlace) * NombrePlace, ADuree);
}

String TFormateurDureePourDebogage::DureeEnChaine(TypeDuree ADuree) {
  if (std::isnan(ADuree)) return kNaN;
  if (std::isinf(ADuree)) return ADuree > 0 ? kPlusInfini : kMoinsInfini;
  String texte = FloatToStr(ADuree, TParametresRegionaux::Invariants());
  if (std::fabs(ADuree) > kJoursDebogageMaximum) return texte + u" jours";
  texte += u" soit";
  const int64_t ms = DureeEnNombreEntier(ADuree, kMillisecondesParJour);
  if (ms == 0) return texte + u" 0 milliseconde";
  if (ms < 0) texte += u" -";
  uint64_t reste = Magnitude(ms);
  static constexpr struct {
    uint64_t Millisecondes;
    const char16_t* Singulier;
    const char16_t* Pluriel;
  } kParties[] = {{86400000, u"jour", u"jours"},
                  {3600000, u"heure", u"heures"},
                  {60000, u"minute", u"minutes"},
                  {1000, u"seconde", u"secondes"},
                  {1, u"milliseconde", u"millisecondes"}};
  for (const auto& partie : kParties) {
    const uint64_t nombre = reste / partie.Millisecondes;
    reste %= partie.Millisecondes;
    if (nombre == 1)
      texte += String(u" 1 ") + partie.Singulier;
    else if (nombre > 1)
      texte += u" " + Naturel(nombre) + u" " + partie.Pluriel;
  }
  return texte;
}

IPtr<IErreur> TFormateurDureePourDebogage::TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) {
  if (AChaine == kNaN) {
    ADuree = std::numeric_limits<double>::quiet_NaN();
    return nullptr;
  }
  if (AChaine == kPlusInfini || AChaine == kMoinsInfini) {
    ADuree = AChaine == kPlusInfini ? std::numeric_limits<double>::infinity()
                                    : -std::numeric_limits<double>::infinity();
    return nullptr;
  }
  double jours;
  if (!TryTexteEnFlottant(AChaine.substr(0, AChaine.find(u' ')), u'.', jours, {.Blancs = false}))
    return Erreur(AChaine, ADuree);
  ADuree = jours;
  return nullptr;
}
