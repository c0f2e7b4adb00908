#pragma once

#include <functional>

#include "CommunProduits/Affichage/Controles/InterfacesDialogueOrthographe.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// What the spelling dialog is made with.
struct TParametresDialogueOrthographe {
  TComponent* Proprietaire = nullptr;
  TRect RectAncre;
  TAlignment AlignH = taLeftJustify;
  TVerticalAlignment AlignV = taAlignTop;
  String Texte;
  int32_t LongueurMaxSouple = 0;
  TOnCountCharProc OnCountChar;
  TAutoriserFermetureDialogue AutoriserFermeture;
  TNotifyEvent ErreurAffichee;
  uint8_t Mode = kModeDialogueSilencieux;
};

// Makes the dialog, owned by AParametres.Proprietaire: a form that offers ISpellRichEditDialog.
using TCreateurDialogueOrthographe =
    std::function<TCustomForm*(const TParametresDialogueOrthographe& AParametres)>;

// The maker of the spelling dialog: it holds the open dialog's interface while the dialog shows,
// which lets EchangerTexte reach it. Main thread.
class TInstanciateurRichEditDialog final
    : public TImplemente<TObjetInterfacable, IInstanciateurSpellRichEditDialog> {
 public:
  KZ_CLASSE(TInstanciateurRichEditDialog, TObjetInterfacable)
  // Without a creator, no dialog is ever shown (ExecuterDialogue answers false).
  explicit TInstanciateurRichEditDialog(TCreateurDialogueOrthographe ACreateur);

  // Whatever ends the dialog, an exception included, the interface is let go before the form is
  // freed, and the exception goes on.
  bool ExecuterDialogue(TControl* AControl, int32_t ALongueurMaxSouple, const TRect& ARectAncre,
                        TAlignment AAlignH, TVerticalAlignment AAlignV, StringView ATexte,
                        String& ATexteResultat, const TOnCountCharProc& AOnCountChar,
                        const TAutoriserFermetureDialogue& AAutoriserFermeture,
                        const TNotifyEvent& AErreurAffichee, uint8_t AMode) override;
  bool EchangerTexte(StringView ANouveauTexte, String& AAncienTexte) override;

 private:
  TCreateurDialogueOrthographe FCreateur;
  IPtr<ISpellRichEditDialog> FDialogue;  // while a dialog shows
};
