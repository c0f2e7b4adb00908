// The application test program (never shipped): a headless common application that writes one
// line on standard output per event of its life, for the tests that run it as a real process.
// Arguments, in any order:
//   echec=<initialisation|execution|finalisation|demarrer|abandon>[+...]
//                           those steps raise (abandon: Demarrer raises EAbort)
//   code=<n>                the program sets the exit code n before its start step
//   attente                 Demarrer waits (Attendre) until the application stops
//   appel                   a worker thread posts a call to the main thread for each line read
//                           on standard input
//   distrib                 reads the ".distrib" file beside the program
//   console                 the console flavour, with an Executer of its own
//   FERMETUREAPPSOEURS ...  the closing of sibling instances (a 300 ms limit)
// "pret" is written once the main loop runs (or the wait of "attente" starts).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/ApplicationCommuneVesk.h"
#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"
#include "CommunProduits/Application/ApplicationVeskConsole.h"
#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Application/JournalEvenements.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

namespace {

// These three interfaces declare no method and differ only in the last byte of their identifier
// (01, 02, 03). They serve purely as distinct keys for registering and removing extensions.
struct IServiceEssaiA : IInterface {
  static constexpr TGUID IID{"{0D6E2C1A-4B8F-4E7A-9C3D-1A2B3C4D5E01}"};
  using Parent = IInterface;
};
struct IServiceEssaiB : IInterface {
  static constexpr TGUID IID{"{0D6E2C1A-4B8F-4E7A-9C3D-1A2B3C4D5E02}"};
  using Parent = IInterface;
};
struct IServiceEssaiC : IInterface {
  static constexpr TGUID IID{"{0D6E2C1A-4B8F-4E7A-9C3D-1A2B3C4D5E03}"};
  using Parent = IInterface;
};

// The text and its line end go out in one write, then the flush: standard output is fully buffered
// on a pipe, so without it a test reading the pipe would wait for lines already written.
void Ligne(const std::string& ALigne) {
  std::fputs((ALigne + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string NomInterface(const TGUID& AGuid) {
  // Built on the first call and searched in order. An extension that should show under its name
  // needs a row here, otherwise its line reads "?".
  static const std::vector<std::pair<TGUID, const char*>> noms = {
      {IInformationApplication::IID, "IInformationApplication"},
      {IContexteExecution::IID, "IContexteExecution"},
      {ISurchargeRepertoiresWindows::IID, "ISurchargeRepertoiresWindows"},
      {IGestionIcu::IID, "IGestionIcu"},
      {IGestionGlobaleEvenements::IID, "IGestionGlobaleEvenements"},
      {IDossierSpecial::IID, "IDossierSpecial"},
      {IListePersistanceParametresApplicatif::IID, "IListePersistanceParametresApplicatif"},
      {IAttente::IID, "IAttente"},
      {IGestionnaireInterlocuteurs::IID, "IGestionnaireInterlocuteurs"},
      {IAdminJournalEvenement::IID, "IAdminJournalEvenement"},
      {IJournalEvenements::IID, "IJournalEvenements"},
      {IServiceEssaiA::IID, "IServiceEssaiA"},
      {IServiceEssaiB::IID, "IServiceEssaiB"},
      {IServiceEssaiC::IID, "IServiceEssaiC"},
  };
  for (const auto& [guid, nom] : noms)
    if (guid == AGuid) return nom;
  return "?";
}

// Both applications keep a reference to these options, not a copy, so the object must outlive
// them; main declares it before either one.
struct TOptions {
  std::string Echec;
  int32_t Code = 0;
  bool Attente = false;
  bool Appel = false;
  bool Distrib = false;
  bool Console = false;
};

// A search inside the whole option text, so "initialisation+finalisation" makes both steps raise.
// It works because no step name is contained in another.
void Lever(const TOptions& AOptions, const char* AEtape) {
  if (AOptions.Echec.find(AEtape) != std::string::npos)
    throw EConvertError(DepuisUtf8(std::string("échec ") + AEtape));
}

IPtr<IContexteExecution> ContexteEssai() {
  return CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, u"Essai");
}

class TObjetEssai final
    : public TImplemente<TObjetInterfacable, IServiceEssaiA, IServiceEssaiB, IServiceEssaiC> {
 public:
  KZ_CLASSE(TObjetEssai, TObjetInterfacable)
  TObjetEssai() : TImplemente(true) {}
};

// A journal that records nothing: only its registration is watched.
class TJournalEssai final : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
 public:
  KZ_CLASSE(TJournalEssai, TObjetInterfacable)
  TJournalEssai() : TImplemente(true) {}

  void AjouterEvenement(const std::vector<String>&, int32_t, const String&) override {}
  void AjouterEvenementObjet(const std::vector<String>&, int32_t,
                             const IPtr<IEvenementJournal>&) override {}
  void SetDecorateur(const IPtr<IDecorateurJournalEvenement>&) override {}
  void SetExtracteur(const IPtr<IExtracteurJournalEvenement>&) override {}
  String GetCheminFichier() override { return String(); }
  String GetJournalTexte(const std::vector<String>&, int32_t) override { return String(); }
  String GetExtractionTexte(const std::vector<String>&) override { return String(); }
  TNoeudXml GetNoeudJournal(const std::vector<String>&, int32_t) override { return {}; }
  String EncadrerValeur(const String& AValeur) override { return AValeur; }
};

// Writes its name on its first run, on every run once the loop has been told to quit, and when
// it is stopped.
class TServiceEssai final : public TServiceVeskNonReentrant {
 public:
  // AQuitte is kept by reference so that the service sees the flag change after its creation; the
  // flag must outlive the service.
  TServiceEssai(std::string ANom, const bool& AQuitte)
      : TServiceVeskNonReentrant(true), FNom(std::move(ANom)), FQuitte(AQuitte) {}

  bool Executer() override {
    // FPremier turns true once the first run is done. Run 1 writes the name, later runs are silent
    // while FQuitte is false, and every run writes again after that.
    if (!FPremier || FQuitte) Ligne(FNom);
    FPremier = true;
    return true;
  }
  void SetActif(bool AActif) override {
    // GetActif is read before the base call changes the state, so only a passage from active to
    // inactive writes the line.
    if (!AActif && GetActif()) Ligne(FNom + " arrêté");
    TServiceVeskNonReentrant::SetActif(AActif);
  }

 private:
  std::string FNom;
  const bool& FQuitte;
  bool FPremier = false;
};

class TConditionArret final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  TConditionArret() : TImplemente(true) {}
  // Never reports the condition as reached: a stop request leaves the wait by an exception, and
  // otherwise the wait goes on.
  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
    (void)AApresTraitements;
    if (AArretDemande) throw CreerExceptionArretApplication();
    return false;
  }
};

class TApplicationEssai final : public TApplicationCommuneVesk {
 public:
  TApplicationEssai(const TOptions& AOptions, const IPtr<IInformationApplication>& AInformation)
      : TApplicationCommuneVesk(AInformation, ContexteEssai(), false), FOptions(AOptions) {}

 protected:
  void Initialiser() override {
    TApplicationCommuneVesk::Initialiser();
    // Subscribes SurFermeture to the closing notification, which is how "fermeture" reaches the
    // output.
    GetGestionGlobaleEvenements(false)
        ->GetGestionnaireInvocateurs()
        ->GetInvocateur<TNotifFermetureApplication>()
        ->Ajouter(TNotifFermetureApplication(this, &TApplicationEssai::SurFermeture));
    // A new object for each identifier. The reverse order is used in Finaliser.
    for (const TGUID& guid : {IServiceEssaiA::IID, IServiceEssaiB::IID, IServiceEssaiC::IID})
      AjouterExtension(guid, IPtr<IInterface>(CreerReference<IServiceEssaiA, TObjetEssai>()));
    // Two services differing by their trigger and by the name they write, so the output tells
    // which trigger ran. Both watch this application's FQuitte.
    TServicesApplication::Ajouter(CreerReference<IServiceVesk, TServiceEssai>("idle", FQuitte),
                                  dsiIdle, psiIndifferent, true);
    TServicesApplication::Ajouter(CreerReference<IServiceVesk, TServiceEssai>("boucle", FQuitte),
                                  dsiBouclePrincApp, psiIndifferent, true);
    // Raised last, so a failing initialisation already has its extensions and services registered
    // and the output shows what becomes of them.
    Lever(FOptions, "initialisation");
  }

  void Demarrer() override {
    // Thrown before the timer is armed or the reader thread started.
    if (FOptions.Echec == "abandon") throw EAbort(u"");
    Lever(FOptions, "demarrer");
    FTimer.SetIntervalle(1000);
    FTimer.SetActif(true);
    if (FOptions.Appel) FLecteur = std::thread([] { LireAppels(); });
    if (FOptions.Attente) {
      Ligne("attente");
      // TConditionArret raises on a stop request, so that exception travels out of Demarrer and
      // the lines below are not reached.
      GetAttente()->Attendre(CreerReference<IConditionFinDAttente, TConditionArret>(), 0);
    }
    Ligne("pret");
  }

  void SurFermeture() { Ligne("fermeture"); }

  void SurQuitterBouclePrincipale() override {
    Ligne("quitter");
    // From here both services write on each run, through the reference they hold. The flag changes
    // after "quitter" is written, so those lines follow it.
    FQuitte = true;
  }

  void Executer() override {
    TApplicationCommuneVesk::Executer();
    // Raised after the base method has returned, not in place of it.
    Lever(FOptions, "execution");
  }

  void Arreter() override {
    // The timer is stopped first so that no "timer" line mixes with the ones below.
    FTimer.SetActif(false);
    Ligne(std::string("Arreter BouclePrincipaleActive=") +
          (TServicesApplication::GetBouclePrincipaleActive() ? "1" : "0"));
    Ligne("Ajouter boucle : " + Refus(dsiBouclePrincApp));
  }

  void Finaliser() override {
    // Tried before the base finalisation, and for the idle trigger, where Arreter tries the main
    // loop one. Each result is written as text, so a refusal does not interrupt the shutdown.
    Ligne("Ajouter idle : " + Refus(dsiIdle));
    for (const TGUID& guid : {IServiceEssaiC::IID, IServiceEssaiB::IID, IServiceEssaiA::IID})
      SupprimerExtension(guid);
    TApplicationCommuneVesk::Finaliser();
    // Raised once the extensions are removed and the base finalisation is complete, so this
    // failure skips none of that work.
    Lever(FOptions, "finalisation");
  }

 private:
  IPtr<IAttente> GetAttente() { return TSingletonDictionnaireExtensions::Get<IAttente>(); }

  // Runs on the reader thread until standard input ends. It is static and touches no member,
  // because the thread is detached by the destructor and may outlive the application.
  static void LireAppels() {
    for (std::string ligne; std::getline(std::cin, ligne);)
      PosterAppelThreadPrincipal([ligne] { Ligne("appel " + ligne); });
  }

  // Turns an attempt to add a service into text: "accepté" when it passes, else the message of the
  // exception raised. Only Exception is caught; another type would go through to the caller.
  std::string Refus(TypeDeclenchementServiceVesk ADeclenchement) {
    try {
      TServicesApplication::Ajouter(CreerReference<IServiceVesk, TServiceEssai>("tard", FQuitte),
                                    ADeclenchement, psiIndifferent, true);
      return "accepté";
    } catch (const Exception& e) {
      return EnUtf8(e.Message());
    }
  }

  const TOptions& FOptions;
  // Lent by reference to the services created here.
  bool FQuitte = false;
  TTimerBoucle FTimer{[] { Ligne("timer"); }};
  std::thread FLecteur;

 public:
  // Destroying a thread object that is still joinable ends the process through std::terminate,
  // hence the detach. Without "appel" the thread was never started and there is nothing to detach.
  ~TApplicationEssai() override {
    // The reader blocks on standard input, which the test closes when it is done.
    if (FLecteur.joinable()) FLecteur.detach();
  }
};

class TApplicationConsoleEssai final : public TApplicationVeskConsole {
 public:
  TApplicationConsoleEssai(const TOptions& AOptions,
                           const IPtr<IInformationApplication>& AInformation)
      : TApplicationVeskConsole(AInformation, ContexteEssai(), false), FOptions(AOptions) {}

 protected:
  void Initialiser() override {
    TApplicationVeskConsole::Initialiser();
    Lever(FOptions, "initialisation");
  }
  // Replaces the console's own execution without calling the base method: the program's whole work
  // is this line and the failure asked for.
  void Executer() override {
    Ligne("executer");
    Lever(FOptions, "execution");
  }
  void Finaliser() override {
    // The base finalisation completes before the requested failure is raised.
    TApplicationVeskConsole::Finaliser();
    Lever(FOptions, "finalisation");
  }

 private:
  const TOptions& FOptions;
};

}  // namespace

int main(int argc, char** argv) {
  AppliquerPolitiqueMemoire();
  // Called before any thread is started here, since a new thread inherits the signal mask of the
  // one that creates it.
  BloquerSignauxArret();
  // Recognised only as the first argument; the test options are then not read at all.
  if (argc > 1 && std::string(argv[1]) == "FERMETUREAPPSOEURS") {
    {
      // The inner block destroys the application before the exit code is read, so a code set
      // during its destruction still counts.
      TApplicationFermetureApplicationSoeurs application(300);
      application.Execute();
    }
    return StatutSortieProcessus(CodeSortieProcessus());
  }
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // The search anchored at position 0 tests a prefix, and 6 is the length of "echec=":
    // "echec=execution" leaves "execution". If the option is repeated, the last one wins.
    if (argument.rfind("echec=", 0) == 0) options.Echec = argument.substr(6);
    // Text that is not a number gives 0, which is treated below as no code asked for.
    if (argument.rfind("code=", 0) == 0) options.Code = std::atoi(argument.c_str() + 5);
    // Accumulated with |= so that a later, different argument does not clear a flag already set.
    options.Attente |= argument == "attente";
    options.Appel |= argument == "appel";
    options.Distrib |= argument == "distrib";
    options.Console |= argument == "console";
  }
  // Installed before an application is constructed, so that its earliest registrations are written
  // too.
  TApplicationVesk::DefinirObservateurExtensions(
      [](bool AAjout, const TGUID& AGuid) { Ligne((AAjout ? "+ " : "- ") + NomInterface(AGuid)); });
  if (options.Code) DefinirCodeSortieProcessus(options.Code);
  const auto information =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, options.Distrib,
          TypePaysDistribution::FRANCE, uint8_t{0});
  try {
    if (options.Console) {
      TApplicationConsoleEssai application(options, information);
      application.Execute();
    } else {
      TApplicationEssai application(options, information);
      // Given before Execute so that the test journal's factory is in place when the application
      // starts.
      application.DefinirFabriqueAdminJournalEvenement([](const IPtr<IDossierSpecial>&) {
        return CreerReference<IAdminJournalEvenement, TJournalEssai>();
      });
      application.Execute();
    }
  } catch (const std::exception& e) {
    // Reached once the application has been destroyed by the unwinding. The result is then 70,
    // whatever exit code was set.
    Ligne("exception " + EnUtf8(MessageException(e)));
    return 70;
  }
  // The application is already destroyed here, as it lives inside the try block.
  return StatutSortieProcessus(CodeSortieProcessus());
}
