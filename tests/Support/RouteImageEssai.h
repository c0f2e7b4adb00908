#pragma once

// An image reached through a channel, as a connection to a server leaves it in the routing table
// of the application's interlocutor: the image's hop, then the channel's.

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

inline void InsererRouteImage(TInterlocuteur& AInterlocuteur, const IPtr<TInterlocuteur>& AImage,
                              const IPtr<IIntermediaire>& ACanal) {
  const IPtr<IInterlocuteur> image(AImage.get());
  AInterlocuteur.GetTableRoutage().Inserer(
      AImage->GetIdentifiant(),
      {image, TGUID(), ACanal,
       TItineraire({TypeInfoEtapeItineraire::DInterlocuteur(image),
                    TypeInfoEtapeItineraire::DeCanal(ACanal)}),
       false});
}
