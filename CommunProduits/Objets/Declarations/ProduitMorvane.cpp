#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"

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

constexpr char16_t kConnecteEnModification[] = u"Connecté en modification";
constexpr char16_t kConnecteEnConsultation[] = u"Connecté en consultation";
constexpr char16_t kConnexionEnCours[] = u"Connexion en cours";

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
      return kConnecteEnModification;
    case TypeStatutConnexion::AutoriseConsult:
      return kConnecteEnConsultation;
    default:
      return kConnexionEnCours;
  }
}
