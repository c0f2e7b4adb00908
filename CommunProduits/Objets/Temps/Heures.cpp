#include "CommunProduits/Objets/Temps/Heures.h"

#include <cstdlib>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Base/ParametresRegionaux.h"

namespace {

String Naturel(uint64_t AValeur) { return Format(u"%d", {AValeur}); }

String DeuxChiffres(int64_t AValeur) { return Format(u"%.2d", {AValeur}); }

bool EgalSansCasse(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const auto minuscule = [](char16_t c) {
      return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    };
    if (minuscule(A[i]) != minuscule(B[i])) return false;
  }
  return true;
}

}  // namespace

void TCustomTime::InitialiserParametres() {
  SeparateurDecimal = String(1, ParametresRegionaux().SeparateurDecimal);
}

String TCustomTime::HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat,
                                  StringView ACarSepar) {
  String separateur;
  if (AFormat)
    separateur = AEnCentiemes        ? SeparateurDecimal
                 : ACarSepar.empty() ? SeparateurHeure
                                     : String(ACarSepar);
  const int64_t valeur = std::llabs(static_cast<int64_t>(AHeureCentieme));
  const int64_t centiemes = valeur % 100;
  const String texte = Naturel(static_cast<uint64_t>(valeur / 100)) + separateur +
                       DeuxChiffres(AEnCentiemes ? centiemes : (centiemes * 60 + 50) / 100);
  if (AHeureCentieme < 0 && !EgalSansCasse(texte, u"00") && !EgalSansCasse(texte, u"0h00"))
    return u"-" + texte;
  return texte;
}

String TCustomTime::MinuteToString(int32_t AMinutes, bool AAvecSepMilliers) {
  const int64_t valeur = std::llabs(static_cast<int64_t>(AMinutes));
  const String heures = AAvecSepMilliers ? GrouperMilliersEspace(valeur / 60)
                                         : Naturel(static_cast<uint64_t>(valeur / 60));
  return (AMinutes < 0 ? u"-" : u"") + heures + SeparateurHeure + DeuxChiffres(valeur % 60);
}

int32_t TCustomTime::MinuteToCentihour(int32_t AMinutes) {
  const int64_t valeur = std::llabs(static_cast<int64_t>(AMinutes));
  const int64_t centiemes = valeur / 60 * 100 + (valeur % 60 * 100 + 30) / 60;
  return static_cast<int32_t>(AMinutes < 0 ? -centiemes : centiemes);
}

String TCustomTime::CentihourToString(int32_t ACentihours, bool AMinimiser) {
  const int64_t valeur = std::llabs(static_cast<int64_t>(ACentihours));
  String texte = (ACentihours < 0 ? u"-" : u"") + Naturel(static_cast<uint64_t>(valeur / 100));
  const int64_t fraction = valeur % 100;
  if (!AMinimiser)
    texte += SeparateurDecimal + DeuxChiffres(fraction);
  else if (fraction != 0)
    texte += SeparateurDecimal + (fraction % 10 == 0 ? Naturel(static_cast<uint64_t>(fraction / 10))
                                                     : DeuxChiffres(fraction));
  return texte;
}

String TCustomTime::FormatHeure(double AHeure) {
  TParametresRegionaux parametres = ParametresRegionaux();
  parametres.SeparateurHeure = SeparateurHeure.empty() ? u':' : SeparateurHeure[0];
  return FormatDateTime(u"hh:nn", AHeure, parametres);
}

String TCustomTime::GrouperMilliersEspace(int64_t AValeur) {
  // The magnitude as unsigned, so that the lowest value has one too.
  const uint64_t magnitude =
      AValeur < 0 ? 0 - static_cast<uint64_t>(AValeur) : static_cast<uint64_t>(AValeur);
  const String chiffres = Naturel(magnitude);
  String texte = AValeur < 0 ? u"-" : u"";
  for (size_t i = 0; i < chiffres.size(); ++i) {
    if (i > 0 && (chiffres.size() - i) % 3 == 0) texte += u' ';
    texte += chiffres[i];
  }
  return texte;
}
