#pragma once

// The client machine of the update mode: it connects once to the main server it stored, compares
// the server's application with its own, asks the update service for the server's version when
// it may or must, and ends the application. Every way out of a connection ends in one of the two
// ending states, so the mode makes one attempt. Its progress goes to the trace "TracesMaJ".
// Application thread.

#include <functional>

#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "relay/lien/MachineAEtatsClientVesk.h"
#include "relay/service/StockageConnexionServeurPourMaj.h"

inline constexpr char16_t kTraceMaj[] = u"TracesMaJ";

struct TypeCollaborateursMachineClientPourMaj {
  // No network-event notifier: the mode has nobody to show them to.
  TypeCollaborateursMachineClient Machine;
  TypeProduitsMorvane ProduitsAutorises;
  TypeGenresApplicationVesk GenresAutorises;
  IPtr<IStockageConnexionServeurPourMaj> Stockage;
  IPtr<IClientSvcMajSecondaire> ClientMaj;
  // Ends the application (its loop's Terminer).
  std::function<void()> TerminerApplication;
};

class TMachineAEtatsClientPourMaj final : public TMachineAEtatsClientVesk {
 public:
  KZ_CLASSE(TMachineAEtatsClientPourMaj, TMachineAEtatsClientVesk)

  explicit TMachineAEtatsClientPourMaj(const TypeCollaborateursMachineClientPourMaj& ACollab);

  // Then the message loop wakes at least once a second.
  void Demarrer() override;
  void Arreter() override;

  void TerminerApplication() { FTerminerApplication(); }

 protected:
  uint8_t EvaluerCompatibilite(IInformationApplication& AServeur, uint8_t& ADetail) override;
  bool LancerMaj(const TypeVersion& AVersion, uint8_t AResultat) override;
  void SignalerIncompatibilite(IInformationApplication&, uint8_t) override {}
  void SurServeurCompatible() override {}
  void SurRaisonDeconnexion(TypeModeDeconnexionApplicatif, int64_t, StringView,
                            StringView) override {}
  void SurErreurInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur, const String& AMessage,
                              TypeGenresErreurInterlocuteur AGenres) override;
  // Raises for a stored server without port: the module would wait for ever for a connection it
  // never starts.
  void ConnecterServeur() override;

 private:
  const TypeProduitsMorvane FProduitsAutorises;
  const TypeGenresApplicationVesk FGenresAutorises;
  const IPtr<IStockageConnexionServeurPourMaj> FStockage;
  const IPtr<IClientSvcMajSecondaire> FClientMaj;
  const std::function<void()> FTerminerApplication;
  TTimerBoucle FTimer;
  bool FDansLancerMaj = false;
};

// The first pass writes the attempt and asks for the connection; a second pass ends the
// application. A connection that cannot even start (an address that does not resolve) is traced
// and ends it too: the state to disconnect from that the base would queue is not registered here.
class TEtatClientPourMaJDeconnecte final : public TEtatDeconnecte {
 public:
  KZ_CLASSE(TEtatClientPourMaJDeconnecte, TEtatDeconnecte)
  bool TraiterEtat(TMachineAEtatsClientVesk& AMachine) override;
  void SurErreurTraiterEtat(TMachineAEtatsClientVesk& AMachine,
                            const std::exception& AErreur) override;

 private:
  int32_t FTentatives = 0;
};

class TEtatClientPourMaJEnCoursDeConnexion final : public TEtatEnCoursDeConnexion {
 public:
  KZ_CLASSE(TEtatClientPourMaJEnCoursDeConnexion, TEtatEnCoursDeConnexion)
};

// A compatible server without update: nothing more to do there.
class TEtatClientPourMaJConnecte final : public TEtatConnecte {
 public:
  KZ_CLASSE(TEtatClientPourMaJConnecte, TEtatConnecte)
  bool TraiterEtat(TMachineAEtatsClientVesk& AMachine) override;
};

class TEtatClientPourMaJEnCoursDeDeconnexion final : public TEtatEnCoursDeDeconnexion {
 public:
  KZ_CLASSE(TEtatClientPourMaJEnCoursDeDeconnexion, TEtatEnCoursDeDeconnexion)
  bool TraiterEtat(TMachineAEtatsClientVesk& AMachine) override;
};

// The texts of the trace: a result of the compatibility check, and its detail (empty for the
// compatible results).
String TexteResultatCompatibilite(uint8_t AResultat);
String TexteDetailCompatibilite(uint8_t AResultat, uint8_t ADetail);
