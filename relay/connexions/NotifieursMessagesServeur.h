#pragma once

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotificationMessagesServeur.h"
#include "CommunProduits/ServicesServeur/InterfaceGestionMessagesEvenementsReseau.h"

class INotifieurMessagesServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{ECE7903D-F2FB-4D53-A360-FBE5ED524F94}"};
  using Parent = IInterface;

  // The consoles' notification proxies subscribe to it; its INotificationMessagesServeur reaches
  // them all.
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateur() = 0;
};

class TNotifieurMessagesServeur final
    : public TImplemente<TObjetInterfacable, INotifieurMessagesServeur> {
 public:
  KZ_CLASSE(TNotifieurMessagesServeur, TObjetInterfacable)
  TNotifieurMessagesServeur();

  IPtr<IInvocateurMultipleInterface> GetInvocateur() override { return FInvocateur; }

 private:
  const IPtr<IInvocateurMultipleInterface> FInvocateur;
};

// The relay has no window: each network event goes to the consoles as a server message. An event
// raised while one is being forwarded is dropped. Application thread.
class TNotifieurMessagesEvenementsReseau final
    : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  KZ_CLASSE(TNotifieurMessagesEvenementsReseau, TObjetInterfacable)
  explicit TNotifieurMessagesEvenementsReseau(const IPtr<INotifieurMessagesServeur>& ANotifieur)
      : TImplemente(true), FNotifieur(ANotifieur) {}

  // Nothing is shown here: nothing waits.
  void AfficherMessageSuivant(TypeGenreMessageReseau, bool) override {}
  void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) override;
  bool MessageEnAttente() override { return false; }

 private:
  const IPtr<INotifieurMessagesServeur> FNotifieur;
  bool FTransmissionEnCours = false;
};
