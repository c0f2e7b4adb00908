#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// The editor through which a window lets the user change one option's value.
class IOptionSaisiesDiverses : public IInterface {
 public:
  static constexpr TGUID IID{"{32DF87D5-B3FE-4235-A270-3162E2EDA608}"};
  using Parent = IInterface;

  // True when the user changed the value.
  virtual bool SaisirValeur(TypeValeurProp& AValeur, StringView ACaption, TObject* AFiche,
                            const TypeListe<String>& AListeEnum, int32_t AMinEnum) = 0;
};

// What is known of one declared option beside its values.
struct TAutreInfo {
  String Description;
  String StrDuType;             // the enumeration's or set's type name, else empty
  TypeListe<String> ListeEnum;  // the value names, from the lowest value
  int32_t MinEnum = 0;          // that lowest value
};

// A set of developer and support options (a record of live values) exposed as a property tree,
// so that the options can be listed, shown, edited one by one, compared with their defaults,
// saved to an XML file, read back at start-up and exchanged as XML with another process.
// A descendant declares its options in DeclarerOptions by binding each variable, with its default
// and its description, to a dotted path. Main thread.
class TOptionsWrapper : public TObject {
 public:
  KZ_CLASSE(TOptionsWrapper, TObject)

  TOptionsWrapper() = default;
  ~TOptionsWrapper() override = default;

  // Not redeclaring: each variable is written into the current values and its default into the
  // defaults, with its description. Redeclaring: each variable receives the current value at its
  // path (a path absent leaves its variable unchanged).
  virtual void DeclarerOptions(bool ARedeclaration) = 0;
  static TProprietes::TypeSensLiaison ModeLiaison(bool ARedeclaration) {
    return ARedeclaration ? TProprietes::sLire : TProprietes::sEcrire;
  }

  void DeclarerInteger(StringView APath, int32_t& AVariable, int32_t ADefaut,
                       StringView ADescription, bool ARedeclaration);
  void DeclarerCardinal(StringView APath, uint32_t& AVariable, uint32_t ADefaut,
                        StringView ADescription, bool ARedeclaration);
  void DeclarerInt64(StringView APath, int64_t& AVariable, int64_t ADefaut, StringView ADescription,
                     bool ARedeclaration);
  void DeclarerDouble(StringView APath, double& AVariable, double ADefaut, StringView ADescription,
                      bool ARedeclaration);
  void DeclarerTDateTime(StringView APath, TDateTime& AVariable, TDateTime ADefaut,
                         StringView ADescription, bool ARedeclaration);
  void DeclarerString(StringView APath, String& AVariable, String ADefaut, StringView ADescription,
                      bool ARedeclaration);
  void DeclarerBoolean(StringView APath, bool& AVariable, bool ADefaut, StringView ADescription,
                       bool ARedeclaration);
  // A one-byte enumeration, stored as tvInteger; AType (may be null) names its type and values.
  void DeclarerEnum(StringView APath, uint8_t& AVariable, uint8_t ADefaut, StringView ADescription,
                    const TTypeInfo* AType, bool ARedeclaration);
  // A set of ATaille bytes, stored as tvSet; AType (may be null) names its type and elements.
  void DeclarerSet(StringView APath, void* AVariable, const void* ADefaut, uint32_t ATaille,
                   StringView ADescription, const TTypeInfo* AType, bool ARedeclaration);
  void DeclarerSetNonType(StringView APath, void* AVariable, const void* ADefaut, uint32_t ATaille,
                          StringView ADescription, bool ARedeclaration);
  // An empty level where none exists.
  void DeclarerSousOptions(StringView APath);

  void Vider();
  // Vider, then DeclarerOptions(false): the trees hold the live values and the defaults.
  void Reinitialiser();
  // DeclarerOptions(true): the live variables receive the current values.
  void RedeclarerOptions() { DeclarerOptions(true); }

  // The options are the leaves of the current values, in tree order.
  int32_t NbOptions() const;
  String CheminOption(int32_t AIndice) const;
  String DescriptionOption(int32_t AIndice) const;
  // The enumeration's or set's type name, else the kind: "Integer", "Cardinal", "Int64",
  // "Double", "STRING", "Boolean", "Proprietes", "Set", "Blob", "TDateTime".
  String TypeOption(int32_t AIndice) const;
  // Enumerations by name, sets "[A, D]" or their byte-set text, doubles and dates in the user's
  // locale, Booleans "TRUE" / "FALSE".
  String ValeurOptionEnTexte(int32_t AIndice) const;
  bool EstValeurParDefaut(int32_t AIndice) const;
  // A key or password: windows show it masked, and its entry starts empty, an empty answer
  // keeping the value. Files and exchanges keep it as it is. Kept across Reinitialiser.
  void MarquerSecret(StringView APath);
  bool EstSecret(int32_t AIndice) const;
  bool RestaurerDefaut(int32_t AIndice);
  // A Boolean is flipped at once; another value goes through the editor with the caption
  // "Modification de %s (%s)" (path, type). The live variable changes at the next
  // RedeclarerOptions. True.
  bool ModifierOption(int32_t AIndice, TObject* AFiche);

  // <program's internal folder>/<name>.xml.
  String NomFichier() const;
  // Writes the current values to NomFichier (root "Options", pretty-printed, UTF-8 with mark),
  // creating the folders for the administrators (02770); an existing file keeps its mode and
  // group, a new one is 0640. A failure is traced, the file then being untouched.
  void Sauvegarder();
  // Reads the current values from the file (NomFichier when empty), then RedeclarerOptions. False
  // when the file is missing, when the question hook answers No, or when the file is not one to
  // trust (owned by another user than root, the service user or this one, writable by others
  // than its owner, or a link: left unread and in place, with a trace). A file that does not load,
  // or whose values do not fit their variables, is deleted (false). An element of another kind
  // raises "Tag de type inconnu : %s".
  bool LireFichier(StringView AFichier = StringView());
  void SupprimerFichier();

  void EcrireXML(const TNoeudXml& ANode) const;
  void LireXML(const TNoeudXml& ANode);

  void SetSaisie(IPtr<IOptionSaisiesDiverses> ASaisie) { FSaisie = std::move(ASaisie); }
  const String& Nom() const { return FNom; }
  const TProprietes& Props() const { return FProps; }
  // The tree may change shape through it: the options' positions are found again.
  TProprietes& Props() {
    FCheminsAJour = false;
    return FProps;
  }

 protected:
  String FNom;

 private:
  TAutreInfo& AjouterInfo(StringView APath, StringView ADescription);
  // Binds AVariable; at the first declaration, also records its default and description.
  template <class T>
  void DeclarerValeur(StringView APath, T& AVariable, T ADefaut, StringView ADescription,
                      bool ARedeclaration);
  const TAutreInfo* Info(StringView APath) const;
  // The leaf at a position, raising as GetPropNumero does past the end.
  TProprietes::TypeCoupleEnumere Option(int32_t AIndice) const;
  // The leaves' paths in tree order, walked again after the tree may have changed shape, so that
  // listing every option by position stays linear.
  const std::vector<String>& CheminsOptions() const;

  TProprietes FProps;
  TProprietes FDefauts;
  std::vector<std::pair<String, std::unique_ptr<TAutreInfo>>> FInfos;
  // FInfos by lower-case path, the first declaration of a path winning.
  std::unordered_map<String, const TAutreInfo*> FInfosParChemin;
  mutable std::vector<String> FCheminsOptions;
  mutable bool FCheminsAJour = false;
  IPtr<IOptionSaisiesDiverses> FSaisie;
  std::vector<String> FSecrets;
};

// A wrapper class: its virtual constructor.
using TypeClasseOptionsWrapper = std::unique_ptr<TOptionsWrapper> (*)();
template <class T>
std::unique_ptr<TOptionsWrapper> CreerOptionsWrapper() {
  return std::make_unique<T>();
}

// Appends a class to the process-wide list of wrappers whose file is read at start-up.
void RecenserClasseOptions(TypeClasseOptionsWrapper AClasse);
void ViderClassesOptions();
// The deferred-initialisation procedure: the procedure it replaced first, then, for each class
// listed, in order, a new wrapper reads its file; the list is then emptied.
void LireOptionsAuDemarrage();
// Installs LireOptionsAuDemarrage on the application's deferred-initialisation hook, keeping the
// procedure installed before it.
void InstallerLectureOptionsAuDemarrage();

// The question asked before reading an option file when the program was started without
// parameters (the GUI layer installs it then): true to read. Without one, files are read.
using TypeQuestionOptions = bool (*)(StringView AQuestion);
void DefinirQuestionOptions(TypeQuestionOptions AQuestion);
// Where the reasons for leaving a file unread or unsaved go; stderr by default.
using TypeTraceOptions = void (*)(StringView ATexte);
void DefinirTraceOptions(TypeTraceOptions ATrace);

// A document "root" holding, for each wrapper, an element "optionsdyn" named after it (attribute
// "nom") with its values: those of the live variables after Reinitialiser when AReinitialiser,
// else its current values after RedeclarerOptions. The text is not pretty-printed.
String OptionsDynamiquesEnXml(std::span<TOptionsWrapper* const> AWrappers, bool AReinitialiser);
