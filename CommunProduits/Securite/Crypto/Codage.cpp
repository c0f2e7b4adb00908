#include "CommunProduits/Securite/Crypto/Codage.h"

#include <algorithm>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

constexpr TypePwdChar kTypes[kNombreTypesPwdChar] = {tcNum, tcLet, tcMin, tcMaj, tcSpe};

[[noreturn]] void RaiserCaracteresEpuises(int32_t ANombreCaracteres, size_t ADisponibles) {
  throw EArgumentOutOfRangeException(
      Format(u"Le nombre de caractères demandé sans doublons (%d) dépasse l'ensemble des "
             u"caractères disponibles (%d)",
             {ANombreCaracteres, static_cast<int32_t>(ADisponibles)}));
}

void Retirer(String& AChaine, char16_t ACaractere) {
  AChaine.erase(std::remove(AChaine.begin(), AChaine.end(), ACaractere), AChaine.end());
}

char16_t TirerCaractere(StringView AChaine, ISourceOctetsAleatoires& ASource) {
  return AChaine[TirerEntierUniforme(ASource, static_cast<uint32_t>(AChaine.size()))];
}

// A draw among the classes, mandatory ones included: each usable class has the same chance,
// whatever its size.
class TTirageParClasses {
 public:
  TTirageParClasses(int32_t ANombreCaracteres, bool ASansRepetition, TypesPwdChar AUtilisees,
                    TypesPwdChar AObligatoires, const TypeOccurences& AOccurencesMax,
                    ISourceOctetsAleatoires& ASource)
      : FNombreCaracteres(ANombreCaracteres),
        FSansRepetition(ASansRepetition),
        FLimites(AOccurencesMax),
        FSource(ASource) {
    for (TypePwdChar type : kTypes) {
      FChaines[type] = kCaracteresGeneration[type];
      FUtilisable[type] = AUtilisees.Contient(type) && FLimites[type] != 0;
      FEnAttente[type] = AObligatoires.Contient(type);
    }
  }

  String Tirer() {
    while (static_cast<int32_t>(FResultat.size()) < FNombreCaracteres) {
      const auto restants = static_cast<size_t>(FNombreCaracteres) - FResultat.size();
      if (static_cast<size_t>(std::count(FEnAttente.begin(), FEnAttente.end(), true)) == restants) {
        for (TypePwdChar type : kTypes)
          if (FEnAttente[type]) TirerDe(type);
        break;
      }
      TypePwdChar utilisables[kNombreTypesPwdChar];
      uint32_t nombre = 0;
      for (TypePwdChar type : kTypes)
        if (FUtilisable[type]) utilisables[nombre++] = type;
      if (nombre == 0) RaiserCaracteresEpuises(FNombreCaracteres, FResultat.size());
      TirerDe(utilisables[TirerEntierUniforme(FSource, nombre)]);
    }
    return FResultat;
  }

 private:
  void TirerDe(TypePwdChar AType) {
    if (FChaines[AType].empty()) RaiserCaracteresEpuises(FNombreCaracteres, FResultat.size());
    const char16_t caractere = TirerCaractere(FChaines[AType], FSource);
    FResultat += caractere;
    FEnAttente[AType] = false;
    if (FLimites[AType] > 0 && --FLimites[AType] == 0) FUtilisable[AType] = false;
    if (!FSansRepetition) return;
    // A character leaves every class that holds it: tcLet overlaps tcMin and tcMaj.
    for (TypePwdChar type : kTypes) {
      Retirer(FChaines[type], caractere);
      if (FChaines[type].empty()) FUtilisable[type] = false;
    }
  }

  const int32_t FNombreCaracteres;
  const bool FSansRepetition;
  TypeOccurences FLimites;
  ISourceOctetsAleatoires& FSource;
  std::array<String, kNombreTypesPwdChar> FChaines;
  std::array<bool, kNombreTypesPwdChar> FUtilisable{};
  std::array<bool, kNombreTypesPwdChar> FEnAttente{};
  String FResultat;
};

}  // namespace

String TCustomCodage::GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition,
                                      TypesPwdChar APossibles, TypesPwdChar AObligatoires,
                                      const TypeOccurences& AOccurencesMax,
                                      ISourceOctetsAleatoires& ASource) {
  const TypesPwdChar utilisees = APossibles + AObligatoires;
  if (ASansRepetition) {
    String distincts;
    for (TypePwdChar type : kTypes)
      if (utilisees.Contient(type))
        for (const char16_t* c = kCaracteresGeneration[type]; *c; ++c)
          if (distincts.find(*c) == String::npos) distincts += *c;
    if (static_cast<int64_t>(distincts.size()) < ANombreCaracteres)
      RaiserCaracteresEpuises(ANombreCaracteres, distincts.size());
  }

  if (AObligatoires.EstVide()) {
    String reserve;
    for (TypePwdChar type : kTypes)
      if (APossibles.Contient(type)) reserve += kCaracteresGeneration[type];
    String resultat;
    while (static_cast<int32_t>(resultat.size()) < ANombreCaracteres) {
      if (reserve.empty()) RaiserCaracteresEpuises(ANombreCaracteres, resultat.size());
      const char16_t caractere = TirerCaractere(reserve, ASource);
      resultat += caractere;
      if (ASansRepetition) Retirer(reserve, caractere);
    }
    return resultat;
  }

  int32_t nombreObligatoires = 0;
  for (TypePwdChar type : kTypes)
    if (AObligatoires.Contient(type)) ++nombreObligatoires;
  if (ANombreCaracteres < nombreObligatoires)
    throw EArgumentOutOfRangeException(
        Format(u"Le nombre de caractères demandé (%d) doit être supérieur ou égal aux nombres "
               u"d'éléments obligatoires à insérer (%d)",
               {ANombreCaracteres, nombreObligatoires}));
  return TTirageParClasses(ANombreCaracteres, ASansRepetition, utilisees, AObligatoires,
                           AOccurencesMax, ASource)
      .Tirer();
}

String TCustomCodage::GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition,
                                      TypesPwdChar APossibles, TypesPwdChar AObligatoires,
                                      const TypeOccurences& AOccurencesMax) {
  return GetRandomString(ANombreCaracteres, ASansRepetition, APossibles, AObligatoires,
                         AOccurencesMax, SourceOctetsSysteme());
}

String TCustomCodage::GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition,
                                      TypesPwdChar APossibles, TypesPwdChar AObligatoires) {
  return GetRandomString(ANombreCaracteres, ASansRepetition, APossibles, AObligatoires,
                         kOccurencesSansLimite);
}

bool TCustomCodage::VerifierString(StringView AString, int32_t ANbCaracteresMin,
                                   bool ASansRepetition, TypesPwdChar AObligatoires,
                                   std::span<const String> AChainesInterdites,
                                   const TypeOccurences& AOccurencesMin,
                                   TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
                                   bool& AErrRepetitions, bool& AErrChaines) {
  AErrRepetitions = false;
  if (ASansRepetition)
    for (size_t i = 0; i < AString.size() && !AErrRepetitions; ++i)
      AErrRepetitions = AString.find(AString[i], i + 1) != StringView::npos;

  AErrTropCourt = static_cast<int64_t>(AString.size()) < ANbCaracteresMin;

  TypesPwdChar manquants;
  if (!AObligatoires.EstVide()) {
    std::array<int32_t, kNombreTypesPwdChar> nombres{};
    for (char16_t c : AString) {
      if (c >= u'0' && c <= u'9') {
        ++nombres[tcNum];
      } else if (c >= u'a' && c <= u'z') {
        ++nombres[tcLet];
        ++nombres[tcMin];
      } else if (c >= u'A' && c <= u'Z') {
        ++nombres[tcLet];
        ++nombres[tcMaj];
      } else {
        ++nombres[tcSpe];
      }
    }
    for (TypePwdChar type : kTypes)
      if ((nombres[type] == 0 && AObligatoires.Contient(type)) ||
          (AOccurencesMin[type] != -1 && nombres[type] < AOccurencesMin[type]))
        manquants.Inclure(type);
  }
  AErrTypesManquants = manquants;

  const String minuscules = MinusculesInvariantes(AString);
  AErrChaines = std::any_of(
      AChainesInterdites.begin(), AChainesInterdites.end(),
      [&](const String& AInterdite) { return MinusculesInvariantes(AInterdite) == minuscules; });

  return !AErrRepetitions && !AErrTropCourt && AErrTypesManquants.EstVide() && !AErrChaines;
}
