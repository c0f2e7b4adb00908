#pragma once

#include "CommunProduits/Objets/Options/OptionsAdminServeur.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/Options/OptionsWrapperRTTI.h"

// The library's options ("Options Librairies"), bound to the process-wide record.
class TOptionsWrapperLibrairies : public TOptionsWrapperRTTI<TypeOptionsLibrairies> {
 public:
  KZ_CLASSE(TOptionsWrapperLibrairies, TOptionsWrapperRTTIBase)
  TOptionsWrapperLibrairies();
};

// A copy of another process's library options (an administered relay's, received as XML), bound
// to a record of its own, all zero at creation, so that showing and editing it never touches this
// process's options.
class TOptionsWrapperLibrairiesAS : public TOptionsWrapperRTTI<TypeOptionsLibrairies> {
 public:
  KZ_CLASSE(TOptionsWrapperLibrairiesAS, TOptionsWrapperRTTIBase)
  TOptionsWrapperLibrairiesAS();

  const TypeOptionsLibrairies& Options() const { return FOptions; }

 private:
  TypeOptionsLibrairies FOptions;
};

// The console's options ("Options Admin Serveur"), bound to the process-wide record.
class TOptionsWrapperAdminServeur : public TOptionsWrapperRTTI<TypeOptionsAdminServeur> {
 public:
  KZ_CLASSE(TOptionsWrapperAdminServeur, TOptionsWrapperRTTIBase)
  TOptionsWrapperAdminServeur();
};

// A sample showing every kind of declaration by hand.
enum class TypeEnumPourTest : uint8_t { Un, Deux, Trois, Quatre, Cinq, Six, Sept };
KZ_DECRIRE_ENUMERATION(TypeEnumPourTest, Un, Deux, Trois, Quatre, Cinq, Six, Sept)
using TypeSetOfPourTest = TEnsembleDe<TypeEnumPourTest>;
using TypeNumCycle = TIntervalle<1, 208>;

struct TypeTestOptionsParametrables {
  bool NotreBool = false;
  int32_t NotreInt = 3;
  struct TypeMesOptions {
    String MaChaine = u"Yep";
    TypeEnumPourTest MonEnum = TypeEnumPourTest::Deux;
    TEnsembleDe<TypeNumCycle> MesSemaines = SemainesUnACinquanteDeux();
    uint32_t UnCardinal = 1500;
    int64_t UnInt64 = 99999999999;
    double UnDouble = 3.14159265358979323846;
  } MesOptions;
  struct TypeTesOptions {
    TypeSetOfPourTest TonSetOfType{TypeEnumPourTest::Un, TypeEnumPourTest::Quatre};
    TEnsembleDe<TIntervalle<0, 31>> TonSetOfNonType{{1}, {2}, {3}, {8}, {9}};
    TDateTime UneDate = 37200;  // 5 November 2001
  } TesOptions;

  static TEnsembleDe<TypeNumCycle> SemainesUnACinquanteDeux();
};

// The process-wide sample record.
TypeTestOptionsParametrables& OptionsTest();

class TOptionsWrapperTest : public TOptionsWrapper {
 public:
  KZ_CLASSE(TOptionsWrapperTest, TOptionsWrapper)

  void DeclarerOptions(bool ARedeclaration) override;
};
