#pragma once

// The relay's remote file system reached as a console reaches it, both ends in this process over a
// real socket (TCP loopback or a local socket). The relay's side declares the service as its
// administration endpoint does, its worker on a settings file of the folder given, behind the
// administration calls' annex data and a session registry that holds the anonymous
// administrator's session, opened as the relay opens it (the right to administer the
// application). The console's side reads the relay's proxy back from its declaration and calls it
// under that session, over a keyed channel, with callback objects of its own. The endpoint itself
// is left out: it needs a user base, an operations journal, an update service and a client
// module, which only the tests' stand-ins give outside the relay program. Application thread.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"
#include "bench/ConnecteursBanc.h"
#include "relay/administration/SystemeFichiersService.h"
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/appels/BoucleAppels.h"

class TBancSystemeFichiersDistant {
 public:
  TBancSystemeFichiersDistant(bool ATcp, const std::filesystem::path& ADossier) {
    static const bool initialise = [] {
      // The local socket under a folder of the run, never the machine's.
      static const std::string racine = "/tmp/kz-bench-fichiers-" + std::to_string(getpid());
      setenv("VEVEZOQOV_RACINE", racine.c_str(), 1);
      std::atexit([] {
        std::error_code erreur;
        std::filesystem::remove_all(racine, erreur);
      });
      ModuleSerialisation.Initialiser();
      ModuleCommunication.Initialiser();
      DeclarerClassesSerialisablesBase();
      EnregistrerInterfacesSystemeFichiers();
      return true;
    }();
    (void)initialise;
    const String nomTube =
        u"\\\\.\\pipe\\Morvane\\Banc\\SystemeFichiers\\" + DepuisUtf8(std::to_string(++GNumero));
    const auto [connecteurServeur, connecteurClient] =
        CreerConnecteursBanc(FAttente, FFabrique, ATcp, nomTube);

    FSessionsRelais->AjouterInstanciateurQui(
        CreerReference<IInstanciateurQui, TInstanciateurQuiAdminServeurAnonyme>());
    FSessionsRelais->AjouterRemplisseur(
        CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdminServeurAnonyme>());
    FServeur = Interlocuteur(connecteurServeur);
    FServeur->SetGestionDonneesAnnexes(
        CreerGestionsDonneesAnnexesAdministration(FSessionsRelais, FServeur.get()));
    const std::filesystem::path fichier = ADossier / "VevezoQov.xcfg";
    std::ofstream(fichier) << "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"></ROOT>";
    TypeDependancesServicesAdministration dependances;
    dependances.AccesseurSession = FSessionsRelais->GetAccesseurSessionCourante();
    dependances.Parametres = CreerReference<IListePersistanceParametresApplicatif,
                                            TListePersistanceParametresApplicatif>();
    dependances.Parametres->AjouterPersistance(
        CreerReference<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            TypeNiveauDossierSpecial::NDS_Application, DepuisUtf8(fichier.string()), nullptr,
            u"1"));
    DeclarerServiceSystemeFichiers(FServeur->GetListeProxies(), dependances);
    FServeur->ActiverConnecteur(true);
    FClient = Interlocuteur(connecteurClient);
    FClient->ActiverConnecteur(true);
    ::AttendreQue(FAttente, [&] { return PremiereImage(*FClient) && PremiereImage(*FServeur); });
    FImage = PremiereImage(*FClient);
    FImage->ChargerProxies(nullptr);
    // Calls under a session travel over a keyed channel only.
    const TBytes cle(32, 0x17);
    DefinirCleCanalOuErreur(PremiereImage(*FServeur), cle);
    DefinirCleCanalOuErreur(FImage, cle);

    // Bound to the caller its calls come from, as a login binds it.
    const TypeIdSession idSession = NouveauGuid();
    FSessionsRelais->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
        TypeVersion{2026, 2, 6}, u"console", true, TGUID(), false, idSession, NouveauGuid(),
        FImage->GetIdentifiant(), nullptr, static_cast<uint8_t>(TypeStatutConnexion::DemandeModif),
        static_cast<uint8_t>(TypeStatutConnexion::AutoriseModif), 0, kIdentAdministrateurAnonyme,
        PL_Vesk, ML_ModeAdministratif, false, 0);
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSessionsUtilisateurs::IID,
                                                       FSessionsConsole);
    FSessionsConsole->GetAccesseurSessionCourante()->SetSessionCourante(
        CreerReference<ISessionUtilisateur, TSessionUtilisateur>(
            gsClientExecutable, idSession, TGUID(), std::vector<IPtr<IInterface>>{}, TGUID(),
            CreerPossede<TQuiAdminServeur>(5u), TypeDescripteurSession{},
            std::vector<IPtr<IRemplisseurSessionUtilisateur>>{}, 0, uint8_t{0}));
    Distant = FImage->GetListeProxies().TryGetService<IServiceSystemeFichiersADistance>();
  }

  ~TBancSystemeFichiersDistant() {
    Distant = nullptr;
    FImage->DechargerProxies(nullptr);
    FImage = nullptr;
    FSessionsConsole->GetAccesseurSessionCourante()->SetSessionCourante(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
    FServeur->GetListeProxies().Vider();
    for (const auto& interlocuteur : {FClient, FServeur}) {
      const IPtr<IConnecteurInterlocuteur> connecteur = interlocuteur->GetConnecteur();
      interlocuteur->Fermer();
      if (const auto service = Supports<IConnecteurServiceCommunication>(connecteur))
        service->Detacher();
    }
    FSessionsRelais->Vider();
  }

  // Runs the application (both ends, the worker threads' completions) until AFini holds.
  template <class F>
  void AttendreQue(F AFini) {
    ::AttendreQue(FAttente, std::move(AFini));
  }

  IPtr<IServiceSystemeFichiersADistance> Distant;

 private:
  static IPtr<IInterlocuteur> PremiereImage(TInterlocuteur& AInterlocuteur) {
    for (const IPtr<IInterlocuteur>& interlocuteur : AInterlocuteur.GetInterlocuteursAccessibles())
      if (interlocuteur->EstImage()) return interlocuteur;
    return nullptr;
  }
  static IPtr<IInformationApplication> Information(TypeGenreApplicationVesk AGenre) {
    return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        TypeProduitMorvane::PKW_QOV, AGenre, TypeVersion{2026, 2, 6}, TypePlateforme::win64,
        TypePaysDistribution::FRANCE);
  }
  static IPtr<IGestionSessionsUtilisateurs> Sessions(TypeGenreApplicationVesk AGenre) {
    return CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
        Information(AGenre), CreerGestionSessionCourante(),
        CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 0,
        nullptr);
  }
  IPtr<TInterlocuteurServiceCommunication> Interlocuteur(
      const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
    return CreerReference<TInterlocuteurServiceCommunication>(3, AConnecteur, nullptr, false,
                                                              nullptr, nullptr);
  }

  static inline int GNumero = 0;
  // One for the process: its end stops the application's idle services for good.
  static inline const IPtr<IAttente> FAttente{
      CreerReference<IAttente, TAttenteApplicationConsole>()};
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique{
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr)};
  const IPtr<IGestionSessionsUtilisateurs> FSessionsRelais =
      Sessions(TypeGenreApplicationVesk::GAI_Vevezo);
  const IPtr<IGestionSessionsUtilisateurs> FSessionsConsole =
      Sessions(TypeGenreApplicationVesk::GAI_AdminVevezo);
  IPtr<TInterlocuteurServiceCommunication> FServeur;
  IPtr<TInterlocuteurServiceCommunication> FClient;
  IPtr<IInterlocuteur> FImage;
};
