#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The execution context of an instance: the name of the data set it works on, which chooses its
// data folder.

class IContexteExecution : public IInterface {
 public:
  static constexpr TGUID IID{"{E6DCE300-4977-43EE-B67C-2FAC5A354AB8}"};
  using Parent = IInterface;

  virtual String GetNom() = 0;
  // A free text, empty at creation.
  virtual String GetInformationComplementaire() = 0;
  virtual void SetInformationComplementaire(const String& AInformation) = 0;
  // 0: a server, 1: a planning, 2: an installation, 3: none of these.
  virtual uint8_t GetGenre() = 0;
};

class TContexteExecution : public TImplemente<TObjetInterfacable, IContexteExecution> {
 public:
  KZ_CLASSE(TContexteExecution, TObjetInterfacable)
  TContexteExecution(uint8_t AGenre, String ANom)
      : TImplemente(true), FGenre(AGenre), FNom(std::move(ANom)) {}

  String GetNom() override { return FNom; }
  String GetInformationComplementaire() override { return FInformationComplementaire; }
  void SetInformationComplementaire(const String& AInformation) override {
    FInformationComplementaire = AInformation;
  }
  uint8_t GetGenre() override { return FGenre; }

 private:
  uint8_t FGenre;
  String FNom;
  String FInformationComplementaire;
};

// The program's own context name: the MD5 of its upper-cased full path (per code point) read as a
// GUID, first three fields little-endian, in the GUID's text form. Stable for one installation
// folder.
String NomContexteParDefaut();

// The context named, in this order, by ANomImpose when not empty, by the value of the switch
// aCommutateur when ValeurParam finds one, by the program's default name when AParDefaut; else
// null when AFacultatif; else raises Exception "ATTENTION !!! L'application a été lancée sans
// les paramètres d'éxécution !".
IPtr<IContexteExecution> InstancierContexteExecution(StringView aCommutateur, uint8_t AGenre,
                                                     StringView ANomImpose, bool AParDefaut,
                                                     bool AFacultatif);
