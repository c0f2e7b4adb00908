#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConnexionServeurSecondaire.h"
#include "console/application/GestionServeurAdministre.h"
#include "console/coquille/ServiceActualisation.h"
#include "console/pages/GestionConnexionServeur.h"

// A relay's link to its main server, seen from the console: the copies of the relay's address,
// port and link state as last read, the connection with the main server's login typed here, and
// the disconnection. Remote errors are shown as information messages; the copies stay as they
// were. Connecting and disconnecting both ask the entity's login first, so that the main server's
// password only travels on a channel keyed for this session.
//
// Lifetime: attached to its entity (Attacher), which owns it and outlives it; never freed at its
// last release.
// Thread: main thread.
class TGestionASConnexionServeurSecondaire final
    : public TImplemente<TObjetInterfacable, IGestionConnexionServeur, IActualisable> {
 public:
  KZ_CLASSE(TGestionASConnexionServeurSecondaire, TObjetInterfacable)
  // The state is read at once, then at this interval during this time after a switch.
  static constexpr int64_t kDureeSuiviConnexionMs = 4000;
  static constexpr int64_t kIntervalleSuiviConnexionMs = 400;

  explicit TGestionASConnexionServeurSecondaire(TGestionServeurAdministre& AEntite)
      : TImplemente(false), FEntite(AEntite) {}
  // A new one registered on AEntite (refreshed with priority), which owns it from then on.
  static TGestionASConnexionServeurSecondaire& Attacher(TGestionServeurAdministre& AEntite);

  uint8_t EtatConnexion() override;
  uint16_t GetPortTcp() override { return FParametresConnexion.PortTcp; }
  void SetPortTcp(uint16_t APortTcp) override;
  String GetAdresseIp() override { return FParametresConnexion.AdresseIp; }
  void SetAdresseIp(StringView AAdresseIp) override;
  void ConnecterOuDeconnecter() override;

  // Reads the link's state and the address while the relay publishes its service, then calls the
  // reading's handler.
  void Actualiser() override;
  // Called after each reading: the entity compares the link's state with the one it told, so that
  // its subscribers hear of a change whether or not a page asks for the state.
  void SetSurLecture(std::function<void()> ASurLecture) { FSurLecture = std::move(ASurLecture); }

  // Logs in to the relay first, then asks the main server's login and password and has the relay
  // connect with them; a cancelled dialog sends nothing. "Service non recensé" goes to the caller.
  // A relay on this machine without user base, which nobody can log in to yet, is connected
  // without the login: the password stays on the machine.
  void Connecter();
  void Deconnecter();

  bool GetInfosValides() const { return FInfosValides; }
  const TypeInfosEtatConnexionServeur& GetInfosEtat() const { return FInfosEtat; }
  const TypeParametresConnexion& GetParametresConnexion() const { return FParametresConnexion; }
  const TypeLoginOffusque& GetLoginServeurPrincipal() const { return FLoginServeurPrincipal; }

 private:
  bool PremiereConnexionLocale() const;

  TGestionServeurAdministre& FEntite;
  bool FInfosValides = false;
  TypeInfosEtatConnexionServeur FInfosEtat;
  TypeParametresConnexion FParametresConnexion;
  TypeLoginOffusque FLoginServeurPrincipal;
  std::function<void()> FSurLecture;
};
