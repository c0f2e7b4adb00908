#pragma once

#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"

// The edits' style hooks, registered while the controls' unit lives: the edits keep their font
// colour under a custom theme, and the combo's drop-down is never painted by one. Main thread.

class TKzEditStyleHook : public TEditStyleHook {
 public:
  KZ_CLASSE(TKzEditStyleHook, TEditStyleHook)
  using TEditStyleHook::TEditStyleHook;

 protected:
  // CM_FONTCHANGED: the control's font colour becomes the hook's text colour.
  void WndProc(TMessage& AMessage) override;
};

class TKzComboBoxStyleHook : public TComboBoxStyleHook {
 public:
  KZ_CLASSE(TKzComboBoxStyleHook, TComboBoxStyleHook)
  using TComboBoxStyleHook::TComboBoxStyleHook;
};

void EnregistrerCrochetsEditions();
void RetirerCrochetsEditions();
