#pragma once

#include <map>
#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/SurchargeDossiers.h"

// Overrides of the special folders per executable, in memory, as the application object holds
// them (LireSurchargesRepertoires and DossierInterneApplication read them from the key store).
class ISurchargeRepertoiresWindows : public IInterface {
 public:
  static constexpr TGUID IID{"{FF8041E9-5993-4B71-9F0B-0012AAB871B3}"};
  using Parent = IInterface;

  // False, nothing changed, when the name is already present.
  virtual bool AjouterSurcharge(StringView ANom, StringView ADossier) = 0;
  virtual std::vector<String> GetNomsSurcharges() = 0;
  // An absent name raises EListError.
  virtual String GetSurcharge(StringView ANom) = 0;
};

class TSurchargeRepertoireWindows
    : public TImplemente<TObjetInterfacable, ISurchargeRepertoiresWindows> {
 public:
  KZ_CLASSE(TSurchargeRepertoireWindows, TObjetInterfacable)
  TSurchargeRepertoireWindows() : TImplemente(true) {}

  bool AjouterSurcharge(StringView ANom, StringView ADossier) override;
  std::vector<String> GetNomsSurcharges() override;
  String GetSurcharge(StringView ANom) override;

 private:
  std::map<String, String> FSurcharges;
};

// Writes every override as a string value of the HKLM key (created when missing; HKLM needs
// root). Nothing is written, and nothing reported, when the key cannot be written.
void EnregistrerSurchargesRepertoires(ISurchargeRepertoiresWindows& ASurcharges);
