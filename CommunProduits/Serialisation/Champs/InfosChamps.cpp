#include "CommunProduits/Serialisation/Champs/InfosChamps.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Serialisation/InfosGlobales.h"

using TChamp = TInfoChamp;

namespace {

template <class T>
T Lire(const void* AAdresse) {
  T valeur;
  std::memcpy(&valeur, AAdresse, sizeof(T));
  return valeur;
}

// Ordinal of an integer, character or enumeration stored on ATaille bytes.
int64_t LireOrdinal(const TTypeInfo& AType, const void* AAdresse) {
  switch (AType.Taille) {
    case 1:
      return AType.Signe ? static_cast<int64_t>(Lire<int8_t>(AAdresse))
                         : static_cast<int64_t>(Lire<uint8_t>(AAdresse));
    case 2:
      return AType.Signe ? static_cast<int64_t>(Lire<int16_t>(AAdresse))
                         : static_cast<int64_t>(Lire<uint16_t>(AAdresse));
    case 4:
      return AType.Signe ? static_cast<int64_t>(Lire<int32_t>(AAdresse))
                         : static_cast<int64_t>(Lire<uint32_t>(AAdresse));
    case 8:
      return Lire<int64_t>(AAdresse);
  }
  throw EConvertError(u"Taille d'ordinal non gérée");
}

String Decimal(int64_t AValeur) { return DepuisLatin1(std::to_string(AValeur)); }

String TexteValeur(const TTypeInfo& AType, const void* AAdresse);

template <class F>
String TexteTableau(int64_t ANombre, F&& AElement) {
  String texte = u"[";
  for (int64_t i = 0; i < ANombre; ++i) {
    if (i > 0) texte += u',';
    texte += AElement(i);
  }
  return texte + u"]";
}

// The platform's text of a value: numbers in decimal, enumerations by name, strings as they are,
// arrays as "[e1,e2]". Other kinds have no text and raise.
String TexteValeur(const TTypeInfo& AType, const void* AAdresse) {
  switch (AType.Genre) {
    case TypeGenre::tkInteger:
      return Decimal(LireOrdinal(AType, AAdresse));
    case TypeGenre::tkInt64:
      if (AType.Min == 0) return DepuisLatin1(std::to_string(Lire<uint64_t>(AAdresse)));
      return Decimal(Lire<int64_t>(AAdresse));
    case TypeGenre::tkEnumeration: {
      const int64_t ordinal = LireOrdinal(AType, AAdresse);
      if (ordinal < AType.Min || ordinal > AType.Max ||
          static_cast<size_t>(ordinal - AType.Min) >= AType.NomsValeurs.size())
        throw ERangeError(u"Erreur de vérification d'étendue");
      return String(AType.NomsValeurs[static_cast<size_t>(ordinal - AType.Min)]);
    }
    case TypeGenre::tkChar:
      return String(1, static_cast<char16_t>(Lire<uint8_t>(AAdresse)));
    case TypeGenre::tkWChar:
      return String(1, Lire<char16_t>(AAdresse));
    case TypeGenre::tkFloat:
      return FloatToStr(AType.Taille == 4 ? Lire<float>(AAdresse) : Lire<double>(AAdresse));
    case TypeGenre::tkUString:
      return *static_cast<const String*>(AAdresse);
    case TypeGenre::tkArray: {
      const TTypeInfo& element = AType.Element();
      return TexteTableau(AType.Max - AType.Min + 1, [&](int64_t i) {
        return TexteValeur(element, static_cast<const char*>(AAdresse) + i * element.Taille);
      });
    }
    case TypeGenre::tkDynArray: {
      const TTypeInfo& element = AType.Element();
      void* tableau = const_cast<void*>(AAdresse);
      return TexteTableau(static_cast<int64_t>(AType.Tableau->Longueur(tableau)), [&](int64_t i) {
        return TexteValeur(element, AType.Tableau->Element(tableau, static_cast<size_t>(i)));
      });
    }
    default:
      throw EConvertError(u"Conversion de type variant incorrecte");
  }
}

IPtr<IComparateurNonType> ComparateurFonction(TypeFoncComparaisonNonType AFonction) {
  return CreerReference<IComparateurNonType, TComparateurNonTypeFoncComparaison>(AFonction);
}

void DecrireEnregistrement(TInfosChamps& AInfos, const TTypeInfo& AType, const TChamp* AParent,
                           const String& APrefixe, int32_t ABase);

// What follows a field's own entry: the sub-fields of a record, the elements of an array indexed
// by an ordinal type, the byte-array comparer.
void DecrireContenu(TInfosChamps& AInfos, const TTypeInfo& AType, TChamp& AChamp) {
  if (AType.Genre == TypeGenre::tkRecord) {
    DecrireEnregistrement(AInfos, AType, &AChamp, AChamp.NomChamp() + u".", AChamp.Offset());
  } else if (AType.Genre == TypeGenre::tkDynArray) {
    const TTypeInfo& element = AType.Element();
    if (element.Genre == TypeGenre::tkInteger && element.Taille == 1 && !AChamp.Comparateur())
      AChamp.SetComparateur(ComparateurFonction(&TBaseComparer::ComparerBlob));
  } else if (AType.Genre == TypeGenre::tkArray) {
    const TTypeInfo& element = AType.Element();
    const int64_t nombre = AType.Max - AType.Min + 1;
    std::vector<String> noms;
    for (int64_t i = 0; i < nombre; ++i)
      noms.push_back(AType.NomsValeurs.empty() ? Decimal(i)
                                               : String(AType.NomsValeurs[static_cast<size_t>(i)]));
    for (int64_t i = 0; i < nombre; ++i) {
      TChamp* enfant = AInfos.AjouterChamp(std::make_unique<TChamp>(
          &AChamp, AChamp.NomChamp() + u"[" + noms[static_cast<size_t>(i)] + u"]",
          AChamp.Offset() + static_cast<int32_t>(i * element.Taille),
          static_cast<int32_t>(element.Taille), &element));
      if (element.Genre == TypeGenre::tkRecord)
        DecrireEnregistrement(AInfos, element, enfant, enfant->NomChamp() + u".", enfant->Offset());
    }
    AChamp.SetValeursEnum(std::move(noms));
  }
}

void DecrireEnregistrement(TInfosChamps& AInfos, const TTypeInfo& AType, const TChamp* AParent,
                           const String& APrefixe, int32_t ABase) {
  if (AType.Champs.empty()) return;
  // Offsets are measured from the member pointers on storage of the record's size; nothing is
  // read or constructed there.
  std::vector<std::max_align_t> stockage(AType.Taille / sizeof(std::max_align_t) + 1);
  void* enregistrement = stockage.data();
  for (const TChampDecrit& champ : AType.Champs) {
    if (!champ.Type) continue;
    const TTypeInfo& type = champ.Type();
    const auto decalage = static_cast<int32_t>(static_cast<char*>(champ.Adresse(enregistrement)) -
                                               static_cast<char*>(enregistrement));
    TChamp* info = AInfos.AjouterChamp(
        std::make_unique<TChamp>(AParent, APrefixe + String(champ.Nom), ABase + decalage,
                                 static_cast<int32_t>(type.Taille), &type));
    DecrireContenu(AInfos, type, *info);
  }
}

}  // namespace

TInfoChamp::TInfoChamp(const TInfoChamp* AParent, String ANom, int32_t AOffset, int32_t ASize,
                       const TTypeInfo* ATypeInfo)
    : FNomChamp(std::move(ANom)),
      FParent(AParent),
      FOffset(AOffset),
      FSize(ASize),
      FTypeInfo(ATypeInfo),
      FTypeKind(ATypeInfo ? ATypeInfo->Genre : TypeGenre::tkUnknown),
      FComparateur(TInfosGlobalesComparateurs::GetInfo(ATypeInfo, static_cast<uint32_t>(ASize))),
      FSerialiseur(TInfosGlobalesSerialiseurs::GetInfo(ATypeInfo, static_cast<uint32_t>(ASize))),
      FStringRepr(TInfosGlobalesStringRepr::GetInfo(ATypeInfo, static_cast<uint32_t>(ASize))) {}

TValeurDynamique TInfoChamp::GetValue(const void* AData) const {
  if (!FTypeInfo) return {};
  const void* adresse = Adresse(AData);
  switch (FTypeKind) {
    case TypeGenre::tkInteger:
    case TypeGenre::tkChar:
    case TypeGenre::tkWChar:
      return LireOrdinal(*FTypeInfo, adresse);
    case TypeGenre::tkEnumeration:
      if (FTypeInfo == &TypeInfoDe<bool>()) return Lire<uint8_t>(adresse) != 0;
      return LireOrdinal(*FTypeInfo, adresse);
    case TypeGenre::tkInt64:
      if (FTypeInfo->Min == 0) return Lire<uint64_t>(adresse);
      return Lire<int64_t>(adresse);
    case TypeGenre::tkFloat:
      return FTypeInfo->Taille == 4 ? static_cast<double>(Lire<float>(adresse))
                                    : Lire<double>(adresse);
    case TypeGenre::tkUString:
      return *static_cast<const String*>(adresse);
    default:
      return {};
  }
}

String TInfoChamp::StrContenuChamp(const void* AData) const {
  try {
    if (FStringRepr) return FStringRepr->ToStringRepr(Adresse(AData));
    if (!FTypeInfo) throw EConvertError(u"Conversion de type variant incorrecte");
    return TexteValeur(*FTypeInfo, Adresse(AData));
  } catch (...) {
    return u"<Invalide, exception dans TInfoChamp.StrContenuChamp>";
  }
}

bool TInfoChamp::CheckValue(const void* AData) const {
  if (FTypeKind != TypeGenre::tkEnumeration) return true;
  if (FTypeInfo->Taille != 1 && FTypeInfo->Taille != 2) return false;
  const int64_t ordinal = LireOrdinal(*FTypeInfo, Adresse(AData));
  return ordinal >= FTypeInfo->Min && ordinal <= FTypeInfo->Max;
}

bool TInfoChamp::GetBoolean(const void* APourContenu) const {
  if (FTypeInfo != &TypeInfoDe<bool>()) return false;
  return Lire<uint8_t>(Adresse(APourContenu)) != 0;
}

void TInfoChamp::SetBoolean(void* APourContenu, bool ADeValeur) const {
  if (FTypeInfo != &TypeInfoDe<bool>()) return;
  *static_cast<bool*>(Adresse(APourContenu)) = ADeValeur;
}

uint32_t TInfoChamp::GetCardinal(const void* APourContenu) const {
  if (FTypeInfo != &TypeInfoDe<uint32_t>()) return 0;
  return Lire<uint32_t>(Adresse(APourContenu));
}

void TInfoChamp::SetCardinal(void* APourContenu, uint32_t ADeValeur) const {
  if (FTypeInfo != &TypeInfoDe<uint32_t>()) return;
  std::memcpy(Adresse(APourContenu), &ADeValeur, sizeof(ADeValeur));
}

bool TInfoChamp::Parent_Has_Repr() const {
  for (const TInfoChamp* parent = FParent; parent; parent = parent->FParent)
    if (parent->FStringRepr) return true;
  return false;
}

String TInfoChamp::ToString() const {
  return FNomChamp + u" @" + Decimal(FOffset) + u" : " + String(NomGenre(FTypeKind));
}

TChamp* TInfosChamps::AjouterChamp(std::unique_ptr<TChamp> AChamp) {
  TChamp* champ = AChamp.get();
  FChamps.push_back(std::move(AChamp));
  FListe.push_back(champ);
  FChampsParNom[MinusculesInvariantes(champ->NomChamp())] = champ;
  return champ;
}

const TChamp* TInfosChamps::GetInfoChamp(StringView ANomChamp) const {
  auto it = FChampsParNom.find(MinusculesInvariantes(ANomChamp));
  return it == FChampsParNom.end() ? nullptr : it->second;
}

std::vector<const TChamp*> TInfosChamps::GetChamps(StringView ANomChamp) const {
  const size_t etoile = ANomChamp.find(u"[*]");
  if (etoile == StringView::npos) return {GetInfoChamp(ANomChamp)};
  std::vector<const TChamp*> champs;
  const TChamp* tableau = GetInfoChamp(ANomChamp.substr(0, etoile));
  if (!tableau) return champs;
  const String avant(ANomChamp.substr(0, etoile));
  const String apres(ANomChamp.substr(etoile + 3));
  for (const String& valeur : tableau->ValeursEnum())
    champs.push_back(GetInfoChamp(avant + u"[" + valeur + u"]" + apres));
  return champs;
}

std::vector<String> TInfosChamps::GetNomChamps() const {
  std::vector<String> noms;
  for (const TChamp* champ : FListe) noms.push_back(champ->NomChamp());
  return noms;
}

bool TInfosChamps::EstRetenu(const TChamp& AChamp, TypeModeFiltreChamps AFiltre) {
  if (AFiltre == mfRaw) return true;
  if (AChamp.Parent_Has_Repr()) return false;
  if (AChamp.StringRepr()) return true;
  return AChamp.TypeKind() != TypeGenre::tkRecord;
}

std::vector<String> TInfosChamps::NomsChamps(TypeModeFiltreChamps AFiltre) const {
  std::vector<String> noms;
  for (const TChamp* champ : FListe)
    if (EstRetenu(*champ, AFiltre)) noms.push_back(champ->ToString());
  return noms;
}

std::vector<String> TInfosChamps::StrContenuSimple(const void* AData,
                                                   TypeModeFiltreChamps AFiltre) const {
  std::vector<String> textes;
  for (const TChamp* champ : FListe)
    if (EstRetenu(*champ, AFiltre)) textes.push_back(champ->StrContenuChamp(AData));
  return textes;
}

std::vector<TValueAffichable> TInfosChamps::GetValuesAffichables(
    const void* AData, TypeModeFiltreChamps AFiltre) const {
  std::vector<TValueAffichable> valeurs;
  for (const TChamp* champ : FListe)
    if (EstRetenu(*champ, AFiltre))
      valeurs.push_back({champ->StrContenuChamp(AData), champ->GetValue(AData)});
  return valeurs;
}

std::vector<String> TInfosChamps::ContenuInexistant(TypeModeFiltreChamps AFiltre) const {
  std::vector<String> textes;
  for (const TChamp* champ : FListe)
    if (EstRetenu(*champ, AFiltre)) textes.push_back(u"<>");
  return textes;
}

String TInfosChamps::ToString() const {
  String texte;
  for (const TChamp* champ : FListe) texte += champ->ToString() + u"; ";
  return texte;
}

std::unique_ptr<TInfosChamps> CreerInfosChamps(const TTypeInfo& AType) {
  auto infos = std::make_unique<TInfosChamps>();
  if (AType.Genre == TypeGenre::tkRecord) DecrireEnregistrement(*infos, AType, nullptr, u"", 0);
  return infos;
}
