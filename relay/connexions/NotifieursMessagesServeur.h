#pragma once

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotificationMessagesServeur.h"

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

enum class TypeOptionMessageReseau : uint8_t { omrAvecBoutonDiagReseau, omrFormatHTML };
KZ_DECRIRE_ENUMERATION(TypeOptionMessageReseau, omrAvecBoutonDiagReseau, omrFormatHTML)
using TypeOptionsMessageReseau = TEnsembleDe<TypeOptionMessageReseau>;

// A network event (a connection to a server lost or back) as a console would show it.
struct TypeInfosMessageReseau {
  int32_t Numero = 0;
  String AdresseIpServeur;
  uint16_t PortTCPServeur = 0;
  String StrMessage;
  String StrTitre;
  TypeOptionsMessageReseau Options;
};

class IGestionMessagesEvenementsReseau : public IInterface {
 public:
  static constexpr TGUID IID{"{910CBCC9-ADA6-425A-A00B-62D1128F87E4}"};
  using Parent = IInterface;

  virtual void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) = 0;
};

// The relay has no window: each network event goes to the consoles as a server message. An event
// raised while one is being forwarded is dropped. Application thread.
class TNotifieurMessagesEvenementsReseau final
    : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  KZ_CLASSE(TNotifieurMessagesEvenementsReseau, TObjetInterfacable)
  explicit TNotifieurMessagesEvenementsReseau(const IPtr<INotifieurMessagesServeur>& ANotifieur)
      : TImplemente(true), FNotifieur(ANotifieur) {}

  void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) override;

 private:
  const IPtr<INotifieurMessagesServeur> FNotifieur;
  bool FTransmissionEnCours = false;
};
