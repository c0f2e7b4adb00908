#pragma once

// The subscriptions of the connection-security object and of the TCP event traces to the login
// events that the login gateway fires on the login-manager registry; withdrawn together by the
// destructor, which must run before the subscribers or the registry go. Application thread.

#include <functional>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "relay/connexions/TraceurEvenementsTcp.h"
#include "relay/securite/BlackListageServeurTCP.h"

class TAbonnementsEvenementsLogin {
 public:
  explicit TAbonnementsEvenementsLogin(TGestionnaireInvocateursMultiples& AEvenements)
      : FEvenements(AEvenements) {}
  ~TAbonnementsEvenementsLogin();
  TAbonnementsEvenementsLogin(const TAbonnementsEvenementsLogin&) = delete;
  TAbonnementsEvenementsLogin& operator=(const TAbonnementsEvenementsLogin&) = delete;

  // Both outlive this object.
  void Abonner(TBlackListageServeurTCP& ABlackListage);
  void Abonner(TTraceurEvenementsTcp& ATraceur);

 private:
  template <class TEvenement, class C, class M>
  void Ajouter(C& AObjet, M AMethode);

  TGestionnaireInvocateursMultiples& FEvenements;
  std::vector<std::function<void()>> FRetraits;
};
