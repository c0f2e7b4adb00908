#pragma once

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Plateforme/Sockets.h"

// The transport of a managed server's link: the client connector to make, and whether the server
// is on this machine. Thread: main thread.
class IFabriqueConnecteursServicesCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{5B7C2E41-9A0D-4F36-B8E1-3D6A4C0F9E72}"};
  using Parent = IInterface;

  virtual IPtr<IConnecteurServiceCommunication> CreerConnecteur(
      const IPtr<IAttente>& AAttente,
      const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) = 0;
  // Gives the connector the factory's current address; nothing where there is none to give.
  virtual void ReconfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>& AConnecteur) = 0;
  virtual bool EstLocale() = 0;
};

// A relay on this machine, through its administration socket (the pipe name, mapped to the local
// socket by the connector).
class TFabriqueConnecteursClientsTubesNommes final
    : public TImplemente<TObjetInterfacable, IFabriqueConnecteursServicesCommunication> {
 public:
  KZ_CLASSE(TFabriqueConnecteursClientsTubesNommes, TObjetInterfacable)
  explicit TFabriqueConnecteursClientsTubesNommes(StringView ANomTube)
      : TImplemente(true), FNomTube(ANomTube) {}

  IPtr<IConnecteurServiceCommunication> CreerConnecteur(
      const IPtr<IAttente>& AAttente,
      const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) override;
  void ReconfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>&) override {}
  bool EstLocale() override { return true; }

  const String& GetNomTube() const { return FNomTube; }

 private:
  String FNomTube;
};

// A relay at a distance, over TCP to its administration port.
class TFabriqueConnecteursClientsSockets final
    : public TImplemente<TObjetInterfacable, IFabriqueConnecteursServicesCommunication> {
 public:
  KZ_CLASSE(TFabriqueConnecteursClientsSockets, TObjetInterfacable)
  explicit TFabriqueConnecteursClientsSockets(const TAdresseSocket& AAdresse)
      : TImplemente(true), FAdresse(AAdresse) {}

  IPtr<IConnecteurServiceCommunication> CreerConnecteur(
      const IPtr<IAttente>& AAttente,
      const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) override;
  // A socket connector gets the address; another connector is left alone.
  void ReconfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>& AConnecteur) override;
  bool EstLocale() override { return false; }

  const TAdresseSocket& GetAdresse() const { return FAdresse; }
  void SetAdresse(const TAdresseSocket& AAdresse) { FAdresse = AAdresse; }

 private:
  TAdresseSocket FAdresse;
};
