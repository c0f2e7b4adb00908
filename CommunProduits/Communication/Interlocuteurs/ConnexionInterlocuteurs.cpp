#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

void ConnecterInterlocuteurs(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
  if (!A->EstActif() || !B->EstActif()) return;
  const IPtr<IIntermediaire> etapeA(A.get());
  const IPtr<IIntermediaire> etapeB(B.get());
  const TypeInfosInterlocuteursConnectes infosB = B->GetInterlocuteursConnectes(etapeA, true);
  A->AjouterInterlocuteursConnectes(infosB, etapeB, false);
  try {
    B->AjouterInterlocuteursConnectes(A->GetInterlocuteursConnectes(etapeB, true), etapeA, false);
  } catch (...) {
    A->RetirerInterlocuteursConnectes(infosB, etapeB);
    throw;
  }
}

void DeconnecterInterlocuteurs(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
  const TypeInfosInterlocuteursConnectes infosB = B->GetInterlocuteursConnectes(nullptr, false);
  const TypeInfosInterlocuteursConnectes infosA = A->GetInterlocuteursConnectes(nullptr, false);
  A->RetirerInterlocuteursConnectes(infosB, IPtr<IIntermediaire>(B.get()));
  B->RetirerInterlocuteursConnectes(infosA, IPtr<IIntermediaire>(A.get()));
}

void DeclarerInterlocuteursConnectes(TInterlocuteur& AInterlocuteur,
                                     const IPtr<IIntermediaire>& AIntermediaire) {
  TypeInfosInterlocuteursConnectes infos =
      AInterlocuteur.GetInterlocuteursConnectes(AIntermediaire, true);
  const TypeInfoEtapeItineraire canal = TypeInfoEtapeItineraire::DeCanal(AIntermediaire);
  TypeInfoInterlocuteursConnectesPortableEtDeclarant message{AInterlocuteur.GetIdentifiant(), {}};
  for (TypeInfoInterlocuteurConnecte& info : infos) {
    info.InfoItineraire.Ajouter(canal);
    message.InfoConnectes.push_back(EnPortable(info));
  }
  AIntermediaire->TraiterMessage(IPtr<IIntermediaire>(static_cast<IIntermediaire*>(
                                     static_cast<IInterlocuteur*>(&AInterlocuteur))),
                                 AInterlocuteur.GetIdentifiant(), kCibleDeclarationsRoutage, 0,
                                 kAutorisationsDeclarations, EcrireDeclarationsRoutage(message));
}
