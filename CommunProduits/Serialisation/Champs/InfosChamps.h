#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Objets/TypeInfo/Comparateurs.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// Descriptions of the fields of a record type, so that generic code reaches a field by name: its
// offset, size, type, comparer, serialiser and text form. Nested records give "b.c", elements of
// arrays indexed by an ordinal type "t[<value name>]". Offsets are those of the C++ members.

// The field's value as a dynamically typed value: a copy with its type kind (integers and
// enumerations by ordinal, floats, strings); other kinds hold nothing.
using TValeurDynamique = std::variant<std::monostate, bool, int64_t, uint64_t, double, String>;

struct TValueAffichable {
  String AsString;
  TValeurDynamique Value;
};

enum TypeModeFiltreChamps : uint8_t {
  mfRaw,  // every field
  mfStd   // the fields a person wants to see
};

// One field, possibly nested, possibly an element of an array.
class TInfoChamp {
 public:
  TInfoChamp(const TInfoChamp* AParent, String ANom, int32_t AOffset, int32_t ASize,
             const TTypeInfo* ATypeInfo);

  const String& NomChamp() const { return FNomChamp; }
  const TInfoChamp* Parent() const { return FParent; }
  int32_t Offset() const { return FOffset; }
  int32_t Size() const { return FSize; }
  const TTypeInfo* TypeInfo() const { return FTypeInfo; }
  TypeGenre TypeKind() const { return FTypeKind; }
  const IPtr<IComparateurNonType>& Comparateur() const { return FComparateur; }
  void SetComparateur(IPtr<IComparateurNonType> AComparateur) {
    FComparateur = std::move(AComparateur);
  }
  TSerialiseur_ Serialiseur() const { return FSerialiseur; }
  TClassStringReprDecl StringRepr() const { return FStringRepr; }
  const std::vector<String>& ValeursEnum() const { return FValeursEnum; }
  void SetValeursEnum(std::vector<String> AValeurs) { FValeursEnum = std::move(AValeurs); }

  // AData is the address of the outermost record.
  TValeurDynamique GetValue(const void* AData) const;
  // Never raises: a failure gives "<Invalide, exception dans TInfoChamp.StrContenuChamp>".
  String StrContenuChamp(const void* AData) const;
  // An enumeration's ordinal lies within its bounds; true for every other kind.
  bool CheckValue(const void* AData) const;
  // Fields of exactly those types; otherwise the read gives false or 0 and the write does nothing.
  bool GetBoolean(const void* APourContenu) const;
  void SetBoolean(void* APourContenu, bool ADeValeur) const;
  uint32_t GetCardinal(const void* APourContenu) const;
  void SetCardinal(void* APourContenu, uint32_t ADeValeur) const;
  bool Parent_Has_Repr() const;
  // "a @0 : tkInteger"
  String ToString() const;

  const void* Adresse(const void* AData) const { return static_cast<const char*>(AData) + FOffset; }
  void* Adresse(void* AData) const { return static_cast<char*>(AData) + FOffset; }

 private:
  String FNomChamp;
  const TInfoChamp* FParent;
  int32_t FOffset;
  int32_t FSize;
  const TTypeInfo* FTypeInfo;
  TypeGenre FTypeKind;
  IPtr<IComparateurNonType> FComparateur;
  TSerialiseur_ FSerialiseur;
  TClassStringReprDecl FStringRepr;
  std::vector<String> FValeursEnum;
};

// The description of one record type. Owns its field descriptions.
class TInfosChamps {
 public:

  TInfosChamps() = default;
  TInfosChamps(const TInfosChamps&) = delete;
  TInfosChamps& operator=(const TInfosChamps&) = delete;

  TInfoChamp* AjouterChamp(std::unique_ptr<TInfoChamp> AChamp);
  // Case does not matter; null when no field has that name.
  const TInfoChamp* GetInfoChamp(StringView ANomChamp) const;
  static const TInfoChamp* GetInfoChamp(const TInfosChamps* AInfos, StringView ANomChamp) {
    return AInfos ? AInfos->GetInfoChamp(ANomChamp) : nullptr;
  }
  const std::vector<const TInfoChamp*>& GetListeChamps() const { return FListe; }
  // One field, or with "[*]" the field of every value name of the array named before it.
  std::vector<const TInfoChamp*> GetChamps(StringView ANomChamp) const;
  std::vector<String> GetNomChamps() const;
  std::vector<String> NomsChamps(TypeModeFiltreChamps AFiltre) const;
  std::vector<String> StrContenuSimple(const void* AData, TypeModeFiltreChamps AFiltre) const;
  std::vector<TValueAffichable> GetValuesAffichables(const void* AData,
                                                     TypeModeFiltreChamps AFiltre) const;
  // "<>" once per kept field: the row shown for an absent record.
  std::vector<String> ContenuInexistant(TypeModeFiltreChamps AFiltre) const;
  String ToString() const;

  static bool EstRetenu(const TInfoChamp& AChamp, TypeModeFiltreChamps AFiltre);

 private:
  std::unordered_map<String, TInfoChamp*> FChampsParNom;
  std::vector<std::unique_ptr<TInfoChamp>> FChamps;
  std::vector<const TInfoChamp*> FListe;
};

// The fields of a record type, in declaration order with nested records and array elements;
// nothing for a type that is not a record.
std::unique_ptr<TInfosChamps> CreerInfosChamps(const TTypeInfo& AType);
