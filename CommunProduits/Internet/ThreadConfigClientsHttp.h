#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <vector>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Internet/ConfigClientsHttp.h"
#include "CommunProduits/Internet/TraitementConfigClientsHttp.h"
#include "CommunProduits/Plateforme/SurveillanceDossier.h"

// The system's default proxy configuration; tests put their own.
class ISourceProxyParDefaut : public IInterface {
 public:
  static constexpr TGUID IID{"{0E4F3C1A-7D52-4B8E-9A61-2F5C8B3D7E90}"};
  using Parent = IInterface;

  virtual TypeInfoProxyHttp Lire() = 0;
  // Raises the store's refusal (EExceptionWinhttp) when the program lacks the rights.
  virtual void Ecrire(const TypeInfoProxyHttp& AInfoProxy) = 0;
};

// The machine's default proxy of the key store (TypeInfoProxyHttp).
IPtr<ISourceProxyParDefaut> SourceProxyParDefautSysteme();

// The one thread that owns the authoritative HTTP-client configuration, with its credentials: it
// reads "ConfigClientsHttp.xcfg" at start, writes it after every change, reads it back when
// another program writes it, reads the system's default proxy every 50 s and runs the queued
// treatments. Its public methods are for any thread; each takes FSectionCritique for its whole
// duration, except SignalerEvenement, DemanderArret and the name check.
//
// Changes are optimistic: a caller's copy whose revision is not the thread's receives the
// thread's configuration (without credentials) instead of the change; the methods answer whether
// the copy was replaced.
//
// When the body ends with an error, every listed treatment's waiter is woken and every wait
// condition raises that same error.
class TThreadConfigClientsHttp : public TKzThread {
 public:
  KZ_CLASSE(TThreadConfigClientsHttp, TKzThread)
  static constexpr int64_t kDelaiAttenteMs = 10000;
  static constexpr int64_t kPeriodeConfigSystemeMs = 50000;

  // ADossier ends with "/". AUrlsTestPubliques start the configuration's test URLs.
  TThreadConfigClientsHttp(StringView ADossier, StringView AUserAgent,
                           std::span<const String> AUrlsTestPubliques,
                           IPtr<ISourceProxyParDefaut> ASourceProxyParDefaut);

  void SignalerEvenement();
  void AjouterTraitement(const IPtr<ITraitementConfigClientsHttp>& ATraitement);
  // The loop still runs every listed treatment to its end, then the thread ends.
  void DemanderArret();

  // With AVerifierConfigSysteme, reads the system's default proxy first.
  bool VerifierChangementConfig(TypeConfigClientsHttp& AConfig, bool AVerifierConfigSysteme);
  bool SetAnciennesVersionsTLS(bool AValeur, TypeConfigClientsHttp& AConfig);
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur, TypeConfigClientsHttp& AConfig);
  bool SetProxyHttpVesk(StringView AProxy, TypeConfigClientsHttp& AConfig);
  bool SetProxyHttpsVesk(StringView AProxy, TypeConfigClientsHttp& AConfig);
  bool SetTabExceptionsProxiesVesk(std::span<const String> AValeurs,
                                   TypeConfigClientsHttp& AConfig);
  bool SetUrlConfigProxies(StringView AUrl, TypeConfigClientsHttp& AConfig);
  // Proxy and exception names holding "/" raise before anything is changed.
  bool AjouterProxyConnu(StringView AProxy, TypeConfigClientsHttp& AConfig);
  bool RenommerProxyConnu(StringView AAvant, StringView AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabProxiesConnus(std::span<const String> AValeurs, TypeConfigClientsHttp& AConfig);
  bool AjouterExceptionProxiesConnue(StringView AException, TypeConfigClientsHttp& AConfig);
  bool RenommerExceptionProxiesConnue(StringView AAvant, StringView AApres,
                                      TypeConfigClientsHttp& AConfig);
  bool SupprimerTabExceptionsProxiesConnues(std::span<const String> AValeurs,
                                            TypeConfigClientsHttp& AConfig);
  bool AjouterUrlConfigProxiesConnue(StringView AUrl, TypeConfigClientsHttp& AConfig);
  bool RenommerUrlConfigProxiesConnue(StringView AAvant, StringView AApres,
                                      TypeConfigClientsHttp& AConfig);
  bool SupprimerTabUrlConfigProxiesConnues(std::span<const String> AValeurs,
                                           TypeConfigClientsHttp& AConfig);
  bool AjouterUrlTest(StringView AUrl, TypeConfigClientsHttp& AConfig);
  bool RenommerUrlTest(StringView AAvant, StringView AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabUrlTest(std::span<const String> AValeurs, TypeConfigClientsHttp& AConfig);
  // Makes the program's own proxy the system's default one, then follows the system. A refusal
  // of the system raises and leaves the kind as it was.
  bool CopierConfigVeskVersConfigSysteme(TypeConfigClientsHttp& AConfig);
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition,
                                       TypeConfigClientsHttp& AConfig);

  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth);
  void SetInfoAuthProxy(StringView AProxy, const TypeInfoAuthHttp& AInfoAuth);
  std::vector<String> GetTabProxiesAvecInfoAuth();
  void SupprimerInfoAuthDeProxies(std::span<const String> AProxies);

  // Once the body has ended: raises the error that ended it, the same for every caller, or
  // Exception "Aucun message". Before: nothing.
  void VerifierEnVie();

  // The settings file was written by another process (handler of the settings file).
  void Recharger(IPersistanceParametresApplicatif& APersistance);

  // The workers of treatments (TThreadTraitementConfigClientsHttp) use this thread until their
  // last signal: its destruction waits until every registered worker has left.
  void InscrireTravailleur();
  // With ASignaler, wakes the watcher first, in the same step as leaving.
  void DesinscrireTravailleur(bool ASignaler);

 protected:
  void Execute() override;
  void AvantDestruction() override;

 private:
  template <typename TChangement>
  bool ChangementGarde(TypeConfigClientsHttp& AConfig, TChangement AChangement);
  // Under the lock.
  bool AppliquerRegleCopie(TypeConfigClientsHttp& AConfig);
  void RafraichirConfigSysteme();
  void LireDocument(IPersistanceParametresApplicatif& APersistance);
  void Boucler(IPersistanceParametresApplicatifPartages& APersistance);
  void TraiterEvenement(IPersistanceParametresApplicatif& APersistance, bool& AArreter);
  void Finir(std::exception_ptr AException);

  TypeConfigClientsHttp FConfig;
  TSurveillanceDossier FSurveillance;  // FEvenement and the folder's change notification
  const String FNomDossierASurveiller;
  int32_t FRevisionDerniereEcriture = 0;
  std::vector<IPtr<ITraitementConfigClientsHttp>> FTraitementsEnCours;
  TypeInfoProxyHttp FInfoProxyParDefautSysteme;
  bool FInfoProxyParDefautLue = false;
  const IPtr<ISourceProxyParDefaut> FSourceProxyParDefaut;
  std::mutex FSectionCritique;
  std::atomic<bool> FArretDemande{false};
  std::atomic<bool> FFini{false};
  std::exception_ptr FExceptionFin;  // guarded by FSectionCritique; set once, before FFini
  std::mutex FVerrouTravailleurs;
  std::condition_variable FDepartTravailleur;
  int32_t FTravailleurs = 0;  // guarded by FVerrouTravailleurs
};

// Holds when the treatment is done; raises the watcher's error once the watcher has ended.
class TConditionFinDAttenteTraitementConfigClientsHttp
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionFinDAttenteTraitementConfigClientsHttp, TObjetInterfacable)
  TConditionFinDAttenteTraitementConfigClientsHttp(TThreadConfigClientsHttp& AThread,
                                                   IPtr<ITraitementConfigClientsHttp> ATraitement);

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;

 private:
  TThreadConfigClientsHttp& FThread;
  const IPtr<ITraitementConfigClientsHttp> FTraitement;
};

// Hands ATraitement to the watcher and waits through AAttente until it is done; raises the
// watcher's error when the watcher ends first.
void ExecuterTraitement(TThreadConfigClientsHttp& AThread,
                        const IPtr<ITraitementConfigClientsHttp>& ATraitement, IAttente& AAttente);
