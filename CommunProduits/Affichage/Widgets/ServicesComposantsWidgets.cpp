#include "CommunProduits/Affichage/Widgets/ServicesComposantsWidgets.h"

#include "CommunProduits/Affichage/Controles/FicheToast.h"
#include "CommunProduits/Affichage/Widgets/RechercheMenu.h"

IPtr<IInstanciateurToast> TServicesComposantsWidgets::GetInstanciateurToast() {
  if (!FToast) FToast = CreerReference<IInstanciateurToast, TInstanciateurToast>();
  return FToast;
}

// The spelling dialog's maker joins here with the dialog.
IPtr<IInstanciateurSpellRichEditDialog>
TServicesComposantsWidgets::GetInstanciateurSpellRichEditDialog() {
  return FDialogueOrthographe;
}

IPtr<IInstanciateurSearchPopupMenuItem>
TServicesComposantsWidgets::GetInstanciateurSearchPopupMenuItem() {
  if (!FRechercheMenu)
    FRechercheMenu =
        CreerReference<IInstanciateurSearchPopupMenuItem, TInstanciateurSearchPopupMenuItem>();
  return FRechercheMenu;
}
