#include "CommunProduits/Communication/Interlocuteurs/ServiceVerificationContraintesApplicatives.h"

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

void TServiceVerificationContraintesApplicatives::DeclarerProxy() {
  // The verification travels ciphered with the built-in key.
  constexpr int32_t kAutorisationsVerification = 256;
  IPtr<IInfoServiceInvocable> info = DecrireService<IServiceVerificationContraintesApplicatives>(0);
  info->ChercherMethode(u"VerifierContraintesApplicatives")
      ->SetAutorisationsSpeciales(kAutorisationsVerification);
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceVerificationContraintesApplicatives>(
      info, kTypeClientTous, false));
}
