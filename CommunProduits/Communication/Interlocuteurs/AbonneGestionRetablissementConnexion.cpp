#include "CommunProduits/Communication/Interlocuteurs/AbonneGestionRetablissementConnexion.h"

TAbonneGestionRetablissementConnexion::TAbonneGestionRetablissementConnexion(
    IPtr<IInvocateurMultipleInterface> ASource)
    : TImplemente(true), FSource(std::move(ASource)) {
  if (FSource) FSource->Ajouter(IPtr<IInterface>(CommeInterface()));
}

void TAbonneGestionRetablissementConnexion::Desabonner() {
  if (FSource) FSource->Retirer(IPtr<IInterface>(CommeInterface()));
}
