#include "CommunProduits/Base/FormatDateTime.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Base/Exception.h"

namespace {

constexpr int64_t kMsParJour = 86400000;
// Days from 1899-12-30 to 0001-01-01 and to 10000-01-01.
constexpr double kPremierJour = -693593;
constexpr double kApresDernierJour = 2958466;

// Civil date of a count of days since 1970-01-01 (H. Hinnant's days-to-civil).
void JoursEnDate(int64_t AJours, int32_t& AAnnee, int32_t& AMois, int32_t& AJour) {
  AJours += 719468;
  const int64_t ere = (AJours >= 0 ? AJours : AJours - 146096) / 146097;
  const int64_t jourEre = AJours - ere * 146097;
  const int64_t anneeEre = (jourEre - jourEre / 1460 + jourEre / 36524 - jourEre / 146096) / 365;
  const int64_t jourAnnee = jourEre - (365 * anneeEre + anneeEre / 4 - anneeEre / 100);
  const int64_t mp = (5 * jourAnnee + 2) / 153;
  AJour = static_cast<int32_t>(jourAnnee - (153 * mp + 2) / 5 + 1);
  AMois = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  AAnnee = static_cast<int32_t>(anneeEre + ere * 400 + (AMois <= 2 ? 1 : 0));
}

char16_t Minuscule(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

void EcrireNombre(String& ATexte, int32_t AValeur, int AChiffres) {
  String chiffres;
  do {
    chiffres.insert(chiffres.begin(), static_cast<char16_t>(u'0' + AValeur % 10));
    AValeur /= 10;
  } while (AValeur > 0);
  if (static_cast<int>(chiffres.size()) < AChiffres)
    chiffres.insert(0, static_cast<size_t>(AChiffres) - chiffres.size(), u'0');
  ATexte += chiffres;
}

}  // namespace

TChampsDateTime DecoderDateTime(double ADateTime) {
  if (!(ADateTime >= kPremierJour && ADateTime < kApresDernierJour))
    throw EConvertError(u"Date et heure incorrectes");
  TChampsDateTime champs;
  double jours = std::trunc(ADateTime);
  int64_t ms = std::llround(std::fabs(ADateTime - jours) * kMsParJour);
  if (ms >= kMsParJour) {
    ms -= kMsParJour;
    jours += ADateTime < 0 ? -1 : 1;
  }
  const int64_t depuis1970 = static_cast<int64_t>(jours) - 25569;
  JoursEnDate(depuis1970, champs.Annee, champs.Mois, champs.Jour);
  champs.JourSemaine = static_cast<int32_t>(((depuis1970 % 7) + 11) % 7);  // 1970-01-01: Thursday
  champs.Heure = static_cast<int32_t>(ms / 3600000);
  champs.Minute = static_cast<int32_t>(ms / 60000 % 60);
  champs.Seconde = static_cast<int32_t>(ms / 1000 % 60);
  champs.Milliseconde = static_cast<int32_t>(ms % 1000);
  return champs;
}

String FormatDateTime(StringView AFormat, double ADateTime,
                      const TParametresRegionaux& AParametres) {
  const TChampsDateTime c = DecoderDateTime(ADateTime);
  String texte;
  bool apresHeure = false;
  size_t i = 0;
  while (i < AFormat.size()) {
    const char16_t lettre = Minuscule(AFormat[i]);
    if (lettre == u'\'' || lettre == u'"') {
      const size_t fin = AFormat.find(AFormat[i], i + 1);
      const size_t finLitteral = fin == StringView::npos ? AFormat.size() : fin;
      texte.append(AFormat.substr(i + 1, finLitteral - i - 1));
      i = finLitteral == AFormat.size() ? finLitteral : finLitteral + 1;
      continue;
    }
    size_t nombre = 1;
    while (i + nombre < AFormat.size() && Minuscule(AFormat[i + nombre]) == lettre) ++nombre;
    switch (lettre) {
      case u'd':
        nombre = std::min<size_t>(nombre, 4);
        if (nombre <= 2)
          EcrireNombre(texte, c.Jour, static_cast<int>(nombre));
        else
          texte += (nombre == 3 ? AParametres.NomsJoursCourts
                                : AParametres.NomsJoursLongs)[static_cast<size_t>(c.JourSemaine)];
        break;
      case u'm':
        if (nombre >= 3) {
          texte += (nombre == 3 ? AParametres.NomsMoisCourts
                                : AParametres.NomsMoisLongs)[static_cast<size_t>(c.Mois - 1)];
          break;
        }
        nombre = std::min<size_t>(nombre, 2);
        EcrireNombre(texte, apresHeure ? c.Minute : c.Mois, static_cast<int>(nombre));
        apresHeure = false;
        break;
      case u'y':
        if (nombre <= 2)
          EcrireNombre(texte, c.Annee % 100, 2);
        else
          EcrireNombre(texte, c.Annee, 4);
        break;
      case u'h':
        nombre = std::min<size_t>(nombre, 2);
        EcrireNombre(texte, c.Heure, static_cast<int>(nombre));
        apresHeure = true;
        break;
      case u'n':
      case u's':
        nombre = std::min<size_t>(nombre, 2);
        EcrireNombre(texte, lettre == u'n' ? c.Minute : c.Seconde, static_cast<int>(nombre));
        break;
      case u'z':
        nombre = nombre >= 3 ? 3 : 1;
        EcrireNombre(texte, c.Milliseconde, static_cast<int>(nombre));
        break;
      case u'/':
        nombre = 1;
        texte += AParametres.SeparateurDate;
        break;
      case u':':
        nombre = 1;
        texte += AParametres.SeparateurHeure;
        break;
      default:
        nombre = 1;
        texte += AFormat[i];
        break;
    }
    i += nombre;
  }
  return texte;
}
