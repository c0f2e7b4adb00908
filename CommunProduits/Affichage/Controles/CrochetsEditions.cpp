/*
 * Ties the edit and combo box classes to their style hooks, and keeps an edit hook's text colour
 * in step with its control's font.
 */
#include "CommunProduits/Affichage/Controles/CrochetsEditions.h"

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/EditionMasque.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"

void TKzEditStyleHook::WndProc(TMessage& AMessage) {
  // The colour is copied before the inherited handler runs, so that handler already finds the new
  // value. Without a control the colour stays as it was.
  if (AMessage.Msg == CM_FONTCHANGED && Control()) FontColor = Control()->GetFont()->GetColor();
  TEditStyleHook::WndProc(AMessage);
}

void EnregistrerCrochetsEditions() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  for (const TClasse* classe : {&TKzEdit::Classe(), &TKzNumericEdit::Classe(),
                                &TKzEditPassword::Classe(), &TKzEditMask::Classe()})
    moteur.RegisterStyleHook(*classe, TKzEditStyleHook::Classe());
  moteur.RegisterStyleHook(TKzComboBox::Classe(), TKzComboBoxStyleHook::Classe());
}

// Must name the same pairs as EnregistrerCrochetsEditions: a class added to only one list breaks
// the symmetry.
void RetirerCrochetsEditions() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  for (const TClasse* classe : {&TKzEdit::Classe(), &TKzNumericEdit::Classe(),
                                &TKzEditPassword::Classe(), &TKzEditMask::Classe()})
    moteur.UnRegisterStyleHook(*classe, TKzEditStyleHook::Classe());
  moteur.UnRegisterStyleHook(TKzComboBox::Classe(), TKzComboBoxStyleHook::Classe());
}
