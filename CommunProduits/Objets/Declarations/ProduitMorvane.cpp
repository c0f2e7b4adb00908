#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"

#include "CommunProduits/Base/ChainesRessources.h"

#include <iterator>

namespace {

constexpr const char16_t* kCodes[] = {u"",
                                      u"BRIMEX",
                                      u"QOV",
                                      u"VORNET",
                                      u"ZANTRIX",
                                      u"BASEUTILISATEUR",
                                      u"CSTEST",
                                      u"PROTECTION",
                                      u"OUTIL",
                                      u"CONSOLEHEBZX",
                                      u"CONSOLEHEBVRN",
                                      u"VRNPRIM",
                                      u"CONSOLEHEBVRNPRIM",
                                      u"CONNECTEURSAVBASECLIENT",
                                      u"ANONYMISATEUR",
                                      u"INSTALLATEURKZ",
                                      u"CONSOLEHEBQOV",
                                      u"CONSOLEHEBKJ"};

KZ_CHAINE_RESSOURCE(ProduitMorvane, ConnecteEnModification, u"Connecté en modification");
KZ_CHAINE_RESSOURCE(ProduitMorvane, ConnecteEnConsultation, u"Connecté en consultation");
KZ_CHAINE_RESSOURCE(ProduitMorvane, ConnexionEnCours, u"Connexion en cours");

}  // namespace

String CodeProduit(TypeProduitMorvane AProduit) {
  const auto rang = static_cast<size_t>(AProduit);
  return rang < std::size(kCodes) ? String(kCodes[rang]) : String();
}

String LibelleProduit(TypeProduitMorvane AProduit) {
  switch (AProduit) {
    case TypeProduitMorvane::PKW_ZX:
      return u"VORNET Orlef";
    case TypeProduitMorvane::PKW_VORNETPRIM:
      return u"VORNET Primaire";
    default:
      return CodeProduit(AProduit);
  }
}

String LibelleStatutConnexion(TypeStatutConnexion AStatut) {
  switch (AStatut) {
    case TypeStatutConnexion::AutoriseModif:
    case TypeStatutConnexion::AutoriseModifRestreinte:
      return ChargerChaine(ProduitMorvane_RS_ConnecteEnModification);
    case TypeStatutConnexion::AutoriseConsult:
      return ChargerChaine(ProduitMorvane_RS_ConnecteEnConsultation);
    default:
      return ChargerChaine(ProduitMorvane_RS_ConnexionEnCours);
  }
}
