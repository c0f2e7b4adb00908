#pragma once

// The login dialog driven from a modal step: what it offers read, then the values typed and a
// button pressed.

#include <gtest/gtest.h>

#include <QString>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "console/coquille/Fiche_VerificationMDP.h"
#include "tests/Support/Affichage/ClavierEssai.h"

struct TypeSaisieLoginOfferte {
  String Titre;
  String Message;
  String Login;
  bool FocusMotDePasse = false;
};

// The login dialog on screen; null when none.
inline TDlgVerificationMDP* BoiteSaisieLoginOuverte() {
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
    if (auto* dialogue = dynamic_cast<TDlgVerificationMDP*>(Screen()->GetForms(i)))
      if (dialogue->GetVisible()) return dialogue;
  return nullptr;
}

// The login dialog on screen, unanswered, once the focus is in one of its edits; null before.
inline TDlgVerificationMDP* BoiteSaisieLoginPrete() {
  TDlgVerificationMDP* dialogue = BoiteSaisieLoginOuverte();
  if (!dialogue || dialogue->ModalResult != mrNone) return nullptr;
  return dialogue->PUserName->Focused() || dialogue->EditMotDePasse->Focused() ? dialogue : nullptr;
}

// In a modal step once the dialog is ready (shown, then focused): the open dialog read
// into AOfferte, its login edit emptied, ALogin and AMotDePasse typed, then "Valider" pressed with
// AValider, else "Annuler". False when no login dialog is open.
inline bool RepondreSaisieLogin(const QString& ALogin, const QString& AMotDePasse, bool AValider,
                                TypeSaisieLoginOfferte* AOfferte = nullptr) {
  TDlgVerificationMDP* dialogue = BoiteSaisieLoginOuverte();
  if (!dialogue) return false;
  if (AOfferte) {
    AOfferte->Titre = dialogue->GetCaption();
    AOfferte->Message = dialogue->LabelExplication->GetVisible()
                            ? dialogue->LabelExplication->GetCaption()
                            : String();
    AOfferte->Login = dialogue->PUserName->GetText();
    AOfferte->FocusMotDePasse = GetFocus() == dialogue->EditMotDePasse->GetHandle();
  }
  // Keys go to the focused edit.
  dialogue->PUserName->SetText(u"");
  FocaliserControle(dialogue->PUserName);
  Taper(*dialogue->PUserName, ALogin);
  FocaliserControle(dialogue->EditMotDePasse);
  Taper(*dialogue->EditMotDePasse, AMotDePasse);
  (AValider ? dialogue->BtnOK : dialogue->BtnCancel)->Click();
  return true;
}
