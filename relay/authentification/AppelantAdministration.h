#pragma once

// The caller of the administration request being served, as the login service sees it through
// the endpoint's interlocutor: who it is, by which route it came, and what may be done to its
// channel. The interlocutor's form is the program's; tests give their own.
// Thread: the application's, during the request.

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

class IAppelantAdministration : public IInterface {
 public:
  static constexpr TGUID IID{"{4F0C7E2B-8A51-4D3A-9E6B-2C1D5F7A9B30}"};
  using Parent = IInterface;

  // The endpoint's interlocutor, and its identifier.
  virtual IPtr<IInterlocuteur> GetInterlocuteur() = 0;
  virtual TGUID GetIdentifiant() = 0;
  // The interlocutor whose request is being served, and its itinerary (empty when unknown).
  virtual TGUID GetIdAppelant() = 0;
  virtual TypeItineraire GetItineraire() = 0;
  // A fresh secret installed on the caller's channel; raises "Le canal de communication à
  // chiffrer n'a pas pu être identifié." when that channel cannot be found.
  virtual TBytes ChiffrerCanal() = 0;
  // The caller's channel back to clear; raises as above.
  virtual void AnnulerChiffrementCanal() = 0;
  // Closes the caller's channel.
  virtual void Deconnecter() = 0;
};

IPtr<IAppelantAdministration> CreerAppelantAdministration(IPtr<IInterlocuteur> AInterlocuteur);

// The caller's identification record and its "IDBlacklistage"; false without them.
bool LireIdBlacklistage(const TypeItineraire& AItineraire, TGUID& AId);
// True when the caller's channel ends at this endpoint (AIdPropre) and is its local socket
// ("type":"namedpipe"): not TCP, not routed through another interlocutor.
bool EstAppelantSocketLocale(const TGUID& AIdPropre, const TypeItineraire& AItineraire);
