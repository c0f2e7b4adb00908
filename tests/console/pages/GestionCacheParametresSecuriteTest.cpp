/*
 * Tests the console's cache of the relay's security settings over a real call path between two
 * interlocutors in memory. A refresh by the cache asks the entity for its interlocutor, takes the
 * service's proxy there, and the call crosses the channel to a scripted service that records it.
 * The wait object delivers the channel's messages itself, so everything happens on one thread. The
 * tests compare the cache's values and the recorded calls before a refresh, after it, with the
 * relay out of reach, and after a clearing that succeeds or fails.
 */
#include "console/pages/GestionASCacheParametresSecurite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurServiceInterlocuteur.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"
#include "tests/console/pages/ModulesAppelsEssai.h"

namespace {

// Serves both as the relay's own role and as the mask the cache is built with; the first test
// checks that this very value reaches the entity.
constexpr int32_t kRoleRelais = 256;

// The relay's side, answering what the test sets and recording the calls in their order.
class TServiceSecuriteScripte final
    : public TImplemente<TServiceInvocable, IServiceSecuriteServeurTCP> {
 public:
  KZ_CLASSE(TServiceSecuriteScripte, TServiceInvocable)
  explicit TServiceSecuriteScripte(TListeProxiesServicesInvocables& AListe) : TImplemente(AListe) {}

  // The single getters and the setters all lead to Refuser, so a cache that took its values one by
  // one, or wrote to the relay, would fail the test.
  bool GetModePasDeBlackListage() override { return Refuser(); }
  bool GetModeBlackListageMachine() override { return Refuser(); }
  TArrayIPsPosteConnecte GetListePostesConnectes() override {
    Appels.push_back("GetListePostesConnectes");
    return Postes;
  }
  std::vector<double> GetDatesSaturation() override {
    Appels.push_back("GetDatesSaturation");
    return Dates;
  }
  int32_t GetNiveauSecurite() override { return Refuser(); }
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                     bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override {
    // The three flags and 0x108 are fixed and differ from the zeros an unread cache gives, so a
    // value that was not carried across shows up.
    Appels.push_back("GetParametres");
    ANiveauSecurite = Niveau;
    AFiltrageDesApplications = true;
    AGererParInterdiction = true;
    AInterdictionApplication = TypeParametreInterdictionApplication{0x108};
    ABlocsIpBlacklistage = Blocs;
    AConsistant = true;
  }
  void SetModePasDeBlackListage(bool) override { Refuser(); }
  void SetModeBlackListageMachine(bool) override { Refuser(); }
  void SetNiveauSecurite(int32_t) override { Refuser(); }
  void SetOptionsSecurite(bool, bool) override { Refuser(); }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication&) override {
    Refuser();
  }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage&) override { Refuser(); }
  void EffacerBlackList() override {
    // Recorded before the possible throw, so that a clearing that fails still appears in Appels.
    Appels.push_back("EffacerBlackList");
    // A serialisable exception, so that its text can travel back through the channel as the call's
    // error. An empty ErreurEffacement means success.
    if (!ErreurEffacement.empty()) throw EExceptionSerialisable(ErreurEffacement);
    // Drops the whole list, free workstations included, so the read that follows a clearing finds
    // nothing.
    Postes.clear();
  }

  int32_t Niveau = 3;
  TypeBlocsIpBlacklistage Blocs;
  TArrayIPsPosteConnecte Postes;
  std::vector<double> Dates;
  String ErreurEffacement;
  std::vector<std::string> Appels;

 protected:
  void DeclarerProxy() override {
    // Makes the service callable from the console's side, under the same interface and client type
    // as the proxy the fixture builds there.
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSecuriteServeurTCP>(
        DecrireService<IServiceSecuriteServeurTCP>(0), kTypeClientTous, false));
  }

 private:
  static bool Refuser() {
    // Reports the failure without stopping the test. The false returned also converts to 0, which
    // lets GetNiveauSecurite use the same helper.
    ADD_FAILURE() << "the cache only reads and clears";
    return false;
  }
};

// A wait that delivers what the channel holds until the answer is there.
class TAttentePompe final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttentePompe, TObjetInterfacable)
  explicit TAttentePompe(TCanalInterlocuteursMemoire& ACanal) : TImplemente(true), FCanal(ACanal) {}

  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    // Delivers the request and its answer within this call, so the condition has to hold right
    // afterwards. The delay is ignored: an answer that did not come is a failure, not something to
    // wait for.
    FCanal.Pomper();
    ASSERT_TRUE(ACondition->EstAtteinte(false, true)) << "the relay never answered";
  }
  bool GetAttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

 private:
  TCanalInterlocuteursMemoire& FCanal;
};

// The managed-server entity as the cache sees it: its interlocutor while connected.
class TEntiteEssai final : public TImplemente<TObjetInterfacable, IEntiteAvecInterlocuteur> {
 public:
  KZ_CLASSE(TEntiteEssai, TObjetInterfacable)
  TEntiteEssai() : TImplemente(true) {}

  // While disconnected the output is set to null and false is returned, so a caller cannot go on
  // with an earlier interlocutor. The mask is recorded in both cases.
  bool GetInterlocuteur(int32_t AMasqueRoles, IPtr<IInterlocuteur>& AInterlocuteur) override {
    Masques.push_back(AMasqueRoles);
    AInterlocuteur = Connecte ? Interlocuteur : nullptr;
    return AInterlocuteur != nullptr;
  }

  IPtr<IInterlocuteur> Interlocuteur;
  bool Connecte = true;
  std::vector<int32_t> Masques;
};

// The console's interlocutor and the relay's, linked by the in-memory channel; the relay serves
// the scripted security service, and the console's proxy list holds its proxy.
class GestionCacheParametresSecurite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitialiserModulesAppelsEssai(); }

  // Builds the path from both ends: routes first, then the service on the relay's side, then its
  // proxy on the console's side, and last the entity and the cache that use them.
  GestionCacheParametresSecurite() {
    Relier(Console, Relais, Canal.Gauche);
    Relier(Relais, Console, Canal.Droite);
    Service = CreerServiceInvocable<TServiceSecuriteScripte>(Relais->GetListeProxies());
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceSecuriteServeurTCP>(
            CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
                KzDeclarationDe<IServiceSecuriteServeurTCP>::Declaration(), 0),
            kTypeClientTous, false);
    // The invoker sends from Console to the relay's identifier and waits with TAttentePompe; with
    // a wait that does not pump the channel, the answer would not be delivered.
    proxy->SetInvocateur(CreerReference<IInvocateurService, TInvocateurServiceInterlocuteur>(
        IPtr<IInterlocuteur>(Console.get()), kTypeClientTous, Relais->GetIdentifiant(),
        CreerReference<IAttente, TAttentePompe>(Canal), nullptr));
    Console->GetListeProxies().AjouterProxy(proxy);
    Entite->Interlocuteur = IPtr<IInterlocuteur>(Console.get());
    Cache = CreerReference<TGestionASCacheParametresSecurite>(*Entite, kRoleRelais);
  }
  // Takes things down from the user to the transport. The cache goes first, since it was built on
  // the entity. Console's proxy list holds a proxy whose invoker was given Console itself, so
  // emptying the lists undoes that loop before the channel is cut and the interlocutors closed.
  ~GestionCacheParametresSecurite() override {
    Cache = nullptr;
    Entite->Interlocuteur = nullptr;
    Service = nullptr;
    Console->GetListeProxies().Vider();
    Relais->GetListeProxies().Vider();
    Canal.Couper();
    Console->Fermer();
    Relais->Fermer();
  }

  static void Relier(const IPtr<TInterlocuteur>& ADepart, const IPtr<TInterlocuteur>& AArrivee,
                     const IPtr<TBoutCanalMemoire>& ABout) {
    // Adds the route one way only, from ADepart to AArrivee through its end of the channel.
    // Requests and answers travel in opposite directions, hence the two calls in the constructor.
    ADepart->GetTableRoutage().Inserer(AArrivee->GetIdentifiant(),
                                       {IPtr<IInterlocuteur>(AArrivee.get()),
                                        TGUID(),
                                        IPtr<IIntermediaire>(ABout.get()),
                                        {},
                                        false});
  }

  // The level, the flags and the interdictions start at values an empty cache must not give (-1,
  // true, 0xFFFF), so an output that LireParametresSecurite left untouched would be noticed.
  struct TypeLecture {
    int32_t Niveau = -1;
    bool Filtrage = true;
    bool ParInterdiction = true;
    TypeParametreInterdictionApplication Interdictions{0xFFFF};
    TypeBlocsIpBlacklistage Blocs;
    bool Consistant = true;
  };
  TypeLecture Lire() const {
    TypeLecture lecture;
    Cache->LireParametresSecurite(lecture.Niveau, lecture.Filtrage, lecture.ParInterdiction,
                                  lecture.Interdictions, lecture.Blocs, lecture.Consistant);
    return lecture;
  }

  // Console and Relais have to stay declared before Canal: members are initialised in the order of
  // their declaration, and the channel takes both.
  IPtr<TInterlocuteur> Console =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x400});
  IPtr<TInterlocuteur> Relais =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = kRoleRelais});
  TCanalInterlocuteursMemoire Canal{IPtr<IInterlocuteur>(Console.get()), TJson::object(),
                                    IPtr<IInterlocuteur>(Relais.get()), TJson::object()};
  IPtr<TServiceSecuriteScripte> Service;
  IPtr<TEntiteEssai> Entite = CreerReference<TEntiteEssai>();
  IPtr<TGestionASCacheParametresSecurite> Cache;
};

// The two workstations differ in every value, so entries that were swapped or mixed up in transit
// would break the comparison.
const TypeIPPosteConnecte kPosteSuspendu{{10, 0, 0, 5}, u"PC1 / prof", true, 2, 3000, 42};
const TypeIPPosteConnecte kPosteLibre{{192, 168, 1, 7}, u"", false, 0, 100, 43};

}  // namespace

TEST_F(GestionCacheParametresSecurite, ZeroUntilARefreshThenWhatTheRelayAnswers) {
  const TypeLecture avant = Lire();
  EXPECT_EQ(avant.Niveau, 0);
  EXPECT_FALSE(avant.Filtrage || avant.ParInterdiction || avant.Consistant);
  EXPECT_EQ(avant.Interdictions.FValeur, 0u);
  EXPECT_EQ(avant.Blocs, TypeBlocsIpBlacklistage{});
  EXPECT_TRUE(Cache->GetPostesConnectes().empty());
  EXPECT_TRUE(Cache->GetDatesSaturation().empty());

  Service->Blocs[0].push_back({{{10, 0, 0, 0}, {10, 0, 0, 255}}, 24});
  Service->Blocs[8].push_back({{{192, 168, 1, 7}, {192, 168, 1, 7}}, 32});
  Service->Postes = {kPosteSuspendu, kPosteLibre};
  Service->Dates = {46000.5, 46001.25};
  Cache->Actualiser();

  // One refresh makes exactly these three calls, in this order.
  EXPECT_EQ(Service->Appels, (std::vector<std::string>{"GetParametres", "GetListePostesConnectes",
                                                       "GetDatesSaturation"}));
  // A single lookup serves the three calls, and the reads made before the refresh asked the entity
  // for nothing.
  EXPECT_EQ(Entite->Masques, std::vector<int32_t>{kRoleRelais});
  const TypeLecture apres = Lire();
  EXPECT_EQ(apres.Niveau, 3);
  EXPECT_TRUE(apres.Filtrage && apres.ParInterdiction && apres.Consistant);
  EXPECT_EQ(apres.Interdictions.FValeur, 0x108u);
  EXPECT_EQ(apres.Blocs, Service->Blocs);
  EXPECT_EQ(Cache->GetPostesConnectes(), Service->Postes);
  EXPECT_EQ(Cache->GetDatesSaturation(), Service->Dates);
}

TEST_F(GestionCacheParametresSecurite, AnUnreachableRelayLeavesTheLastValuesShown) {
  Service->Postes = {kPosteSuspendu};
  Cache->Actualiser();
  // From here the relay's side differs from what was cached: a refresh that got through would show
  // level 4 and an empty list instead of 3 and the suspended workstation.
  Service->Niveau = 4;
  Service->Postes.clear();
  Service->Appels.clear();

  struct TCas {
    const char* Nom;
    bool Connecte;
    bool ServicePublie;
  };
  // Two ways of being out of reach: no interlocutor at all, or an interlocutor whose list has no
  // proxy for the service.
  for (const TCas& cas : {TCas{"disconnected", false, true}, TCas{"not published", true, false}}) {
    SCOPED_TRACE(cas.Nom);
    Entite->Connecte = cas.Connecte;
    // Kept before it may be removed, so that the end of the loop can put it back.
    IPtr<IProxyServiceInvocable> proxy =
        Console->GetListeProxies().GetProxy(IServiceSecuriteServeurTCP::IID);
    if (!cas.ServicePublie)
      Console->GetListeProxies().SetProxy(IServiceSecuriteServeurTCP::IID, nullptr);
    IPtr<IServiceSecuriteServeurTCP> service;
    EXPECT_FALSE(Cache->GetServiceSecurite(service));
    EXPECT_FALSE(service);
    // Neither a refresh nor a clearing may alter the cached values or reach the relay, and both
    // have to return normally.
    Cache->Actualiser();
    Cache->EffacerListeNoire();
    EXPECT_EQ(Lire().Niveau, 3);
    EXPECT_EQ(Cache->GetPostesConnectes(), TArrayIPsPosteConnecte{kPosteSuspendu});
    EXPECT_TRUE(Service->Appels.empty());
    // Puts the path back as the constructor left it, so that each case tests one cause alone.
    Console->GetListeProxies().SetProxy(IServiceSecuriteServeurTCP::IID, proxy);
    Entite->Connecte = true;
  }
}

TEST_F(GestionCacheParametresSecurite, ClearingReleasesTheSuspendedThenReadsAgain) {
  TEnregistrementMessagesEssai messages;
  Service->Postes = {kPosteSuspendu, kPosteLibre};
  Cache->Actualiser();
  // Forgets the calls of the first refresh, so that the list below holds those of the clearing
  // only.
  Service->Appels.clear();

  Cache->EffacerListeNoire();
  // A clearing is followed by a complete read. The order counts: read first, the cache would keep
  // the workstations as they were before the release.
  EXPECT_EQ(Service->Appels,
            (std::vector<std::string>{"EffacerBlackList", "GetParametres",
                                      "GetListePostesConnectes", "GetDatesSaturation"}));
  EXPECT_TRUE(Cache->GetPostesConnectes().empty());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(GestionCacheParametresSecurite, AFailedClearingShowsTheRelaysMessageAndKeepsTheCache) {
  TEnregistrementMessagesEssai messages;
  Service->Postes = {kPosteSuspendu};
  Cache->Actualiser();
  Service->Appels.clear();
  // A non-empty text makes the scripted service throw instead of clearing its list.
  Service->ErreurEffacement = u"Echec lors du déblocage des IP suspendues (disque plein)";

  Cache->EffacerListeNoire();
  EXPECT_EQ(messages.Messages(),
            std::vector<std::string>{"|Echec lors du déblocage des IP suspendues (disque plein)"});
  // No read follows a failed clearing, which is why the suspended workstation is still in the
  // cache afterwards.
  EXPECT_EQ(Service->Appels, std::vector<std::string>{"EffacerBlackList"});
  EXPECT_EQ(Cache->GetPostesConnectes(), TArrayIPsPosteConnecte{kPosteSuspendu});
}
