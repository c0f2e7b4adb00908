#include "CommunProduits/Affichage/Selection/InstanciateurFicheCPColonne.h"

#include "CommunProduits/Affichage/Selection/FicheCPChoixColonneDynamique.h"

namespace {

// The reference is taken before the form is marked: only the caller's release can free it.
template <class T>
IPtr<IFicheCPChoixColonne> Remettre(T* AFiche, TWinControl* AOwner) {
  IPtr<IFicheCPChoixColonne> fiche(AFiche);
  AFiche->LibererALaDerniereReference(AOwner ? GetParentForm(AOwner) : nullptr);
  return fiche;
}

}  // namespace

IPtr<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::CreerFiche(TWinControl* AOwner) {
  return Remettre(CreerComposant<TFicheCPChoixColonne>(nullptr), AOwner);
}

IPtr<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::CreerFicheDynamique(
    TWinControl* AOwner,
    const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) {
  return Remettre(CreerComposant<TFicheCPChoixColonneDynamique>(nullptr, AUtilitaires), AOwner);
}
