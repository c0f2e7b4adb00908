#pragma once

// A stand-in for the machine's local update service, for tests and demos only (never in the
// programs): serves the service's socket in message mode with version 3 frames, publishes
// IServiceSvcMaj and, unless told not to, IServiceSvcMajMajeure, answers as its scenario says,
// records every call with its arguments, and calls its clients back. Thread: the application's.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceClientSvcMaj.h"
#include "CommunProduits/Systeme/Versions.h"

struct TScenarioSvcMaj {
  // After a client's connection, PretAServir after this many milliseconds; -1: never.
  int64_t DelaiPretAServirMs = 0;
  bool AvecServiceMajeur = true;
  // Announced to each client once it is ready, in order.
  std::vector<TypeVersion> VersionsAnnoncees{};
  TypeVersion DerniereVersion{};
  bool VersionDisponible = true;
  bool DroitDEcrire = true;
  bool TelechargementAccessible = true;
  int32_t NombreAutresClients = 0;
  // InstallerVersion stops the client for the update before it answers, as the service does.
  bool ArretPourMajSurInstallation = false;
  String Journal{};
  String ReponseMajeure{};
  // By method name: what the method raises instead of answering.
  std::map<std::string, std::function<void()>> Erreurs{};
  // Run once TelechargerVersion is recorded, before it answers: a caller may hold the download
  // there until it releases it.
  std::function<void()> PendantTelechargement{};
};

class TServiceMajFactice {
 public:
  // Listens on ANomTube (mapped to the runtime folder) at once.
  TServiceMajFactice(IPtr<IAttente> AAttente, StringView ANomTube, TScenarioSvcMaj AScenario);
  ~TServiceMajFactice();
  TServiceMajFactice(const TServiceMajFactice&) = delete;
  TServiceMajFactice& operator=(const TServiceMajFactice&) = delete;

  // Every call received, one line each: "ChangerOptionsMaj 1234 [0,1] 60".
  const std::vector<std::string>& Appels() const;
  void OublierAppels();
  TScenarioSvcMaj& Scenario();

  // The last client connected and whose services are loaded.
  bool ClientConnecte() const;
  // That client was told the service is ready.
  bool ClientPret() const;
  TypeInfoMajSvcMaj AppelerGetInfoMaj();
  bool AppelerArretPossiblePourMaj(String& ARaisonRefus);
  bool AppelerArretPourMaj();
  void Annoncer(const TypeVersion& AVersion);

  // Closes the socket and forgets the clients.
  void Arreter();

  // What the published services and the subscriber share.
  class TEtat;

 private:
  IPtr<TEtat> FEtat;
};
