/*
 * Runs the graphical update client against a low-level client that records its calls and a message
 * handler that answers from a queue, with no service involved. A test sets the answers and errors
 * on these two objects, starts a run on a fresh client, then compares the questions shown, the
 * calls made and the result. One test goes through a table of situations, one raises each kind of
 * error at each operation, and the last looks at the HTML error dialog. The message handler is
 * registered process-wide for the life of the fixture.
 */
#include "console/coquille/ClientSvcMajGraphique.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"
#include "console/coquille/FrameAfficHtml.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

const TypeVersion kVersionPropre{2026, 2, 6, 3};
// Differs from kVersionPropre only in its fourth number, 200 against 3. In the table that
// difference alone turns an automatic run that installs 2026.2.7.1 into one that stops before
// asking whether it is downloaded.
const TypeVersion kVersionPreliminaire{2026, 2, 6, 200};
// Newer than kVersionPropre by its third number. A run whose own version equals it is told that it
// already has the latest.
const TypeVersion kDerniere{2026, 2, 7, 1};

// The low-level client of a run: answers as the test sets it, records each operation the run
// asks of it, and raises at the operation the test names.
class TClientBasNiveauEnregistreur final
    : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
 public:
  TClientBasNiveauEnregistreur() : TImplemente(true) {}

  // Builds a new object from Propre at each call, so a test can change the program's own version
  // between runs.
  IPtr<IInformationApplication> GetInformationApplication() override {
    return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, Propre,
        TypePlateforme::win64, TypePaysDistribution::FRANCE);
  }
  // Only the update-at-start flag varies; the other settings are the same for every run.
  TypeParamClientSvcMaj GetParametres() override { return {{osmMajAutomatique}, 0, MajDemarrage}; }
  void SetParametres(const TypeParamClientSvcMaj&) override { Noter("SetParametres"); }
  bool EstConnecte() override { return true; }
  bool EstLanceEnModeMaj() override { return false; }
  TypeVersion GetVersionCible() override { return Cible; }
  // The version is part of the recorded text, as in "Cible 2026.2.7.1", so a wrong target shows up
  // in the list of calls. Cible keeps its value from one run to the next, as the tests do not
  // reset it.
  void SetVersionCible(const TypeVersion& AVersion) override {
    Noter("Cible " + EnUtf8(AVersion.EnChaine()));
    Cible = AVersion;
  }
  bool GetNotificationMajProgrammee() override { return false; }
  void SetNotificationMajProgrammee(bool AValeur) override {
    Noter(AValeur ? "Programmee oui" : "Programmee non");
  }
  bool ArretPourMajDemande() override { return ArretDemande; }
  // The recorded text tells a forced search from an ordinary one, but both use the same method
  // name, so one entry in Erreurs makes either of them fail.
  TypeVersion ChercherDerniereVersion(bool AForcerInterrogation) override {
    Noter(AForcerInterrogation ? "Chercher forcee" : "Chercher", "ChercherDerniereVersion");
    return Derniere;
  }
  // Answers from Disponible whatever version is asked, and a recorded download does not change
  // that answer.
  bool VersionDisponible(const TypeVersion&) override {
    Noter("Disponible", "VersionDisponible");
    return Disponible;
  }
  void TelechargerVersion(const TypeVersion& AVersion) override {
    Noter("Telecharger " + EnUtf8(AVersion.EnChaine()), "TelechargerVersion");
  }
  // The count excludes the running program itself: 0 lets the installation go ahead without a
  // question, while 2 brings up the one about stopping the others.
  int32_t NombreAutresClientsDeMemeExecutable() override {
    Noter("Autres", "NombreAutresClientsDeMemeExecutable");
    return AutresInstances;
  }
  void InstallerVersion(const TypeVersion& AVersion) override {
    Noter("Installer " + EnUtf8(AVersion.EnChaine()), "InstallerVersion");
  }
  // These four answers are fixed and leave no entry in Appels, so the comparisons cannot show
  // whether a run asked for them.
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const String&) override { return true; }
  String GetJournal(const String&, int32_t) override { return {}; }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  String LaVersionEstInstallee(const TypeVersion&) override {
    Noter("LaVersionEstInstallee", "LaVersionEstInstallee");
    return CheminInstalle;
  }
  String InstallerVersionMajeure(const TypeVersion&) override {
    Noter("InstallerVersionMajeure", "InstallerVersionMajeure");
    return CheminMajeure;
  }
  // An empty reason means the stop is possible. The output is written in both cases, so a reason
  // left by an earlier call cannot survive.
  bool ArretPossiblePourMaj(String& ARaisonRefus) override {
    Noter("ArretPossible", "ArretPossiblePourMaj");
    ARaisonRefus = RaisonRefus;
    return RaisonRefus.empty();
  }
  void Demarrer() override {}
  void Arreter() override {}
  void Connecter() override {}
  // Answers that nothing is scheduled and leaves the output arguments as the caller passed them.
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}

  TypeVersion Propre = kVersionPropre;
  TypeVersion Derniere = kDerniere;
  TypeVersion Cible;
  bool MajDemarrage = true;
  bool Disponible = false;
  int32_t AutresInstances = 0;
  String RaisonRefus;
  bool ArretDemande = false;
  String CheminInstalle;
  String CheminMajeure;
  // Keyed by the bare method name that Noter receives, not by the recorded text:
  // "InstallerVersion" is a key, "Installer 2026.2.7.1" is not.
  std::map<std::string, std::function<void()>> Erreurs;
  std::vector<std::string> Appels;

 private:
  // Recording comes before raising, so an operation that fails still appears in Appels. Calls
  // noted without a method name look up the empty key, which the tests do not set, and therefore
  // do not raise.
  void Noter(std::string AAppel, const char* AMethode = "") {
    Appels.push_back(std::move(AAppel));
    if (const auto erreur = Erreurs.find(AMethode); erreur != Erreurs.end()) erreur->second();
  }
};

// The messages of a run: "?" before a question, "!" before a message, answered from the queue
// (No once it is empty).
class TMessagesRepondus final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesRepondus() : TImplemente(true) {}
  int32_t AfficherMessage(bool, StringView AMessage, StringView, uint8_t AGenre, uint16_t, void*,
                          bool, bool, uint8_t, uint8_t) override {
    const bool question = AGenre == kGenreMessageConfirmation;
    Messages.push_back((question ? "?" : "!") + EnUtf8(AMessage));
    // A plain message returns before the queue is touched, so the answers match the questions
    // alone, in order, however many messages come between them.
    if (!question) return mrOk;
    if (Reponses.empty()) return mrNo;
    const bool oui = Reponses.front();
    Reponses.pop_front();
    return oui ? mrYes : mrNo;
  }
  int32_t AfficherMessageAvecDelai(StringView, StringView, int32_t, uint8_t, uint16_t, uint8_t,
                                   uint8_t, uint8_t) override {
    return 0;
  }
  bool GetOption() override { return false; }

  std::vector<std::string> Messages;
  std::deque<bool> Reponses;
};

class ClientSvcMajGraphique : public TFichesConsoleEssai {
 protected:
  ClientSvcMajGraphique() {
    // The dictionary is static, so this handler serves whatever client is created afterwards. It
    // must be in place before a run starts, for its messages to reach the queue of answers.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(FMessages)));
  }
  ~ClientSvcMajGraphique() override {
    // Without this removal the dictionary would keep this test's handler after the fixture is
    // gone, and the next test in the process would find it.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // Each run gets a new client, so nothing held by the client itself passes to the next run;
  // FBasNiveau is shared and must be set again by the test.
  IPtr<TClientSvcMajGraphiqueSecondaire> Client() {
    return CreerReference<TClientSvcMajGraphiqueSecondaire>(
        IPtr<IClientBasNiveauSvcMaj>(FBasNiveau));
  }
  // The HTML error dialog a step finds open, read, then closed.
  void FermerErreurHtml() {
    // Two empty steps leave the loop time to open the dialog before the third step searches for
    // it. Call this before the run, since the run does not return until the dialog is closed.
    Plus([] {});
    Plus([] {});
    Plus([this] {
      auto* boite = FicheOuverte<TKzBoiteDeDialogueGenerale>();
      ASSERT_NE(boite, nullptr);
      auto* frame = dynamic_cast<TFrameAfficHtml*>(boite->GetControle());
      ASSERT_NE(frame, nullptr);
      // Written into the same list as the messages, with "#" as its mark, so that one comparison
      // also checks that the dialog came after the question.
      FMessages->Messages.push_back("#" + EnUtf8(boite->GetCaption()) + "|" +
                                    EnUtf8(frame->MessageErreurComp->GetCaption()));
      Cliquer(*boite->GetBouton(KzBFermer));
    });
  }

  IPtr<TClientBasNiveauEnregistreur> FBasNiveau = CreerReference<TClientBasNiveauEnregistreur>();
  IPtr<TMessagesRepondus> FMessages = CreerReference<TMessagesRepondus>();
};

using Lignes = std::vector<std::string>;

// The leading "?" is the mark added by the message handler. Expectations that put the connection
// sentence first drop it with substr(1) and add it again in front of the whole.
const std::string kTelecharger = "?Voulez-vous télécharger et installer une version plus récente ?";
const std::string kInstaller =
    "?Une version plus récente est disponible. Voulez-vous l'installer ?";
// Has no mark because it is only the start of a question: the full text is "?", this sentence with
// its line break, then the download question.
const std::string kConnexion = "Cette version ne vous permet pas de vous connecter.\r\n";

}  // namespace

// (run, automatic, MajDemarrage, downloaded, stop refused, other instances, current and asked
// versions, connection possible, stop already asked, answers) → questions, calls, result.
TEST_F(ClientSvcMajGraphique, RunsAskBeforeInstallingAndNeverAfterAStopWasAsked) {
  // The rows are filled by position, so a field added or moved here shifts the values of every
  // row.
  const struct {
    const char* Cas;
    bool Derniere;  // LancerMajDerniereVersion, else LancerMajVersion of kDerniere's release
    bool Automatique;
    bool MajDemarrage;
    bool Disponible;
    // Becomes RaisonRefus of the low-level client: empty lets the stop through, anything else must
    // be shown as a message in place of the question.
    const char16_t* RaisonRefus;
    int32_t Autres;
    TypeVersion Propre;
    // Read only by the runs that ask for a given version; the rows for the latest version leave it
    // empty.
    TypeVersion Demandee;
    bool Connexion;
    bool ArretDemande;
    // Leftover answers are not checked. Some rows supply a yes although no question is expected,
    // so a question asked by mistake would be accepted and would show in both Messages and Appels.
    std::deque<bool> Reponses;
    Lignes Messages;
    Lignes Appels;
    // True only in the two rows where a stop was already asked. Refusals, failures to stop and
    // completed installations all give false.
    bool Resultat;
  } cas[] = {
      {"latest, downloaded then installed",
       true,
       false,
       true,
       false,
       u"",
       0,
       kVersionPropre,
       {},
       true,
       false,
       {true},
       {kTelecharger},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible",
        "Telecharger 2026.2.7.1", "Autres", "Installer 2026.2.7.1", "Programmee oui"},
       false},
      {"latest already downloaded",
       true,
       false,
       true,
       true,
       u"",
       0,
       kVersionPropre,
       {},
       true,
       false,
       {true},
       {kInstaller},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible", "Autres",
        "Installer 2026.2.7.1", "Programmee oui"},
       false},
      {"latest refused",
       true,
       false,
       true,
       false,
       u"",
       0,
       kVersionPropre,
       {},
       true,
       false,
       {false},
       {kTelecharger},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible", "Programmee oui"},
       false},
      {"latest with other instances kept",
       true,
       false,
       true,
       false,
       u"",
       2,
       kVersionPropre,
       {},
       true,
       false,
       {true, false},
       {kTelecharger,
        "?QOV est lancé plusieurs fois. Acceptez-vous l'arrêt des autres "
        "processus pour mise à jour ?"},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible",
        "Telecharger 2026.2.7.1", "Autres", "Programmee oui"},
       false},
      {"latest at the same version",
       true,
       false,
       true,
       false,
       u"",
       0,
       kDerniere,
       {},
       true,
       false,
       {},
       {"!Vous disposez déjà de la dernière version."},
       {"Chercher forcee", "Cible 2026.2.7.1", "Programmee oui"},
       false},
      {"latest while the program cannot stop",
       true,
       false,
       true,
       false,
       u"Une saisie est en cours.",
       0,
       kVersionPropre,
       {},
       true,
       false,
       {true},
       {"!Une saisie est en cours."},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible", "Programmee oui"},
       false},
      {"latest, automatic without update at start",
       true,
       true,
       false,
       false,
       u"",
       0,
       kVersionPropre,
       {},
       true,
       false,
       {true},
       {},
       {"Chercher", "Cible 2026.2.7.1", "Programmee oui"},
       false},
      {"latest, automatic with update at start",
       true,
       true,
       true,
       false,
       u"",
       0,
       kVersionPropre,
       {},
       true,
       false,
       {false},
       {kTelecharger},
       {"Chercher", "Cible 2026.2.7.1", "Disponible", "ArretPossible", "Programmee oui"},
       false},
      {"latest after a stop was asked",
       true,
       false,
       true,
       false,
       u"",
       0,
       kVersionPropre,
       {},
       true,
       true,
       {true},
       {},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible"},
       true},
      {"version, interactive",
       false,
       false,
       false,
       false,
       u"",
       0,
       kVersionPropre,
       {2026, 2, 7},
       true,
       false,
       {true},
       {kTelecharger},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible",
        "Telecharger 2026.2.7.1", "Autres", "Installer 2026.2.7.1", "Programmee oui"},
       false},
      {"version, automatic, not downloaded",
       false,
       true,
       true,
       false,
       u"",
       0,
       kVersionPropre,
       {2026, 2, 7},
       true,
       false,
       {true},
       {},
       {"Chercher", "Cible 2026.2.7.1", "Disponible", "ArretPossible"},
       false},
      {"version, automatic, downloaded",
       false,
       true,
       true,
       true,
       u"",
       0,
       kVersionPropre,
       {2026, 2, 7},
       true,
       false,
       {true},
       {kInstaller},
       {"Chercher", "Cible 2026.2.7.1", "Disponible", "ArretPossible", "Autres",
        "Installer 2026.2.7.1", "Programmee oui"},
       false},
      {"version, automatic, no connection possible",
       false,
       true,
       false,
       false,
       u"",
       0,
       kVersionPropre,
       {2026, 2, 7},
       false,
       false,
       {false},
       {"?" + kConnexion + kTelecharger.substr(1)},
       {"Chercher", "Cible 2026.2.7.1", "Disponible", "ArretPossible", "Programmee oui"},
       false},
      {"preliminary version asked of a release",
       false,
       false,
       true,
       false,
       u"",
       0,
       kVersionPropre,
       {2026, 2, 7, 200},
       true,
       false,
       {true},
       {"!Vous disposez déjà de la dernière version."},
       {"Cible 2026.2.7.200", "Programmee non"},
       false},
      {"release asked of a preliminary version",
       false,
       true,
       true,
       true,
       u"",
       0,
       kVersionPreliminaire,
       {2026, 2, 7},
       true,
       false,
       {true},
       {},
       {"Chercher", "Cible 2026.2.7.1", "Programmee non"},
       false},
      {"version after a stop was asked",
       false,
       false,
       true,
       false,
       u"",
       0,
       kVersionPropre,
       {2026, 2, 7},
       false,
       true,
       {true},
       {},
       {"Chercher forcee", "Cible 2026.2.7.1", "Disponible", "ArretPossible"},
       true},
  };
  // FBasNiveau and FMessages live through the whole table, so each pass sets every varying input
  // again and empties both records. Derniere is left alone and stays at kDerniere.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    FBasNiveau->Appels.clear();
    FBasNiveau->MajDemarrage = c.MajDemarrage;
    FBasNiveau->Disponible = c.Disponible;
    FBasNiveau->RaisonRefus = c.RaisonRefus;
    FBasNiveau->AutresInstances = c.Autres;
    FBasNiveau->Propre = c.Propre;
    FBasNiveau->ArretDemande = c.ArretDemande;
    FMessages->Messages.clear();
    FMessages->Reponses = c.Reponses;
    // With two other instances and the answers yes then no, the run downloads 2026.2.7.1, counts
    // the others, asks about stopping them and gives up: the calls hold "Telecharger" but no
    // "Installer", and still end with "Programmee oui".
    const bool resultat = c.Derniere
                              ? Client()->LancerMajDerniereVersion(c.Automatique)
                              : Client()->LancerMajVersion(c.Demandee, c.Connexion, c.Automatique);
    EXPECT_EQ(resultat, c.Resultat);
    EXPECT_EQ(FMessages->Messages, c.Messages);
    // Compares the whole list in order. This also proves absences: after a stop was asked there is
    // no "Programmee" entry at all, and an automatic run for a version not yet downloaded ends at
    // "ArretPossible".
    EXPECT_EQ(FBasNiveau->Appels, c.Appels);
  }
}

// Each kind of error at each call of both stretches, in both modes and both runs: none escapes,
// an interactive search tells its failure, the scheduled update is untouched after a failed
// search and allowed again after a failed installation.
TEST_F(ClientSvcMajGraphique, ErrorsOfEitherStretchNeverReachTheCaller) {
  // Each entry throws when called, from inside Noter. The text of the "abandon" error appears in
  // no expectation below, because that kind must end the run without a word.
  const std::map<std::string, std::function<void()>> genres = {
      {"abandon",
       [] {
         throw EAbort(
             u"La connexion avec le service de mise à jour n'est pas "
             u"établie.");
       }},
      {"mime",
       [] {
         throw EResultat(IPtr<IResultat>(
             CreerReference<IErreur, TSvcMajErreurTypeMimeNonValide>(u"text/html", u"<p>Proxy</p>")
                 .get()));
       }},
      {"autre", [] { throw Exception(u"Panne du service"); }},
  };
  const std::string mime = "Le Type Mime n'est pas valide : text/html";
  // Two kinds of run, two modes, five operations and three errors make 60 runs, each named by the
  // trace below when it fails.
  for (const bool derniere : {true, false})
    for (const bool automatique : {false, true})
      for (const char* methode :
           {"ChercherDerniereVersion", "VersionDisponible", "TelechargerVersion",
            "NombreAutresClientsDeMemeExecutable", "InstallerVersion"})
        for (const auto& [genre, lever] : genres) {
          SCOPED_TRACE(std::string(derniere ? "latest " : "version ") +
                       (automatique ? "automatic " : "interactive ") + methode + " " + genre);
          const bool recherche = std::string(methode) == "ChercherDerniereVersion";
          FBasNiveau->Appels.clear();
          // Replaces the whole map, so that exactly one operation fails in each run.
          FBasNiveau->Erreurs = {{methode, lever}};
          // Must be false: an already downloaded version skips the download, and an error set on
          // TelechargerVersion would never be raised.
          FBasNiveau->Disponible = false;
          FBasNiveau->Propre = kVersionPropre;
          // No connection possible: an automatic version run asks too.
          FMessages->Messages.clear();
          // One yes is enough to get past the download question, as AutresInstances stays at 0
          // here and the second question is not asked.
          FMessages->Reponses = {true, true};
          Lignes attendus;
          // A bad MIME type opens the HTML dialog only once the search is over; during the search
          // it is an ordinary message. The closing steps have to be queued now, before the run
          // blocks on the dialog.
          if (genre == "mime" && !recherche) {
            FermerErreurHtml();
            attendus = {"#Mise à jour impossible|Erreur : " + mime};
          } else if (genre != "abandon" && !(recherche && automatique)) {
            attendus = {"!" + (genre == "mime" ? mime : std::string("Panne du service"))};
          }
          // The question comes after the search and the availability check, so an error in either
          // of those prevents it. For the three later operations it has been asked and accepted,
          // and goes in front of the failure.
          if (!recherche && std::string(methode) != "VersionDisponible")
            attendus.insert(attendus.begin(),
                            derniere ? kTelecharger : "?" + kConnexion + kTelecharger.substr(1));
          // Starts at true so that the check below passes only if the run really returned false,
          // and not because an exception skipped the assignment.
          bool resultat = true;
          EXPECT_NO_THROW(
              resultat = derniere ? Client()->LancerMajDerniereVersion(automatique)
                                  : Client()->LancerMajVersion({2026, 2, 7}, false, automatique));
          EXPECT_FALSE(resultat);
          // Fails if queued closing steps are left over, which would otherwise act on the dialog
          // of a later run.
          EXPECT_TRUE(EtapesFinies());
          EXPECT_EQ(FMessages->Messages, attendus);
          const auto& appels = FBasNiveau->Appels;
          // Counts entries instead of comparing the list, because how far the calls go depends on
          // the operation that fails.
          EXPECT_EQ(std::count(appels.begin(), appels.end(), "Programmee oui"), recherche ? 0 : 1);
          EXPECT_EQ(std::count(appels.begin(), appels.end(), "Installer 2026.2.7.1"),
                    std::string(methode) == "InstallerVersion" ? 1 : 0);
        }
  FBasNiveau->Erreurs.clear();
}

TEST_F(ClientSvcMajGraphique, TheInvalidMimeErrorDialogHasOneCloseButtonAndResizes) {
  Plus([] {});
  Plus([] {});
  // Runs while the dialog is open, so everything has to be read here; after the click there is no
  // dialog left to examine.
  Plus([] {
    auto* boite = FicheOuverte<TKzBoiteDeDialogueGenerale>();
    ASSERT_NE(boite, nullptr);
    auto* frame = dynamic_cast<TFrameAfficHtml*>(boite->GetControle());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(boite->GetCaption(), u"Mise à jour impossible");
    EXPECT_EQ(frame->ExplicationErreurComp->GetCaption(),
              u"Un proxy empêche la mise à jour automatique d'MORVANE de fonctionner "
              u"correctement.");
    EXPECT_EQ(frame->MessageErreurComp->GetCaption(),
              u"Erreur : Le Type Mime n'est pas valide : text/html");
    // Compares the whole set, so an additional button fails the test as surely as a missing one.
    EXPECT_EQ(boite->GetBoutons(), TKzBDBoutons{KzBFermer});
    EXPECT_TRUE(boite->GetResizeable());
    Capturer(*boite, "erreur-maj-html", 96);
    Cliquer(*boite->GetBouton(KzBFermer));
  });
  // The content type ends up in the error line checked above, while the HTML body is given markup
  // and a link so that the captured image shows a realistic page.
  FBasNiveau->Erreurs = {{"TelechargerVersion", [] {
                            throw EResultat(IPtr<IResultat>(
                                CreerReference<IErreur, TSvcMajErreurTypeMimeNonValide>(
                                    u"text/html",
                                    u"<h3>Accès refusé</h3><p>Le proxy de l'établissement a "
                                    u"bloqué ce téléchargement.</p><p><a "
                                    u"href=\"https://proxy.lycee.example/aide\">Aide du "
                                    u"proxy</a></p>")
                                    .get()));
                          }}};
  // Disponible is false by default, so this single yes is what takes the run to
  // TelechargerVersion, where the error waits.
  FMessages->Reponses = {true};
  EXPECT_FALSE(Client()->LancerMajDerniereVersion(false));
  EXPECT_TRUE(EtapesFinies());
  FBasNiveau->Erreurs.clear();
}
