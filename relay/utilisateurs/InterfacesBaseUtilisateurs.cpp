/*
 * Selects how each article-number type of the user database is marshalled in remote calls. The
 * specialisations differ only in the number type and the table class they hand to one shared
 * helper, which lets the caller's supplier answer first and otherwise builds a serialiser bound to
 * that table.
 */
#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"

#include "CommunProduits/Xi/SerialisateurNumeroArticleDeClasse.h"
#include "relay/utilisateurs/AffectationsUtilisateurs.h"

namespace {

// TNumero only keys the supplier's lookup and ATable only serves the default. Nothing ties the two
// together at compile time, so each caller must pass the class of the table its number belongs to.
template <class TNumero>
IPtr<ISerialisateurParametre> SerialisateurNumero(IFournisseurSerialisateurs* AFournisseur,
                                                  const TClasse& ATable) {
  // A null supplier, or one that returns null for this type, leads to the default below.
  if (AFournisseur)
    if (IPtr<ISerialisateurParametre> propose =
            AFournisseur->SerialisateurPour(TypeParametreDe<TNumero>()))
      return propose;
  return CreerReference<ISerialisateurParametre, TSerialisateurNumeroArticleDeClasse>(ATable);
}

}  // namespace

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroServeurDonnees>(
    IFournisseurSerialisateurs* AFournisseur) {
  return SerialisateurNumero<TNumeroServeurDonnees>(AFournisseur, TXiServeurDonnees::Classe());
}

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroUtilisateur>(
    IFournisseurSerialisateurs* AFournisseur) {
  return SerialisateurNumero<TNumeroUtilisateur>(AFournisseur, TXiUtilisateur::Classe());
}

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroGroupeUtilisateurs>(
    IFournisseurSerialisateurs* AFournisseur) {
  return SerialisateurNumero<TNumeroGroupeUtilisateurs>(AFournisseur,
                                                        TXiGroupeUtilisateurs::Classe());
}

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroAffectationUtilisateur>(
    IFournisseurSerialisateurs* AFournisseur) {
  return SerialisateurNumero<TNumeroAffectationUtilisateur>(AFournisseur,
                                                            TXiAffectationUtilisateur::Classe());
}

// A type distinct from TNumeroServeurDonnees, though both hold a uint32_t: that is what lets
// overload selection reach the secondary servers' table.
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroServeurSecondaire>(
    IFournisseurSerialisateurs* AFournisseur) {
  return SerialisateurNumero<TNumeroServeurSecondaire>(AFournisseur,
                                                       TXiServeurSecondaire::Classe());
}
