#pragma once

// A real relay for the console's tests: the stand-in main server and the relay program in the
// foreground under the test root (the relay's three-process fixture), the relay's administration
// socket read from "ListeServeursAdministrables.xml" as a console reads it, TCP administration
// switched on when asked, on the loopback and for 127.0.0.0/8 only. Every wait is bounded.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/application/RelaisEssai.h"
#include "tests/relay/application/TroisProcessusEssai.h"

struct TOptionsRelaisAdministre {
  // The relay's remote administration on a free port, for 127.0.0.0/8.
  bool AdministrationTcp = false;
  // The relay is given no main server: it waits for a console to connect it to one.
  bool SansServeurPrincipal = false;
  // The relay's settings hold the stand-in's address and port but no account: a console connects
  // it with a login of the stand-in, whose login service knows the super administrator too.
  // Implies SansServeurPrincipal.
  bool AdresseServeurSansCompte = false;
  // The stand-in's login service knows the super administrator too, whom a console types to
  // connect the relay again (implied by AdresseServeurSansCompte).
  bool AdministrateurAuServeurPrincipal = false;
  // The stand-in's user base holds no super administrator: the relay's user base is empty.
  bool BaseVide = false;
  // Given to the stand-in besides the fixture's own.
  std::vector<std::string> ArgumentsServeur;
};

class TRelaisAdministreEssai {
 public:
  // The stand-in's super administrator, unless BaseVide.
  static constexpr char16_t kLoginAdministrateur[] = u"admin";
  static constexpr char16_t kMotDePasseAdministrateur[] = u"Secret1";

  // AContexte names the relay's execution context and the test's folder. Check Erreur().
  explicit TRelaisAdministreEssai(const std::string& AContexte,
                                  const TOptionsRelaisAdministre& AOptions = {})
      : FContexte(AContexte),
        FPortAdministration(AOptions.AdministrationTcp ? PortsLibresEssai(1)[0] : 0),
        FLie(!AOptions.SansServeurPrincipal && !AOptions.AdresseServeurSansCompte) {
    std::vector<std::string> argumentsServeur;
    if (!AOptions.BaseVide)
      argumentsServeur = {"--administrateur", EnUtf8(String(kLoginAdministrateur)) + ":" +
                                                  EnUtf8(String(kMotDePasseAdministrateur))};
    argumentsServeur.insert(argumentsServeur.end(), AOptions.ArgumentsServeur.begin(),
                            AOptions.ArgumentsServeur.end());
    nlohmann::json comptes = nlohmann::json::array();
    if ((AOptions.AdresseServeurSansCompte || AOptions.AdministrateurAuServeurPrincipal) &&
        !AOptions.BaseVide) {
      // Its digest under a salt of the stand-in's own: no file holds the password, nor the
      // digest the relay's base keeps.
      const String alea = u"alea-administrateur";
      comptes.push_back(
          {{"login", EnUtf8(String(kLoginAdministrateur))},
           {"alea", EnUtf8(alea)},
           {"empreinte", EnUtf8(HacherMotDePasse(TypeMotDePasseOffusque::Create(
                                                     String(kMotDePasseAdministrateur)),
                                                 TypeMotDePasseOffusque::Create(alea), false)
                                    .GetMotDePasseEnClair())},
           {"genre", 1},
           {"ident", 1}});
    }
    std::string noeuds;
    if (AOptions.AdministrationTcp)
      noeuds =
          "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM></NOM><DESCRIPTIF>"
          "</DESCRIPTIF><TCPACTIF>true</TCPACTIF><PORTTCP>" +
          std::to_string(FPortAdministration) +
          "</PORTTCP><ADRESSESAUTORISEES>127.0.0.0/8</ADRESSESAUTORISEES>"
          "</PARAMETRESADMINISTRATIONADISTANCE>";
    FProcessus = std::make_unique<TTroisProcessusEssai>(
        TProgrammesTroisProcessus{KZ_SERVEUR_PRINCIPAL, kProgrammeRelais, KZ_CLIENT_APPELS},
        RacineTests() / AContexte, AContexte, noeuds, argumentsServeur, FLie, comptes);
    if (!FProcessus->Erreur().empty()) return;
    if (AOptions.AdresseServeurSansCompte && !DonnerAdresseServeur()) return;
    // Once logged in, the relay hands a service login of its own to the stand-in, then stores it;
    // killed in between, it logs in again with the account it had.
    if (FLie && !TTroisProcessusEssai::Attendre(
                    [&] { return FProcessus->AppelsServeur("MemoriserInfosLoginService") > 0; })) {
      FErreur = "le relais n'a pas remis son login de service au serveur principal";
      return;
    }
    AttendreAdministration();
  }

  // Empty once the relay is in service and declared to the consoles.
  const std::string& Erreur() const {
    return FProcessus->Erreur().empty() ? FErreur : FProcessus->Erreur();
  }

  // The name a console gives its local-socket connector.
  std::string SocketAdministration() const {
    return SocketAdministrationRelais(RacineTests(), kProgrammeRelais, FContexte);
  }
  // 0 without TCP administration.
  uint16_t GetPortAdministration() const { return FPortAdministration; }
  TAdresseSocket AdresseAdministration() const {
    TAdresseSocket adresse;
    ChaineEnAdresseSocket(u"127.0.0.1", 2, adresse);
    adresse.DefinirPort(FPortAdministration);
    return adresse;
  }
  // The relay's build, which its information declares.
  const TypeVersion& GetVersionRelais() const { return FProcessus->VersionRelais; }

  // SIGKILL, reaped.
  bool Tuer() { return FProcessus->TuerRelais(); }
  // Started again, in service once more: logged in to the stand-in again when it was given one
  // (its user base, which the consoles log in against, comes from there) and listening for its
  // consoles, as after the constructor.
  bool Relancer() {
    const size_t logins = FProcessus->AppelsServeur("SignalerNouvellePasserelleLogin");
    if (!FProcessus->RelancerRelais()) return false;
    if (FLie && !TTroisProcessusEssai::Attendre([&] {
          return FProcessus->AppelsServeur("SignalerNouvellePasserelleLogin") > logins;
        })) {
      FErreur = "le relais ne s'est pas relogué au serveur principal";
      return false;
    }
    return AttendreAdministration();
  }

  TTroisProcessusEssai& Processus() { return *FProcessus; }

 private:
  // The stand-in's address written while the relay is down: the relay reads it at its start and
  // keeps it to itself while it runs.
  bool DonnerAdresseServeur() {
    if (!Tuer()) {
      FErreur = "le relais ne s'est pas arrêté";
      return false;
    }
    TypeVersion version;
    const auto parametres = ParametresLienRelaisEssai(FichierParametresRelais(FContexte, version),
                                                      version, FContexte, u"relais.essai");
    parametres->SetAdresseIPServeur(u"127.0.0.1");
    parametres->SetPortTCPServeur(FProcessus->PortServeur);
    if (!Relancer() && FErreur.empty()) FErreur = FProcessus->Erreur();
    return FErreur.empty();
  }
  bool AttendreAdministration() {
    if (!TTroisProcessusEssai::Attendre([&] { return !SocketAdministration().empty(); }))
      FErreur = "le relais n'a pas déclaré sa socket d'administration";
    // It declares itself before it listens: a console that came in between would wait for its
    // next reconnection turn, on a clock the tests hold still.
    else if (!TTroisProcessusEssai::Attendre([&] { return Ecoute(SocketAdministration()); }))
      FErreur = "le relais n'écoute pas sur sa socket d'administration";
    else if (FPortAdministration != 0 &&
             !TTroisProcessusEssai::Attendre([&] { return Connectable(FPortAdministration); }))
      FErreur = "l'administration TCP du relais n'écoute pas";
    return FErreur.empty();
  }
  // A listener on the local socket of that name, as the kernel lists it: the relay sees no
  // stray peer.
  static bool Ecoute(const std::string& ANomTube) {
    String chemin;
    if (CheminSocketLocal(DepuisUtf8(ANomTube), chemin) != 0) return false;
    const std::string attendu = EnUtf8(chemin);
    // The calling thread's network namespace, where a relay started from it lists its sockets.
    std::ifstream sockets("/proc/thread-self/net/unix");
    std::string ligne;
    std::getline(sockets, ligne);  // the header
    while (std::getline(sockets, ligne)) {
      // Num RefCount Protocol Flags Type St Inode Path; __SO_ACCEPTCON in Flags once listening.
      std::istringstream champs(ligne);
      std::string num, references, protocole, drapeaux, type, etat, inode, lu;
      champs >> num >> references >> protocole >> drapeaux >> type >> etat >> inode;
      std::getline(champs >> std::ws, lu);
      if (lu == attendu && (std::stoul(drapeaux, nullptr, 16) & 0x10000u)) return true;
    }
    return false;
  }
  static bool Connectable(uint16_t APort) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t longueur;
    const sockaddr_storage a = AdresseBouclageEssai(AF_INET, APort, longueur);
    const bool connecte = connect(s, reinterpret_cast<const sockaddr*>(&a), longueur) == 0;
    close(s);
    return connecte;
  }

  const std::string FContexte;
  const uint16_t FPortAdministration;
  // Given the stand-in and its account at its installation.
  const bool FLie;
  std::unique_ptr<TTroisProcessusEssai> FProcessus;
  std::string FErreur;
};
