/*
 * Connects two listeners to the login events and remembers how to disconnect them. Each
 * subscription made through Ajouter also stores its own withdrawal, so the destructor needs no
 * list of event types.
 */
#include "relay/service/AbonnementsEvenementsLogin.h"

#include "relay/service/CallbackPasserelleLogin.h"

TAbonnementsEvenementsLogin::~TAbonnementsEvenementsLogin() {
  // The withdrawals call into FEvenements, so it must still exist at this point.
  for (const auto& retirer : FRetraits) retirer();
}

template <class TEvenement, class C, class M>
void TAbonnementsEvenementsLogin::Ajouter(C& AObjet, M AMethode) {
  // The same delegate value goes to Ajouter and into the withdrawal, so exactly what was added is
  // taken away. The stored function also captures this object's address, so the object must not
  // move.
  const TEvenement delegue(&AObjet, AMethode);
  FEvenements.GetInvocateur<TEvenement>()->Ajouter(delegue);
  FRetraits.push_back(
      [this, delegue] { FEvenements.GetInvocateur<TEvenement>()->Retirer(delegue); });
}

void TAbonnementsEvenementsLogin::Abonner(TBlackListageServeurTCP& ABlackListage) {
  using T = TBlackListageServeurTCP;
  // The traces subscribe to this event and the next one as well; each listener has its own
  // delegate.
  Ajouter<TEvenementReponseIdentificationServeur>(ABlackListage, &T::SurReponseIdentification);
  Ajouter<TEvenementReponseAuthentificationServeur>(ABlackListage, &T::SurReponseAuthentification);
  Ajouter<TEvenementVerificationCodePIN>(ABlackListage, &T::SurVerificationCodePIN);
  Ajouter<TEvenementVerificationCodeSecurite>(ABlackListage, &T::SurVerificationCodeSecurite);
}

void TAbonnementsEvenementsLogin::Abonner(TTraceurEvenementsTcp& ATraceur) {
  using T = TTraceurEvenementsTcp;
  Ajouter<TEvenementInitialisationLoginServeur>(ATraceur, &T::SurInitialisationLogin);
  Ajouter<TEvenementReponseIdentificationServeur>(ATraceur, &T::SurReponseIdentification);
  Ajouter<TEvenementReponseAuthentificationServeur>(ATraceur, &T::SurReponseAuthentification);
  Ajouter<TEvenementReponseLoginServeur>(ATraceur, &T::SurReponseLogin);
  Ajouter<TEvenementAnnulationLoginServeur>(ATraceur, &T::SurAnnulationLogin);
}
