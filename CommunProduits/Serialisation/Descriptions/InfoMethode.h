#pragma once

#include "CommunProduits/Serialisation/Descriptions/InfoParametre.h"

// One method of a service: its parameters in declaration order (the result first), the flags it
// adds to every call, and the layout the original platform's calls gave it (TaillePile,
// OffsetInterface, MasqueSse, each parameter's Offset and Modes), which peers receive.
// Owned by its service description.
class TInfoMethodeServiceInvocable
    : public TImplemente<TObjetInterfacable, IFSTout, IFSSerialisationGeneriqueV1, IFSPourTrace> {
 public:
  KZ_CLASSE(TInfoMethodeServiceInvocable, TObjetInterfacable)

  TInfoMethodeServiceInvocable() : TImplemente(false) {}

  const String& Nom() const { return FNom; }
  void SetNom(String ANom) { FNom = std::move(ANom); }
  bool AvecValeurRetour() const { return FAvecValeurRetour; }
  void SetAvecValeurRetour(bool AValeur) { FAvecValeurRetour = AValeur; }
  int32_t AutorisationsSpeciales() const { return FAutorisationsSpeciales; }
  void SetAutorisationsSpeciales(int32_t AValeur) { FAutorisationsSpeciales = AValeur; }
  int32_t TaillePile() const { return FTaillePile; }
  int32_t OffsetInterface() const { return FOffsetInterface; }
  uint8_t MasqueSse() const { return FMasqueSse; }

  const TypeListeInfoParametresServiceInvocable& Parametres() const { return FParametres; }
  int32_t NombreParametres() const { return FParametres.Nombre(); }
  TInfoParametreServiceInvocable& GetParametre(int32_t AIndice) const {
    return FParametres[AIndice];
  }
  int32_t CreerInfoParametres(int32_t ANombre) { return FParametres.CreerInfoParametres(ANombre); }
  TypeInfoCouplagesParametresServiceInvocable& InfoCouplages() { return FInfoCouplages; }
  const TypeInfoCouplagesParametresServiceInvocable& InfoCouplages() const {
    return FInfoCouplages;
  }

  bool RetourneEnRegistre() const {
    return FAvecValeurRetour && NombreParametres() > 0 && GetParametre(0).RetourneEnRegistre();
  }
  // Each parameter's Modes and Offset, TaillePile, OffsetInterface and MasqueSse, from the
  // a-priori modes and the serialisers.
  void CalculerDisposition();

  // The last description along the dotted path; the path must lead to one.
  TInfoParametreServiceInvocable& GetInfoParametreParChemin(StringView AChemin) const;
  void SetSerialisateurParChemin(StringView AChemin, IPtr<ISerialisateurParametre> ASerialisateur) {
    GetInfoParametreParChemin(AChemin).SetSerialisateur(std::move(ASerialisateur));
  }

  // Name, AvecValeurRetour, AutorisationsSpeciales, parameters, couplings; reading runs
  // CalculerDisposition before the couplings.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Name, TaillePile, RetourneEnRegistre, AutorisationsSpeciales, OffsetInterface - 8 (0 stays
  // 0), parameters. Reading ignores what is computed and takes a first parameter named exactly
  // "Result" for a function.
  void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  String FNom;
  bool FAvecValeurRetour = false;
  int32_t FAutorisationsSpeciales = 0;
  int32_t FTaillePile = 0;
  int32_t FOffsetInterface = 0;
  uint8_t FMasqueSse = 0;
  TypeListeInfoParametresServiceInvocable FParametres;
  TypeInfoCouplagesParametresServiceInvocable FInfoCouplages;
};

// The fewest bytes of a method description in either form.
inline constexpr uint64_t kOctetsMinimumMethode = 4 + 1 + 4 + 4 + 4;
// Of a coupling: two empty index paths.
inline constexpr uint64_t kOctetsMinimumCouplage = 4 + 4;
