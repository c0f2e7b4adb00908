// serveur-principal: a stand-in for the product's main server, for tests and measures. It serves
// the call programs' services (as serveur-appels) and the main server's user-database services
// over one user database built with the relay's own engine, on a local-socket server and on a TCP
// listener of 127.0.0.1, until SIGTERM or the end of its standard input.
//
//   serveur-principal [--port N] [--utilisateurs N] [--comptes FICHIER] [--journal FICHIER]
//                     [--version V] [--produit P] [--genre G] [--pays C]
//                     [--administrateur LOGIN:MOTDEPASSE] [--roles N] [--sans-monoserveur]
//                     [--isolation] [--decouverte PORTUDP]
//
// --comptes names a JSON array of the accounts its login service knows, each
// {"login":..,"motDePasse":..,"alea":..,"genre":..,"ident":..}, or with "empreinte", a service
// login's fingerprint, in place of the password. --administrateur adds to the user database a
// super administrator, whom a relay's replica lets log in to its consoles. --roles replaces the
// roles its endpoints declare (3 | 8, the main server's): a peer that is not the main server.
// --sans-monoserveur leaves out the relay's data server "MonoServeur", which a replica then asks
// for (ServicesLignesServeurPrincipal.h). --isolation isolates its clients from each other, as a
// relay does: each learns the stand-in's routes only, so that thousands can connect directly.
// Its account of connected clients lists each relay and the client sessions opened through the
// relay's login gateway, and journals what a console asks of them (InfosServeurPrincipal.h).
// --decouverte answers the consoles' UDP discovery on that port with its own description, a data
// server on 127.0.0.1 and its TCP port (DecouverteServeurPrincipal.h); it answers before the ready
// line.
//
// Its endpoints declare a data server of the product QOV of the build's version, in France, so that
// a relay of the same build accepts it; --version (as "2026.1.0.3"), --produit, --genre and --pays
// (declared identifiers, as "PKW_QOV", "GAI_ServeurDonnees", "FRANCE") declare another one. Once both listen it writes serveur-appels's ready line. Each call received is written to the
// standard error, one line each, and appended to the --journal file when one is named. Commands, one a line on the standard input, each acknowledged
// by a line {"fait":"<command>"} once applied (unknown ones are ignored):
//   refuser-image     the image is refused from now on ("Image refusée")
//   seloguer N        the login service's SeLoguer answers the result N after a good challenge
//   initialisation-vide      InitialiserLogin answers nothing
//   reponse-indechiffrable   the challenge's answer does not decipher
//   mode-exclusif oui|non    the server's exclusive-use mode, as the consoles read it
//   echec-profils N MESSAGE  the next N calls of the mail-sending profiles fail with MESSAGE
//   envoi-mail oui|non       whether the server's mail service allows sending
// and those of disconnections (DeconnexionServeurPrincipal.h), of the notifications to the
// replicas (NotificationsServeurPrincipal.h) and of the exchanger's held answer
// (RetenueEchangeurServeurPrincipal.h).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/connexions/InformationsConnexion.h"
#include "tests/Support/PortsLibres.h"
#include "tools/appels/ServeurAppels.h"
#include "tools/serveur-principal/DeconnexionServeurPrincipal.h"
#include "tools/serveur-principal/DecouverteServeurPrincipal.h"
#include "tools/serveur-principal/InfosServeurPrincipal.h"
#include "tools/serveur-principal/LoginsClientsRelais.h"
#include "tools/serveur-principal/MessagerieServeurPrincipal.h"
#include "tools/serveur-principal/NotificationsServeurPrincipal.h"
#include "tools/serveur-principal/PasserelleServeurPrincipal.h"
#include "tools/serveur-principal/RetenueEchangeurServeurPrincipal.h"
#include "tools/serveur-principal/ServiceChiffrementServeurPrincipal.h"
#include "tools/serveur-principal/ServiceLoginServeurPrincipal.h"
#include "tools/serveur-principal/ServicesLignesServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

namespace {

// The server's sending journal: one sent mail, one refused.
constexpr const char16_t* kJournalEnvoiMail =
    u"<ROOT><EVENTS>"
    u"<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>E-mail envoyé à "
    u"a@x.fr</MESSAGE><DATE>2026-01-05T08:30:00.000Z</DATE></EVENT>"
    u"<EVENT><CATEGORIE>SECURITE</CATEGORIE><STATUT>2</STATUT><MESSAGE>Envoi refusé à "
    u"b@y.fr</MESSAGE><DATE>2026-01-05T09:00:00.000Z</DATE></EVENT>"
    u"</EVENTS></ROOT>";

std::vector<TUtilisateurLoginPrincipal> LireComptes(const char* AFichier) {
  std::vector<TUtilisateurLoginPrincipal> comptes;
  if (!AFichier) return comptes;
  std::ifstream flux(AFichier);
  for (const nlohmann::json& compte : nlohmann::json::parse(flux)) {
    TUtilisateurLoginPrincipal utilisateur;
    utilisateur.Login = DepuisUtf8(compte.at("login").get<std::string>());
    utilisateur.MotDePasse = DepuisUtf8(compte.value("motDePasse", std::string()));
    utilisateur.Alea = DepuisUtf8(compte.value("alea", std::string("alea")));
    utilisateur.Genre = compte.value<uint8_t>("genre", 0);
    utilisateur.Ident = compte.value<uint32_t>("ident", 1);
    if (compte.contains("empreinte"))
      utilisateur.Empreinte =
          TypeMotDePasseOffusque::Create(DepuisUtf8(compte["empreinte"].get<std::string>()));
    comptes.push_back(std::move(utilisateur));
  }
  return comptes;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t utilisateurs = 0;
  const char* fichierComptes = nullptr;
  const char* fichierJournal = nullptr;
  TypeVersion version = VersionExecutable();
  TypeProduitMorvane produit = TypeProduitMorvane::PKW_QOV;
  TypeGenreApplicationVesk genre = TypeGenreApplicationVesk::GAI_ServeurDonnees;
  TypePaysDistribution pays = TypePaysDistribution::FRANCE;
  // A value that does not read is refused as an unknown argument.
  const char* administrateur = nullptr;
  int32_t roles = 3 | 8;
  bool monoServeur = true;
  bool isolation = false;
  uint16_t portDecouverte = 0;
  const auto option = [&](const std::string& AArgument, const char* AValeur) {
    if (AArgument == "--sans-monoserveur") {
      monoServeur = false;
      return 1;
    }
    if (AArgument == "--isolation") {
      isolation = true;
      return 1;
    }
    if (!AValeur) return 0;
    const String valeur = DepuisUtf8(AValeur);
    if (AArgument == "--version") return TypeVersion::TryDepuisChaine(valeur, version) ? 2 : 0;
    if (AArgument == "--produit") return TryValeurDepuisIdentifiant(valeur, produit) ? 2 : 0;
    if (AArgument == "--genre") return TryValeurDepuisIdentifiant(valeur, genre) ? 2 : 0;
    if (AArgument == "--pays") return TryValeurDepuisIdentifiant(valeur, pays) ? 2 : 0;
    if (AArgument == "--utilisateurs")
      utilisateurs = static_cast<uint32_t>(std::strtoul(AValeur, nullptr, 10));
    else if (AArgument == "--comptes")
      fichierComptes = AValeur;
    else if (AArgument == "--journal")
      fichierJournal = AValeur;
    else if (AArgument == "--administrateur")
      administrateur = AValeur;
    else if (AArgument == "--roles")
      roles = static_cast<int32_t>(std::strtol(AValeur, nullptr, 10));
    else if (AArgument == "--decouverte") {
      char* fin = nullptr;
      const unsigned long port = std::strtoul(AValeur, &fin, 10);
      if (*fin != '\0' || port == 0 || port > 65535) return 0;
      portDecouverte = static_cast<uint16_t>(port);
    } else
      return 0;
    return 2;
  };
  return ExecuterServeurAppels(argc, argv, "serveur-principal", option, [&](uint16_t APort) {
    const TModulesProgramme modules{
        ModuleTraduction, ModuleObjets,   ModuleConteneurs,    ModuleSerialisation,
        ModuleOptions,    ModuleSecurite, ModuleCommunication, ModuleNetBase,
    };
    ExecuterInitialisationDifferee();
    EnregistrerInterfacesServeurPrincipal();
    EnregistrerServiceChiffrementAsymServeurPrincipal();
    EnregistrerServicesMessagerieServeur();
    TBaseServeurPrincipal base(utilisateurs, monoServeur);
    if (administrateur) {
      const std::string texte = administrateur;
      const size_t deuxPoints = texte.find(':');
      if (deuxPoints == std::string::npos) throw Exception(u"--administrateur incorrect");
      base.AjouterSuperAdministrateur(DepuisUtf8(texte.substr(0, deuxPoints)),
                                      DepuisUtf8(texte.substr(deuxPoints + 1)));
    }
    TJournalServeurPrincipal journal;
    if (fichierJournal) journal.Fichier = fichierJournal;
    std::vector<std::unique_ptr<TServicesServeurPrincipal>> services;
    std::vector<std::unique_ptr<TServicesLignesServeurPrincipal>> lignes;
    const std::vector<TUtilisateurLoginPrincipal> comptes = LireComptes(fichierComptes);
    std::vector<IPtr<TServiceLoginServeurPrincipal>> logins;
    std::vector<TNotificationsServeurPrincipal> notifications;
    struct TDeconnexions {
      TInterlocuteur* Serveur;
      IPtr<TServiceSignalementCallbackRaisonDeconnexion> Service;
    };
    std::vector<TDeconnexions> deconnexions;
    std::vector<IPtr<TServiceSignalementCallbackPasserelle>> passerelles;
    std::vector<IPtr<TServiceInfosServeurPrincipal>> infos;
    std::vector<std::unique_ptr<TLoginsClientsRelais>> loginsRelais;
    TSessionsClientsServeurPrincipal sessionsClients;
    TMessagerieServeurPrincipal messagerie;
    messagerie.Journal = kJournalEnvoiMail;
    std::vector<IPtr<TServiceInvocable>> servicesMessagerie;
    TRetenueEchangeurServeurPrincipal retenue;
    TExtensionServeurAppels extension;
    // The main server's role beside those of the call programs' server.
    extension.Roles = roles;
    extension.Isolation = isolation;
    const auto information =
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            produit, genre, version, PlateformeExecutable(), pays);
    extension.Identification = TUtilitaireInfoProtection::ConstruireInfoStd(*information);
    extension.Publier = [&](TInterlocuteurServiceCommunication& AInterlocuteur,
                            const TAttenteServeurAppels& AAttendre) {
      services.push_back(std::make_unique<TServicesServeurPrincipal>(
          AInterlocuteur.GetListeProxies(), base, journal));
      services.back()->Chiffrement->AvantReponse = [&retenue, AAttendre](const char* AAppel) {
        retenue.AvantReponse(AAppel, AAttendre);
      };
      notifications.emplace_back(AInterlocuteur, *services.back(), base);
      lignes.push_back(std::make_unique<TServicesLignesServeurPrincipal>(
          AInterlocuteur, *services.back(), base, journal));
      const auto login = CreerServiceInvocable<TServiceLoginServeurPrincipal>(
          AInterlocuteur.GetListeProxies(), journal);
      login->Utilisateurs.assign(comptes.begin(), comptes.end());
      // The service lives in the interlocutor's list: a counted reference would keep both.
      login->ChiffrerCanalAppelant = [interlocuteur =
                                          static_cast<IInterlocuteur*>(&AInterlocuteur)] {
        return ChiffrerCanalAppelantOuErreur(IPtr<IInterlocuteur>(interlocuteur));
      };
      logins.push_back(login);
      DeclarerNotificationsDeconnexion(AInterlocuteur);
      deconnexions.push_back(
          {&AInterlocuteur, CreerServiceInvocable<TServiceSignalementCallbackRaisonDeconnexion>(
                                AInterlocuteur.GetListeProxies(), journal)});
      passerelles.push_back(CreerServiceInvocable<TServiceSignalementCallbackPasserelle>(
          AInterlocuteur.GetListeProxies(), journal, sessionsClients));
      infos.push_back(CreerServiceInvocable<TServiceInfosServeurPrincipal>(
          AInterlocuteur.GetListeProxies(), journal, sessionsClients));
      servicesMessagerie.push_back(CreerServiceInvocable<TServiceProfilsMessageriePrincipal>(
          AInterlocuteur.GetListeProxies(), messagerie, journal));
      servicesMessagerie.push_back(CreerServiceInvocable<TServiceEnvoiMailServeurPrincipal>(
          AInterlocuteur.GetListeProxies(), messagerie, journal));
      loginsRelais.push_back(std::make_unique<TLoginsClientsRelais>(
          AInterlocuteur, *passerelles.back(), sessionsClients));
      // A session may have been opened through any relay.
      infos.back()->Deconnecter = [&loginsRelais](const TGUID& ASession) {
        for (const auto& relais : loginsRelais) relais->SurDelogue(ASession);
      };
      login->SurLogin = [relais = loginsRelais.back().get()](
                            const TUtilisateurLoginPrincipal& AUtilisateur,
                            TypeGenreApplicationVesk AGenre, const TGUID& AJeton) {
        relais->SurLogin(AUtilisateur, AGenre, AJeton);
      };
      login->SurDelogue = [relais = loginsRelais.back().get()](const TGUID& AJeton) {
        relais->SurDelogue(AJeton);
      };
    };
    extension.Commande = [&](const std::string& ALigne) {
      if (ALigne == "refuser-image")
        for (const auto& service : services) service->RecupBaseUtilisateurs->Refuser = true;
      else if (ALigne.starts_with("seloguer "))
        for (const auto& login : logins)
          login->ResultatSeLoguer =
              static_cast<TypeResultatReponseLogin>(std::strtoul(ALigne.c_str() + 9, nullptr, 10));
      else if (ALigne == "initialisation-vide")
        for (const auto& login : logins) login->InitialisationVide = true;
      else if (ALigne == "reponse-indechiffrable")
        for (const auto& login : logins) login->ReponseIndechiffrable = true;
      else if (ALigne == "mode-exclusif oui" || ALigne == "mode-exclusif non")
        sessionsClients.ModeExclusif = ALigne.ends_with("oui");
      else {
        bool appliquee = messagerie.Appliquer(ALigne) || retenue.Appliquer(ALigne);
        for (TNotificationsServeurPrincipal& point : notifications)
          appliquee = point.Appliquer(ALigne) || appliquee;
        for (const TDeconnexions& point : deconnexions)
          appliquee =
              AppliquerCommandeDeconnexion(ALigne, *point.Serveur, *point.Service) || appliquee;
        if (!appliquee) return;
      }
      // Acknowledged once applied, so that a test goes on only then.
      std::printf("%s\n", nlohmann::json{{"fait", ALigne}}.dump().c_str());
      std::fflush(stdout);
    };
    extension.Fermer = [&] {
      logins.clear();
      notifications.clear();
      loginsRelais.clear();
      lignes.clear();
      services.clear();
      deconnexions.clear();
      infos.clear();
      servicesMessagerie.clear();
    };
    // Its TCP port is known before it listens, for the description answered.
    const uint16_t port = APort != 0 || portDecouverte == 0 ? APort : PortLibreEssai();
    std::unique_ptr<TDecouverteServeurPrincipal> decouverte;
    if (portDecouverte != 0)
      decouverte = std::make_unique<TDecouverteServeurPrincipal>(
          portDecouverte, DescriptionDecouverteServeurPrincipal(*information, port));
    return ServirAppels(u"Principal", port, extension);
  });
}
