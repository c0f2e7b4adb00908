/*
 * Exercises the low-level client of the update service against a scripted fake. Requests go from
 * FClient to FService, which records them as lines of text in Appels(); in the other direction the
 * tests use the Appeler methods of the fake to call the client as the service would. Connecte()
 * leaves the client connected with an empty call log, whereas Creer() followed by Connecter() or
 * Demarrer() is used where connecting is itself under test. Settings live in a file, read back
 * through ContenuFichier(), and delays are measured on FHorloge.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"
#include "tests/CommunProduits/ServicesServeur/MiseAJour/ClientSvcMajEssai.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

// Counts the stops for update and ignores the other notifications, which the interface obliges it
// to implement.
class TAbonneClient : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
 public:
  KZ_CLASSE(TAbonneClient, TObjetInterfacable)
  TAbonneClient() : TImplemente(true) {}
  void SurArretPourMaj() override { ++Arrets; }
  void SurMajProgrammee(TypeProduitMorvane, TypeGenreApplicationVesk, const TypeVersion&, int32_t,
                        TypeNatureDelaiAvantMaj) override {}
  void SurMajAnnulee() override {}
  int Arrets = 0;
};

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ClientBasNiveauSvcMaj : public TEssaiClientSvcMaj {};

using Appels = std::vector<std::string>;

TEST_F(ClientBasNiveauSvcMaj, ReadinessAfterHalfASecondEndsTheConnection) {
  // Readiness at 500 ms is well under the 3000 ms limit, so finishing earlier than that shows that
  // the wait ends on the signal and not on the timeout.
  Service({.DelaiPretAServirMs = 500});
  const int64_t debut = FHorloge.Tick();
  Creer()->Connecter();
  EXPECT_TRUE(FClient->EstConnecte());
  EXPECT_LT(FHorloge.Tick() - debut, 3000);
  EXPECT_EQ(FService->Appels(), Appels{"connexion"});
}

// No service is started. Connecter returns without raising once its wait of about three seconds is
// over, and the failure surfaces at the first request, as an EAbort.
TEST_F(ClientBasNiveauSvcMaj, WithoutServiceConnectingGivesUpAndCallsAbort) {
  const int64_t debut = FHorloge.Tick();
  Creer()->Connecter();
  EXPECT_FALSE(FClient->EstConnecte());
  EXPECT_LE(FHorloge.Tick() - debut, 3001);
  EXPECT_RAISES_MESSAGE(FClient->VersionDisponible({2026, 2, 6}), EAbort,
                        u"La connexion avec le service de mise à jour n'est pas établie.");
}

TEST_F(ClientBasNiveauSvcMaj, SilentServiceLeavesTheClientUnconnected) {
  // The service exists but never reports that it is ready, which must count as no connection.
  Service({.DelaiPretAServirMs = -1});
  Creer()->Connecter();
  EXPECT_FALSE(FClient->EstConnecte());
}

TEST_F(ClientBasNiveauSvcMaj, ReconnectsAtTheNextAttemptAndDropsTheProxiesOnDisconnection) {
  Creer()->Demarrer();
  EXPECT_FALSE(FClient->EstConnecte());
  Service();
  // The service appears after the first attempt has failed. Nothing happens in the next 20000 ms,
  // and 11000 more bring the total to 31000, past the next attempt, so retries are spaced between
  // those two figures.
  Patienter(20000);
  EXPECT_FALSE(FClient->EstConnecte());
  Patienter(11000);
  AttendreQue([this] { return FClient->EstConnecte(); });
  // A live connection is left alone by the next attempts.
  Patienter(31000);
  EXPECT_EQ(FService->Appels(), Appels{"connexion"});

  FService->Arreter();
  AttendreQue([this] { return !FClient->EstConnecte(); });
  // After a disconnection a request fails exactly as if the client had never been connected.
  EXPECT_RAISES_MESSAGE(FClient->ServiceTelechargementAccessible(), EAbort,
                        u"La connexion avec le service de mise à jour n'est pas établie.");
}

TEST_F(ClientBasNiveauSvcMaj, DescribesTheRunningProgram) {
  // A fixed hour of 120 without osmMajAutomatique: the service must see neither the option nor the
  // hour.
  Connecte({}, {{osmMajHeureFixe}, 120, true});
  TServiceMajFactice& service = *FService;
  const TypeInfoMajSvcMaj info = service.AppelerGetInfoMaj();
  EXPECT_EQ(info.IdProcessus, static_cast<uint32_t>(getpid()));
  EXPECT_EQ(info.NomProduit, u"QOV_linux64");
  EXPECT_EQ(info.NomComposant, u"vevezo");
  EXPECT_EQ(info.PaysDistrib, u"FR");
  EXPECT_NE(info.NomCommercial.find(u"2026.2.6.3"), String::npos) << EnUtf8(info.NomCommercial);
  EXPECT_EQ(info.NomExecutable, CheminExecutable());
  EXPECT_EQ(info.CheminDemarrage, DepuisUtf8(fs::current_path().string()));
  EXPECT_EQ(info.NomServiceNT, u"");
  EXPECT_EQ(TypeVersion::DepuisOctets(info.Version), (TypeVersion{2026, 2, 6, 3}));
  // Without automatic updates the service is told nothing of the hour.
  EXPECT_TRUE(info.OptionsMaj.EstVide());
  EXPECT_EQ(info.HeureMaj, 0);

  // The service asks for this information when it wants it, so a second request has to reflect the
  // new settings. With automatic updates on, the options and the hour of 60 now come through.
  FClient->SetParametres(kParametresRelais);
  const TypeInfoMajSvcMaj relue = service.AppelerGetInfoMaj();
  EXPECT_EQ(relue.OptionsMaj, (TypeOptionsSvcMaj{osmMajAutomatique, osmMajHeureFixe}));
  EXPECT_EQ(relue.HeureMaj, 60);
}

TEST_F(ClientBasNiveauSvcMaj, ParametersElementIsCreatedFromTheCreatorsValues) {
  // With no stored element yet, the creator's values are written out at once. Booleans are stored
  // as -1 for true and 0 for false.
  Creer(kParametresConsole);
  EXPECT_NE(ContenuFichier().find(
                "<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"0\" "
                "MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"-1\"/>"),
            std::string::npos)
      << ContenuFichier();
  FClient->Arreter();
  // The stored element wins over the creator's values.
  EXPECT_EQ(Creer(kParametresRelais)->GetParametres(), kParametresConsole);
}

TEST_F(ClientBasNiveauSvcMaj, UnreadableStoredValueTakesTheCreatorsAndIsRewritten) {
  Creer(kParametresConsole);
  FClient->Arreter();
  // Spoils two attributes in place. The lengths 12 and 22 are those of the searched texts, quotes
  // included, and must follow if those texts change.
  std::string texte = ContenuFichier();
  texte.replace(texte.find("HeureMaj=\"0\""), 12, "HeureMaj=\"abc\"");
  texte.replace(texte.find("MajDerniereVersion=\"0\""), 22, "MajDerniereVersion=\"True\"");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Creer reads it.
  std::ofstream(Fichier()) << texte;

  // The fallback works value by value. The hour and the latest-version option come from the
  // creator, while MajHeureFixe="0" is kept from the file although the creator's settings have
  // that option on. The repaired values are then written back.
  EXPECT_EQ(Creer(kParametresRelais)->GetParametres(),
            (TypeParamClientSvcMaj{{osmMajAutomatique, osmDerniereVersion}, 60, true}));
  EXPECT_NE(ContenuFichier().find("MajDerniereVersion=\"-1\" HeureMaj=\"60\""), std::string::npos)
      << ContenuFichier();
}

TEST_F(ClientBasNiveauSvcMaj, OnlyAChangeOfEffectiveOptionsReachesTheService) {
  Connecte({}, {{osmMajHeureFixe}, 120, true});
  // Still not automatic: the service sees the same empty options.
  FClient->SetParametres({{osmMajHeureFixe, osmDerniereVersion}, 180, false});
  EXPECT_EQ(FService->Appels(), Appels{});
  FClient->SetParametres({{osmMajAutomatique, osmMajHeureFixe}, 180, false});
  EXPECT_EQ(FService->Appels(),
            Appels{"ChangerOptionsMaj " + std::to_string(getpid()) + " [0,1] 180"});
  FService->OublierAppels();
  // Just the last flag differs from the previous settings. It is not part of what the service is
  // sent, so there is no call.
  FClient->SetParametres({{osmMajAutomatique, osmMajHeureFixe}, 180, true});
  EXPECT_EQ(FService->Appels(), Appels{});
}

TEST_F(ClientBasNiveauSvcMaj, RefusesWhatTheServiceCannotDo) {
  // Two separate refusals: the first is decided without asking the service, the second after
  // asking it about the folder. The single recorded call proves both, and also that
  // InstallerVersion was never sent.
  Connecte({.AvecServiceMajeur = false, .DroitDEcrire = false});
  EXPECT_RAISES_MESSAGE(
      FClient->LaVersionEstInstallee({2027, 0, 1}), EAbort,
      u"Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures.");
  const String exe = CheminExecutable();
  // Keeps the final slash, as the service expects it: "/a/b/prog" gives "/a/b/".
  const String dossier = exe.substr(0, exe.rfind(u'/') + 1);
  EXPECT_RAISES_MESSAGE(
      FClient->InstallerVersion({2026, 2, 7}), Exception,
      u"Le service de mise à jour ne parvient pas à écrire dans le dossier " + dossier + u".");
  EXPECT_EQ(FService->Appels(), Appels{"DroitDEcrireDans " + EnUtf8(dossier)});
}

TEST_F(ClientBasNiveauSvcMaj, ForwardsEachRequestWithItsArguments) {
  // The scripted answers let the test check the return values as well as the arguments sent.
  Connecte({.DerniereVersion = {2026, 2, 8}, .NombreAutresClients = 2,
            .Journal = u"<ROOT/>", .ReponseMajeure = u"ok"});
  const std::string pid = std::to_string(getpid());
  EXPECT_EQ(FClient->ChercherDerniereVersion(true), (TypeVersion{2026, 2, 8}));
  EXPECT_TRUE(FClient->VersionDisponible({2026, 2, 8}));
  FClient->TelechargerVersion({2026, 2, 8});
  EXPECT_EQ(FClient->NombreAutresClientsDeMemeExecutable(), 2);
  FClient->InstallerVersion({2026, 2, 8});
  EXPECT_EQ(FClient->GetJournal(u"HIST", 1), u"<ROOT/>");
  EXPECT_FALSE(FClient->InstallerVersionAEchoue({2026, 2, 8}, 5));
  EXPECT_EQ(FClient->LaVersionEstInstallee({2027, 0, 1}), u"ok");
  EXPECT_EQ(FClient->InstallerVersionMajeure({2027, 0, 1}), u"ok");
  FClient->SurChangementConfigHttp();
  const String exe = CheminExecutable();
  const std::string dossier = EnUtf8(exe.substr(0, exe.rfind(u'/') + 1));
  // Ten calls give eleven entries, because InstallerVersion first asks for the right to write in
  // the program's folder. Most requests identify the client by process id; LaVersionEstInstallee
  // describes the product instead.
  EXPECT_EQ(FService->Appels(),
            (Appels{"ChercherDerniereVersionEx " + pid + " true",
                    "VersionDisponible " + pid + " 2026.2.8",
                    "TelechargerVersion " + pid + " 2026.2.8",
                    "NombreAutresClientsDeMemeExecutable " + pid,
                    "DroitDEcrireDans " + dossier,
                    "InstallerVersion " + pid + " 2026.2.8",
                    "GetJournal HIST 1",
                    "InstallerVersionAEchoue " + pid + " 2026.2.8 5",
                    "LaVersionEstInstallee [QOV,QOV_linux64,QOV_osx64] QOV_linux64 vevezo FR 2027.0.1",
                    "InstallerVersionMajeure " + pid + " QOV_linux64 " +
                        EnUtf8(FClient->GetInformationApplication()->NomEtVersionDe(
                            {2027, 0, 1}, 4, kOptionNomLibelleGenre)) +
                        " 2027.0.1",
                    "ValiderParametresWinhttp"}));
}

TEST_F(ClientBasNiveauSvcMaj, ConfigurationChangeIsPassedOnOnlyWhenConnected) {
  // Unlike the requests, this one is silently dropped when there is no connection: it raises
  // neither before the first connection nor after the service has stopped.
  Creer()->SurChangementConfigHttp();
  Connecte();
  FService->Arreter();
  AttendreQue([this] { return !FClient->EstConnecte(); });
  FClient->SurChangementConfigHttp();
  EXPECT_EQ(FService->Appels(), Appels{});
}

// A command line, program path first, and the answer expected from the client when asked to stop:
// whether it is to be started again.
struct TCasArret {
  std::vector<String> Arguments;
  bool Relancer;
};

TEST_F(ClientBasNiveauSvcMaj, StopForUpdateEndsTheApplicationAndTellsSubscribers) {
  // A normal start asks to be relaunched; one made with -maj does not.
  for (const TCasArret& cas : {TCasArret{{CheminExecutable()}, true},
                               TCasArret{{CheminExecutable(), u"-maj"}, false}}) {
    TLigneDeCommande::DefinirArguments(cas.Arguments);
    // Reset for each case, since the fixture's counter lives through the whole loop.
    FTerminaisons = 0;
    Connecte();
    const auto abonne = CreerReference<TAbonneClient>();
    FClient->AjouterAbonne(IPtr<IAbonneClientSvcMaj>(abonne.get()));
    // Starts as "?" so that the empty reason is shown to have been written by the call and not
    // just left alone.
    String raison = u"?";
    EXPECT_TRUE(FService->AppelerArretPossiblePourMaj(raison));
    EXPECT_EQ(raison, u"");
    EXPECT_EQ(FService->AppelerArretPourMaj(), cas.Relancer);
    EXPECT_FALSE(FClient->EstConnecte());
    EXPECT_TRUE(FClient->ArretPourMajDemande());
    EXPECT_EQ(FTerminaisons, 1);
    EXPECT_EQ(abonne->Arrets, 1);
    // Client and service are both taken down so that the next case connects from scratch.
    FClient->Arreter();
    FService.reset();
  }
}

TEST_F(ClientBasNiveauSvcMaj, AnnouncedVersionsMoveTheTargetAsTheOptionsSay) {
  Connecte({.VersionsAnnoncees = {{2026, 2, 9}}},
           {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 60, true});
  // The version announced on connection arrives on its own time. Waiting for it here keeps it from
  // moving the target in the middle of the cases below.
  AttendreQue([this] { return FClient->GetVersionCible() == TypeVersion{2026, 2, 9}; });

  struct TCas {
    TypeOptionsSvcMaj Options;
    TypeVersion Annoncee;
    TypeVersion Cible;
  };
  // With a target of 2026.2.6, an older, an equal or a newer version leaves it alone under
  // automatic updates; a newer one moves it when osmDerniereVersion is set too.
  const TCas cas[] = {
      {{osmMajAutomatique}, {2026, 2, 5}, {2026, 2, 6}},
      {{osmMajAutomatique}, {2026, 2, 6}, {2026, 2, 6}},
      {{osmMajAutomatique}, {2026, 2, 7}, {2026, 2, 6}},
      {{osmMajAutomatique, osmDerniereVersion}, {2026, 2, 7}, {2026, 2, 7}},
  };
  for (const TCas& c : cas) {
    FClient->SetParametres({c.Options, 60, true});
    // Puts the target back before each announcement, so that no case depends on the one before.
    FClient->SetVersionCible({2026, 2, 6});
    FClient->SurNouvelleVersionDisponible(c.Annoncee);
    EXPECT_EQ(FClient->GetVersionCible(), c.Cible) << EnUtf8(c.Annoncee.EnChaine());
  }
}

// Each error the service answers with arrives as its class, with its fields and its message.
TEST_F(ClientBasNiveauSvcMaj, ServiceErrorsArriveAsTheirClasses) {
  // One error to send: Creer builds it on the service side, MemeClasseEtChamps examines what
  // reached the client, and Message is the full text expected.
  struct TCas {
    std::function<IPtr<IErreur>()> Creer;
    std::function<bool(IResultat&)> MemeClasseEtChamps;
    const char16_t* Message;
  };
  const TCas cas[] = {
      {[] { return CreerReference<IErreur, TSvcMajErreurVersionInexistante>(u"2026.2.7"); },
       [](IResultat& A) {
         auto* e = dynamic_cast<TSvcMajErreurVersionInexistante*>(&A);
         return e && e->FVersion == u"2026.2.7";
       },
       u"La version 2026.2.7 n'est pas disponible."},
      {[] {
         return CreerReference<IErreur, TSvcMajErreurTypeMimeNonValide>(u"text/html", u"page");
       },
       [](IResultat& A) {
         // Checked through the interface and not the class, because the detail is not part of the
         // message and has to survive the trip on its own.
         const auto detail = Supports<IErreurTypeMimeNonValide>(&A);
         return detail && detail->GetDetail() == u"page";
       },
       u"Le Type Mime n'est pas valide : text/html"},
      {[] { return CreerReference<IErreur, TSvcMajErreurVersionEnCours>(u"2026.2.7"); },
       [](IResultat& A) { return dynamic_cast<TSvcMajErreurVersionEnCours*>(&A) != nullptr; },
       u"La version 2026.2.7 est déjà en cours de téléchargement."},
      {[] { return CreerReference<IErreur, TSvcMajErreurConnecWinHttp>(12029); },
       [](IResultat& A) {
         auto* e = dynamic_cast<TSvcMajErreurConnecWinHttp*>(&A);
         return e && e->FCodeErreur == 12029;
       },
       u"Connexion internet impossible. Erreur http 12029."},
      {[] { return CreerReference<IErreur, TSvcMajErreurPlaceDisqueInsuffisante>(12, u"D:"); },
       [](IResultat& A) {
         auto* e = dynamic_cast<TSvcMajErreurPlaceDisqueInsuffisante*>(&A);
         return e && e->FMoRestants == 12 && e->FLecteur == u"D:";
       },
       u"Le téléchargement a été annulé. La place disponible sur le lecteur D: est insuffisante "
       u"(12 Mo restants)."},
      {[] { return CreerReference<IErreur, TSvcMajErreurFichierNonSigne>(u"0x800B0100"); },
       [](IResultat& A) { return dynamic_cast<TSvcMajErreurFichierNonSigne*>(&A) != nullptr; },
       u"Le fichier reçu n'est pas correctement signé. Code Erreur : 0x800B0100"},
      {[] { return CreerReference<IErreur, TSvcMajErreurInstallation>(u"vevezo"); },
       [](IResultat& A) { return dynamic_cast<TSvcMajErreurInstallation*>(&A) != nullptr; },
       u"Au moins un processus en exécution empêche le lancement de l'installation. vevezo"},
      {[] { return CreerReference<IErreur, TSvcMajErreurSignature>(); },
       [](IResultat& A) { return dynamic_cast<TSvcMajErreurSignature*>(&A) != nullptr; },
       u"Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables "
       u"qu'il télécharge sur ce poste. Veuillez effectuer les mises à jour Windows."},
  };
  Connecte();
  for (const TCas& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Message));
    // Replaces the scripted behaviour of this one request, so each pass of the loop makes the same
    // call fail in a different way. Capturing c by reference is enough because cas outlives the
    // loop.
    FService->Scenario().Erreurs["VersionDisponible"] = [&c] {
      throw EResultat(IPtr<IResultat>(c.Creer().get()));
    };
    try {
      FClient->VersionDisponible({2026, 2, 7});
      // Without this line a call that wrongly succeeds would let the case pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EResultat& e) {
      // GetResultat can't be called on a const exception, hence the cast.
      const IPtr<IResultat> resultat = const_cast<EResultat&>(e).GetResultat();
      ASSERT_TRUE(resultat);
      EXPECT_TRUE(c.MemeClasseEtChamps(*resultat));
      EXPECT_EQ(resultat->GetMessage(), c.Message);
    }
  }
}

}  // namespace
