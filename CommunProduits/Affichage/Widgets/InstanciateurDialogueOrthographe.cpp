/*
 * Runs the spelling dialog modally through a creator function given at construction and brings
 * back the edited text. ExecuterDialogue keeps the open dialog's interface in FDialogue for as
 * long as it shows, and EchangerTexte, called meanwhile, swaps the text through that field.
 * Outside that span the field is null and the swap is refused.
 */
#include "CommunProduits/Affichage/Widgets/InstanciateurDialogueOrthographe.h"

#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"

TInstanciateurRichEditDialog::TInstanciateurRichEditDialog(TCreateurDialogueOrthographe ACreateur)
    : TImplemente(true), FCreateur(std::move(ACreateur)) {}

bool TInstanciateurRichEditDialog::ExecuterDialogue(
    TControl* AControl, int32_t ALongueurMaxSouple, const TRect& ARectAncre, TAlignment AAlignH,
    TVerticalAlignment AAlignV, StringView ATexte, String& ATexteResultat,
    const TOnCountCharProc& AOnCountChar, const TAutoriserFermetureDialogue& AAutoriserFermeture,
    const TNotifyEvent& AErreurAffichee, uint8_t AMode) {
  ATexteResultat.clear();
  if (!FCreateur) return false;
  // The maker outlives the dialog even when its holder lets it go meanwhile.
  const IPtr<IInstanciateurSpellRichEditDialog> garde =
      ReferenceVers<IInstanciateurSpellRichEditDialog>(this);
  TComponent* proprietaire = AControl ? GetParentForm(AControl) : nullptr;
  // Without a parent form the application's main form owns the dialog; the owner stays null when
  // neither exists.
  if (!proprietaire && Application()) proprietaire = Application()->GetMainForm();
  TCustomForm* fiche =
      FCreateur({proprietaire, ARectAncre, AAlignH, AAlignV, String(ATexte), ALongueurMaxSouple,
                 AOnCountChar, AAutoriserFermeture, AErreurAffichee, AMode});
  // A component held by an interface cannot be freed: the reference goes first.
  struct Fin {
    IPtr<ISpellRichEditDialog>& Dialogue;
    TCustomForm* Fiche;
    ~Fin() {
      Dialogue = nullptr;
      Detruire(Fiche);
    }
  } fin{FDialogue, fiche};
  FDialogue = Supports<ISpellRichEditDialog>(fiche);
  // The local fin is already built, so this throw frees the form too.
  if (!FDialogue) throw EIntfCastError(u"Interface non supportée");
  if (fiche->ShowModal() != mrOk) return false;
  ATexteResultat = FDialogue->GetTexte();
  return true;
}

bool TInstanciateurRichEditDialog::EchangerTexte(StringView ANouveauTexte, String& AAncienTexte) {
  AAncienTexte.clear();
  if (!FDialogue) return false;
  // A local reference holds the interface across both calls even if FDialogue is reset meanwhile.
  const IPtr<ISpellRichEditDialog> dialogue = FDialogue;
  AAncienTexte = dialogue->GetTexte();
  dialogue->SetTexte(ANouveauTexte);
  return true;
}
