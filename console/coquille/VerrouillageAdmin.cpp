/*
 * Locks the console's interface on request or after a period without input. A manual change goes
 * through ChangerVerrouillage, while the end of the countdown queues a deferred processing that
 * later calls Verrouiller. Both paths apply the state through the descendant first, then settle
 * the countdown, and only then tell the listeners, who therefore find the new state in place. The
 * lock button adds a right-click menu that changes the delay kept by the controller.
 */
#include "console/coquille/VerrouillageAdmin.h"

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

namespace {

constexpr TypeCodeChar kGlypheVerrouOuvert = 0xF023;
constexpr TypeCodeChar kGlypheVerrouFerme = 0xF09C;
constexpr char16_t kIndicationDelaiVerrou[] =
    u"\r\nClic droit pour paramétrer le délais de verrouillage automatique.";

}  // namespace

// The default controller receives this object as a plain reference, not a counted one: the lock
// already holds the controller, and counting both ways would keep the two alive forever.
TCustomVerrouillageAdmin::TCustomVerrouillageAdmin(
    IPtr<IPersistanceParametresApplicatif> AParametres,
    IPtr<IControleurActiviteUtilisateur> AControleur)
    : TImplemente(true),
      FControleur(std::move(AControleur)),
      FEvenement(CreerReference<IInvocateurMultipleDelegue<void(bool)>,
                                TObjInvocateurMultiplePtrMethode<void(bool)>>(geiAbandonner)) {
  // A descendant's targets are not known yet: each starts unlocked on its own side.
  if (!FControleur)
    FControleur = CreerReference<IControleurActiviteUtilisateur,
                                 TControleurActiviteUtilisateurVerrouillageIU>(
        *this, std::move(AParametres), 0);
}

// The menu is created without an owner component, so nothing else frees it.
TCustomVerrouillageAdmin::~TCustomVerrouillageAdmin() { Detruire(FMenuDelai); }

// Asking for the state already in force does nothing: no notification and no change to the
// countdown. ChangerVerrouillage called directly makes no such test and notifies each time.
void TCustomVerrouillageAdmin::SetVerrouille(bool AVerrou) {
  if (EstVerrouille() != AVerrou) ChangerVerrouillage(AVerrou);
}

// Stops the countdown without consulting TousVerrouilles, since everything has just been locked.
void TCustomVerrouillageAdmin::Verrouiller() {
  AppliquerVerrouillage(true, true);
  FControleur->Arreter();
  Notifier(true);
}

void TCustomVerrouillageAdmin::ChangerVerrouillage(bool AVerrou) {
  AppliquerVerrouillage(AVerrou, false);
  try {
    // The state has already changed when this raises, so the listeners are told before the
    // exception goes on; otherwise their display would keep the former state.
    ReevaluerDecompte();
  } catch (...) {
    Notifier(AVerrou);
    throw;
  }
  Notifier(AVerrou);
}

void TCustomVerrouillageAdmin::ReevaluerDecompte() {
  if (TousVerrouilles())
    FControleur->Arreter();
  else
    FControleur->Demarrer(nullptr);
}

void TCustomVerrouillageAdmin::SetDelai(int32_t ASecondes) {
  FControleur->SetDelai(ASecondes);
  FControleur->Demarrer(nullptr);
}

void TCustomVerrouillageAdmin::ActiverVerrouillageAuto(bool AActif) {
  if (AActif)
    FControleur->Demarrer(nullptr);
  else
    FControleur->Arreter();
}

void TCustomVerrouillageAdmin::InitialiserBoutonVerrou(TKzFlatBoutonImage& ABouton) {
  ABouton.OnMouseUp = TMouseEvent(this, &TCustomVerrouillageAdmin::SurRelachementBouton);
  ABouton.SetShowHint(true);
  ABouton.SetVisible(true);
  ABouton.SetGlyphes(kGlypheVerrouOuvert, kGlypheVerrouFerme, clNone, clNone);
  // The button is down while the console is unlocked, so the hint of the down position offers to
  // lock and that of the up position to unlock.
  ABouton.HintDown = String(u"Verrouiller l'accès à l'application.") + kIndicationDelaiVerrou;
  ABouton.HintUp = String(u"Déverrouiller l'accès à l'application.") + kIndicationDelaiVerrou;
  // A group of its own that accepts having no button down makes this a two-state button, which a
  // second click releases.
  ABouton.GroupIndex = 1;
  ABouton.SetAllowAllUp(true);
  ABouton.SetDrawButtonFace(false);
  ABouton.SetTabStop(false);
}

void TCustomVerrouillageAdmin::MettreAJourBoutonVerrou(TKzFlatBoutonImage& ABouton) {
  ABouton.SetDown(!EstVerrouille());
}

void TCustomVerrouillageAdmin::SurRelachementBouton(TObject* ASender, TMouseButton AButton,
                                                    TShiftState, int32_t, int32_t) {
  // Other mouse buttons are ignored here, and a locked console doesn't let its delay be changed.
  if (AButton != mbRight || EstVerrouille()) return;
  if (!FMenuDelai) ConstruireMenuDelai();
  CocherDelaiCourant();
  // The cast is unchecked: this handler must only be attached to a TKzFlatBoutonImage, as
  // InitialiserBoutonVerrou does.
  auto& bouton = static_cast<TKzFlatBoutonImage&>(*ASender);
  // The point (0, height) is the button's bottom left corner, so the menu opens just below it.
  const TPoint coin = bouton.ClientToScreen({0, bouton.GetHeight()});
  FMenuDelai->Popup(coin.X, coin.Y);
}

void TCustomVerrouillageAdmin::ConstruireMenuDelai() {
  FMenuDelai = CreerComposant<TKzPopupMenu>(nullptr);
  // The Tag keeps the exact seconds while the caption shows whole minutes: 180 gives "3 min". A
  // choice that isn't a multiple of 60 would be shown rounded down, 90 as "1 min".
  for (const int32_t secondes : kDelaisMenu)
    FMenuDelai
        ->AjouterItem(Format(u"%d min", {secondes / 60}),
                      TNotifyEvent(this, &TCustomVerrouillageAdmin::SurClicDelai))
        ->Tag = secondes;
}

// Each item is set again, which also unchecks the former choice. A delay outside the menu, such as
// 240, leaves them all unchecked.
void TCustomVerrouillageAdmin::CocherDelaiCourant() {
  const TMenuItem* racine = FMenuDelai->GetItems();
  for (int32_t i = 0; i < racine->GetCount(); ++i)
    racine->GetItems(i)->SetChecked(racine->GetItems(i)->Tag == GetDelai());
}

// The items stay: the clicked one is still running its click.
void TCustomVerrouillageAdmin::SurClicDelai(TObject* ASender) {
  const auto secondes = static_cast<int32_t>(static_cast<TMenuItem*>(ASender)->Tag);
  // Choosing the delay already in force neither stores it again nor restarts the countdown.
  if (secondes == GetDelai()) return;
  SetDelai(secondes);
  CocherDelaiCourant();
}

TControleurActiviteUtilisateurVerrouillageIU::TControleurActiviteUtilisateurVerrouillageIU(
    IVerrouillageAdministrationAuthentification& AVerrouillage,
    IPtr<IPersistanceParametresApplicatif> AParametres, int32_t ADelai)
    : TControleurActiviteUtilisateur(std::move(AParametres), ADelai),
      FVerrouillage(AVerrouillage) {}

// Only queues the lock, because a window or an edit may be open when the delay ends. The
// processing holds the lock and this controller through IPtr while it waits in the queue.
void TControleurActiviteUtilisateurVerrouillageIU::SurInactivite() {
  ServiceEnregistre<IGestionTraitementDiffere>()->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementVerrouillageDiffere>(
          IPtr<IVerrouillageAdministrationAuthentification>(&FVerrouillage),
          IPtr<IControleurActiviteUtilisateur>(this)),
      false);
}

TTraitementVerrouillageDiffere::TTraitementVerrouillageDiffere(
    IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
    IPtr<IControleurActiviteUtilisateur> AControleur)
    : TTraitementDiffereApresSortieSaisieEtFermetureFiches(Application()->GetMainForm()),
      FVerrouillage(std::move(AVerrouillage)),
      FControleur(std::move(AControleur)) {
  FNom = u"TTraitementVerrouillageDiffere";
}

void TTraitementVerrouillageDiffere::Executer() {
  // Tested on execution rather than when queued, since the countdown can be armed again in
  // between. Without a controller the lock is applied unconditionally.
  if (FControleur && FControleur->EstActif()) return;
  FVerrouillage->Verrouiller();
}

uint8_t TTraitementVerrouillageDiffere::Etat(bool AArretEnCours) {
  const uint8_t etat = TTraitementDiffereApresSortieSaisieEtFermetureFiches::Etat(AArretEnCours);
  // The inherited conditions come first and their value is passed on unchanged; the blocking wait
  // is looked at only once they give 0.
  if (etat != 0) return etat;
  const IPtr<IAttente> attente = ServiceEnregistre<IAttente>(true);
  // A wait service that isn't registered counts as no wait in progress.
  return attente && attente->GetAttenteEnCours() ? 1 : 0;
}
