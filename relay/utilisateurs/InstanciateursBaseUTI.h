#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "relay/utilisateurs/BaseXiUTI.h"
#include "relay/utilisateurs/InstanciateurBase.h"
#include "relay/utilisateurs/NetBaseUTI.h"

// The instantiators of the user database's pair (TBaseXiUTI, TNetBaseUTI). Thread: the
// application's.

// Any holder of a user database: the user-database format over the exchanger of the extensions,
// files ".profils", no publication endpoint.
class TInstanciateurBaseUTI : public TInstanciateurBaseAvecSession {
 public:
  KZ_CLASSE(TInstanciateurBaseUTI, TInstanciateurBaseAvecSession)

  // AOption goes to the table set as its first option.
  TInstanciateurBaseUTI(const TypeExtensionsBaseAvecSession& AExtensions, uint8_t AOption);

  void Instancier(uint32_t ANumeroBase, TPossede<TBaseXi>& ABaseXi,
                  TPossede<TNetBase>& ANetBase) override;
  String ExtensionFichier(TNetBase&) override { return kExtensionFichierProfils; }
  const TListeNetFormatterClass* GetListeNetFormatterClass() override { return &FFormats; }

 protected:
  IPtr<IInterlocuteur> InterlocuteurPublication() override { return nullptr; }
  // The pair with the table set's two options.
  void InstancierPaire(uint32_t ANumeroBase, bool ASecondeOption, TPossede<TBaseXi>& ABaseXi,
                       TPossede<TNetBase>& ANetBase);

 private:
  uint8_t FOption;
  TListeNetFormatterClassBaseUtilisateurs FFormats;
};

// Called once a client's pair is built.
using TypeApresCreationBaseUTI = std::function<void(TBaseXiUTI&, TNetBaseUTI&)>;

// A replica of the main server's user database: it applies the main server's command batches and
// server states (only from an interlocutor of role 8 connected to its own), is published on the
// interlocutor that the provider gives for the role, and tells the main server when it closes.
// The shared pair's endpoint (base 0) is published, with the two notifications it receives and
// the main server's services its table set asks for, whenever it is activated: when made and
// again after each read prepared its content, which detached it.
class TInstanciateurBaseUTIClient : public TInstanciateurBaseUTI {
 public:
  KZ_CLASSE(TInstanciateurBaseUTIClient, TInstanciateurBaseUTI)

  static constexpr int32_t kRoleServeurPrincipal = 8;

  TInstanciateurBaseUTIClient(const TypeExtensionsBaseAvecSession& AExtensions,
                              IPtr<IFournisseurInterlocuteur> AFournisseur, int32_t ARole,
                              uint8_t AOption, bool ASecondeOption,
                              TypeApresCreationBaseUTI AApresCreation);

  void Instancier(uint32_t ANumeroBase, TPossede<TBaseXi>& ABaseXi,
                  TPossede<TNetBase>& ANetBase) override;
  // A failing close signal is traced; the detachment goes on. None when a read's preparation
  // detaches the base to open it again at once: the main server would forget the replica it has
  // just sent its image to.
  void SurDetachementBase(TNetBase& ABase) override;
  void AvantPreparation(TNetBase& ABase) override;
  void SurOuvertureBase(TNetBase& ABase) override;

  const IPtr<IFournisseurInterlocuteur>& GetFournisseur() const { return FFournisseur; }

 protected:
  IPtr<IInterlocuteur> InterlocuteurPublication() override;

 private:
  // ABase's endpoint receives the main server's notifications and, when the provider gives a
  // publication endpoint, is joined to it, so that the main server reaches it and its senders
  // can be judged; it offers the services of the main server the provider gives for role 8.
  // Nothing for a second instance.
  void PublierReplique(TNetBase& ABase);

  IPtr<IFournisseurInterlocuteur> FFournisseur;
  int32_t FRole;
  bool FSecondeOption;
  TypeApresCreationBaseUTI FApresCreation;
  // The base whose content a read prepares, until its detachment.
  TNetBase* FEnPreparation = nullptr;
};

// Frees the main server's subscribers that a client's Instancier registered in ABase: they hold
// the database's endpoint, so its owner calls this before freeing the database.
void LibererAbonnesServeurPrincipal(TBaseXi& ABase);

// The relay's replica: one data server, the running program's product, and the relay's initial
// rows (its single server, its supervisor and that user's assignment).
class TInstanciateurBaseUTIVevezo : public TInstanciateurBaseUTIClient {
 public:
  KZ_CLASSE(TInstanciateurBaseUTIVevezo, TInstanciateurBaseUTIClient)

  // Role 4 with fallback role 4, the table set's second option on.
  TInstanciateurBaseUTIVevezo(const TypeExtensionsBaseAvecSession& AExtensions,
                              TypeProduitMorvane AProduit, uint8_t AOption);

  void Instancier(uint32_t ANumeroBase, TPossede<TBaseXi>& ABaseXi,
                  TPossede<TNetBase>& ANetBase) override;

 private:
  TypeProduitMorvane FProduit;
};
