#pragma once

#include <functional>
#include <vector>

#include "CommunProduits/Application/RegistreMenusDiffere.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Execution/TimerBoucle.h"

// Two queues of deferred processings, each served by an application service of its own (dsiIdle
// and dsiBouclePrincApp, first priority). A pass runs at most one processing; a processing not
// ready yet (Etat 1) does not keep the loop awake: a 500 ms loop timer wakes it while a queue
// holds anything. A processing never starts while another one runs, from either queue, unless the
// running one allows re-entrance.
//
// Thread: main thread.
class TGestionTraitementDiffere final
    : public TImplemente<TObjetInterfacable, IGestionTraitementDiffere> {
 public:
  KZ_CLASSE(TGestionTraitementDiffere, TObjetInterfacable)
  static constexpr int64_t kIntervalleTimer = 500;

  // ATerminaisonEnCours: whether the application terminates (the loop's state), which the
  // processings' Etat receives.
  explicit TGestionTraitementDiffere(std::function<bool()> ATerminaisonEnCours);

  void EnregistrerMenu(TObject* AMenu) override;
  void EnregistrerElementMenu(TObject* AElement) override;
  bool AjouterNotifyEvent(const TNotifyEvent& AEvenement, TObject* ASender, bool ALibererSender,
                          bool ABouclePrincipale) override;
  bool AjouterMenu(StringView ANomElement, TObject* ASender, bool AImmediat,
                   bool ABouclePrincipale) override;
  bool Ajouter(const IPtr<ITraitementDiffere>& ATraitement, bool ABouclePrincipale) override;
  bool AjouterCallback(std::function<void()> ACallback, bool ABouclePrincipale) override;
  bool GetTraitementsEnAttente() override;
  bool ContientTraitement(StringView ANom) override;
  void Arreter() override;

  bool GetTimerActif() const { return FTimer.GetActif(); }
  // Installed by the GUI start-up; not owned, it must outlive the manager or be uninstalled
  // (null) first.
  void SetRegistreMenus(IRegistreMenusDiffere* ARegistre) { FRegistreMenus = ARegistre; }

 protected:
  ~TGestionTraitementDiffere() override;

 private:
  class TServiceTraitementDiffere;
  using File = std::vector<IPtr<ITraitementDiffere>>;

  File& FileDe(bool ABouclePrincipale) {
    return ABouclePrincipale ? FFileBouclePrincipale : FFileIdle;
  }
  bool Servir(bool ABouclePrincipale);
  void ActiverTimer(bool AActif);

  std::function<bool()> FTerminaisonEnCours;
  IRegistreMenusDiffere* FRegistreMenus = nullptr;
  int32_t FCompteurReentrance = 0;
  File FFileIdle;
  File FFileBouclePrincipale;
  IPtr<IServiceVesk> FServiceIdle;
  IPtr<IServiceVesk> FServiceBouclePrincipale;
  TTimerBoucle FTimer;
};
