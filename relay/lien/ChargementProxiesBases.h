#pragma once

// The loading of the proxies of the main server's bases before the relay logs in: one loader per
// base finds the public interlocutor of its base and asks it to load its peer's services.
// Application thread.

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/GestionGlobaleEvenements.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/journaux/JournalException.h"

KZ_INTERFACE_INVOCABLE(IAbonneChargementProxies, "{81D3478F-CAB5-4FD2-BD8B-08A92CBEF4DE}",
                       IInterface,
                       (SurChargementProxies, void, (Const, IPtr<IInterlocuteur>, AInterlocuteur)));

class IChargementProxiesBase : public IInterface {
 public:
  static constexpr TGUID IID{"{C600433E-3036-4D2D-A13E-3B9596DDE8DA}"};
  using Parent = IInterface;

  // AAbonne, when given, is told of each interlocutor whose proxies were loaded.
  virtual void Charger(IAbonneChargementProxies* AAbonne) = 0;
};

class TChargementProxiesBase : public TImplemente<TObjetInterfacable, IChargementProxiesBase> {
 public:
  KZ_CLASSE(TChargementProxiesBase, TObjetInterfacable)

  // The interlocutor published for ARolePublic, else the first one of that role linked to the one
  // published for ARoleRepli; with AObligatoire none raises "Interlocuteur non trouvé.".
  TChargementProxiesBase(int32_t ARolePublic, int32_t ARoleRepli, bool AObligatoire)
      : TImplemente(true),
        FRolePublic(ARolePublic),
        FRoleRepli(ARoleRepli),
        FObligatoire(AObligatoire) {}

  // Loads nothing when the interlocutor's proxies are already loaded.
  void Charger(IAbonneChargementProxies* AAbonne) override;

 protected:
  virtual void AvantChargement(IInterlocuteur& AInterlocuteur) { (void)AInterlocuteur; }
  virtual void ApresChargement(IInterlocuteur& AInterlocuteur) { (void)AInterlocuteur; }
  virtual bool DoitPropagerErreur(const Exception& AErreur) {
    (void)AErreur;
    return true;
  }

 private:
  const int32_t FRolePublic;
  const int32_t FRoleRepli;
  const bool FObligatoire;
};

// The loader of the relay's own base.
class TChargementProxiesBaseVevezo final : public TChargementProxiesBase {
 public:
  KZ_CLASSE(TChargementProxiesBaseVevezo, TChargementProxiesBase)
  static constexpr int32_t kRolePublic = 0x20000;
  static constexpr int32_t kRoleRepli = 0x40000;
  explicit TChargementProxiesBaseVevezo(bool AObligatoire)
      : TChargementProxiesBase(kRolePublic, kRoleRepli, AObligatoire) {}
};

// The loader of the user base's proxies (the main server, role 8): before loading, the
// interlocutor's serialisation gets the session registry under "GestionSessionsUtilisateurs", so
// that the calls deserialised there reach the user sessions.
class TChargementProxiesBaseUti final : public TChargementProxiesBase {
 public:
  KZ_CLASSE(TChargementProxiesBaseUti, TChargementProxiesBase)
  explicit TChargementProxiesBaseUti(IPtr<IGestionSessionsUtilisateurs> AGestionSessions)
      : TChargementProxiesBase(8, 4, true), FGestionSessions(std::move(AGestionSessions)) {}

 protected:
  void AvantChargement(IInterlocuteur& AInterlocuteur) override;

 private:
  const IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
};

// The loaders of the bases, run in the order they were added.
class TChargementProxiesBases {
 public:
  // Both may be null: without events manager nobody is told of the loadings.
  TChargementProxiesBases(IPtr<IGestionGlobaleEvenements> AGestionGlobaleEvenements,
                          IPtr<IJournalException> AJournalException)
      : FJournalException(std::move(AJournalException)),
        FGestionGlobaleEvenements(std::move(AGestionGlobaleEvenements)) {}

  void AjouterProxiesACharger(IPtr<IChargementProxiesBase> AChargementProxiesBase) {
    FProxiesBasesACharger.push_back(std::move(AChargementProxiesBase));
  }
  void AjouterProxiesBaseUti(const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions);
  void AjouterProxiesVevezo(bool AObligatoire);
  // A failure is journalled under "TryChargerProxiesBases" and raised again; the loaders after
  // the failing one do not run.
  void ChargerProxiesBasesEx();

 private:
  std::vector<IPtr<IChargementProxiesBase>> FProxiesBasesACharger;
  const IPtr<IJournalException> FJournalException;
  const IPtr<IGestionGlobaleEvenements> FGestionGlobaleEvenements;
};
