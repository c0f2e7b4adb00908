#pragma once

// The states of a client program's connection to a server of the product, as objects: the client
// machine (TMachineAEtatsClientVesk) owns one object per registered state, enters them in turn and
// asks the current one what it permits. Descendant machines derive their own states from these.
// Application thread.

#include <exception>
#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"

class TMachineAEtatsClientVesk;

class TEtatConnexionClient : public TObject {
 public:
  KZ_CLASSE(TEtatConnexionClient, TObject)

  // Entering this state empties the queue first.
  virtual bool ReinitialiseFile() { return false; }
  // ANouvelEtat is null when the machine stops.
  virtual void SurQuitte(TEtatConnexionClient*) {}
  virtual void SurErreurQuitte(TMachineAEtatsClientVesk&, const std::exception&) {}
  // APrecedent is null for the first state.
  virtual void SurArrive(TMachineAEtatsClientVesk&, TEtatConnexionClient*) {}
  virtual void SurErreurArrive(TMachineAEtatsClientVesk&, const std::exception&) {}
  // The work of one step in this state: true when nothing was done.
  virtual bool TraiterEtat(TMachineAEtatsClientVesk&) { return true; }
  virtual void SurErreurTraiterEtat(TMachineAEtatsClientVesk&, const std::exception&) {}
};

// The queue of the states to enter; the machine owns the objects.
using TypeEtatsConnexionClient = std::vector<TEtatConnexionClient*>;

// What the current state lets the machine do; nothing by default.
class TEtatConnexionClientVesk : public TEtatConnexionClient {
 public:
  KZ_CLASSE(TEtatConnexionClientVesk, TEtatConnexionClient)

  virtual bool PermetFinDeconnexion() { return false; }
  virtual bool PermetConnexion() { return false; }
  virtual bool PermetDeconnexion() { return false; }
  virtual bool PermetLogin() { return false; }
  virtual bool PermetOperationLogue() { return false; }
  virtual bool PermetOperationBaseChargee() { return false; }
  virtual bool PermetOperationActive() { return false; }
};

class TEtatDeconnecte : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatDeconnecte, TEtatConnexionClientVesk)
  bool ReinitialiseFile() override { return true; }
  bool PermetConnexion() override { return true; }
  void SurErreurTraiterEtat(TMachineAEtatsClientVesk& AMachine, const std::exception&) override;
};

class TEtatEnCoursDeConnexion : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatEnCoursDeConnexion, TEtatConnexionClientVesk)
};

// On arrival the machine checks the server it reached. The connection may be dropped from here:
// a check that fails by an exception would otherwise leave it open with nothing more to come.
class TEtatInterlocuteurPret : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatInterlocuteurPret, TEtatConnexionClientVesk)
  bool PermetDeconnexion() override { return true; }
  void SurArrive(TMachineAEtatsClientVesk& AMachine, TEtatConnexionClient*) override;
  void SurErreurArrive(TMachineAEtatsClientVesk& AMachine, const std::exception&) override;
};

class TEtatConnecte : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatConnecte, TEtatConnexionClientVesk)
  bool PermetDeconnexion() override { return true; }
  bool PermetLogin() override { return true; }
  // Into the exception journal, when one is registered, then the disconnection.
  void SurErreurArrive(TMachineAEtatsClientVesk& AMachine, const std::exception& AErreur) override;
};

class TEtatADeconnecter : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatADeconnecter, TEtatConnexionClientVesk)
  bool PermetDeconnexion() override { return true; }
  void SurArrive(TMachineAEtatsClientVesk& AMachine, TEtatConnexionClient*) override;
};

class TEtatEnCoursDeDeconnexion : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatEnCoursDeDeconnexion, TEtatConnexionClientVesk)
  bool ReinitialiseFile() override { return true; }
  bool PermetFinDeconnexion() override { return true; }
  bool PermetConnexion() override { return true; }
};

class TEtatLogue : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatLogue, TEtatConnexionClientVesk)
  bool PermetOperationLogue() override { return true; }
};

class TEtatBaseChargee : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatBaseChargee, TEtatConnexionClientVesk)
  bool PermetOperationLogue() override { return true; }
  bool PermetOperationBaseChargee() override { return true; }
};

class TEtatDelogue : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatDelogue, TEtatConnexionClientVesk)
};

class TEtatActive : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatActive, TEtatConnexionClientVesk)
};

class TEtatDesactive : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatDesactive, TEtatConnexionClientVesk)
};

class TEtatBaseChargeeDeconnecte : public TEtatConnexionClientVesk {
 public:
  KZ_CLASSE(TEtatBaseChargeeDeconnecte, TEtatConnexionClientVesk)
};
