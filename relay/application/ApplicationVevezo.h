#pragma once

// The application object of the relay mode. Its start step builds the relay's services in named
// steps (EtapesDemarrageVevezo.cpp), in the order of the start-up table, and registers them by
// interface GUID through one record; the main loop runs between its Demarrer and Arreter hooks; its
// stop step ends the sessions first, then undoes every registration in reverse order.
// Thread: the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Application/ApplicationCommuneVesk.h"
#include "CommunProduits/Application/EnregistrementsExtensions.h"
#include "CommunProduits/Application/GestionInstancesApplication.h"
#include "CommunProduits/GestionServices/ParametresServicesNT.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "relay/connexions/InterlocuteursVevezo.h"
#include "relay/lien/InformationsMachineAEtats.h"
#include "relay/securite/BlackListageServeurTCP.h"
#include "relay/service/AbonnementsEvenementsLogin.h"
#include "relay/service/DiffuseurMajProgrammee.h"
#include "relay/signalement/AdmissionPresenceSignalementUdp.h"
#include "relay/utilisateurs/AbonnesBaseUtilisateurs.h"

struct TypeDemarrageVevezo;

struct TypeConfigVevezo {
  uint16_t PortTcpServeur = 0;
  uint16_t PortUdpVevezo = 0;
  uint16_t PortTcpVevezo = 0;
  TypeProduitsMorvane ProduitsCompatibles{};
  uint32_t TypeClientServiceInvocable = 0;
};

// The journals folder, for every journal: the machine's journals folder, then the application
// folder's path below the machine's data folder, then "Journaux/".
String DossierJournauxVevezo(IDossierSpecial& ADossierSpecial);

class TApplicationVevezo : public TApplicationCommuneVesk {
 public:
  TApplicationVevezo(const IPtr<IInformationApplication>& AInformationApplication,
                     const IPtr<IContexteExecution>& AContexteExecution,
                     const TypeConfigVevezo& AConfig);

  // Whether the program's folder lies on a network file system (tests give their own).
  using TypeSondeSystemeFichiersDistant = std::function<bool(StringView AChemin)>;
  void DefinirSondeSystemeFichiersDistant(TypeSondeSystemeFichiersDistant ASonde) {
    FSondeSystemeFichiersDistant = std::move(ASonde);
  }

 protected:
  void Initialiser() override;
  void Demarrer() override;
  void Arreter() override;
  void Finaliser() override;

  virtual IPtr<IParametresServicesNT> CreerParametresServicesNT(
      IInformationApplication& AInformation, const IPtr<IGestionArretApp>& AGestionArret,
      IContexteExecution& AContexte) = 0;
  virtual uint16_t GetPortAdministrationParDefaut() = 0;

  const TypeConfigVevezo& Config() const { return FConfig; }

 private:
  // The start steps, in their order.
  void DemarrerJournaux(TypeDemarrageVevezo& AD);
  void DemarrerParametresEtMiseAJour(TypeDemarrageVevezo& AD);
  void DemarrerInterlocuteurs(TypeDemarrageVevezo& AD);
  void DemarrerSessionsEtBaseUtilisateurs(TypeDemarrageVevezo& AD);
  void DemarrerCoteClients(TypeDemarrageVevezo& AD);
  void DemarrerLienServeurPrincipal(TypeDemarrageVevezo& AD);
  void DemarrerSecurite(TypeDemarrageVevezo& AD);
  void DemarrerAdministrationEtMachine(TypeDemarrageVevezo& AD);

  // The service host's signal reaction, else the foreground one; null restores the loop's.
  void InstallerReactionSignaux(const IPtr<IGestionArretApp>& AGestionArret);

  // Every registration of the start step, undone by the stop step.
  TEnregistrementsExtensions FEnregistrements{*this};
  IPtr<IGestionInstancesApplication> FGestionInstancesApplication;
  const TypeConfigVevezo FConfig;
  // Made in the start step, closed by the interlocutor manager, released in the stop step.
  TypeInterlocuteursVevezo FInterlocuteurs;
  IPtr<IAbonneurInterlocuteur> FAbonneurInterlocuteur;  // released in Arreter
  // What the link to the main server shares; made in the start step, released in the stop step.
  IPtr<IInformationsMachineAEtats> FInformationsMachine;
  // Keep the session caches in step with the user base; freed in the stop step.
  std::vector<std::unique_ptr<TAbonneGestionCachesSessionsBaseUTI>> FAbonnesGestionCachesSessions;
  std::unique_ptr<TDiffuseurMajProgrammee> FDiffuseurMajProgrammee;  // freed in Finaliser
  // The security object's and the TCP traces' hold on the login events, withdrawn before they go.
  std::unique_ptr<TAbonnementsEvenementsLogin> FAbonnementsLogin;
  // The UDP responder's admission by the presence limits; both live until client communication
  // is gone, so that no answer reads a freed limit.
  IPtr<TBlackListageServeurTCP> FBlackListage;
  std::unique_ptr<TAdmissionPresenceSignalementUdp> FAdmissionPresence;
  TypeSondeSystemeFichiersDistant FSondeSystemeFichiersDistant;
};

// The product QOV's relay: its ports, its client kind, its service names.
class TApplicationVevezoQov final : public TApplicationVevezo {
 public:
  static constexpr uint16_t kPortAdministrationParDefaut = 8193;

  TApplicationVevezoQov(const IPtr<IInformationApplication>& AInformationApplication,
                        const IPtr<IContexteExecution>& AContexteExecution);

 protected:
  IPtr<IParametresServicesNT> CreerParametresServicesNT(IInformationApplication& AInformation,
                                                        const IPtr<IGestionArretApp>& AGestionArret,
                                                        IContexteExecution& AContexte) override;
  uint16_t GetPortAdministrationParDefaut() override { return kPortAdministrationParDefaut; }
};
