/*
 * Creates the statistics window over the given source and returns it as an IFicheStats reference,
 * after settling which form owns it.
 */
#include "CommunProduits/Affichage/Statistiques/InstanciateurStatistiquesListe.h"

#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_SkinListeStats.h"

IPtr<IFicheStats> TInstanciateurStatistiquesListe::CreerFicheStatistiques(
    TControl* AControl, IPtr<IDataSourceListe> ASource) {
  TComponent* proprietaire = AControl ? GetParentForm(AControl) : nullptr;
  // Reached both for a null control and for one that sits on no form.
  if (!proprietaire) proprietaire = Application()->GetMainForm();
  auto* fiche = CreerComposant<TFormSkinListeStats>(proprietaire, std::move(ASource));
  return ReferenceVers<IFicheStats>(fiche);
}
