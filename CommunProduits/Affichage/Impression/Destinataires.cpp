/*
 * Gives the default answers of a recipient, which derived classes may replace: nobody is refused,
 * and there is no target person. SMS validity combines the recipient's consent with a check of its
 * number.
 */
#include "CommunProduits/Affichage/Impression/Destinataires.h"

#include "CommunProduits/Objets/Declarations/Telephone.h"

TypeDestinataireMaileva ChampsMailevaVides() {
  TypeDestinataireMaileva champs;
  champs.RectoVerso = false;
  champs.Affranchissement = TypeAffranchissementMailevaMorvane{};
  champs.AjusterAffranchissement = false;
  return champs;
}

bool TDestinataire::SMSValide() const {
  return AccepteSMS() && EstNumeroDeTelephoneValide(TelSMSIndicatif(), TelSMSNumero());
}

bool TDestinataire::EstDestinataireRefuse(int32_t,
                                          std::vector<TypeRefusDestinataire>& ARaisonsRefus) const {
  // Emptied so that reasons left from an earlier recipient are not taken for this one's.
  ARaisonsRefus.clear();
  return false;
}

bool TDestinataire::TryGetInfosCible(TypeInfosCible& AInfosCible) const {
  AInfosCible = {};
  return false;
}

bool TDestinataire::EstNumeroDeTelephoneValide(StringView ATelIndicatif, StringView ATelNumero) {
  const TypeTelephone telephone(ATelIndicatif, ATelNumero);
  return !telephone.GetIndicatif().empty() && telephone.EstNumeroValable();
}
