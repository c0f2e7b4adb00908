#pragma once

#include <vector>

#include "CommunProduits/Serialisation/Options/OptionsWrapper.h"

// The options of a described record type: one option per field carrying DeclOption, in field
// order, nested records giving the first parts of the paths; the set is named by the record's
// DeclNomOptions. The kind comes from the field's type: Boolean, Cardinal, Integer and string as
// they are; enumerations, sets and 64-bit integers by kind; any floating field (Double or
// TDateTime alike) as a date-time; others are skipped.
class TOptionsWrapperRTTIBase : public TOptionsWrapper {
 public:
  KZ_CLASSE(TOptionsWrapperRTTIBase, TOptionsWrapper)

  struct TypeInfoOpt {
    String Chemin;
    String Description;
    int32_t Decalage = 0;  // inside the record
    int32_t Taille = 0;    // a set's rounded byte size, else the type's
    const TTypeInfo* InfoType = nullptr;
  };

  void DeclarerOptions(bool ARedeclaration) override;
  const std::vector<TypeInfoOpt>& InfosOptions() const { return FInfosOptions; }

 protected:
  // AVariable: the live record; ADefaut: the wrapper's copy of the defaults.
  void InitialiserRTTI(void* AVariable, void* ADefaut, const TTypeInfo& AType);

 private:
  void AjouterInfosOptions(const TTypeInfo& AType, StringView APrefixe, void* AEnregistrement);

  void* FVariable = nullptr;
  void* FDefaut = nullptr;
  std::vector<TypeInfoOpt> FInfosOptions;
};

template <TypeDecrit T>
class TOptionsWrapperRTTI : public TOptionsWrapperRTTIBase {
 protected:
  void InitialiserRTTI(T& AVariable, const T& ADefaut) {
    FDefaut = ADefaut;
    TOptionsWrapperRTTIBase::InitialiserRTTI(&AVariable, &FDefaut, TypeInfoDe<T>());
  }

 private:
  T FDefaut{};
};

// Every field of a described record at zero: numbers, Booleans, enumerations and sets 0, strings
// empty, nested records likewise.
void MettreAZero(void* AEnregistrement, const TTypeInfo& AType);
