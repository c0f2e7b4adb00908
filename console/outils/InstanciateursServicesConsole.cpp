/*
 * Binds the service interfaces of the components and lists to the concrete factories that the
 * console uses. A getter builds its concrete class and returns it typed as the interface, so
 * callers depend on the interface alone and an implementation is replaced by changing its getter
 * here. The getters read and write no member, so they can be called in any order.
 */
#include "console/outils/InstanciateursServicesConsole.h"

#include "CommunProduits/Affichage/Controles/FicheToast.h"
#include "CommunProduits/Affichage/Selection/InstanciateurFicheCPColonne.h"
#include "CommunProduits/Affichage/Statistiques/InstanciateurStatistiquesListe.h"
#include "CommunProduits/Affichage/Widgets/DialogueOrthographe.h"
#include "CommunProduits/Affichage/Widgets/InstanciateurDialogueOrthographe.h"
#include "CommunProduits/Affichage/Widgets/RechercheMenu.h"
#include "console/outils/InstanciateurHtmlDebug.h"
#include "console/outils/KzXiOverview.h"

IPtr<IInstanciateurToast> TInstanciateursServicesComposants::GetInstanciateurToast() {
  return CreerReference<IInstanciateurToast, TInstanciateurToast>();
}

IPtr<IInstanciateurSpellRichEditDialog>
TInstanciateursServicesComposants::GetInstanciateurSpellRichEditDialog() {
  // CreerFormSpellRichEdit is passed without being called, so this request makes the factory but
  // no form. It is the only getter here whose factory takes an argument.
  return CreerReference<IInstanciateurSpellRichEditDialog, TInstanciateurRichEditDialog>(
      CreerFormSpellRichEdit);
}

IPtr<IInstanciateurMemoDebugger> TInstanciateursServicesComposants::GetInstanciateurMemoDebugger() {
  return CreerReference<IInstanciateurMemoDebugger, TInstanciateurMemoDebugger>();
}

IPtr<IInstanciateurTVDebugger> TInstanciateursServicesComposants::GetInstanciateurTVDebugger() {
  return CreerReference<IInstanciateurTVDebugger, TInstanciateurTVDebugger>();
}

IPtr<IInstanciateurSearchPopupMenuItem>
TInstanciateursServicesComposants::GetInstanciateurSearchPopupMenuItem() {
  return CreerReference<IInstanciateurSearchPopupMenuItem, TInstanciateurSearchPopupMenuItem>();
}

IPtr<IInstanciateurFicheChoixColonne>
TInstanciateursServicesListe::GetInstanciateurFicheChoixColonne() {
  return CreerReference<IInstanciateurFicheChoixColonne, TInstanciateurFicheCPColonne>();
}

IPtr<IInstanciateurVisuTableAff> TInstanciateursServicesListe::GetInstanciateurVisuTableAff() {
  return CreerReference<IInstanciateurVisuTableAff, TInstanciateurVisualisateurTableAffXi>();
}

IPtr<IInstanciateurStatistiquesListe>
TInstanciateursServicesListe::GetInstanciateurStatistiquesListe() {
  return CreerReference<IInstanciateurStatistiquesListe, TInstanciateurStatistiquesListe>();
}
