#include "CommunProduits/Objets/Temps/FormatDate.h"

#include <cmath>
#include <cstdint>

#include "CommunProduits/Base/EntiersDecimaux.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/Heures.h"

namespace {

constexpr char16_t kA[] = u"à";
constexpr char16_t kPatternDateHeure[] = u"%s %s %s";
constexpr char16_t kPatternDuAu[] = u"du %s au %s";
constexpr char16_t kPatternDeA[] = u"%s de %s à %s";

// 1-based position of a letter in a text, 0 when absent.
size_t PositionLettre(StringView ATexte, char16_t ALettre) {
  const size_t position = ATexte.find(ALettre);
  return position == StringView::npos ? 0 : position + 1;
}

String ChangerCasse(StringView ATexte, bool AMajuscules) {
  String texte(ATexte);
  for (char16_t& c : texte) {
    if (AMajuscules && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (!AMajuscules && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return texte;
}

// An optional sign and digits, within 32 bits.
bool LireEntierSaisi(StringView ATexte, int32_t& AValeur) {
  int64_t valeur;
  // Saturating beyond INT32_MIN's magnitude keeps any longer text out of range, either sign.
  if (!LireEntierDecimal(ATexte, int64_t{INT32_MAX} + 2, valeur)) return false;
  if (valeur < INT32_MIN || valeur > INT32_MAX) return false;
  AValeur = static_cast<int32_t>(valeur);
  return true;
}

void RemplacerDansFormat(String& ATexte, StringView AAncien, StringView ANouveau, bool ATous) {
  for (size_t position = ATexte.find(AAncien); position != String::npos;
       position = ATexte.find(AAncien, position + ANouveau.size())) {
    ATexte.replace(position, AAncien.size(), ANouveau);
    if (!ATous) return;
  }
}

}  // namespace

TMasquesSaisieDate MasquesSaisieDate(const TParametresRegionaux& AParametres) {
  const String format = ChangerCasse(AParametres.FormatDateCourte, true);
  const size_t d = PositionLettre(format, u'D'), m = PositionLettre(format, u'M'),
               y = PositionLettre(format, u'Y');
  const String s(1, AParametres.SeparateurDate);
  if (y < m && m < d)
    return {u"yyyy/mm/dd", Format(u"!0000\\%s90\\%s90;1;0", {s, s}),
            Format(u"0000%s00%s00", {s, s})};
  return {d < m && m < y ? u"dd/mm/yyyy" : u"mm/dd/yyyy", Format(u"!90\\%s90\\%s0000;1;0", {s, s}),
          Format(u"00%s00%s0000", {s, s})};
}

bool DecoderDateSaisie(StringView ATexte, int32_t& AAnnee, int32_t& AMois, int32_t& AJour,
                       const TParametresRegionaux& AParametres) {
  int32_t nombres[3] = {0, 0, 0};
  StringView reste = ATexte;
  for (int32_t& nombre : nombres) {
    const size_t separateur = reste.find(AParametres.SeparateurDate);
    // The last number takes the rest, separators included.
    const bool dernier = &nombre == &nombres[2] || separateur == StringView::npos;
    const StringView partie = dernier ? reste : reste.substr(0, separateur);
    if (!LireEntierSaisi(partie, nombre)) {
      nombre = 0;
      break;
    }
    if (dernier) break;
    reste.remove_prefix(separateur + 1);
  }
  if (nombres[0] == 0) return false;
  const String format = ChangerCasse(AParametres.FormatDateCourte, false);
  const size_t d = PositionLettre(format, u'd'), m = PositionLettre(format, u'm'),
               y = PositionLettre(format, u'y');
  int32_t annee, mois, jour;
  if (y < m && m < d) {
    annee = nombres[0], mois = nombres[1], jour = nombres[2];
  } else if (d < m && m < y) {
    jour = nombres[0], mois = nombres[1], annee = nombres[2];
  } else {
    mois = nombres[0], jour = nombres[1], annee = nombres[2];
  }
  AAnnee = annee;
  AJour = jour < 1 ? 1 : (jour > 31 ? 31 : jour);
  AMois = mois == 0 ? 0 : (mois < 1 ? 1 : (mois > 12 ? 12 : mois));
  return true;
}

String DateEnChaine(double ADate, uint8_t AFlags) {
  String format = MasquesSaisieDate().Format;
  if (AFlags & dfPrefixeNomJour)
    format = u"ddd " + format;
  else if (AFlags & dfPrefixeNomJourLong)
    format = u"dddd " + format;
  if (AFlags & dfAnnee2Digits) {
    RemplacerDansFormat(format, u"yyyy", u"yy", true);
  } else if (!(AFlags & dfAnnee4Digits)) {
    // The format writes "/" for the date separator, whatever the locale's is.
    if (format.find(u"/yyyy") != String::npos)
      RemplacerDansFormat(format, u"/yyyy", u"", false);
    else
      RemplacerDansFormat(format, u"yyyy/", u"", false);
  }
  const String date = FormatDateTime(format, ADate);
  if (AFlags & (dfAvecHeures | dfAvecSecondes))
    return Format(kPatternDateHeure, {date, kA, HeureEnChaineDT(ADate, AFlags)});
  return date;
}

String HeureEnChaineDT(double ADate, uint8_t AFlags) {
  return FormatDateTime((AFlags & dfAvecSecondes) ? u"hh:nn:ss" : u"hh:nn", ADate,
                        TParametresRegionaux::Invariants());
}

String HeuresCumuleesEnChaine(double ADuree, uint8_t AFlags) {
  const TChampsDateTime champs = DecoderDateTime(ADuree);
  const int64_t heures = static_cast<int64_t>(std::trunc(ADuree)) * 24 + champs.Heure;
  if (AFlags & dfAvecSecondes)
    return Format(u"%.2d%s%.2d%s%.2d%s",
                  {heures, TCustomTime::SeparateurHeure, champs.Minute, TCustomTime::SuffixeMinutes,
                   champs.Seconde, TCustomTime::SuffixeSecondes});
  return Format(u"%.2d%s%.2d", {heures, TCustomTime::SeparateurHeure, champs.Minute});
}

String IntervalleDatesEnChaine(double ADebut, double AFin, uint8_t AFlags) {
  if (std::trunc(ADebut) != std::trunc(AFin))
    return Format(kPatternDuAu, {DateEnChaine(ADebut, AFlags), DateEnChaine(AFin, AFlags)});
  if ((AFlags & dfAvecHeures) && ADebut != AFin)
    return Format(kPatternDeA, {DateEnChaine(ADebut, static_cast<uint8_t>(AFlags & ~dfAvecHeures)),
                                HeureEnChaineDT(ADebut, AFlags), HeureEnChaineDT(AFin, AFlags)});
  return DateEnChaine(ADebut, AFlags);
}
