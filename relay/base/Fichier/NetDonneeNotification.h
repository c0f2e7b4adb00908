#pragma once

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Services/GestionnaireReponses.h"
#include "relay/base/Fichier/NetDonnee.h"

// Where notification commands run: given by the receiving side (the peer's GUID, its annex data,
// serialisation context and pending answers belong to it). Pointers may be null where the side
// has none.
class IEnvironnementNotification : public IInterface {
 public:
  static constexpr TGUID IID{"{1E4B7441-41A8-40AD-8FF6-3118FDB07A69}"};
  using Parent = IInterface;

  virtual TGUID GetIdInterlocuteurReceveur() = 0;
  // The peer the commands came from, whose answers the pending exchanges await.
  virtual TGUID GetIdSource() = 0;
  virtual TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateurs() = 0;
  virtual IGestionDonneesAnnexes* GetGestionDonneesAnnexes() = 0;
  virtual IPtr<IContexteSerialisation> GetContexteSerialisation() = 0;
  virtual IGestionnaireReponsesServicesInvocables* GetGestionnaireReponses() = 0;
};

// A command that runs in a notification environment.
class ICommandeNotification : public IInterface {
 public:
  static constexpr TGUID IID{"{CE4B2A32-5860-4353-BA07-A85862CD9B63}"};
  using Parent = IInterface;

  virtual void Executer(IEnvironnementNotification& AEnvironnement) = 0;
};

// The data item "NOTIFICATIONS": no content of its own, it gives notification commands a data item
// to run against.
class TNetDonneeNotification : public TCustomNetDonnee {
 public:
  KZ_CLASSE(TNetDonneeNotification, TCustomNetDonnee)

  // AEnvironnement outlives the item.
  TNetDonneeNotification(IInfosNetBase* ABase, IEnvironnementNotification& AEnvironnement)
      : TCustomNetDonnee(ABase, u"NOTIFICATIONS"), FEnvironnement(AEnvironnement) {}

  // A command without ICommandeNotification raises EIntfCastError.
  IPtr<IResultat> ExecuterCommande(IInterface* ACommande) override;

 private:
  IEnvironnementNotification& FEnvironnement;
};
