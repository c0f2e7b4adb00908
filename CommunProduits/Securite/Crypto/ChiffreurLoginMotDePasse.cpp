#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"

#include "CommunProduits/Objets/Texte/Normalisation.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"

IPtr<IChiffreur> ChiffreurDepuisLoginEtMotDePasse(const TypeLoginOffusque& ALogin,
                                                  TCompareOptions AOptions,
                                                  const TypeMotDePasseOffusque& AMotDePasse) {
  String login = ALogin.GetLoginEnClair();
  TEffacementEnFin effacementLogin(login);
  String normalise = NormaliserPourComparaison(login, AOptions, false);
  TEffacementEnFin effacementNormalise(normalise);
  String motDePasse = AMotDePasse.GetMotDePasseEnClair();
  TEffacementEnFin effacementMotDePasse(motDePasse);
  String texte = u"$" + normalise + u"-" + motDePasse + u"$";
  TEffacementEnFin effacementTexte(texte);
  return ChiffreurDepuisChaine(texte);
}
