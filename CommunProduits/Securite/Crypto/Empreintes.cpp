#include "CommunProduits/Securite/Crypto/Empreintes.h"

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

String Normaliser(StringView ATexte) {
  return NormaliserPourComparaison(ATexte, TCompareOptions{coIgnoreCase, coIgnoreNonSpace}, true);
}

}  // namespace

TBytes HacherLogin(StringView ALogin) {
  String normalise = Normaliser(ALogin);
  String encadre = u"$" + normalise + u"$";
  TEffacementEnFin effacement(normalise, encadre);
  return Sha256Chaine(encadre);
}

TBytes HacherLoginOffusque(const TypeLoginOffusque& ALogin) {
  String login = ALogin.GetLoginEnClair();
  TEffacementEnFin effacementLogin(login);
  TBytes empreinte = HacherLogin(login);
  TEffacementEnFin effacementEmpreinte(empreinte);
  return Offusquer(empreinte);
}

TypeMotDePasseOffusque HacherMotDePasse(const TypeMotDePasseOffusque& AMotDePasse,
                                        const TypeMotDePasseOffusque& AAlea, bool ANormaliser) {
  String motDePasse = AMotDePasse.GetMotDePasseEnClair();
  TEffacementEnFin effacementMotDePasse(motDePasse);
  if (ANormaliser) {
    String normalise = Normaliser(motDePasse);
    Effacer(motDePasse);
    motDePasse = std::move(normalise);
  }
  String texte = AAlea.GetMotDePasseEnClair() + motDePasse;
  TEffacementEnFin effacementTexte(texte);
  TBytes empreinte = Sha256Chaine(texte);
  String hexa = OctetsEnHexa(empreinte, true);
  TEffacementEnFin effacementEmpreinte(empreinte, hexa);
  return TypeMotDePasseOffusque::Create(hexa);
}
