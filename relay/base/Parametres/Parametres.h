#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "CommunProduits/Serialisation/Valeurs/Domaine.h"
#include "relay/base/Parametres/FormatsNetBase.h"

// Typed parameters: a named value of one fixed type, serialisable whole (name, release flag,
// value), value only (TFSElements, IFSElements) or as a trace (IFSPourTrace: the same three as the
// named elements "Nom", "LibererValeur", "Valeur"). Base-parameter commands carry them. One class
// template over the per-type routines (TMethodes*) gives every kind; the per-type routines serve
// typed arrays too.

class ICustomParametre : public IInterface {
 public:
  static constexpr TGUID IID{"{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}"};
  using Parent = IInterface;

  virtual String GetNom() = 0;
  virtual void SetNom(const String& ANom) = 0;
  virtual bool GetLibererValeur() = 0;
  virtual void SetLibererValeur(bool ALibererValeur) = 0;
  // Name and flag first, then the value; a source of another kind then raises EIntfCastError.
  virtual void Affecter(ICustomParametre* ASource) = 0;
};

// On a parameter class's meta-information: the meta-information of its value type.
class IAvecMetaInfoTypeDonnee : public IInterface {
 public:
  static constexpr TGUID IID{"{562E19EB-E9DE-4043-8C4C-C79148289B61}"};
  using Parent = IInterface;

  virtual IPtr<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
  virtual void SetMetaInfoTypeDonnee(IPtr<IMetaInfo> AMetaInfo) = 0;
};

// On a value type's meta-information: the first parameter class declared for it (not counted).
class IAvecClasseParametre : public IInterface {
 public:
  static constexpr TGUID IID{"{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}"};
  using Parent = IInterface;

  virtual IMetaInfoClasse* GetClasseParametre() = 0;
  virtual void SetClasseParametre(IMetaInfoClasse* AMetaInfo) = 0;
  // Told of a later parameter class of the same value type; nothing changes.
  virtual void SignalerClasseParametre(const TClasse& AClasse) = 0;
};

class TCustomParametre
    : public TImplemente<TObjetSerialisable, IFSPourTrace, IFSElements, ICustomParametre> {
 public:
  KZ_CLASSE(TCustomParametre, TObjetSerialisable)

  explicit TCustomParametre(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  String GetNom() override { return FNom; }
  void SetNom(const String& ANom) override { FNom = ANom; }
  bool GetLibererValeur() override { return FLibererValeur; }
  void SetLibererValeur(bool ALibererValeur) override { FLibererValeur = ALibererValeur; }

  // The name, the flag, then the value.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    SerialiserValeur(AFormateur, AFormat);
  }
  void DeserialiserElements(IFormatter& AFormateur,
                            TypeClasseFormatSerialisation AFormat) override {
    DeserialiserValeur(AFormateur, AFormat);
  }

  virtual void SerialiserValeur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserValeur(IFormatter& AFormateur,
                                  TypeClasseFormatSerialisation AFormat) = 0;

 protected:
  // The class meta-information of a parameter class, linked with its value type's: the first
  // parameter class of a value type stays the one linked.
  static IPtr<IMetaInfoClasse> LierMetaInfos(IPtr<IMetaInfoClasse> AMetaInfoClasse,
                                             const TClasse& AClasse,
                                             IPtr<IMetaInfo> (*ADeclarerTypeDonnee)());

 private:
  String FNom;
  bool FLibererValeur = false;
};

// What the per-type routines share: the empty value and the value type's meta-information under
// its GUID and names (TDerive::GuidType, NomType, AutresNoms).
template <class TDerive, class TValeur>
struct TCustomMethodes {
  using TypeValeur = TValeur;

  // ALiberer is ignored: no value type owns anything.
  static void Vider(TValeur& AValeur, bool ALiberer) {
    (void)ALiberer;
    AValeur = TValeur{};
  }
  static IPtr<IMetaInfo> DeclarerMetaInfo() {
    return TSingletonMetaInfo::GetMetaInfo(TDerive::GuidType, TDerive::NomType,
                                           TDerive::AutresNoms());
  }
};

#define KZ_METHODES_PARAMETRE_(Nom, Valeur, NomParametre, GuidParametre, GuidTypeDonnee,       \
                               NomTypeDonnee, ...)                                             \
  struct Nom : TCustomMethodes<Nom, Valeur> {                                                  \
    static constexpr const char16_t* NomClasseParametre = u"TParametre" NomParametre;          \
    static constexpr const char16_t* NomInterface = u"IParametre" NomParametre;                \
    static constexpr TGUID IIDParametre{GuidParametre};                                        \
    static constexpr TGUID GuidType{GuidTypeDonnee};                                           \
    static constexpr const char16_t* NomType = NomTypeDonnee;                                  \
    static std::initializer_list<String> AutresNoms() {                                        \
      static const std::initializer_list<String> noms{__VA_ARGS__};                            \
      return noms;                                                                             \
    }                                                                                          \
    static void Serialiser(const Valeur& AValeur, IFormatter& AFormateur,                      \
                           TypeClasseFormatSerialisation AFormat);                             \
    static Valeur Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat); \
  }

KZ_METHODES_PARAMETRE_(TMethodesBooleen, bool, u"Booleen", "{BB724B66-4DB2-412F-97E0-C83D40888493}",
                       "{D5381AE6-CC50-4DE4-A078-91796D74706F}", u"BOOLEAN");
// Written as a 32-bit integer, read back to its low 8 bits.
KZ_METHODES_PARAMETRE_(TMethodesByte, uint8_t, u"Byte", "{E4119604-CC4E-43F0-B233-9416EAFD138F}",
                       "{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}", u"INTEGER", u"LONGINT");
KZ_METHODES_PARAMETRE_(TMethodesBytes, TBytes, u"Bytes", "{60F1DA2A-91F1-40FF-AB3C-C28EB53E8267}",
                       "{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}", u"TBYTES", u"TBYTEDYNARRAY");
KZ_METHODES_PARAMETRE_(TMethodesCardinal, uint32_t, u"Cardinal",
                       "{3876637E-0BD0-4A5F-89D1-E4C5525CB419}",
                       "{D4B4E294-DF27-413D-9616-D75D69765B60}", u"CARDINAL", u"LONGWORD",
                       u"LONGCARD", u"UINT32");
KZ_METHODES_PARAMETRE_(TMethodesDateTime, TDateTime, u"DateTime",
                       "{4BE75FF8-C12C-42F6-83D8-71A45509477F}",
                       "{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}", u"TDateTime");
// The domain's own form: its first word, then the three others when its extended mark is set.
KZ_METHODES_PARAMETRE_(TMethodesDomaine_, TypeDomaine, u"Domaine",
                       "{742F9B42-144F-47D7-BAAB-1C2BE4046756}",
                       "{FD21BE7B-9DA5-4D7D-B227-617B58CCAEBF}", u"TypeDomaineCycle");
KZ_METHODES_PARAMETRE_(TMethodesDouble, double, u"Double", "{5D8B95CA-9F89-477D-84F2-416E4BBA9F0E}",
                       "{D7216D02-09B3-4B38-9C83-F7435A77B025}", u"DOUBLE", u"REAL");
KZ_METHODES_PARAMETRE_(TMethodesInt64, int64_t, u"Int64", "{5B2A8738-BB69-4192-A5CF-2179D99F5F71}",
                       "{D15B85B0-D6DE-4430-BC7C-300B6B69116C}", u"INT64");
KZ_METHODES_PARAMETRE_(TMethodesInteger, int32_t, u"Integer",
                       "{F90C7656-A512-40A2-928E-3ECD57D22DBF}",
                       "{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}", u"INTEGER", u"LONGINT");
KZ_METHODES_PARAMETRE_(TMethodesIntegerDynArray, std::vector<int32_t>, u"IntegerDynArray",
                       "{B932B854-AE5E-47B2-90A3-0EE48ED04DD3}",
                       "{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}", u"TINTEGERDYNARRAY");

// Strings also sort, for string arrays.
struct TMethodesString : TCustomMethodes<TMethodesString, String> {
  static constexpr const char16_t* NomClasseParametre = u"TParametreString";
  static constexpr const char16_t* NomInterface = u"IParametreString";
  static constexpr TGUID IIDParametre{"{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}"};
  static constexpr TGUID GuidType{"{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}"};
  static constexpr const char16_t* NomType = u"STRING";
  static std::initializer_list<String> AutresNoms() { return {}; }
  static void Serialiser(const String& AValeur, IFormatter& AFormateur,
                         TypeClasseFormatSerialisation AFormat);
  static String Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  static bool EstValeurNulle(const String& AValeur) { return AValeur.empty(); }
  // -1, 0 or 1 in the user's locale, case ignored; AMode 1 reverses the order.
  static int8_t Comparer(const String& AValeur1, const String& AValeur2, uint8_t AMode);
};

// The interface of one kind: IParametreInteger...
template <class TMethodes>
class IParametre : public ICustomParametre {
 public:
  static constexpr TGUID IID = TMethodes::IIDParametre;
  using Parent = ICustomParametre;
  using TypeValeur = typename TMethodes::TypeValeur;

  virtual TypeValeur GetValeur() = 0;
  // Empties the current value with the release flag, then stores AValeur.
  virtual void SetValeur(const TypeValeur& AValeur) = 0;
};

template <class TMethodes>
class TParametre : public TImplemente<TCustomParametre, IParametre<TMethodes>> {
  using TBase = TImplemente<TCustomParametre, IParametre<TMethodes>>;

 public:
  using TypeValeur = typename TMethodes::TypeValeur;

  // The class is named after its kind ("TParametreInteger"), as peers and files know it.
  static const TClasse& Classe() {
    static const TClasse classe{TMethodes::NomClasseParametre, &TCustomParametre::Classe(),
                                sizeof(TParametre), __FILE__};
    return classe;
  }
  const TClasse& ClasseType() const override { return Classe(); }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(); }
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {
    return TCustomParametre::LierMetaInfos(TObjetSerialisable::DeclarerMetaInfoClasse<TParametre>(),
                                           Classe(), &TMethodes::DeclarerMetaInfo);
  }

  explicit TParametre(TCreationVirtuelle ACreation = TCreationVirtuelle{true}) : TBase(ACreation) {}
  ~TParametre() override { TMethodes::Vider(FValeur, this->GetLibererValeur()); }

  // ICustomParametre again, through the kind's interface.
  String GetNom() override { return TCustomParametre::GetNom(); }
  void SetNom(const String& ANom) override { TCustomParametre::SetNom(ANom); }
  bool GetLibererValeur() override { return TCustomParametre::GetLibererValeur(); }
  void SetLibererValeur(bool ALiberer) override { TCustomParametre::SetLibererValeur(ALiberer); }
  void Affecter(ICustomParametre* ASource) override {
    SetNom(ASource->GetNom());
    SetLibererValeur(ASource->GetLibererValeur());
    SetValeur(As<IParametre<TMethodes>>(ReferenceVers<ICustomParametre>(ASource))->GetValeur());
  }

  TypeValeur GetValeur() override { return FValeur; }
  void SetValeur(const TypeValeur& AValeur) override {
    TMethodes::Vider(FValeur, GetLibererValeur());
    FValeur = AValeur;
  }

  void SerialiserValeur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TMethodes::Serialiser(FValeur, AFormateur, AFormat);
  }
  void DeserialiserValeur(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    FValeur = TMethodes::Deserialiser(AFormateur, AFormat);
  }

 private:
  TypeValeur FValeur{};
};

using IParametreBooleen = IParametre<TMethodesBooleen>;
using IParametreByte = IParametre<TMethodesByte>;
using IParametreBytes = IParametre<TMethodesBytes>;
using IParametreCardinal = IParametre<TMethodesCardinal>;
using IParametreDateTime = IParametre<TMethodesDateTime>;
using IParametreDomaine = IParametre<TMethodesDomaine_>;
using IParametreDouble = IParametre<TMethodesDouble>;
using IParametreInt64 = IParametre<TMethodesInt64>;
using IParametreInteger = IParametre<TMethodesInteger>;
using IParametreIntegerDynArray = IParametre<TMethodesIntegerDynArray>;
using IParametreString = IParametre<TMethodesString>;

using TParametreBooleen = TParametre<TMethodesBooleen>;
using TParametreByte = TParametre<TMethodesByte>;
using TParametreBytes = TParametre<TMethodesBytes>;
using TParametreCardinal = TParametre<TMethodesCardinal>;
using TParametreDateTime = TParametre<TMethodesDateTime>;
using TParametreDomaine = TParametre<TMethodesDomaine_>;
using TParametreDouble = TParametre<TMethodesDouble>;
using TParametreInt64 = TParametre<TMethodesInt64>;
using TParametreInteger = TParametre<TMethodesInteger>;
using TParametreIntegerDynArray = TParametre<TMethodesIntegerDynArray>;
using TParametreString = TParametre<TMethodesString>;

// At start-up: "IAvecMetaInfoTypeDonnee", "IAvecClasseParametre", then per kind the parameter
// class (with its instantiators and value type) and its interface ("IParametreBooleen"...).
void EnregistrerMetaInfoParametres();
