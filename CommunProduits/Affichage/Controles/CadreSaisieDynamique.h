#pragma once

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"

class TCustomEdit;
class TCustomForm;
class TObservateurCadreSaisie;

// What an inline edit sets up around its nested loop and takes down whatever ends it: the host
// form's KeyPreview off, the field registered with the edit-state manager. The field, its host and
// the form are watched: the destruction of one of them, or the application's end, cancels the
// edit, and nothing freed is touched afterwards. Nested edits undo in reverse order. Main thread.
class TCadreSaisieDynamique {
 public:
  explicit TCadreSaisieDynamique(TControl* AControle);
  // The field hidden, unregistered and freed when it is still there; KeyPreview back.
  ~TCadreSaisieDynamique();
  TCadreSaisieDynamique(const TCadreSaisieDynamique&) = delete;
  TCadreSaisieDynamique& operator=(const TCadreSaisieDynamique&) = delete;

  // AChamp, owned by the host, registered (esInit) and watched.
  void Enregistrer(TWinControl* AChamp, IControleDynamiqueSaisie* ASaisie);
  // Null once the field or its host has gone.
  TWinControl* Champ() const;
  // One message or the idle step. An exception escaping it ends the edit with esError and its
  // message is shown; the end of the application or a freed field or host cancels the edit.
  void TraiterMessage();
  // After a refused value: while the field keeps the focus, it shows APremierTexte again, selected,
  // and the edit goes on; otherwise the edit is cancelled.
  void ReprendreOuAnnuler(TCustomEdit& AChamp, StringView APremierTexte);

 private:
  TObservateurCadreSaisie* FObservateur;
  bool FKeyPreview = false;
};
