/*
 * Creates each maker when its getter finds the kept reference null, and returns that same object
 * from then on; the test and the creation take no lock, which is why the calls belong on one
 * thread.
 */
#include "CommunProduits/Affichage/Widgets/ServicesComposantsWidgets.h"

#include "CommunProduits/Affichage/Controles/FicheToast.h"
#include "CommunProduits/Affichage/Widgets/DialogueOrthographe.h"
#include "CommunProduits/Affichage/Widgets/InstanciateurDialogueOrthographe.h"
#include "CommunProduits/Affichage/Widgets/RechercheMenu.h"

IPtr<IInstanciateurToast> TServicesComposantsWidgets::GetInstanciateurToast() {
  if (!FToast) FToast = CreerReference<IInstanciateurToast, TInstanciateurToast>();
  return FToast;
}

IPtr<IInstanciateurSpellRichEditDialog>
TServicesComposantsWidgets::GetInstanciateurSpellRichEditDialog() {
  // This maker alone is constructed with an argument, the function CreerFormSpellRichEdit.
  if (!FDialogueOrthographe)
    FDialogueOrthographe =
        CreerReference<IInstanciateurSpellRichEditDialog, TInstanciateurRichEditDialog>(
            CreerFormSpellRichEdit);
  return FDialogueOrthographe;
}

IPtr<IInstanciateurSearchPopupMenuItem>
TServicesComposantsWidgets::GetInstanciateurSearchPopupMenuItem() {
  if (!FRechercheMenu)
    FRechercheMenu =
        CreerReference<IInstanciateurSearchPopupMenuItem, TInstanciateurSearchPopupMenuItem>();
  return FRechercheMenu;
}
