/*
 * Keeps the one inline edit registered for the process and lets a click outside it end the edit.
 * Registering a control resets the shared state to esInit and installs FiltreSouris. That filter,
 * like SortirSiEnSaisie, ends nothing itself: it writes the reason into EtatSaisie, which the
 * entry loops read. A control that is a component is watched through TObservateurSaisie, another
 * is held by a counted reference. Registering null removes the filter and forgets the control, and
 * both the freeing of a watched component and Finaliser go through that path.
 */
#include "CommunProduits/Affichage/Controles/GestionSaisies.h"

#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

namespace {

// The messages the filter looks at: presses and double clicks of every button, the frame's
// press, a menu's selection. Releases and moves pass.
bool MessageExamine(UINT AMessage) {
  // The range runs from 0x0203 to 0x0209: the left double click and the right and middle button
  // messages, 0x0205 and 0x0208 included. The left release (0x0202) and moves (0x0200) fall below
  // it.
  return AMessage == WM_NCLBUTTONDOWN || AMessage == WM_MENUSELECT || AMessage == WM_LBUTTONDOWN ||
         (AMessage >= WM_LBUTTONDBLCLK && AMessage <= 0x0209);
}

// Told when the registered control is freed: the edit is unregistered then.
class TObservateurSaisie : public TComponent {
 public:
  KZ_CLASSE(TObservateurSaisie, TComponent)
  using TComponent::TComponent;

  // Does not let go of a component observed before: the caller runs Oublier first.
  void Observer(TComponent* AComposant) {
    FObserve = AComposant;
    if (FObserve) FObserve->FreeNotification(this);
  }
  void Oublier() {
    if (FObserve) FObserve->RemoveFreeNotification(this);
    FObserve = nullptr;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FObserve) {
      // Cleared first, so that the Oublier reached through the next call leaves the component
      // being freed alone.
      FObserve = nullptr;
      TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    }
  }

 private:
  TComponent* FObserve = nullptr;
};

// The running edit: its control (counted unless a component, which its owner frees), the filter's
// number and the watcher of a component.
struct TGestionSaisieEnCours {
  IControleDynamiqueSaisie* Controle = nullptr;
  IPtr<IControleDynamiqueSaisie> Reference;
  int32_t Filtre = -1;
  TObservateurSaisie* Observateur = nullptr;
};

TGestionSaisieEnCours& EnCours() {
  static TGestionSaisieEnCours enCours;
  return enCours;
}

// True for an examined message that lands outside the registered edit, on an enabled window whose
// control, if it has one, is showing. The result stays true when EstEnSaisie finds no running
// edit; just the state is then left as it was.
bool FiltreSouris(TMsg& AMessage) {
  if (!MessageExamine(AMessage.message)) return false;
  IControleDynamiqueSaisie* controle = EnCours().Controle;
  if (!controle || !IsWindow(AMessage.hwnd) || !IsWindowEnabled(AMessage.hwnd)) return false;
  if (const TWinControl* cible = FindControl(AMessage.hwnd); cible && !cible->Showing())
    return false;
  if (TSingletonGestionSaisies::ClicDansSaisie(AMessage.hwnd, controle->HandleSaisie()))
    return false;
  if (TSingletonGestionSaisies::EstEnSaisie())
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  return true;
}

bool GFinalisationEnregistree = false;

}  // namespace

bool TSingletonGestionSaisies::TestEnSaisieParDefaut() {
  IControleDynamiqueSaisie* controle = EnCours().Controle;
  return controle && controle->SaisieEnCours();
}

bool TSingletonGestionSaisies::SortirSiEnSaisie(bool AAbandonner) {
  const bool enSaisie = EstEnSaisie();
  if (enSaisie) SetEtatSaisie(AAbandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  return enSaisie;
}

void TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(
    IControleDynamiqueSaisie* AControle) {
  TGestionSaisieEnCours& enCours = EnCours();
  // Registered at the first use; Finaliser lowers the flag, so a later use registers again.
  if (!GFinalisationEnregistree) {
    GFinalisationEnregistree = true;
    TClasseFinalisable::EnregistrerPourFinalisation<TSingletonGestionSaisies>(
        cfFinalisationPrecoce);
  }
  // The former registration is undone in full before a new one, even for the same control:
  // otherwise two filters would be installed and the number of the first lost.
  if (enCours.Filtre >= 0) Application()->RetirerFiltreEntrees(enCours.Filtre);
  enCours.Filtre = -1;
  if (enCours.Observateur) enCours.Observateur->Oublier();
  enCours.Controle = nullptr;
  enCours.Reference = nullptr;
  if (!AControle) return;

  enCours.Controle = AControle;
  // The watcher is created without an owner at the first component and reused for the next ones;
  // Finaliser destroys it.
  if (auto* composant = dynamic_cast<TComponent*>(AControle)) {
    if (!enCours.Observateur) enCours.Observateur = CreerComposant<TObservateurSaisie>(nullptr);
    enCours.Observateur->Observer(composant);
  } else {
    enCours.Reference = ReferenceVers<IControleDynamiqueSaisie>(AControle);
  }
  // A value left by the previous edit would read as the end of this one.
  EtatSaisie = esInit;
  enCours.Filtre = Application()->AjouterFiltreEntrees(&FiltreSouris);
}

IControleDynamiqueSaisie* TSingletonGestionSaisies::ControleTestEnSaisie() {
  return EnCours().Controle;
}

bool TSingletonGestionSaisies::FiltreInstalle() { return EnCours().Filtre >= 0; }

bool TSingletonGestionSaisies::ClicDansSaisie(HWND AFenetre, HWND AFenetreSaisie) {
  if (AFenetre == AFenetreSaisie) return true;
  if (TWinControl* saisie = FindControl(AFenetreSaisie)) {
    TCustomForm* fiche = GetParentForm(saisie);
    if (fiche && fiche->HandleAllocated() && !IsWindowEnabled(fiche->GetHandle())) return true;
  }
  // The layer's drop-down is a control of its own: its class decides before the parents.
  const String classe = GetClassName(AFenetre);
  // ComboLBox is the Windows class of a combo's list, #32768 that of menus.
  if (classe == u"ComboLBox" || classe == u"#32768") return true;
  if (TWinControl* controle = FindControl(AFenetre)) {
    // Starts at the clicked control itself and climbs its parents; those without a window yet are
    // passed over.
    for (TWinControl* c = controle; c; c = c->GetParent())
      if (c->HandleAllocated() && c->GetHandle() == AFenetreSaisie) return true;
    return false;
  }
  return false;
}

void TSingletonGestionSaisies::Finaliser() {
  AffecterControleDynamiqueSaisie(nullptr);
  TGestionSaisieEnCours& enCours = EnCours();
  // Comes after the call above, which still uses the watcher.
  if (enCours.Observateur) Detruire(std::exchange(enCours.Observateur, nullptr));
  GFinalisationEnregistree = false;
}

TRect RectSaisieControle(TControl* AControle, const TRect& ARect) {
  if (const IPtr<ISaisieCustomEdition> hote = Supports<ISaisieCustomEdition>(AControle))
    return hote->RectSaisie(ARect);
  return ARect;
}

int32_t TaillePoliceSaisieControle(TComponent* AComposant, int32_t ATaille) {
  if (const IPtr<ISaisieCustomEdition> hote = Supports<ISaisieCustomEdition>(AComposant))
    return hote->TaillePoliceSaisie();
  return ATaille;
}
