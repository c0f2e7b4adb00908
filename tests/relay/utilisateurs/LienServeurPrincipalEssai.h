#pragma once

// The relay's link to the stand-in main server in another process, over a local socket or TCP
// loopback: the link published for role 4 in the interlocutor manager and the main server's image
// with its proxies loaded; a replica made by the relay's instantiator is published on the link.
// Tests of the replica and of the secret exchange share it.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/Support.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/ServicesAppels.h"

class TLienServeurPrincipalEssai {
 public:
  static constexpr int kDelaiMs = 60000;

  explicit TLienServeurPrincipalEssai(const std::vector<std::string>& AArguments)
      : Serveur(KZ_SERVEUR_PRINCIPAL, AArguments) {
    // A wait that an earlier fixture ended stopped the application's services: start afresh.
    TServicesApplication::Reinitialiser();
  }
  TLienServeurPrincipalEssai(const TLienServeurPrincipalEssai&) = delete;
  TLienServeurPrincipalEssai& operator=(const TLienServeurPrincipalEssai&) = delete;

  // ATransport: "tube" or "tcp". With AAvecCle, the channel's key is installed first, as the
  // relay's login does.
  testing::AssertionResult Connecter(const std::string& ATransport, bool AAvecCle) {
    if (!Serveur.Lance()) return testing::AssertionFailure() << "serveur-principal non lancé";
    const std::optional<std::string> ligne = Serveur.LireLigne(kDelaiMs);
    if (!ligne) return testing::AssertionFailure() << "serveur-principal n'a pas écrit sa ligne";
    const nlohmann::json pret = nlohmann::json::parse(*ligne);
    if (ATransport == "tcp") {
      TAdresseSocket adresse;
      if (ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(std::to_string(pret["port"].get<int>())),
                                kFamilleIPv4, adresse) != 0)
        return testing::AssertionFailure() << "adresse illisible";
      Connecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
          Attente, adresse, Fabrique, 17);
    } else {
      Connecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          Attente, DepuisUtf8(pret["tube"].get<std::string>()), Fabrique, 17, 0xC0000000, 0);
    }
    Lien = CreerReference<TInterlocuteurServiceCommunication>(4, Connecteur, nullptr, false,
                                                              nullptr, nullptr);
    Lien->ActiverConnecteur(true);
    AttendreOuDelai([&] { return (Image = ImageServeur()) != nullptr; });
    if (!Image) return testing::AssertionFailure() << "aucune image du serveur";
    Image->ChargerProxies(&Parent);
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Interlocuteurs);
    Interlocuteurs->Publier(IPtr<IInterlocuteur>(Lien.get()));
    if (!AAvecCle) return testing::AssertionSuccess();
    const IPtr<IServiceAppels> appels = Image->GetListeProxies().TryGetService<IServiceAppels>();
    if (!appels) return testing::AssertionFailure() << "aucun service d'appels";
    std::random_device aleatoire;
    TBytes cle(32);
    for (uint8_t& octet : cle) octet = static_cast<uint8_t>(aleatoire());
    appels->InstallerCle(cle);
    DefinirCleCanalOuErreur(Image, cle);
    return testing::AssertionSuccess();
  }

  void Fermer() {
    if (Image) Image->DechargerProxies(&Parent);
    Image = nullptr;
    Interlocuteurs->Vider();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    if (Lien) Lien->Fermer();
    if (Connecteur) Connecteur->Detacher();
    Lien = nullptr;
    Connecteur = nullptr;
    Fabrique = nullptr;
    // Its end stops the application's services: the next test starts them again.
    Attente = nullptr;
    TServicesApplication::Reinitialiser();
  }

  // A command on the stand-in's standard input, applied once acknowledged.
  testing::AssertionResult Commander(const std::string& ACommande) {
    if (!Serveur.Ecrire(ACommande + "\n")) return testing::AssertionFailure() << "écriture";
    const std::optional<std::string> ligne = Serveur.LireLigne(kDelaiMs);
    if (ligne != nlohmann::json{{"fait", ACommande}}.dump())
      return testing::AssertionFailure() << "pas d'accusé pour " << ACommande;
    return testing::AssertionSuccess();
  }

  void AttendreOuDelai(const std::function<bool()>& AAtteinte) {
    const int64_t limite = Horloge().Tick() + kDelaiMs;
    AttendreQue(
        Attente, [&] { return AAtteinte() || Horloge().Tick() > limite; }, 100);
  }

  TProgrammeEnfantEssai Serveur;
  IPtr<IAttente> Attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, Attente, nullptr);
  IPtr<IConnecteurServiceCommunication> Connecteur;
  IPtr<TInterlocuteurServiceCommunication> Lien;
  // The main server's interlocutor of roles 2 and 8.
  IPtr<IInterlocuteur> Image;
  TGestionnaireInvocateursMultiplesCS Parent;
  IPtr<IGestionnaireInterlocuteurs> Interlocuteurs =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();

 private:
  IPtr<IInterlocuteur> ImageServeur() {
    for (const IPtr<IInterlocuteur>& interlocuteur : Lien->GetInterlocuteursAccessibles())
      if (interlocuteur->EstImage() &&
          interlocuteur->GetIdInterlocuteurDeclarant() == interlocuteur->GetIdInterlocuteurOrig())
        return interlocuteur;
    return nullptr;
  }
};
