#pragma once

#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Base/String.h"

class TCustomForm;
class TWinControl;

// Closing the program's windows above a form to keep (usually the main form), whatever they are:
// its forms from the screen's list, and its other top-level windows (pop-up menus, hints,
// drop-down lists, file dialogs). The windows of other programs are never listed nor touched.
// Thread: main thread.

struct TypeInfosFenetre {
  HWND Handle = 0;
  String NomClasse;
  String Titre;
  TCustomForm* CustomForm = nullptr;  // null: not one of the program's forms
};

// The visible windows to close, the program's forms first; AAGarder may be null.
std::vector<TypeInfosFenetre> ListerFenetres(TWinControl* AAGarder);
// Ends the open menu and the hint, tells the kept control and the main form to leave any mouse
// mode, then closes each listed window: a modal form gets the cancel result, a modeless one is
// hidden, a menu is closed, a dialog cancelled. True when the list was not empty.
bool FermerFenetres(TWinControl* AAGarder);
// FermerFenetres, then the inline edit running, abandoned; true when either found something.
bool SortirSaisieEtFermerFenetres(TWinControl* AAGarder);
