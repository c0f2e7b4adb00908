/*
 * Surrounds an inline edit with its setup and teardown: the guard object switches off the form's
 * key preview, registers the field and undoes both when destroyed. A private observer component
 * holds the pointers to form, host and field, and clears them as those objects are freed, so the
 * guard tests a pointer before using it. The caller pumps messages through TraiterMessage while
 * the shared edit state stays esInit; a change of that state is what ends its loop.
 */
#include "CommunProduits/Affichage/Controles/CadreSaisieDynamique.h"

#include <exception>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"

// Told when the form, the host or the field is freed: that one is forgotten and the edit cancelled.
class TObservateurCadreSaisie : public TComponent {
 public:
  KZ_CLASSE(TObservateurCadreSaisie, TComponent)
  using TComponent::TComponent;

  TCustomForm* Fiche = nullptr;
  TControl* Controle = nullptr;
  TWinControl* Champ = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation != opRemove) return;
    bool perdu = false;
    // The search goes on after a match, since one component can fill two slots: a form that hosts
    // the edit itself is both Fiche and Controle.
    for (TComponent** composant :
         {reinterpret_cast<TComponent**>(&Fiche), reinterpret_cast<TComponent**>(&Controle),
          reinterpret_cast<TComponent**>(&Champ)})
      if (*composant == AComponent) {
        *composant = nullptr;
        perdu = true;
      }
    if (!perdu) return;
    // The field goes with its host: the manager forgets it by its own watch.
    if (!Controle) Champ = nullptr;
    // Only a running edit is cancelled; a result already reached, such as a validation or an
    // error, is kept.
    if (TSingletonGestionSaisies::EtatSaisie == esInit)
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
  }
};

// The observer has no owner, so the destructor frees it. A null AControle is accepted: there is
// then no form and nothing to watch.
TCadreSaisieDynamique::TCadreSaisieDynamique(TControl* AControle)
    : FObservateur(CreerComposant<TObservateurCadreSaisie>(nullptr)) {
  FObservateur->Controle = AControle;
  FObservateur->Fiche = AControle ? GetParentForm(AControle) : nullptr;
  if (FObservateur->Fiche) {
    // Saved for the destructor. With KeyPreview on, the form would see the keys before the field.
    // A nested edit saves false and restores false, then the outer one restores the first value.
    FKeyPreview = FObservateur->Fiche->KeyPreview;
    FObservateur->Fiche->KeyPreview = false;
  }
  if (AControle) AControle->FreeNotification(FObservateur);
  if (FObservateur->Fiche) FObservateur->Fiche->FreeNotification(FObservateur);
}

TCadreSaisieDynamique::~TCadreSaisieDynamique() {
  if (TWinControl* champ = FObservateur->Champ) {
    champ->Hide();
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    // The watch is removed and the pointer cleared before the field is freed, so that this
    // deliberate destruction does not come back to Notification as a loss.
    champ->RemoveFreeNotification(FObservateur);
    FObservateur->Champ = nullptr;
    Detruire(champ);
  }
  if (TCustomForm* fiche = FObservateur->Fiche) {
    fiche->KeyPreview = FKeyPreview;
    fiche->RemoveFreeNotification(FObservateur);
  }
  if (FObservateur->Controle) FObservateur->Controle->RemoveFreeNotification(FObservateur);
  Detruire(FObservateur);
}

void TCadreSaisieDynamique::Enregistrer(TWinControl* AChamp, IControleDynamiqueSaisie* ASaisie) {
  // Recorded and watched before the manager is told of the field. AChamp must not be null.
  FObservateur->Champ = AChamp;
  AChamp->FreeNotification(FObservateur);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(ASaisie);
}

TWinControl* TCadreSaisieDynamique::Champ() const { return FObservateur->Champ; }

void TCadreSaisieDynamique::TraiterMessage() {
  String message;
  try {
    Application()->HandleMessage();
  } catch (const Exception& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    message = DepuisUtf8(e.what());
  }
  if (!message.empty()) {
    // Set before the message is shown: the box can take the focus from the field, and the field's
    // focus-loss handling acts only on esInit.
    TSingletonGestionSaisies::SetEtatSaisie(esError);
    ErreurSimple(message);
  }
  // Tested after each message, and only while still esInit, so a validation made by that same
  // message is not turned into a cancellation.
  if (TSingletonGestionSaisies::EtatSaisie == esInit &&
      (Application()->GetTerminated() || !FObservateur->Champ))
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
}

void TCadreSaisieDynamique::ReprendreOuAnnuler(TCustomEdit& AChamp, StringView APremierTexte) {
  // The pointer is tested first, because AChamp may refer to a field freed while an error message
  // was on screen.
  if (FObservateur->Champ && AChamp.Focused()) {
    AChamp.SetText(APremierTexte);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    AChamp.SelectAll();
  } else {
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
  }
}
