#pragma once

// The relay program's files as its process tests and the forwarding measures prepare and read them
// under the root override: its option file, its settings file per execution context, and its
// operations journal.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Plateforme/SurchargeDossiers.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "relay/connexions/FournisseurIdentServiceBrx.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

// The option "autoriserlancementserveursansservicent" beside the program AProgramme: the relay runs
// in the foreground without the service host.
inline std::filesystem::path AutoriserRelaisPremierPlan(const std::string& AProgramme) {
  TOptionsWrapperCommunProduits options;
  options.Props().Affecter(u"autoriserlancementserveursansservicent", true);
  options.Sauvegarder();
  const std::filesystem::path fichier =
      EnUtf8(DossierInterneApplication(DepuisUtf8(AProgramme)) + u"Options CommunProduits.xml");
  std::filesystem::create_directories(fichier.parent_path());
  std::filesystem::rename(EnUtf8(options.NomFichier()), fichier);
  return fichier;
}

// The relay's application settings file for "-Serveur AContexte", and the relay's version.
inline std::filesystem::path FichierParametresRelais(const std::string& AContexte,
                                                     TypeVersion& AVersion) {
  const auto information =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, true,
          TypePaysDistribution::FRANCE, kSourceEnvironnementVariable);
  AVersion = information->GetVersionApplication();
  const auto contexte =
      CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, DepuisUtf8(AContexte));
  return EnUtf8(CreerReference<TDossierSpecial>(information, contexte)->GetDossierApplication()) +
         "VevezoQov.xcfg";
}

// The relay's link settings in its settings file AFichier, for the context AContexte of a machine
// named ANomPoste.
inline IPtr<TParametresConnexionServiceNTClient> ParametresLienRelaisEssai(
    const std::filesystem::path& AFichier, const TypeVersion& AVersion,
    const std::string& AContexte, const String& ANomPoste) {
  return CreerReference<TParametresConnexionServiceNTClient>(
      IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
          DepuisUtf8(AFichier.string()), nullptr, AVersion.EnChaine(u"."))),
      49500,
      CreerReference<IFournisseurIdentService, TFournisseurIdentServiceBrx>(
          CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, DepuisUtf8(AContexte)),
          [ANomPoste] { return ANomPoste; }));
}

// The account an installation stores: the stand-in main server on 127.0.0.1:APort, login "relais"
// with AMotDePasse hashed under AAlea, standard login.
inline void DefinirCompteRelaisEssai(TParametresConnexionServiceNTClient& AParametres,
                                     uint16_t APort, const String& AMotDePasse,
                                     const String& AAlea) {
  AParametres.SetAdresseIPServeur(u"127.0.0.1");
  AParametres.SetPortTCPServeur(APort);
  AParametres.SetLogin(TypeLoginOffusque::Create(u"relais"));
  AParametres.SetEmpreinteNumerique(HacherMotDePasse(TypeMotDePasseOffusque::Create(AMotDePasse),
                                                     TypeMotDePasseOffusque::Create(AAlea), false));
  AParametres.SetMethodeLogin(ML_Standard);
}

// The operations journal of the relays of context AContexte under the root ARacine.
inline std::string JournalOperationsRelais(const std::filesystem::path& ARacine,
                                           const std::string& AContexte) {
  for (const auto& entree : std::filesystem::recursive_directory_iterator(ARacine))
    if (entree.path().filename() == "JournalOperations.xml" &&
        entree.path().string().find("/" + AContexte + "/") != std::string::npos) {
      std::ifstream fichier(entree.path());
      return {std::istreambuf_iterator<char>(fichier), {}};
    }
  return {};
}

// The administration socket's name that the relay program AProgramme declared to its consoles
// under the root ARacine, as they read it from "ListeServeursAdministrables.xml"; empty while it
// declared none.
inline std::string SocketAdministrationRelais(const std::filesystem::path& ARacine,
                                              const std::string& AProgramme) {
  const std::string executable = "<CHEMINCOMPLETEXE>" + AProgramme + "</CHEMINCOMPLETEXE>";
  for (const auto& entree : std::filesystem::recursive_directory_iterator(ARacine))
    if (entree.path().filename() == "ListeServeursAdministrables.xml") {
      std::ifstream fichier(entree.path(), std::ios::binary);
      const std::string texte{std::istreambuf_iterator<char>(fichier), {}};
      for (size_t serveur = texte.find("<SERVEUR>"); serveur != std::string::npos;
           serveur = texte.find("<SERVEUR>", serveur + 1)) {
        const std::string bloc = texte.substr(serveur, texte.find("</SERVEUR>", serveur) - serveur);
        const size_t debut = bloc.find("<NOMTUBENOMME>");
        if (bloc.find(executable) == std::string::npos || debut == std::string::npos) continue;
        const size_t nom = debut + std::string_view("<NOMTUBENOMME>").size();
        return bloc.substr(nom, bloc.find('<', nom) - nom);
      }
    }
  return {};
}
