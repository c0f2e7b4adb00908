/*
 * Supplies what a mail sending needs from one set of SMTP parameters: the sending method comes
 * from asking the registered constructors, the converter and the protection from the factories
 * given at construction.
 */
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"

TGestionnaireMethodeEnvoiEMail::TGestionnaireMethodeEnvoiEMail(
    IPtr<IInstanciateurConvertisseurEMail> AInstanciateurConvertisseur,
    IPtr<IInstanciateurProtectionEnvoi> AInstanciateurProtection)
    : TImplemente(true),
      FInstanciateurConvertisseur(std::move(AInstanciateurConvertisseur)),
      FInstanciateurProtection(std::move(AInstanciateurProtection)) {}

IPtr<IMethodeEnvoiEMail> TGestionnaireMethodeEnvoiEMail::ConstruireMethodeEnvoi(
    const TypeParametresSmtp& AParametres) {
  // Registration order is the priority: a constructor that accepts everything, such as
  // TConstructeurMethodeSmtpAsync, hides those added after it.
  for (const IPtr<IConstructeurMethodeEnvoiEMail>& constructeur : FConstructeurs)
    if (constructeur->AccepteParametres(AParametres))
      return constructeur->ConstruireMethode(AParametres);
  return nullptr;
}

IPtr<IConvertisseurEMail> TGestionnaireMethodeEnvoiEMail::ConstruireConvertisseur(
    const TypeParametresSmtp& AParametres) {
  // Called without a null test, so unlike the protection factory this one is mandatory.
  return FInstanciateurConvertisseur->Instancier(AParametres);
}

IPtr<IProtectionEnvoi> TGestionnaireMethodeEnvoiEMail::ConstruireProtection(
    const TypeParametresSmtp& AParametres) {
  if (!FInstanciateurProtection) return nullptr;
  return FInstanciateurProtection->Instancier(AParametres);
}

void TGestionnaireMethodeEnvoiEMail::AjouterConstructeur(
    IConstructeurMethodeEnvoiEMail* AConstructeur) {
  FConstructeurs.emplace_back(AConstructeur);
}
