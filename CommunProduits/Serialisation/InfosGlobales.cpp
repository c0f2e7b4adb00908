#include "CommunProduits/Serialisation/InfosGlobales.h"

#include "CommunProduits/Serialisation/BaseSerialiseur.h"

namespace {

IPtr<IComparateurNonType> Comparateur(TypeFoncComparaisonNonType AFonction) {
  return CreerReference<IComparateurNonType, TComparateurNonTypeFoncComparaison>(AFonction);
}

TypeFoncComparaisonNonType FonctionComparaison(const TTypeInfo& AType, uint32_t ATaille) {
  switch (AType.Genre) {
    case TypeGenre::tkInteger:
      switch (ATaille) {
        case 1:
          return AType.Signe ? &TBaseComparer::ComparerShortInt : &TBaseComparer::ComparerByte;
        case 2:
          return AType.Signe ? &TBaseComparer::ComparerSmallInt : &TBaseComparer::ComparerWord;
        case 4:
          return AType.Signe ? &TBaseComparer::ComparerInteger : &TBaseComparer::ComparerCardinal;
      }
      return nullptr;
    case TypeGenre::tkChar:
      return &TBaseComparer::ComparerAnsiChar;
    case TypeGenre::tkEnumeration:
      if (ATaille == 1) return &TBaseComparer::ComparerByte;
      if (ATaille == 2) return &TBaseComparer::ComparerWord;
      return nullptr;
    case TypeGenre::tkFloat:
      return AType.Taille == 4 ? &TBaseComparer::ComparerSingle : &TBaseComparer::ComparerDouble;
    case TypeGenre::tkSet:
      switch (ATaille) {
        case 1:
          return &TBaseComparer::ComparerByte;
        case 2:
          return &TBaseComparer::ComparerEnsembleDeuxOctets;
        case 4:
          return &TBaseComparer::ComparerEnsembleQuatreOctets;
        case 5:
          return &TBaseComparer::ComparerEnsembleCinqOctets;
        case 6:
          return &TBaseComparer::ComparerEnsembleSixOctets;
        case 7:
          return &TBaseComparer::ComparerEnsembleSeptOctets;
        case 8:
          return &TBaseComparer::ComparerEnsembleHuitOctets;
        case 9:
          return &TBaseComparer::ComparerEnsembleNeufOctets;
      }
      return nullptr;
    case TypeGenre::tkClass:
      return &TBaseComparer::ComparerTObject;
    case TypeGenre::tkUString:
      return &TBaseComparer::ComparerTexte;
    default:
      return nullptr;
  }
}

}  // namespace

IPtr<IComparateurNonType> TInfosGlobalesComparateurs::CreerInfo(const TTypeInfo* AType,
                                                                uint32_t ATaille) {
  if (!AType) return nullptr;
  if (const DefaultComparer* attribut = ChercherAttribut<DefaultComparer>(*AType))
    return attribut->Comparateur();
  if (TypeFoncComparaisonNonType fonction = FonctionComparaison(*AType, ATaille))
    return Comparateur(fonction);
  if (AType->Genre == TypeGenre::tkSet)
    return CreerReference<IComparateurNonType, TComparateurEnsemble>(static_cast<int32_t>(ATaille));
  return nullptr;
}

void TInfosGlobalesComparateurs::PreEnregistrer(TDictionnaire& ADictionnaire) {
  ADictionnaire[&TypeInfoDe<uint32_t>()] = Comparateur(&TBaseComparer::ComparerCardinal);
  ADictionnaire[&TypeInfoDe<TDateTime>()] = Comparateur(&TBaseComparer::ComparerDate);
  ADictionnaire[&TypeInfoDe<bool>()] = Comparateur(&TBaseComparer::ComparerBoolean);
  ADictionnaire[&TypeInfoDe<int32_t>()] = Comparateur(&TBaseComparer::ComparerInteger);
  ADictionnaire[&TypeInfoDe<double>()] = Comparateur(&TBaseComparer::ComparerDouble);
  ADictionnaire[&TypeInfoDe<uint16_t>()] = Comparateur(&TBaseComparer::ComparerWord);
  ADictionnaire[&TypeInfoDe<char16_t>()] = Comparateur(&TBaseComparer::ComparerChar);
  ADictionnaire[&TypeInfoDe<char>()] = Comparateur(&TBaseComparer::ComparerAnsiChar);
  ADictionnaire[&TypeInfoDe<int64_t>()] = Comparateur(&TBaseComparer::ComparerInt64);
  ADictionnaire[&TypeInfoDe<TGUID>()] = Comparateur(&TBaseComparer::ComparerTGUID);
}

TSerialiseur_ TInfosGlobalesSerialiseurs::CreerInfo(const TTypeInfo* AType, uint32_t ATaille) {
  (void)ATaille;
  if (!AType) return nullptr;
  if (const DefaultSerializer* attribut = ChercherAttribut<DefaultSerializer>(*AType))
    return attribut->Serialiseur();
  switch (AType->Genre) {
    case TypeGenre::tkInteger:
      switch (AType->Taille) {
        case 1:
          return AType->Signe ? &TBaseSerialiseur::SerialiserElargi<int8_t, int32_t>
                              : &TBaseSerialiseur::SerialiserElargi<uint8_t, int32_t>;
        case 2:
          return AType->Signe ? &TBaseSerialiseur::SerialiserElargi<int16_t, int32_t>
                              : &TBaseSerialiseur::SerialiserElargi<uint16_t, int32_t>;
        case 4:
          return &TBaseSerialiseur::SerialiserInteger;
      }
      return nullptr;
    case TypeGenre::tkChar:
      return &TBaseSerialiseur::SerialiserElargi<uint8_t, char16_t>;
    case TypeGenre::tkFloat:
      if (AType->Taille == 8) return &TBaseSerialiseur::SerialiserDouble;
      if (AType->Taille == 4) return &TBaseSerialiseur::SerialiserElargi<float, double>;
      return nullptr;
    case TypeGenre::tkUString:
      return &TBaseSerialiseur::SerialiserString;
    default:
      return nullptr;
  }
}

void TInfosGlobalesSerialiseurs::PreEnregistrer(TDictionnaire& ADictionnaire) {
  ADictionnaire[&TypeInfoDe<uint32_t>()] = &TBaseSerialiseur::SerialiserCardinal;
  ADictionnaire[&TypeInfoDe<TDateTime>()] = &TBaseSerialiseur::SerialiserTDateTime;
  ADictionnaire[&TypeInfoDe<bool>()] = &TBaseSerialiseur::SerialiserBool;
  ADictionnaire[&TypeInfoDe<int32_t>()] = &TBaseSerialiseur::SerialiserInteger;
  ADictionnaire[&TypeInfoDe<double>()] = &TBaseSerialiseur::SerialiserDouble;
  ADictionnaire[&TypeInfoDe<uint16_t>()] = &TBaseSerialiseur::SerialiserWord;
  ADictionnaire[&TypeInfoDe<char16_t>()] = &TBaseSerialiseur::SerialiserChar;
  ADictionnaire[&TypeInfoDe<String>()] = &TBaseSerialiseur::SerialiserString;
}

TClassStringReprDecl TInfosGlobalesStringRepr::CreerInfo(const TTypeInfo* AType, uint32_t ATaille) {
  (void)ATaille;
  if (!AType) return nullptr;
  const DefaultStringRepr* attribut = ChercherAttribut<DefaultStringRepr>(*AType);
  return attribut ? attribut->StringRepr() : nullptr;
}

void TInfosGlobalesStringRepr::PreEnregistrer(TDictionnaire& ADictionnaire) { (void)ADictionnaire; }
