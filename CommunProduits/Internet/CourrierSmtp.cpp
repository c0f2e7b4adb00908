/*
 * Collects the envelope addresses of a mail from its recipient lists, whatever their kind.
 */
#include "CommunProduits/Internet/CourrierSmtp.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"

KZ_CHAINE_RESSOURCE(CourrierSmtp, SansDestinataire,
                    u"Impossible d'envoyer un courrier électronique sans destinataire.");

std::vector<String> TypeCourrierSmtp::AdressesDestinataires() const {
  std::vector<String> adresses;
  for (const TypeNomsEtAdressesEMail& genre : Destinataires)
    for (const TypeNomEtAdresseEMail& destinataire : genre)
      adresses.push_back(destinataire.Adresse);
  // Checked before empty addresses are dropped, so recipients with only empty addresses give an
  // empty list, not the exception.
  if (adresses.empty()) throw Exception(ChargerChaine(CourrierSmtp_RS_SansDestinataire));
  // std::unique removes only neighbours, hence the sort first.
  std::sort(adresses.begin(), adresses.end());
  adresses.erase(std::unique(adresses.begin(), adresses.end()), adresses.end());
  std::erase(adresses, String());
  return adresses;
}
