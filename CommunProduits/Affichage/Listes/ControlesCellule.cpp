/*
 * Opens a cell button's menu only after a class check proves the cast to TKzPopupMenu valid.
 */
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"

void TCellButton::DeroulerMenu(int32_t AX, int32_t AY) {
  TObject* menu = GetMenuDeroulant();
  if (menu && menu->ClasseType().HeriteDe(TKzPopupMenu::Classe()))
    static_cast<TKzPopupMenu*>(menu)->Popup(AX, AY);
}
