#pragma once

// A signalled managed server in the test's process, on the offscreen loop with the manual clock:
// the relay entity's own operations answered minimally, a lock and subscribers that write what
// they are told to a journal, the idle services run at each idle turn of the loop (the channel's
// events reach the main thread there), and bounded waits on the loop.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotifieurCSAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASGestionUtilisateurs.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "console/application/ApplicationAdminServeur.h"
#include "console/application/FabriqueConnecteursServicesCommunication.h"
#include "console/application/GestionServeurAdministreSignale.h"
#include "console/coquille/VerrouillageAdminAS.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/ClientSvcMajInerte.h"
#include "tools/appels/BoucleAppels.h"

using TJournalServeurSignale = std::vector<std::string>;

// The relay entity's operations that the page engine and the server bar ask, answered minimally.
class TServeurAdministreSignaleEssai final : public TGestionServeurAdministreSignale {
 public:
  KZ_CLASSE(TServeurAdministreSignaleEssai, TGestionServeurAdministreSignale)
  TServeurAdministreSignaleEssai(IPtr<IFabriqueConnecteursServicesCommunication> AFabrique,
                                 IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
                                 IPtr<IGestionTraitementDiffere> AGestion,
                                 IPtr<IInformationApplication> AInformationDeclaree,
                                 IPtr<IClientSvcMaj> AClientMiseAJour, IPtr<IAttente> AAttente,
                                 IPtr<IRefJsonObject> AInfoProtection,
                                 StringView ANomContexte = u"")
      : TGestionServeurAdministreSignale(
            std::move(AFabrique), u"Serveur", ANomContexte, std::move(AVerrouillage),
            std::move(AGestion), std::move(AInformationDeclaree), std::move(AClientMiseAJour),
            false, u"Relais", u"RelaisGrand", TypeGenreApplicationVesk::GAI_Vevezo,
            std::move(AAttente), std::move(AInfoProtection)) {}

  std::array<bool, 3> Indicateurs{true, true, true};
  uint8_t EtatConnexion = 0;

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
  // The administrators' sessions and rights, as the relay's own entity registers them.
  void EnregistrerFabriquesSessions() override {
    GetSessions()->AjouterInstanciateurQui(CreerReference<TInstanciateurQuiAdministratifAS>());
    GetSessions()->AjouterInstanciateurQui(CreerReference<TInstanciateurQuiAdminServeurAnonyme>());
    GetSessions()->AjouterRemplisseur(CreerReference<TRemplisseurSessionAdministratifAS>());
    GetSessions()->AjouterRemplisseur(CreerReference<TRemplisseurSessionAdminServeurAnonyme>());
  }
  void MettreAJourActionConnexion(TObject*) override {}
  void ExecuterActionConnexion(TObject*) override {}
  std::array<bool, 3> GetIndicateursPublication() override { return Indicateurs; }
  uint8_t GetCodeAcces() override { return 0; }
  uint8_t GetEtatConnexionServeurPrincipal() override { return EtatConnexion; }
  String GetTexteAccesRefuse() override { return {}; }
  String GetTexteAccesRefuseLocal() override { return {}; }
  String GetLibelleActionService(uint8_t AGenre) override {
    return u"service " + String(1, static_cast<char16_t>(u'0' + AGenre));
  }
  TypeParamGestionServiceWindows GetParametresServiceWindows() override {
    TypeParamGestionServiceWindows service;
    service.NomApplication = u"VevezoQov";
    service.Identifiant = GetIdentifiantServiceWindows();
    service.Executable = GetCheminExe();
    // The relay's execution context, which the service starts it in.
    service.LigneDeCommande = GetNomContexte();
    return service;
  }
};

// The console's lock as the entities reach it: "connexion 1", "connexion 0", "verrou 1" ...; a
// disconnected entity is locked, as the console's lock does.
class TVerrouillageServeurEssai final
    : public TImplemente<TObjetInterfacable, IVerrouillageAdministrationAuthentification,
                         IVerrouillageAdminAS> {
 public:
  KZ_CLASSE(TVerrouillageServeurEssai, TObjetInterfacable)
  explicit TVerrouillageServeurEssai(TJournalServeurSignale& AJournal)
      : TImplemente(true), FJournal(AJournal) {}

  bool EstVerrouille() override { return Verrouille; }
  void SetVerrouille(bool AVerrou) override { ChangerVerrouillage(AVerrou); }
  void Verrouiller() override { ChangerVerrouillage(true); }
  void ChangerVerrouillage(bool AVerrou) override {
    Verrouille = AVerrou;
    FJournal.push_back(std::string("verrou ") + (AVerrou ? "1" : "0"));
    FEvenement->GetInvocateur()(AVerrou);
  }
  int32_t GetDelai() override { return 0; }
  void SetDelai(int32_t) override {}
  void ActiverVerrouillageAuto(bool) override {}
  TDateTime Echeance() override { return {}; }
  // The console lock's two pictures, as on screen.
  void InitialiserBoutonVerrou(TKzFlatBoutonImage& ABouton) override {
    ABouton.SetGlyphes(C_icon_lock, C_icon_unlock, clNone, clNone);
  }
  void MettreAJourBoutonVerrou(TKzFlatBoutonImage&) override {}
  IPtr<IInvocateurMultipleDelegue<void(bool)>> GetEvenementChangementVerrouillage() override {
    return FEvenement;
  }
  void VerrouillerServeur(const IPtr<IInterface>& AEntite, bool AVerrou) override {
    if (const IPtr<IEntiteVerrouillable> entite = As<IEntiteVerrouillable>(AEntite))
      entite->SetVerrouille(AVerrou);
    ChangerVerrouillage(AVerrou);
  }
  void SurConnexionServeur(const IPtr<IInterface>& AEntite, bool AConnecte) override {
    FJournal.push_back(std::string("connexion ") + (AConnecte ? "1" : "0"));
    if (!AConnecte) VerrouillerServeur(AEntite, true);
  }

  bool Verrouille = true;

 private:
  TJournalServeurSignale& FJournal;
  IPtr<IInvocateurMultipleDelegue<void(bool)>> FEvenement{
      CreerReference<IInvocateurMultipleDelegue<void(bool)>,
                     TObjInvocateurMultiplePtrMethode<void(bool)>>(geiAbandonner)};
};

// The entity's subscribers: "état", "libellés", "délogin", "base prête", "login".
class TAbonneServeurSignaleEssai final
    : public TImplemente<TObjetInterfacable, IAbonneGestionServeurAdministre,
                         IAbonneEvenementLoginServeurAdministre> {
 public:
  explicit TAbonneServeurSignaleEssai(TJournalServeurSignale& AJournal)
      : TImplemente(true), FJournal(AJournal) {}

  void SurSignalement(const IPtr<IInterface>&) override { FJournal.push_back("signalement"); }
  void SurChangementEtat(const IPtr<IInterface>&) override { FJournal.push_back("état"); }
  void SurModificationLibelles(const IPtr<IInterface>&) override { FJournal.push_back("libellés"); }
  void SurMemorisationLogin(const TypeLoginOffusque&) override {
    FJournal.push_back("mémorisation login");
  }
  void SurServeurBaseUtilisateursPret() override { FJournal.push_back("base prête"); }
  void SurReussiteLogin(const TypeLoginOffusque&, const TGUID&, uint32_t) override {
    FJournal.push_back("login");
  }
  void SurDeLogin(bool) override { FJournal.push_back("délogin"); }

 private:
  TJournalServeurSignale& FJournal;
};

// The console's identity: the console of the relay's build.
inline IPtr<IInformationApplication> InformationConsoleEssai(const TypeVersion& AVersion) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"ADMINVEVEZO", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
}

// The relay as the registry declares it: the relay's build, or that build with AVersion.
inline IPtr<IInformationApplication> InformationRelaisDeclaree(
    const TypeVersion* AVersion = nullptr) {
  const auto construit =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, true,
          TypePaysDistribution::FRANCE, kSourceEnvironnementVariable);
  if (!AVersion) return construit;
  return CreerReference<IInformationApplication, TInformationApplication>(
      construit->GetNomApplication(), construit->GetProduit(), construit->GetGenreApplication(),
      *AVersion, construit->GetPlateforme(), construit->GetPaysDistribution(),
      kSourceEnvironnementAucune);
}

class ServeurAdministreSignaleEssai : public TEtapesModalesEssai, public THorlogeBoucleEssai {
 protected:
  static constexpr int kDelaiMs = 60000;

  // The remote calls' units, once for the process; their declarations again for each suite, since
  // a test of the application before may have dropped them with the application's end.
  static void SetUpTestSuite() {
    static const TModulesProgramme modules{ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
                                           ModuleOptions, ModuleSecurite,   ModuleCommunication};
    ModuleCommunication.Initialiser();
    Declarer();
  }

  ServeurAdministreSignaleEssai() {
    // The idle services at each idle turn of the loop, as the GUI application base runs them.
    CreerComposant<TApplicationEvents>(Application())->OnIdle =
        TIdleEvent(this, &ServeurAdministreSignaleEssai::SurInactivite);
  }
  ~ServeurAdministreSignaleEssai() override {
    if (FServeur) {
      FServeur->GetInvocateurAbonnes()->Retirer(FAbonne);
      FServeur->GetInvocateurEvenementsLogin()->Retirer(FAbonne);
    }
    FServeur = nullptr;
    FGestion->Arreter();
    Application()->ProcessMessages();
    TServicesApplication::Reinitialiser();
  }

  // The entity on AFabrique, declared with AInformationDeclaree (by default the relay's build),
  // waiting through AAttente (by default the loop's); the console's identity is the relay's
  // build's console.
  void Creer(IPtr<IFabriqueConnecteursServicesCommunication> AFabrique,
             IPtr<IInformationApplication> AInformationDeclaree = InformationRelaisDeclaree(),
             IPtr<IAttente> AAttente = nullptr) {
    const TypeVersion version = InformationRelaisDeclaree()->GetVersionApplication();
    FServeur = CreerEntiteAdministrable<TServeurAdministreSignaleEssai>(
        std::move(AFabrique), FVerrouillage, FGestion, std::move(AInformationDeclaree),
        FClientMiseAJour, AAttente ? std::move(AAttente) : FAttente,
        TUtilitaireInfoProtection::ConstruireInfoStd(*InformationConsoleEssai(version)));
    FServeur->GetInvocateurAbonnes()->Ajouter(FAbonne);
    FServeur->GetInvocateurEvenementsLogin()->Ajouter(FAbonne);
  }
  static IPtr<IFabriqueConnecteursServicesCommunication> FabriqueLocale(
      const std::string& ASocket) {
    return CreerReference<IFabriqueConnecteursServicesCommunication,
                          TFabriqueConnecteursClientsTubesNommes>(DepuisUtf8(ASocket));
  }
  static IPtr<IFabriqueConnecteursServicesCommunication> FabriqueTcp(
      const TAdresseSocket& AAdresse) {
    return CreerReference<IFabriqueConnecteursServicesCommunication,
                          TFabriqueConnecteursClientsSockets>(AAdresse);
  }

  // True once ACondition holds, the loop running meanwhile; false after ADelaiMs of real time.
  bool AttendreQue(const std::function<bool()>& ACondition, int ADelaiMs = kDelaiMs) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    bool atteinte = false;
    ::AttendreQue(
        FAttente,
        [&] {
          atteinte = ACondition();
          return atteinte || std::chrono::steady_clock::now() > limite;
        },
        100);
    return atteinte;
  }
  // The console's clock moved, then the idle services once: the reconnection's turn.
  void Avancer(int64_t AMs) {
    Attendre(AMs);
    TServicesApplication::Invoquer(dsiIdle);
  }
  size_t Compter(const std::string& ALigne) const {
    size_t nombre = 0;
    for (const std::string& ligne : FJournal) nombre += ligne == ALigne;
    return nombre;
  }

  // Before the services below register: a test before this one may have stopped them.
  const bool FServicesReinitialises = (TServicesApplication::Reinitialiser(), true);
  TJournalServeurSignale FJournal;
  IPtr<IAttente> FAttente{CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle)};
  IPtr<IGestionTraitementDiffere> FGestion{
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
          [] { return Application()->GetTerminated(); })};
  IPtr<TVerrouillageServeurEssai> FVerrouillage{
      CreerReference<TVerrouillageServeurEssai>(FJournal)};
  IPtr<IClientSvcMaj> FClientMiseAJour{CreerReference<IClientSvcMaj, TClientSvcMajInerte>()};
  IPtr<IInterface> FAbonne{
      CreerReference<IAbonneGestionServeurAdministre, TAbonneServeurSignaleEssai>(FJournal)};
  IPtr<TServeurAdministreSignaleEssai> FServeur;

 private:
  // What the relay sends the console, and the relay's services it calls.
  static void Declarer() {
    // The exceptions' registry outlives the modules: once for the process.
    static const bool exceptions = [] {
      EnregistrerExceptionsAuthentification();
      EnregistrerErreursServeur();
      return true;
    }();
    (void)exceptions;
    DeclarerClassesRecuesConsole();
    TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
    TRegistreServicesInvocables::Enregistrer<IServiceASGestionUtilisateurs>();
    TRegistreServicesInvocables::Enregistrer<IServiceAdministrationApplicatifServeur>();
    TRegistreServicesInvocables::Enregistrer<INotifieurCSAdministrationApplicatifServeur>();
  }
  void SurInactivite(TObject*, bool& ADone) {
    ADone = TServicesApplication::Invoquer(dsiIdle) && ADone;
  }
};
