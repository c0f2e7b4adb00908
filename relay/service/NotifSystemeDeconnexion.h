#pragma once

// The relay's own disconnection notices to its clients: the notification proxy of
// INotifCSDeconnexion declared on the client-facing interlocutor, and the two notices sent through
// that interlocutor's multicast invoker. Application thread.

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Securite/Droits/ModeDeconnexionApplicatif.h"

// Declares the proxy, for every client kind, on AGestionnaire with AInvocateur.
class TImplNotifSystemeDeconnexion final : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override;
};

// SurDeconnexionImminente(AMotif) to every client of AInterlocuteur.
void AnnoncerDeconnexionImminente(IInterlocuteur& AInterlocuteur,
                                  TypeModeDeconnexionApplicatif AMotif);
// SurNotificationBlacklistage(MDA_AdresseIpBlacklistee, ADelaiMs) to the client behind AImage
// alone.
void NotifierBlacklistage(IInterlocuteur& AInterlocuteur, const TGUID& AImage, int64_t ADelaiMs);
