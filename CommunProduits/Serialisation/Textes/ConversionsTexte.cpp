#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

#include <cmath>
#include <limits>
#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/TexteNaturel.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Horloge.h"

KZ_CHAINE_RESSOURCE(ConversionsTexte, DateHeureIncorrecte,
                    u"'%s' ne correspond pas à une date et une heure correctes");
KZ_CHAINE_RESSOURCE(ConversionsTexte, EntierIncorrect,
                    u"'%s' n'est pas une valeur entière correcte");
KZ_CHAINE_RESSOURCE(ConversionsTexte, ReelIncorrect,
                    u"'%s' n'est pas une valeur en virgule flottante correcte");
KZ_CHAINE_RESSOURCE(ConversionsTexte, BooleenIncorrect,
                    u"'%s' n'est pas une valeur booléenne correcte");

namespace {

constexpr int64_t kMsParMinute = 60000;

[[noreturn]] void DateIncorrecte(StringView ATexte) {
  throw EConvertError(Format(ChargerChaine(ConversionsTexte_RS_DateHeureIncorrecte), {ATexte}));
}

}  // namespace

bool TryTexteEnEntier64(StringView ATexte, int64_t& AValeur) {
  bool negatif = false;
  if (!ATexte.empty() && (ATexte[0] == u'-' || ATexte[0] == u'+')) {
    negatif = ATexte[0] == u'-';
    ATexte.remove_prefix(1);
  }
  uint64_t valeur;
  if (!LireNaturelTexte(ATexte, valeur)) return false;
  const uint64_t limite = negatif ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (valeur > limite) return false;
  AValeur = negatif ? static_cast<int64_t>(0 - valeur) : static_cast<int64_t>(valeur);
  return true;
}

bool TryTexteEnEntier32(StringView ATexte, int32_t& AValeur) {
  int64_t valeur;
  if (!TryTexteEnEntier64(ATexte, valeur) || valeur < INT32_MIN || valeur > INT32_MAX) return false;
  AValeur = static_cast<int32_t>(valeur);
  return true;
}

bool TryTexteEnNaturel64(StringView ATexte, uint64_t& AValeur) {
  if (!ATexte.empty() && ATexte[0] == u'+') ATexte.remove_prefix(1);
  return LireNaturelTexte(ATexte, AValeur);
}

bool TryTexteEnReel(StringView ATexte, double& AValeur) {
  return TryTexteEnFlottant(ATexte, u'.', AValeur, {.Blancs = false, .InfinisEtNaN = true});
}

int32_t TexteEnEntier32(StringView ATexte) {
  int32_t valeur;
  if (!TryTexteEnEntier32(ATexte, valeur))
    throw EConvertError(Format(ChargerChaine(ConversionsTexte_RS_EntierIncorrect), {ATexte}));
  return valeur;
}

int64_t TexteEnEntier64(StringView ATexte) {
  int64_t valeur;
  if (!TryTexteEnEntier64(ATexte, valeur))
    throw EConvertError(Format(ChargerChaine(ConversionsTexte_RS_EntierIncorrect), {ATexte}));
  return valeur;
}

double TexteEnReel(StringView ATexte) {
  double valeur;
  if (!TryTexteEnReel(ATexte, valeur))
    throw EConvertError(Format(ChargerChaine(ConversionsTexte_RS_ReelIncorrect), {ATexte}));
  return valeur;
}

bool TexteEnBooleen(StringView ATexte) {
  double nombre;
  if (TryTexteEnReel(ATexte, nombre)) return nombre != 0;
  const String minuscules = MinusculesInvariantes(ATexte);
  if (minuscules == u"true") return true;
  if (minuscules == u"false") return false;
  throw EConvertError(Format(ChargerChaine(ConversionsTexte_RS_BooleenIncorrect), {ATexte}));
}

String ReelEnTexte(double AValeur) {
  return FloatToStr(AValeur, TParametresRegionaux::Invariants());
}

String DateHeureEnTexte(TDateTime AValeur, bool AHeureLocale) {
  const int64_t ms = DateTimeEnUTCMs(AValeur, true);
  const TSystemTime t = UTCMsEnSystemTime(ms);
  String texte =
      Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d",
             {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds});
  const int64_t decalage = AHeureLocale ? (ms - HeureLocaleEnUTCMs(ms)) / kMsParMinute : 0;
  if (decalage == 0) return texte + u"Z";
  const int64_t minutes = std::abs(decalage);
  return texte + (decalage > 0 ? u"+" : u"-") +
         Format(u"%.2d:%.2d", {int32_t(minutes / 60), int32_t(minutes % 60)});
}

TDateTime TexteEnDateHeure(StringView ATexte, bool AEnUTC) {
  static constexpr struct {
    size_t Position;
    char16_t Caractere;
  } kSeparateurs[] = {{4, u'-'}, {7, u'-'}, {10, u'T'}, {13, u':'}, {16, u':'}, {19, u'.'}};
  if (ATexte.size() != 24 && ATexte.size() != 29) DateIncorrecte(ATexte);
  for (const auto& s : kSeparateurs)
    if (ATexte[s.Position] != s.Caractere) DateIncorrecte(ATexte);
  const auto champ = [&](size_t APosition, size_t ALongueur) {
    uint16_t valeur = 0;
    for (char16_t c : ATexte.substr(APosition, ALongueur)) {
      if (c < u'0' || c > u'9') DateIncorrecte(ATexte);
      valeur = static_cast<uint16_t>(valeur * 10 + (c - u'0'));
    }
    return valeur;
  };
  TSystemTime t;
  t.wYear = champ(0, 4);
  t.wMonth = champ(5, 2);
  t.wDay = champ(8, 2);
  t.wHour = champ(11, 2);
  t.wMinute = champ(14, 2);
  t.wSecond = champ(17, 2);
  t.wMilliseconds = champ(20, 3);
  int64_t decalage = 0;
  if (ATexte.size() == 24) {
    if (ATexte[23] != u'Z') DateIncorrecte(ATexte);
  } else {
    if ((ATexte[23] != u'+' && ATexte[23] != u'-') || ATexte[26] != u':') DateIncorrecte(ATexte);
    decalage = (champ(24, 2) * 60 + champ(27, 2)) * kMsParMinute;
    if (ATexte[23] == u'-') decalage = -decalage;
  }
  int64_t utc;
  try {
    utc = SystemTimeEnUTCMs(t) - decalage;
  } catch (const Exception&) {
    DateIncorrecte(ATexte);
  }
  return UTCMsEnDateTime(utc, AEnUTC);
}
