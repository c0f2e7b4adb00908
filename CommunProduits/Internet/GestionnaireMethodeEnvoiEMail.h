#pragma once

#include <vector>

#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Chooses, for a set of SMTP parameters, the sending method (the first registered constructor
// that accepts them), the converter and the optional send protection.
class TGestionnaireMethodeEnvoiEMail
    : public TImplemente<TObjetInterfacable, IGestionnaireMethodeEnvoiEMail> {
 public:
  KZ_CLASSE(TGestionnaireMethodeEnvoiEMail, TObjetInterfacable)
  // AInstanciateurProtection may be null: no protection.
  TGestionnaireMethodeEnvoiEMail(IPtr<IInstanciateurConvertisseurEMail> AInstanciateurConvertisseur,
                                 IPtr<IInstanciateurProtectionEnvoi> AInstanciateurProtection);

  IPtr<IMethodeEnvoiEMail> ConstruireMethodeEnvoi(const TypeParametresSmtp& AParametres) override;
  IPtr<IConvertisseurEMail> ConstruireConvertisseur(const TypeParametresSmtp& AParametres) override;
  IPtr<IProtectionEnvoi> ConstruireProtection(const TypeParametresSmtp& AParametres) override;
  void AjouterConstructeur(IConstructeurMethodeEnvoiEMail* AConstructeur) override;

 private:
  std::vector<IPtr<IConstructeurMethodeEnvoiEMail>> FConstructeurs;
  IPtr<IInstanciateurConvertisseurEMail> FInstanciateurConvertisseur;
  IPtr<IInstanciateurProtectionEnvoi> FInstanciateurProtection;
};

// The base of the constructors of sending methods.
class TConstructeurMethodeEnvoiEMail
    : public TImplemente<TObjetInterfacable, IConstructeurMethodeEnvoiEMail> {
 public:
  KZ_CLASSE(TConstructeurMethodeEnvoiEMail, TObjetInterfacable)
  TConstructeurMethodeEnvoiEMail() : TImplemente(true) {}
};
