/*
 * Checks the configuration facade and its sessions without sending a request: change notices,
 * refreshing of copies, choice of a proxy, the credentials dialog and sharing a folder between
 * processes. Each facade keeps a copy of the configuration, while a watcher thread holds its own
 * and deals with the file. A change made through one facade reaches another when that one checks,
 * and a session holds this back while a request is under way. Test doubles replace the system's
 * proxy setting, the subscribers and the dialog.
 */
#include "CommunProduits/Internet/SessionsClientsHttp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/EmpreinteFichier.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/Securite/Systeme/InfoOS.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "tests/Support/RacineTests.h"

namespace {

using Tab = std::vector<String>;

// Keeps the system proxy setting in memory, so results do not depend on the machine running the
// tests and writes do not alter it.
class TSourceProxyFixe final : public TImplemente<TObjetInterfacable, ISourceProxyParDefaut> {
 public:
  KZ_CLASSE(TSourceProxyFixe, TObjetInterfacable)
  explicit TSourceProxyFixe(TypeInfoProxyHttp AInfo) : TImplemente(true), FInfo(std::move(AInfo)) {}
  TypeInfoProxyHttp Lire() override { return FInfo; }
  void Ecrire(const TypeInfoProxyHttp& AInfo) override { FInfo = AInfo; }

 private:
  TypeInfoProxyHttp FInfo;
};

// Writes its number to a journal shared by the subscribers of a test, which shows both how often
// and in which order they were told. The journal is held by reference and must outlive the
// notices.
class TAbonneEssai final
    : public TImplemente<TObjetInterfacable, IAbonneChangementConfigClientsHttp> {
 public:
  KZ_CLASSE(TAbonneEssai, TObjetInterfacable)
  TAbonneEssai(std::vector<int>& AJournal, int ANumero)
      : TImplemente(true), FJournal(AJournal), FNumero(ANumero) {}
  void SurChangementConfig() override { FJournal.push_back(FNumero); }

 private:
  std::vector<int>& FJournal;
  const int FNumero;
};

// The credentials dialog answers from a script: one entry per call, empty for a cancel.
class TSessionsScriptees final : public TSessionsClientsHttp {
 public:
  using TSessionsClientsHttp::TSessionsClientsHttp;
  std::vector<String> MotsDePasse;
  int Demandes = 0;

  bool DemanderInfoAuthProxy(StringView, TypeInfoAuthHttp& AInfoAuth) override {
    // The counter moves on before the answer is examined, so a cancel counts as a dialog. A call
    // past the end of the script throws from at().
    const String motDePasse = MotsDePasse.at(static_cast<size_t>(Demandes++));
    if (motDePasse.empty()) return false;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(u"jean");
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(motDePasse);
    return true;
  }
};

class SessionsClientsHttp : public ::testing::Test {
 protected:
  // Gives each facade a new numbered folder, so no test starts from a configuration saved by
  // another. Unless told otherwise the system setting has no proxy.
  IPtr<TSessionsScriptees> Creer(TypeInfoProxyHttp AProxySysteme = {
                                     GenresConfigProxyHttp::Aucun, {}, {}}) {
    static int numero = 0;
    const std::filesystem::path dossier = RacineTests() / ("sessions-" + std::to_string(++numero));
    std::filesystem::create_directories(dossier);
    return CreerDans(dossier, std::move(AProxySysteme));
  }
  // Separate from Creer so that two facades can be opened on the same folder. The folder must
  // already exist, as it is not created here.
  static IPtr<TSessionsScriptees> CreerDans(const std::filesystem::path& ADossier,
                                            TypeInfoProxyHttp AProxySysteme = {
                                                GenresConfigProxyHttp::Aucun, {}, {}}) {
    // This address becomes the facade's list of test addresses, checked at the end of
    // AbonnesEtRenommages.
    const Tab urls{u"https://public.test/"};
    return CreerReference<TSessionsScriptees>(
        DepuisUtf8(ADossier.string() + "/"), u"UA/1", urls,
        CreerReference<ISourceProxyParDefaut, TSourceProxyFixe>(std::move(AProxySysteme)));
  }
};

TEST(UserAgentClientsHttp, Motif) {
  auto information = CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
  const TypeInfoOS os = InfoOS();
  const String code = information->GetCodeGenreApplication();
  // System version, service pack and architecture vary by machine, so they are read from the same
  // source as the code under test. What the test fixes is their order and separators. With an
  // empty application code the text starts "QOV/2026.2.6 (64bit; "; otherwise the code follows QOV
  // and an underscore.
  const String debut = u"QOV" + (code.empty() ? String() : u"_" + code) + u"/2026.2.6 (64bit; " +
                       CodePaysDistribution(TypePaysDistribution::FRANCE) + u"; Linux " +
                       os.Version + (os.ServicePack.empty() ? String() : u" " + os.ServicePack) +
                       u"; Linux; " + os.ProcesseurArchitecture;
  EXPECT_EQ(UserAgentClientsHttp(*information, false), debut + u")");
  // The flag adds the full machine name as a last item before the closing bracket, and changes
  // nothing else.
  EXPECT_EQ(UserAgentClientsHttp(*information, true), debut + u"; " + NomCompletMachine() + u")");
}

class TSourceProxyEnPanne final : public TImplemente<TObjetInterfacable, ISourceProxyParDefaut> {
 public:
  KZ_CLASSE(TSourceProxyEnPanne, TObjetInterfacable)
  TSourceProxyEnPanne() : TImplemente(true) {}
  // Fails on reading, the first thing the watcher needs from its source.
  TypeInfoProxyHttp Lire() override { throw Exception(u"Magasin illisible"); }
  void Ecrire(const TypeInfoProxyHttp&) override {}
};

// The watcher fails in its first read: the facade's creation raises its error.
TEST_F(SessionsClientsHttp, EchecDuThreadAvantSonInitialisation) {
  const std::filesystem::path dossier = RacineTests() / "sessions-panne";
  std::filesystem::create_directories(dossier);
  const Tab urls;
  try {
    // The error arises in the watcher thread but is caught here with its message intact. Creation
    // must therefore wait for the watcher's first read before it returns.
    CreerReference<TSessionsScriptees>(
        DepuisUtf8(dossier.string() + "/"), u"UA/1", urls,
        CreerReference<ISourceProxyParDefaut, TSourceProxyEnPanne>());
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Magasin illisible");
  }
}

TEST_F(SessionsClientsHttp, AbonnesEtRenommages) {
  const IPtr<TSessionsScriptees> sessions = Creer();
  std::vector<int> journal;
  const auto a = CreerReference<IAbonneChangementConfigClientsHttp, TAbonneEssai>(journal, 1);
  const auto b = CreerReference<IAbonneChangementConfigClientsHttp, TAbonneEssai>(journal, 2);
  sessions->Abonner(a);
  // Subscribing twice must not double the notices: the journal below holds 1 once, then 2, in
  // order of subscription.
  sessions->Abonner(a);
  sessions->Abonner(b);
  sessions->SetProxyHttpVesk(u"p:1");
  EXPECT_EQ(journal, (std::vector<int>{1, 2}));
  EXPECT_EQ(sessions->GetProxyHttpVesk(), u"p:1");

  // Renaming to the same name and deleting an empty list change nothing, so neither the revision
  // nor the journal may move. Notices for empty changes would make subscribers refresh for
  // nothing.
  const int32_t revision = sessions->Config().Revision();
  sessions->RenommerProxyConnu(u"p:1", u"p:1");
  sessions->SupprimerTabProxiesConnus({});
  EXPECT_EQ(sessions->Config().Revision(), revision);
  EXPECT_EQ(journal.size(), 2u);
  // A change of case alone does count as a change. The list also shows that setting p:1 as proxy
  // had made it a known one.
  sessions->RenommerProxyConnu(u"p:1", u"P:1");
  EXPECT_EQ(sessions->GetTabProxiesConnus(), Tab{u"P:1"});
  EXPECT_EQ(journal, (std::vector<int>{1, 2, 1, 2}));
  // An address with a slash is refused by an exception, not silently corrected.
  EXPECT_THROW(sessions->AjouterProxyConnu(u"a/b"), Exception);
  EXPECT_EQ(sessions->GetTabUrlTest(), Tab{u"https://public.test/"});
}

TEST_F(SessionsClientsHttp, CopieRafraichieEntreLesRequetesSeulement) {
  const IPtr<TSessionsScriptees> a = Creer();
  // A second facade made from the first, with its own copy: b sees a change made through a only
  // after a refresh.
  const IPtr<ISessionsClientsHttp> b = a->CreerSessionsClientsHttp();
  TSessionClientsHttp& session = b->GetSession();
  a->SetProxyHttpVesk(u"un:1");
  session.Verrouiller();  // first request: refreshes
  EXPECT_EQ(b->GetProxyHttpVesk(), u"un:1");
  a->SetProxyHttpVesk(u"deux:2");
  // The session is now locked twice. Even the explicit check that follows leaves "un:1" in place,
  // so a request never sees its proxy change midway.
  session.Verrouiller();  // overlapping request: no refresh
  b->VerifierChangementConfig(false);
  EXPECT_EQ(b->GetProxyHttpVesk(), u"un:1");
  // Both locks have to be released before the next one counts as a first request again and brings
  // in "deux:2".
  session.Deverrouiller();
  session.Deverrouiller();
  session.Verrouiller();
  EXPECT_EQ(b->GetProxyHttpVesk(), u"deux:2");
  session.Deverrouiller();
}

TEST_F(SessionsClientsHttp, ProxyPourServeur) {
  const IPtr<TSessionsScriptees> sessions =
      Creer({GenresConfigProxyHttp::Nomme, u"sys:8080", u"direct.local"});
  TSessionClientsHttp& session = sessions->GetSession();
  EXPECT_EQ(session.InfoCreation().InfoProxy.ServeurProxy, u"sys:8080");
  String proxy = u"reste";
  // The proxy comes back through the last argument. The result is false here although a proxy was
  // found, so it must not be read as "direct"; an empty text says that.
  EXPECT_FALSE(session.GetProxyPourServeur(u"a.b", 80, false, nullptr, proxy));
  EXPECT_EQ(proxy, u"sys:8080");
  // The earlier value "sys:8080" must be cleared, or an excluded host would be sent to the
  // previous proxy.
  EXPECT_FALSE(session.GetProxyPourServeur(u"DIRECT.local", 443, true, nullptr, proxy));
  EXPECT_EQ(proxy, u"");
  // Without the proxy discovery, detection leaves the request direct.
  sessions->SetGenreConfigProxy(gcpWpad);
  EXPECT_FALSE(session.GetProxyPourServeur(u"a.b", 80, false, nullptr, proxy));
  EXPECT_EQ(proxy, u"");
}

TEST_F(SessionsClientsHttp, DialogueDesIdentifiantsDeProxy) {
  using namespace SchemasAuthHttp;
  const IPtr<TSessionsScriptees> sessions = Creer();
  sessions->MotsDePasse = {u"premier", u"second", u""};
  TSessionClientsHttp& session = sessions->GetSession();
  TypeInfoAuthHttp info;
  // At a request's creation nothing is asked; nor for NTLM or Negotiate only.
  EXPECT_FALSE(session.GetInfoAuthProxy(u"p:1", 0, 0, info));
  EXPECT_FALSE(session.GetInfoAuthProxy(u"p:1", Ntlm | Negotiate, Negotiate, info));
  EXPECT_EQ(sessions->Demandes, 0);

  // Basic is offered, so the first scripted answer is used, stored under the proxy's name and
  // returned.
  ASSERT_TRUE(session.GetInfoAuthProxy(u"p:1", Basic, Basic, info));
  EXPECT_EQ(info.Schema, Basic);
  EXPECT_EQ(sessions->GetTabProxiesAvecInfoAuth(), Tab{u"p:1"});
  TypeInfoAuthHttp creation;
  // Creation now finds the stored entry: it returns "premier" without consuming another answer.
  ASSERT_TRUE(session.GetInfoAuthProxy(u"p:1", 0, 0, creation));
  EXPECT_EQ(creation.MotDePasse.GetMotDePasseEnClair(), u"premier");

  // Refused by the proxy: the dialog comes back until it is cancelled.
  ASSERT_TRUE(session.GetInfoAuthProxy(u"p:1", Basic, Basic, info));
  EXPECT_EQ(info.MotDePasse.GetMotDePasseEnClair(), u"second");
  EXPECT_FALSE(session.GetInfoAuthProxy(u"p:1", Basic, Basic, info));
  EXPECT_EQ(sessions->Demandes, 3);
  // The script is used up by now, so a dialog for NTLM would throw; the count staying at 3
  // confirms that there was none.
  EXPECT_FALSE(session.GetInfoAuthProxy(u"p:1", Ntlm, Ntlm, info));
  EXPECT_EQ(sessions->Demandes, 3);
}

// The settings folder of the writer's side below, when this process is that side.
std::optional<std::filesystem::path> DossierEcrivain() {
  constexpr std::string_view kOption = "--ecrivain-config-http=";
  std::ifstream ligne("/proc/self/cmdline", std::ios::binary);
  for (std::string argument; std::getline(ligne, argument, '\0');)
    if (argument.starts_with(kOption)) return argument.substr(kOption.size());
  return std::nullopt;
}

// Two programs, each with its facade, on one settings folder: the writer's change reaches the
// reader, whose watcher never writes the file back; the reader's change made on its copy from
// before is not applied, and the copy gets the writer's configuration instead. The writer is this
// test program started again on this test alone (a fork would start threads in a copy of a
// process that has some).
TEST_F(SessionsClientsHttp, DeuxProcessusSurUnDossierPartage) {
  // The branch taken in the child process. It sets the proxy, checks its own copy and leaves,
  // without reaching the code that would start another child.
  if (const std::optional<std::filesystem::path> dossier = DossierEcrivain()) {
    const IPtr<TSessionsScriptees> sessions = CreerDans(*dossier);
    sessions->SetProxyHttpVesk(u"partage:1");
    EXPECT_EQ(sessions->GetProxyHttpVesk(), u"partage:1");
    return;  // the watcher's stop writes what is pending
  }
  const std::filesystem::path dossier = RacineTests() / "sessions-deux-processus";
  // Cleared so that the file measured later can only come from this run's writer.
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  // Opened before the writer starts: its copy has to predate the change for the conflict below to
  // occur.
  IPtr<TSessionsScriptees> lecteur = CreerDans(dossier);
  const int auteur = DemarrerProcessus(
      CheminExecutable(),
      {CheminExecutable(), u"--gtest_filter=SessionsClientsHttp.DeuxProcessusSurUnDossierPartage",
       DepuisUtf8("--ecrivain-config-http=" + dossier.string())},
      u"", false);
  ASSERT_GE(auteur, 0);
  EXPECT_TRUE(AttendreFinProcessus(auteur, 30000));
  TFinProcessus fin;
  EXPECT_EQ(RecolterProcessus(auteur, true, fin), 0);
  // The value returned at the start is a descriptor on the process, and stays open until closed
  // here.
  close(auteur);
  ASSERT_TRUE(fin.Terminee);
  // A GoogleTest program exits with 0 when its tests passed, so this also carries over the
  // writer's own checks.
  ASSERT_EQ(fin.CodeSortie, 0u);
  const String fichier = DepuisUtf8((dossier / "ConfigClientsHttp.xcfg").string());
  TEmpreinteFichier ecrite;
  // Taken once the writer has ended and before the reader changes anything, as the reference for
  // the last comparison.
  ASSERT_EQ(LireEmpreinteFichier(fichier, ecrite), 0u);

  // The reader's watcher reads the file back (bounded by the test's time-out).
  TypeConfigClientsHttp vueDuThread;
  // Polls the watcher's configuration through a separate variable, so the facade's copy stays old
  // on purpose.
  while (vueDuThread.ProxyHttpVesk() != u"partage:1") {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lecteur->ThreadConfig().VerifierChangementConfig(vueDuThread, false);
  }
  // The facade has not checked for changes, so its copy still has no proxy although the watcher
  // already knows "partage:1".
  EXPECT_EQ(lecteur->GetProxyHttpVesk(), u"");
  // Made on an outdated copy, this change is dropped and the copy is replaced by the current
  // configuration. Applying it would have put back the old empty proxy along with the new value.
  lecteur->SetProxyHttpsVesk(u"lecteur:2");
  EXPECT_EQ(lecteur->GetProxyHttpVesk(), u"partage:1");
  EXPECT_EQ(lecteur->GetProxyHttpsVesk(), u"");
  // Releasing the facade stops its watcher, the last moment at which it could write. The
  // fingerprint is read afterwards, so an unwanted write would show.
  lecteur.Vider();
  TEmpreinteFichier finale;
  ASSERT_EQ(LireEmpreinteFichier(fichier, finale), 0u);
  EXPECT_EQ(finale, ecrite);
}

}  // namespace
