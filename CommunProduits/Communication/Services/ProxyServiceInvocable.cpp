#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"

#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"

TBytes TProxyServiceInvocable::Invoquer(int32_t ANumero, TBytes ABlocParametres,
                                        int32_t AAutorisations) {
  // Held for the call: the invoker may be replaced while it waits for the answer.
  const IPtr<IInvocateurService> invocateur = FInvocateur;
  if (!invocateur) LeverProxyNonRecense(FGuidService);
  return invocateur->Invoquer(FGuidService, ANumero, std::move(ABlocParametres), AAutorisations,
                              FAsynchronePossible);
}

void TProxyServiceInvocable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.EcrireGuid(FGuidService);
  AFormateur.EcrireBooleen(FAsynchronePossible);
}

void TProxyServiceInvocable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  FGuidService = AFormateur.LireGuid();
  FAsynchronePossible = AFormateur.LireBooleen();
}

void TProxyServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation) {
  EcrireElementTrace(AFormateur, u"Classe", [&] { AFormateur.EcrireChaine(ClassName()); });
  EcrireElementTrace(AFormateur, u"Service", [&] { AFormateur.EcrireGuid(FGuidService); });
  EcrireElementTrace(AFormateur, u"AsynchronePossible",
                     [&] { AFormateur.EcrireBooleen(FAsynchronePossible); });
}
