#pragma once

#include <span>
#include <vector>

#include "CommunProduits/Serialisation/Descriptions/ModesParametre.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"

// One parameter of a method (the result is the parameter "Result"), or one sub-parameter of a
// record or array serialiser: its name, its place in the call, its modes and its serialiser.
//
// The call is an array of argument addresses, one per parameter in declaration order: the
// parameter's Position is its index there. Offset is the place the original platform's stack frame
// gave it: version 1 descriptions carry it and traces show it, nothing reads memory through it.
// Owned by its list.
class TInfoParametreServiceInvocable
    : public TImplemente<TObjetInterfacable, IFSTout, IFSSerialisationGeneriqueV1,
                         IFSSerialisationGeneriqueV1SousParametre, IFSPourTrace> {
 public:
  KZ_CLASSE(TInfoParametreServiceInvocable, TObjetInterfacable)

  explicit TInfoParametreServiceInvocable(int32_t APosition)
      : TImplemente(false), FPosition(APosition) {}

  const String& Nom() const { return FNom; }
  void SetNom(String ANom) { FNom = std::move(ANom); }
  int32_t Position() const { return FPosition; }
  int32_t Offset() const { return FOffset; }
  void SetOffset(int32_t AOffset) { FOffset = AOffset; }
  TypeModesParametre ModesAPriori() const { return FModesAPriori; }
  void SetModesAPriori(TypeModesParametre AModes) { FModesAPriori = AModes; }
  TypeModesParametre Modes() const { return FModes; }
  void SetModes(TypeModesParametre AModes) { FModes = AModes; }
  bool NePasLibererLaValeur() const { return FNePasLibererLaValeur; }
  void SetNePasLibererLaValeur(bool AValeur) { FNePasLibererLaValeur = AValeur; }
  bool PlusieursParametres() const { return FPlusieursParametres; }
  void SetPlusieursParametres(bool AValeur) { FPlusieursParametres = AValeur; }

  ISerialisateurParametre* Serialisateur() const { return FSerialisateur.get(); }
  // Raises "Les types sérialisateurs de paramètres sont incompatibles." and keeps the current one
  // when both are present and ASerialisateur may not replace it.
  void SetSerialisateur(IPtr<ISerialisateurParametre> ASerialisateur);

  TConteneurParametre* CreerConteneur() { return FSerialisateur->CreerConteneur(FNom); }
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
    FSerialisateur->LibererConteneur(AConteneur, ALiberer && !FNePasLibererLaValeur);
  }
  void Copier(const void* ASource, void* ADestination, bool ALiberer) {
    FSerialisateur->Copier(ASource, ADestination, ALiberer && !FNePasLibererLaValeur);
  }
  void Finaliser(void* AAdresse, bool ALiberer) {
    FSerialisateur->Finaliser(AAdresse, ALiberer && !FNePasLibererLaValeur);
  }
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
    FSerialisateur->Serialiser(AConteneur, AFormateur, AFormat, AEnPlace);
  }
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
    FSerialisateur->Deserialiser(AConteneur, AFormateur, AFormat, AEnPlace);
  }

  // The address held for the parameter in a call's argument array.
  void* AdresseDansPile(void* const* AArguments) const { return AArguments[FPosition]; }
  void SetAdresseDansPile(void** AArguments, void* AAdresse) const {
    AArguments[FPosition] = AAdresse;
  }
  // Modes exactly {mpEntrant, mpSortant}: only the content travels back.
  bool EstEntreeSortieEnPlace() const { return FModes == TypeModesParametre{mpEntrant, mpSortant}; }

  // The serialiser's values; a parameter without serialiser (a peer's description may hold one)
  // is 0 bytes, aligned on 1, in one register.
  int32_t Taille() const { return FSerialisateur ? FSerialisateur->Taille() : 0; }
  int32_t Alignement() const { return FSerialisateur ? FSerialisateur->Alignement() : 1; }
  bool EstGere() const { return FSerialisateur && FSerialisateur->EstGere(); }
  int32_t NombreRegistres() const { return FSerialisateur ? FSerialisateur->NombreRegistres() : 1; }
  bool EstFlottant() const {
    return !FModes.Contient(mpParReference) && FSerialisateur && FSerialisateur->EstFlottant();
  }
  int32_t TailleSurPile() const { return ArrondirAuMultiple(Taille(), 8); }
  bool PassableEnRegistre() const {
    const int32_t taille = Taille();
    return taille == 1 || taille == 2 || taille == 4 || taille == 8;
  }
  bool PassableEnRegistre32() const { return Taille() >= 1 && Taille() <= 4; }
  bool RetourneEnRegistre() const { return PassableEnRegistre() && !EstGere(); }

  // Name, a-priori modes, serialiser (with its meta-information), the two flags.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Name, Offset - 8 (0 stays 0), Modes, then as the complete form from the serialiser on.
  void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // As version 1 with Offset unchanged.
  void SerialiserSousParametreV1(IFormatter& AFormateur,
                                 TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserSousParametreV1(IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  void EcrireV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, int32_t AOffset);
  void LireV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  void EcrireFin(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  void LireFin(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  String FNom;
  int32_t FPosition;
  int32_t FOffset = 0;
  TypeModesParametre FModesAPriori;
  TypeModesParametre FModes;
  IPtr<ISerialisateurParametre> FSerialisateur;
  bool FNePasLibererLaValeur = false;
  bool FPlusieursParametres = false;
};

// The parameters of a method, or the sub-parameters of a record or array serialiser; it owns
// them.
class TypeListeInfoParametresServiceInvocable {
 public:
  int32_t Nombre() const { return static_cast<int32_t>(FInfoParametres.size()); }
  TInfoParametreServiceInvocable& operator[](int32_t AIndice) const {
    return *FInfoParametres[static_cast<size_t>(AIndice)];
  }

  // Appends ANombre new descriptions; the index of the first.
  int32_t CreerInfoParametres(int32_t ANombre);
  void Vider() { FInfoParametres.clear(); }

  // The count, then each description through the format class.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) const;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // One element "Parametre" per description, no count.
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) const;

  // A dotted path of names as indices: "Tab.Elements.@Indice" gives [position of Tab, 1]. A name
  // not found gives -1.
  std::vector<int32_t> GetCheminParametre(StringView AChemin) const;
  // The descriptions met along an index path (which must be valid).
  std::vector<TInfoParametreServiceInvocable*> GetTabInfoParametresTraverses(
      std::span<const int32_t> AChemin) const;

 private:
  std::vector<TPossede<TInfoParametreServiceInvocable>> FInfoParametres;
};

// The first difference between two lists of sub-parameters: their count, then each serialiser.
String DifferenceSousParametres(const TypeListeInfoParametresServiceInvocable& ALocale,
                                const TypeListeInfoParametresServiceInvocable& AAutre);

// Answered by the record and array serialisers.
class ISerialisateurAvecSousParametres : public IInterface {
 public:
  static constexpr TGUID IID{"{1813DCA9-0DCF-4B26-9565-28A6EE57BDB8}"};
  using Parent = IInterface;

  virtual const TypeListeInfoParametresServiceInvocable& GetSousParametres() = 0;
};

// The container reached by CheminParamUtilisateur uses the one reached by CheminParamUtilise
// (first the parameter's position, then a sub-container index per level).
struct TypeInfoCouplageParametresServiceInvocable {
  std::vector<int32_t> CheminParamUtilisateur;
  std::vector<int32_t> CheminParamUtilise;

  void SerialiserTout(IFormatter& AFormateur) const;
  void DeserialiserTout(IFormatter& AFormateur);
  void SerialiserPourTrace(IFormatter& AFormateur) const;
  // AConteneurs: the top-level containers of one call.
  void CouplerConteneurs(std::span<TConteneurParametre* const> AConteneurs) const;
};
using TypeInfoCouplagesParametresServiceInvocable =
    std::vector<TypeInfoCouplageParametresServiceInvocable>;

// The fewest bytes of a parameter description in any of its forms: an empty name, the modes, a
// serialiser's meta-information name of one character, two flags.
inline constexpr uint64_t kOctetsMinimumParametre = 4 + 1 + 5 + 1 + 1;
