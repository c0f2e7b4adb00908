/*
 * Runs deferred work from the application's loop. Each addition puts a processing in one of two
 * queues and starts the timer; the queue's service then calls Servir, which picks the first ready
 * processing, takes it out and runs it. Both services guard themselves with the one counter
 * FCompteurReentrance, which is how a processing of one queue holds back the other. Arreter
 * withdraws the services and empties the queues.
 */
#include "CommunProduits/Application/GestionTraitementDiffere.h"

#include <algorithm>

#include "CommunProduits/Execution/ServicesApplication.h"

namespace {

// Wraps an event and its sender as a processing. The sender is kept as a plain pointer and must
// stay valid until the event has run.
class TTraitementDiffereNotifyEvent final : public TTraitementDiffere {
 public:
  TTraitementDiffereNotifyEvent(const TNotifyEvent& AEvenement, TObject* ASender,
                                bool ALibererSender)
      : FEvenement(AEvenement), FSender(ASender), FLibererSender(ALibererSender) {}

  void Executer() override {
    try {
      // Errors derived from std::exception end here, so Servir does not see them and does not call
      // SurErreur for them.
      FEvenement(FSender);
    } catch (const std::exception&) {
      // The ready-made kinds swallow their own errors.
    }
    // Comes after the catch, so the sender is destroyed even when the event raised one of the
    // errors caught above.
    if (FLibererSender) Detruire(FSender);
  }

 private:
  TNotifyEvent FEvenement;
  TObject* FSender;
  bool FLibererSender;
};

// The callback runs in a later pass of the loop: whatever it captures by reference must live until
// then.
class TTraitementDiffereCallback final : public TTraitementDiffere {
 public:
  explicit TTraitementDiffereCallback(std::function<void()> ACallback)
      : FCallback(std::move(ACallback)) {}

  void Executer() override {
    try {
      FCallback();
    } catch (const std::exception&) {
    }
  }

 private:
  std::function<void()> FCallback;
};

}  // namespace

// One object per queue; the flag tells Servir which queue to serve, while the re-entrance counter
// is the manager's and common to both.
class TGestionTraitementDiffere::TServiceTraitementDiffere final
    : public TImplemente<TObjetInterfacable, IServiceVesk> {
 public:
  KZ_CLASSE(TServiceTraitementDiffere, TObjetInterfacable)
  TServiceTraitementDiffere(TGestionTraitementDiffere& AGestion, bool ABouclePrincipale)
      : TImplemente(true), FGestion(AGestion), FBouclePrincipale(ABouclePrincipale) {}

  bool GetActif() override { return true; }
  void SetActif(bool AActif) override { (void)AActif; }
  bool Executer() override { return FGestion.Servir(FBouclePrincipale); }
  // Refuses entry while the counter is not 0, that is while a pass of either queue is under way,
  // unless Servir has put it back to 0 for a processing that allows re-entrance.
  bool EntrerNonReentrant() override {
    if (FGestion.FCompteurReentrance != 0) return false;
    FGestion.FCompteurReentrance = 1;
    return true;
  }
  void SortirNonReentrant() override { --FGestion.FCompteurReentrance; }

 private:
  TGestionTraitementDiffere& FGestion;  // owns the service
  bool FBouclePrincipale;
};

// The timer's callback is empty: its expiry only has to wake the loop, and the services do the
// work.
TGestionTraitementDiffere::TGestionTraitementDiffere(std::function<bool()> ATerminaisonEnCours)
    : TImplemente(true), FTerminaisonEnCours(std::move(ATerminaisonEnCours)), FTimer([] {}) {
  FTimer.SetIntervalle(kIntervalleTimer);
  FServiceIdle = CreerReference<IServiceVesk, TServiceTraitementDiffere>(*this, false);
  TServicesApplication::Ajouter(FServiceIdle, dsiIdle, psiEnPremier, true);
  FServiceBouclePrincipale = CreerReference<IServiceVesk, TServiceTraitementDiffere>(*this, true);
  TServicesApplication::Ajouter(FServiceBouclePrincipale, dsiBouclePrincApp, psiEnPremier, true);
}

// The services hold a plain reference to this object, so they must leave TServicesApplication
// before its members go.
TGestionTraitementDiffere::~TGestionTraitementDiffere() { Arreter(); }

void TGestionTraitementDiffere::ActiverTimer(bool AActif) {
  // Enabling a running timer would restart its period.
  if (FTimer.GetActif() != AActif) FTimer.SetActif(AActif);
}

bool TGestionTraitementDiffere::AjouterNotifyEvent(const TNotifyEvent& AEvenement, TObject* ASender,
                                                   bool ALibererSender, bool ABouclePrincipale) {
  return Ajouter(CreerReference<ITraitementDiffere, TTraitementDiffereNotifyEvent>(
                     AEvenement, ASender, ALibererSender),
                 ABouclePrincipale);
}

void TGestionTraitementDiffere::EnregistrerMenu(TObject* AMenu) {
  if (FRegistreMenus) FRegistreMenus->EnregistrerMenu(AMenu);
}

void TGestionTraitementDiffere::EnregistrerElementMenu(TObject* AElement) {
  if (FRegistreMenus) FRegistreMenus->EnregistrerElementMenu(AElement);
}

bool TGestionTraitementDiffere::AjouterMenu(StringView ANomElement, TObject* ASender,
                                            bool AImmediat, bool ABouclePrincipale) {
  if (!FRegistreMenus) return false;
  const IPtr<ITraitementDiffere> clic = FRegistreMenus->TraitementMenu(ANomElement, ASender);
  if (!clic) return false;
  // An immediate click runs on the caller's stack, outside the queues and the re-entrance counter.
  // Its errors become a false result.
  if (!AImmediat) return Ajouter(clic, ABouclePrincipale);
  try {
    clic->Executer();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ATraitement must not be null: Servir and ContientTraitement call it without a test.
bool TGestionTraitementDiffere::Ajouter(const IPtr<ITraitementDiffere>& ATraitement,
                                        bool ABouclePrincipale) {
  FileDe(ABouclePrincipale).push_back(ATraitement);
  ActiverTimer(true);
  return true;
}

bool TGestionTraitementDiffere::AjouterCallback(std::function<void()> ACallback,
                                                bool ABouclePrincipale) {
  return Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereCallback>(std::move(ACallback)),
      ABouclePrincipale);
}

bool TGestionTraitementDiffere::GetTraitementsEnAttente() {
  return !FFileIdle.empty() || !FFileBouclePrincipale.empty();
}

// Looks at waiting processings only; one that is running has already left its queue and is not
// found.
bool TGestionTraitementDiffere::ContientTraitement(StringView ANom) {
  for (const File* file : {&FFileBouclePrincipale, &FFileIdle})
    for (const IPtr<ITraitementDiffere>& traitement : *file)
      if (traitement->GetNom() == ANom) return true;
  return false;
}

// May be called again, as the destructor does after an explicit stop: services already withdrawn
// are null and skipped.
void TGestionTraitementDiffere::Arreter() {
  for (IPtr<IServiceVesk>* service : {&FServiceIdle, &FServiceBouclePrincipale}) {
    if (!*service) continue;
    (*service)->SetActif(false);
    TServicesApplication::Enlever(service->get());
    *service = nullptr;
  }
  FFileIdle.clear();
  FFileBouclePrincipale.clear();
  ActiverTimer(false);
}

// The result is false just when a processing ran and its queue still holds others; an empty queue
// or one with nothing ready gives true.
bool TGestionTraitementDiffere::Servir(bool ABouclePrincipale) {
  // Whatever happens, the timer runs exactly while a queue holds a processing.
  struct Timer {
    TGestionTraitementDiffere& Gestion;
    ~Timer() { Gestion.ActiverTimer(Gestion.GetTraitementsEnAttente()); }
  } timer{*this};

  File& file = FileDe(ABouclePrincipale);
  if (file.empty()) return true;
  const auto retirer = [&file](const IPtr<ITraitementDiffere>& ATraitement) {
    const auto it = std::find(file.begin(), file.end(), ATraitement);
    if (it != file.end()) file.erase(it);
  };
  const bool arret = FTerminaisonEnCours && FTerminaisonEnCours();
  IPtr<ITraitementDiffere> choisi;
  // Etat and SurErreur are free to change the queue, so the scan walks a copy, and retirer looks
  // the entry up again and accepts that it may be gone.
  const File instantane = file;
  for (const IPtr<ITraitementDiffere>& traitement : instantane) {
    uint8_t etat;
    try {
      etat = traitement->Etat(arret);
    } catch (const std::exception& e) {
      // Taken out before SurErreur is asked, so a processing whose Etat raises is not tried again,
      // even when the error goes on to the caller.
      retirer(traitement);
      if (!traitement->SurErreur(false, e)) throw;
      continue;
    }
    // With states 1, 2, 0, 0 in the queue, the first stays, the second is dropped, the third is
    // chosen and the fourth is not even asked.
    if (etat == 0) {
      choisi = traitement;
      break;
    }
    if (etat == 2) retirer(traitement);
  }
  if (!choisi) return true;
  // Leaves the queue before it runs: a nested loop cannot start it twice, and a processing that
  // adds itself again keeps its new place.
  retirer(choisi);
  const int32_t reentranceSauvee = FCompteurReentrance;
  const bool reentrance = choisi->AutoriserReentrance();
  // The counter was 1 on entry; at 0, a nested pass can enter and leave. The saved 1 is put back
  // afterwards so that SortirNonReentrant brings it down to 0 and not below.
  if (reentrance) FCompteurReentrance = 0;
  try {
    choisi->Executer();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    choisi->SurErreur(true, e);
  }
  if (reentrance) FCompteurReentrance = reentranceSauvee;
  return file.empty();
}
