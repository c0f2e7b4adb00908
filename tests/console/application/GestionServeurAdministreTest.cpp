/*
 * Tests TGestionServeurAdministre through a derived server whose link, access code, indicators and
 * page visibility are plain fields that a test sets before it calls the base class. The base class
 * reads them back through the overridden virtual methods, and the hooks it calls and the notices
 * it sends land as words in one shared journal. The fixture subscribes a listener to both the
 * state and the login notices, then empties the journal, so a test compares it with the trace of
 * its own steps. Credentials are checked another way: their readable forms are searched for in
 * captured output, in written files and in memory dumps.
 */
#include "console/application/GestionServeurAdministre.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Serialisation/InfosGlobales.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SessionDroitsAdministration.h"
#include "tests/Support/Support.h"
#include "tests/console/application/EntitesEssai.h"

namespace {

// The version, genre and name given here are what the first test reads back from a new server, so
// a change here must be made there too.
IPtr<IInformationApplication> InformationRelais() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"VevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

// A managed server whose state the test sets.
class TServeurEssai final : public TGestionServeurAdministre {
 public:
  KZ_CLASSE(TServeurEssai, TGestionServeurAdministre)
  TServeurEssai(TJournalEntite& AJournal, IPtr<IGestionTraitementDiffere> AGestion)
      : TGestionServeurAdministre(nullptr, std::move(AGestion), InformationRelais(), false,
                                  u"Icone", u"IconeGrande", TypeGenreApplicationVesk::GAI_Vevezo,
                                  nullptr),
        FJournal(AJournal) {}

  bool EstConnecte() override { return Connecte; }
  uint8_t GetGenre() override { return FEstLocal ? 3 : 2; }
  // Succeeds just when the entity is already unlocked. It asks nothing and leaves the lock as it
  // is, so a test unlocks with SetVerrouille(false).
  bool Authentifier() override { return !FVerrouille; }
  // Offers no service at all and clears the output reference. The first test counts on this
  // refusal to make GetService raise for a service that is not listed.
  bool TryGetService(const TGUID&, IPtr<IInterface>& AService) override {
    AService = nullptr;
    return false;
  }
  void SetLocal(bool ALocal) { FEstLocal = ALocal; }

  // The fields below are read by the overrides at the moment of the call. Writing one announces
  // nothing by itself: the change is noticed when the test next calls the server.
  bool Connecte = false;
  bool PageVisible = true;
  std::array<bool, 3> Indicateurs{true, true, true};
  uint8_t CodeAcces = 0;
  uint8_t EtatConnexion = 0;

 protected:
  // Two pages, the second shown while PageVisible.
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    auto collection = std::make_unique<TCollectionAffichage>(nullptr);
    for (const char16_t* id : {u"etat", u"securite"}) new TObjetAffichage(collection.get(), id);
    // The lambda captures the server and reads PageVisible at the time of the update, not of the
    // creation. It must therefore not run once the server is gone.
    collection->GetItemFromIndex(1)->OnUpdate = [this](TObject*, TObjetAffichage&,
                                                       TPaireVisibilite& APaire) {
      APaire.Visible = PageVisible;
    };
    return collection;
  }
  // This hook and the two action hooks below do no work beyond writing a word, so the journal
  // shows both that the base class called them and in which order.
  void EnregistrerFabriquesSessions() override { FJournal.push_back("fabriques"); }
  void MettreAJourActionConnexion(TObject*) override { FJournal.push_back("mise à jour"); }
  void ExecuterActionConnexion(TObject*) override { FJournal.push_back("exécution"); }
  std::array<bool, 3> GetIndicateursPublication() override { return Indicateurs; }
  uint8_t GetCodeAcces() override { return CodeAcces; }
  uint8_t GetEtatConnexionServeurPrincipal() override { return EtatConnexion; }
  String GetTexteAccesRefuse() override { return u"refusé"; }
  String GetTexteAccesRefuseLocal() override { return u"refusé localement"; }

 private:
  // The journal belongs to the base fixture. Members of the derived fixture are destroyed before
  // that base, so this reference stays valid up to the server's end.
  TJournalEntite& FJournal;
};

// Writes each notice to the journal.
class TAbonneServeurEssai final
    : public TImplemente<TObjetInterfacable, IAbonneGestionServeurAdministre,
                         IAbonneEvenementLoginServeurAdministre> {
 public:
  explicit TAbonneServeurEssai(TJournalEntite& AJournal) : TImplemente(true), FJournal(AJournal) {}

  void SurSignalement(const IPtr<IInterface>&) override { FJournal.push_back("signalement"); }
  void SurChangementEtat(const IPtr<IInterface>&) override { FJournal.push_back("état"); }
  void SurModificationLibelles(const IPtr<IInterface>&) override {
    FJournal.push_back("libellés");
  }
  // The login notices with an empty body leave no trace. An empty journal therefore says nothing
  // about whether they were sent.
  void SurMemorisationLogin(const TypeLoginOffusque&) override {}
  void SurServeurBaseUtilisateursPret() override {}
  void SurReussiteLogin(const TypeLoginOffusque&, const TGUID&, uint32_t) override {}
  // Two different words keep a logout caused by locking apart from the other kind, so a test can
  // check the reason as well as the event.
  void SurDeLogin(bool ASurVerrouillage) override {
    FJournal.push_back(ASurVerrouillage ? "délogin sur verrouillage" : "délogin");
  }

 private:
  TJournalEntite& FJournal;
};

// Records whether it was hidden.
class TProgressionEssai final : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  explicit TProgressionEssai(TJournalEntite& AJournal) : TImplemente(true), FJournal(AJournal) {}

  // Apart from Masquer, the methods return neutral values or do nothing, so hiding the window is
  // the one event this object can add to the journal.
  bool Interruption() override { return false; }
  void NettoyerInterruption() override {}
  void SetChangeTitre(const String&) override {}
  void SetTexteInfo(const String&) override {}
  int32_t GetValeur() override { return 0; }
  void SetValeur(int32_t) override {}
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return 0; }
  void SetValeurMax(int32_t) override {}
  void Avancer(int32_t) override {}
  TKzPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TKzPatienceOptions) override {}
  bool GetVisible() override { return true; }
  TRect GetScreenRect() override { return {}; }
  void Afficher() override {}
  void Masquer() override { FJournal.push_back("progression masquée"); }

 private:
  TJournalEntite& FJournal;
};

// Gives the tests a server with its subscriber already attached and an empty journal. The server
// and subscriber are built as members, hence before the constructor body that links them.
class GestionServeurAdministre : public EntitesEssai {
 protected:
  GestionServeurAdministre() {
    // The same object is added to two separate invokers: state, label and signal notices come
    // through the first, login notices through the second. Without the second, the locking test
    // would see no logout.
    FServeur->GetInvocateurAbonnes()->Ajouter(FAbonne);
    FServeur->GetInvocateurEvenementsLogin()->Ajouter(FAbonne);
    // Drops whatever creation and subscription wrote, so that a test can compare the whole journal
    // and not just its last entries.
    FJournal.clear();
  }

  IPtr<TServeurEssai> FServeur = CreerEntiteAdministrable<TServeurEssai>(FJournal, FGestion);
  const IPtr<IInterface> FAbonne =
      CreerReference<IAbonneGestionServeurAdministre, TAbonneServeurEssai>(FJournal);
};

TEST_F(GestionServeurAdministre, StartsLockedWithItsSessionFactoriesAndItsConnectionAction) {
  // A second server is built here because the fixture has already erased the words written while
  // its own was being created.
  FJournal.clear();
  IPtr<TServeurEssai> serveur = CreerEntiteAdministrable<TServeurEssai>(FJournal, FGestion);
  EXPECT_TRUE(serveur->EstVerrouille());
  EXPECT_FALSE(serveur->GetActualisationActive());
  EXPECT_EQ(serveur->GetVersionMillesime(), (TypeVersion{2026, 2, 6}.VersionMillesime()));
  EXPECT_EQ(serveur->GetInformationApplication()->GetGenreApplication(),
            TypeGenreApplicationVesk::GAI_Vevezo);
  TAction* action = serveur->GetActionConnexion();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GroupIndex, 42);
  // Runs the action through the overridden hooks. The expected journal then holds the session
  // factories first, the action's update next and its execution last.
  action->Execute();
  EXPECT_EQ(FJournal, (TJournalEntite{"fabriques", "mise à jour", "exécution"}));

  // Replaces version, platform and country together. The checks that follow show that genre and
  // name keep the values of InformationRelais.
  serveur->AffecterVersion(TypeVersion{2027, 1}, TypePlateforme::win64,
                           TypePaysDistribution::BELGIQUE);
  // The information is fetched again after the change, so the test holds whether the server alters
  // the object in place or puts another in its stead.
  const IPtr<IInformationApplication> information = serveur->GetInformationApplication();
  EXPECT_EQ(information->GetVersionApplication(), (TypeVersion{2027, 1}));
  EXPECT_EQ(information->GetPaysDistribution(), TypePaysDistribution::BELGIQUE);
  EXPECT_EQ(information->GetGenreApplication(), TypeGenreApplicationVesk::GAI_Vevezo);
  EXPECT_EQ(information->GetNomApplication(), u"VevezoQov");

  // TryGetService answers false, which GetService turns into an exception whose message ends with
  // the text of the requested identifier.
  EXPECT_RAISES_MESSAGE(serveur->GetService(IActualisable::IID),
                        EProxyNonRecense_GraveNePasIgnorer,
                        u"Service non recensé " + IActualisable::IID.Texte());
}

// Without a link, the indicators are all true and the text depends on locality: Eteint when local,
// Inaccessible when distant. With a link, locality no longer matters and one false indicator is
// enough for the red diode.
TEST_F(GestionServeurAdministre, StateTableGivesTheDiodeAndTheText) {
  struct TCas {
    bool Connecte;
    bool Local;
    std::array<bool, 3> Indicateurs;
    const char16_t* Icone;
    const char16_t* Texte;
  };
  // Each indicator is false in one row of its own. For example {true, true, {true, false, true}}
  // is connected and local with its second indicator down, which gives DiodeRouge and Arrêté.
  const TCas cas[] = {
      {false, true, {true, true, true}, u"", u"Eteint"},
      {false, false, {true, true, true}, u"", u"Inaccessible"},
      {true, false, {true, true, true}, u"DiodeVerte", u"En service"},
      {true, true, {true, true, true}, u"DiodeVerte", u"En service"},
      {true, false, {false, true, true}, u"DiodeRouge", u"Arrêté"},
      {true, true, {true, false, true}, u"DiodeRouge", u"Arrêté"},
      {true, false, {true, true, false}, u"DiodeRouge", u"Arrêté"},
  };
  for (const TCas& c : cas) {
    // Names the row when a check fails. Two rows share the label "Arrêté distant"; they differ by
    // which indicator is false.
    SCOPED_TRACE(EnUtf8(c.Texte) + (c.Local ? " local" : " distant"));
    FServeur->Connecte = c.Connecte;
    FServeur->SetLocal(c.Local);
    FServeur->Indicateurs = c.Indicateurs;
    const TypeStatutServeurAdministre statut = FServeur->GetStatut();
    EXPECT_EQ(statut.NomIcone, c.Icone);
    EXPECT_EQ(statut.Texte, c.Texte);
    // Accessibility follows the link alone: a server shown as Arrêté still counts as accessible.
    EXPECT_EQ(FServeur->EstAccessible(), c.Connecte);
  }
}

TEST_F(GestionServeurAdministre, HtmlMessageByAccessCodeEscapesTheIdentifier) {
  // The identifier mixes characters that HTML reserves with braces that it does not. The
  // ampersand, the quote and both angle brackets must come out as entities, while the braces stay
  // as they are.
  FServeur->SetIdentifiant(u"{A&B}\"<x>");
  struct TCas {
    uint8_t Code;
    bool Local;
    String Attendu;
  };
  // The escaped identifier is expected in two attributes, the link's target and the title of the
  // error line. A bare quote in either would end the attribute early.
  const String page =
      u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">Le serveur est "
      u"inaccessible.</p><div>Veuillez vérifier :</div><ul><li>que le serveur est démarré,</li>"
      u"<li>que le serveur est administrable à distance,</li><li>que votre adresse IP est "
      u"autorisée sur le serveur,</li><li>que cet applicatif est compatible avec le serveur,</li>"
      u"<li><a href=\"{A&amp;B}&quot;&lt;x&gt;\">les paramètres de connexion</a></li></ul>"
      u"<div style=\"color: red;\" id=\"IDErreurConnexion\" title=\"{A&amp;B}&quot;&lt;x&gt;\">"
      u"Voir la dernière erreur</div></div>";
  // Code 0 gives no message and code 2 the refusal text, wherever the server is. Code 1 is the one
  // that depends on locality: a short text when local, the whole help page when distant.
  const TCas cas[] = {{0, false, u""},
                      {0, true, u""},
                      {2, false, u"refusé"},
                      {2, true, u"refusé"},
                      {1, true, u"refusé localement"},
                      {1, false, page}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Code) + (c.Local ? " local" : " distant"));
    FServeur->CodeAcces = c.Code;
    FServeur->SetLocal(c.Local);
    EXPECT_EQ(FServeur->GetMessageHTML(), c.Attendu);
  }
}

TEST_F(GestionServeurAdministre, OnlyRealChangesOfStateOrLabelsAreNotified) {
  // GetEtat does more than read: it compares the present state with the stored record and notifies
  // on a difference. The exchange returns the journal and empties it, so a result holds the
  // notices of that single call.
  const auto etat = [this] {
    FServeur->GetEtat();
    return std::exchange(FJournal, {});
  };
  EXPECT_EQ(etat(), TJournalEntite{"état"}) << "from the empty record";
  EXPECT_EQ(etat(), TJournalEntite{});
  FServeur->Connecte = true;
  EXPECT_EQ(etat(), TJournalEntite{"état"});
  EXPECT_EQ(etat(), TJournalEntite{});
  // The access code goes into the record but does not count as a change of state. The next check
  // reads the record to show that the new value was stored without a notice.
  FServeur->CodeAcces = 2;
  EXPECT_EQ(etat(), TJournalEntite{}) << "a change of the access code alone";
  EXPECT_EQ(FServeur->GetEtatPrecedent().CodeAcces, 2) << "stored all the same";
  FServeur->EtatConnexion = 3;
  EXPECT_EQ(etat(), TJournalEntite{"état"});
  // One indicator going down is enough for a notice, although the link and the connection state
  // stay the same.
  FServeur->Indicateurs[0] = false;
  EXPECT_EQ(etat(), TJournalEntite{"état"});

  // Same pattern for the labels: assign, then take and empty the journal. Passing the same pair
  // twice must give an empty journal the second time.
  const auto libelles = [this](StringView ANom, StringView ADescriptif) {
    FServeur->AffecterLibelles(ANom, ADescriptif);
    return std::exchange(FJournal, {});
  };
  EXPECT_EQ(libelles(u"Relais", u""), TJournalEntite{"libellés"});
  EXPECT_EQ(FServeur->GetInfoBulle(), u"Relais");
  EXPECT_EQ(libelles(u"Relais", u""), TJournalEntite{});
  EXPECT_EQ(libelles(u"Relais", u"Salle 12"), TJournalEntite{"libellés"});
  // The tooltip is the name alone while the description is empty. With both, two line ends set
  // them apart, which leaves a blank line between.
  EXPECT_EQ(FServeur->GetInfoBulle(), u"Relais\r\n\r\nSalle 12");
  EXPECT_EQ(libelles(u"Relais", u"Salle 12"), TJournalEntite{});
}

TEST_F(GestionServeurAdministre, LockingLogsOutClosesTheCurrentSessionAndForgetsTheCredentials) {
  const IPtr<IAccesseurLectureEcritureSessionCourante> courante =
      FServeur->GetSessions()->GetAccesseurSessionCourante();
  const IPtr<ISessionUtilisateur> session = CreerSessionConsole();
  // Session and credentials are put in place before the lock changes, so that the locking further
  // down has something to close and to forget.
  courante->SetSessionCourante(session);
  FServeur->MemoriserCredits(u"jdupont", u"Sésame-42");
  // A new entity starts locked, so it has to be unlocked first for SetVerrouille(true) to be a
  // real change.
  FServeur->SetVerrouille(false);
  EXPECT_FALSE(FServeur->EstVerrouille());
  EXPECT_EQ(FJournal, TJournalEntite{}) << "unlocking tells nobody";
  FServeur->SetVerrouille(true);
  EXPECT_TRUE(FServeur->EstVerrouille());
  EXPECT_EQ(FJournal, TJournalEntite{"délogin sur verrouillage"});
  // Compared with the former session and not with null: the test requires that this session is no
  // longer current, whatever takes its place.
  EXPECT_NE(courante->GetSessionCourante(), session);
  String login, motDePasse;
  // After locking, extraction must fail and leave both output strings empty.
  EXPECT_FALSE(FServeur->ExtraireCredits(login, motDePasse));
  EXPECT_TRUE(login.empty());
  EXPECT_TRUE(motDePasse.empty());
}

// Every form a secret could take in a text: as it is, and its UTF-8 and UTF-16 bytes in
// hexadecimal, either case.
std::vector<std::string> FormesSecret(const String& ASecret) {
  const std::string utf8 = EnUtf8(ASecret);
  const TBytes octets8(utf8.begin(), utf8.end());
  TBytes octets16;
  for (char16_t c : ASecret) {
    // Low byte first, then high byte, as UTF-16 lies in memory on a little-endian machine. The
    // letter é gives E9 00 here, against C3 A9 in UTF-8.
    octets16.push_back(static_cast<uint8_t>(c));
    octets16.push_back(static_cast<uint8_t>(c >> 8));
  }
  std::vector<std::string> formes{utf8};
  // Two encodings in two letter cases make four hexadecimal forms, five with the plain text
  // already in the list. The pointers spare a copy of the byte arrays.
  for (const TBytes* octets : std::initializer_list<const TBytes*>{&octets8, &octets16})
    for (bool majuscules : {true, false}) formes.push_back(EnUtf8(OctetsEnHexa(*octets, majuscules)));
  return formes;
}

// Binary mode keeps the bytes as they are on disk, with no translation of line ends. A file that
// cannot be opened reads as an empty string.
std::string LireFichier(const std::filesystem::path& AChemin) {
  std::ifstream flux(AChemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

// The whole test's output and the files written under the test root, then a dump of the entity:
// its credentials' text forms and the bytes of the object and of the obfuscated values.
TEST_F(GestionServeurAdministre, CredentialsAreHandedOnceAndNeverShowInTracesOrDumps) {
  const String login = u"jdupont-secret";
  const String motDePasse = u"Sésame-42-secret";
  // Capture starts before the credentials are first stored, so that anything written while storing
  // them is searched too.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string dump;
  // Appends a memory block twice, as uppercase hexadecimal and as raw bytes, so that a secret
  // lying in it can be found by either kind of search.
  const auto vider = [&dump](const void* AOctets, size_t ATaille) {
    const auto* debut = static_cast<const uint8_t*>(AOctets);
    dump += EnUtf8(OctetsEnHexa(TBytes(debut, debut + ATaille), true)) + "\n";
    dump.append(reinterpret_cast<const char*>(debut), ATaille);
    dump += "\n";
  };

  FServeur->MemoriserCredits(login, motDePasse);
  const TypeLoginOffusque& loginStocke = FServeur->GetLoginStocke();
  const TypeMotDePasseOffusque& motDePasseStocke = FServeur->GetMotDePasseStocke();
  // The text form comes from the type's registered string representation, found through its type
  // information, and not from a function called by name.
  const String texteLogin = TInfosGlobalesStringRepr::GetInfo(&TypeInfoDe<TypeLoginOffusque>(), 0)
                                ->ToStringRepr(&loginStocke);
  const String texteMotDePasse =
      TInfosGlobalesStringRepr::GetInfo(&TypeInfoDe<TypeMotDePasseOffusque>(), 0)
          ->ToStringRepr(&motDePasseStocke);
  EXPECT_EQ(texteLogin, u"***(" + DepuisLatin1(std::to_string(loginStocke.ValeurOffusquee.size())) +
                            u")");
  EXPECT_EQ(texteMotDePasse,
            u"***(" + DepuisLatin1(std::to_string(motDePasseStocke.ValeurOffusquee.size())) +
                u")");
  dump += EnUtf8(texteLogin) + "\n" + EnUtf8(texteMotDePasse) + "\n";
  vider(FServeur.get(), sizeof(TServeurEssai));
  vider(loginStocke.ValeurOffusquee.data(), loginStocke.ValeurOffusquee.size());
  vider(motDePasseStocke.ValeurOffusquee.data(), motDePasseStocke.ValeurOffusquee.size());

  String loginLu, motDePasseLu;
  EXPECT_TRUE(FServeur->ExtraireCredits(loginLu, motDePasseLu));
  EXPECT_EQ(loginLu, login);
  EXPECT_EQ(motDePasseLu, motDePasse);
  // The strings still hold the first result, so finding them empty shows that a failed extraction
  // clears its outputs.
  EXPECT_FALSE(FServeur->ExtraireCredits(loginLu, motDePasseLu)) << "handed once";
  EXPECT_TRUE(loginLu.empty());
  EXPECT_TRUE(motDePasseLu.empty());

  // The credentials are stored again and then dropped by the lock, and the object is dumped once
  // more to look for anything left behind.
  FServeur->MemoriserCredits(login, motDePasse);
  FServeur->SetVerrouille(true);
  vider(FServeur.get(), sizeof(TServeurEssai));
  FServeur->MemoriserCredits(login, u"");
  EXPECT_FALSE(FServeur->ExtraireCredits(loginLu, motDePasseLu)) << "an empty password: none kept";
  // The server ends while capture is still running, so whatever its destruction prints is searched
  // as well.
  FServeur = nullptr;

  std::string traces = testing::internal::GetCapturedStdout();
  traces += testing::internal::GetCapturedStderr();
  std::error_code erreur;
  // The error code makes opening and advancing the iterator report failure without throwing. A
  // missing root sets it and the loop does not run, leaving the captured output to be searched
  // alone.
  for (auto it = std::filesystem::recursive_directory_iterator(RacineTests(), erreur);
       !erreur && it != std::filesystem::recursive_directory_iterator(); it.increment(erreur))
    if (it->is_regular_file()) traces += LireFichier(it->path());
  // Two secrets in five forms are looked for in two texts, which makes twenty searches. The é in
  // the password makes its UTF-8 and UTF-16 bytes differ by more than padding.
  for (const String& secret : {login, motDePasse})
    for (const std::string& forme : FormesSecret(secret)) {
      EXPECT_EQ(traces.find(forme), std::string::npos) << forme;
      EXPECT_EQ(dump.find(forme), std::string::npos) << forme;
    }
}

TEST_F(GestionServeurAdministre, TheActiveServersPagesAreEvaluatedAgainAtEachRefresh) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 600, 100);
  fiche->Show();
  auto* barre = CreerComposant<TKzControleCollectionAffichage>(fiche);
  barre->SetParent(fiche);
  barre->SetBounds(0, 0, 600, 30);
  barre->AfficherCollection(FServeur->GetCollectionAffichage());
  ASSERT_EQ(barre->Onglets().size(), 2u);
  // Refreshing is off in a new entity, as the first test shows, so it is switched on before
  // Actualiser is called.
  FServeur->SetActualisationActive(true);
  // Refreshes the server, serves what is waiting and then counts the tabs, so the number reflects
  // the PageVisible value set just before.
  const auto onglets = [&] {
    FServeur->Actualiser();
    ServirApres(0);
    return barre->Onglets().size();
  };
  FServeur->PageVisible = false;
  EXPECT_EQ(onglets(), 2u) << "not the active entity: its pages are left alone";
  // Giving the server the bar makes it the active entity. From then on a refresh evaluates its
  // pages: one tab while the second page is hidden, two once it is shown again.
  FServeur->SetControleAffichage(barre);
  EXPECT_EQ(onglets(), 1u);
  FServeur->PageVisible = true;
  EXPECT_EQ(onglets(), 2u);
  // The bar belongs to the form and goes with it. The server is detached first so that it does not
  // keep a pointer to a destroyed control.
  FServeur->SetControleAffichage(nullptr);
  Detruire(fiche);
}

// Three windows are added under two identifiers, and the second use of an identifier replaces the
// window stored there. Two hidings are expected, one for each identifier.
TEST_F(GestionServeurAdministre, ItsEndHidesTheProgressWindowsBeforeTheSubscribersHearIt) {
  const TGUID premiere = NouveauGuid();
  FServeur->AjouterProgression(premiere, CreerReference<IProgression, TProgressionEssai>(FJournal));
  const TGUID remplacee = NouveauGuid();
  FServeur->AjouterProgression(remplacee,
                               CreerReference<IProgression, TProgressionEssai>(FJournal));
  FServeur->AjouterProgression(remplacee,
                               CreerReference<IProgression, TProgressionEssai>(FJournal));
  IPtr<IProgression> progression;
  EXPECT_TRUE(FServeur->GetProgression(premiere, progression));
  EXPECT_NE(progression, nullptr);
  // Releases the test's own reference, then shows that looking up an unknown identifier fails and
  // leaves the output null.
  progression = nullptr;
  EXPECT_FALSE(FServeur->GetProgression(NouveauGuid(), progression));
  EXPECT_EQ(progression, nullptr);
  FServeur = nullptr;
  // The whole journal is compared, so a state, label or logout notice sent during the server's end
  // would make this fail.
  EXPECT_EQ(FJournal, (TJournalEntite{"progression masquée", "progression masquée"}));
}

}  // namespace
