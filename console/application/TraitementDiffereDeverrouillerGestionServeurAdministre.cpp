/*
 * A deferred task that calls Authentifier on its entity, provided that the entity still exists, is
 * locked and displayed, and the main window is not minimised. The conditions are tested when the
 * task runs, as they may have changed since it was created.
 */
#include "console/application/TraitementDiffereDeverrouillerGestionServeurAdministre.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

bool FenetrePrincipaleMinimisee() {
  const TCustomForm* principale = Application()->GetMainForm();
  // Without a main form the answer is false, so the task is not held back.
  return principale && principale->GetWindowState() == wsMinimized;
}

TTraitementDiffereDeverrouillerGestionServeurAdministre::
    TTraitementDiffereDeverrouillerGestionServeurAdministre(TEntiteAdministrable& AEntite)
    : TTraitementDiffereAbonneEntiteAdministrable(&AEntite) {
  FNom = u"DeverrouillerGestionServeurAdministre";
}

void TTraitementDiffereDeverrouillerGestionServeurAdministre::Executer() {
  TEntiteAdministrable* entite = GetEntite();
  if (!entite || !entite->EstVerrouille() || !entite->EstAffiche() || FenetrePrincipaleMinimisee())
    return;
  entite->Authentifier();
}
