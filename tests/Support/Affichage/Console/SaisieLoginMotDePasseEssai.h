#pragma once

// The login dialog driven from a modal step: what it offers read, then the values typed and a
// button pressed.

#include <gtest/gtest.h>

#include <QString>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "console/coquille/SaisieLoginMotDePasse.h"
#include "tests/Support/Affichage/ClavierEssai.h"

struct TypeSaisieLoginOfferte {
  String Titre;
  String Message;
  String Login;
  bool FocusMotDePasse = false;
};

// The login dialog on screen; null when none.
inline TKzBoiteDeDialogueGenerale* BoiteSaisieLoginOuverte() {
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
    if (auto* boite = dynamic_cast<TKzBoiteDeDialogueGenerale*>(Screen()->GetForms(i)))
      if (boite->GetVisible() && boite->GetControle() &&
          static_cast<TComponent*>(boite->GetControle())->FindComponent(kNomEditionMotDePasse))
        return boite;
  return nullptr;
}

// In a modal step two turns after the dialog opens (shown, then focused): the open dialog read
// into AOfferte, its login edit emptied, ALogin and AMotDePasse typed, then "Valider" pressed with
// AValider, else "Annuler". False when no login dialog is open.
inline bool RepondreSaisieLogin(const QString& ALogin, const QString& AMotDePasse, bool AValider,
                                TypeSaisieLoginOfferte* AOfferte = nullptr) {
  TKzBoiteDeDialogueGenerale* boite = BoiteSaisieLoginOuverte();
  if (!boite) return false;
  auto* panneau = static_cast<TComponent*>(boite->GetControle());
  auto* login = static_cast<TKzEdit*>(panneau->FindComponent(kNomEditionLogin));
  auto* motDePasse = static_cast<TKzEditPassword*>(panneau->FindComponent(kNomEditionMotDePasse));
  if (AOfferte) {
    AOfferte->Titre = boite->GetCaption();
    AOfferte->Message =
        static_cast<TControl*>(panneau->FindComponent(kNomMessageSaisieLogin))->GetCaption();
    AOfferte->Login = login->GetText();
    AOfferte->FocusMotDePasse = GetFocus() == motDePasse->GetHandle();
  }
  // Keys go to the focused edit.
  login->SetText(u"");
  FocaliserControle(login);
  Taper(*login, ALogin);
  FocaliserControle(motDePasse);
  Taper(*motDePasse, AMotDePasse);
  boite->GetBouton(AValider ? KzBOK : KzBCancel)->Click();
  return true;
}
