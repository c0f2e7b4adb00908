// The relay's server choice page over a stand-in of the relay's link service: what the relay's
// link state enables and the connection button reads, what each entry sends to the relay, and the
// refresh forced after an entry; the connected users' page of a relay the console cannot reach.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConnexionServeurSecondaire.h"
#include "console/application/FrameASChoixServeur.h"
#include "console/application/FrameConnexionServeurAvecDecouverte.h"
#include "console/application/FrameUtilisateursConnectesAS.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MoteurPagesAS.h"
#include "console/pages/FrameUtilisateursConnectes.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace PagesRelaisEssai {

// The relay's link service: the state as the test sets it; the writes and the state's reads in
// the journal.
class TServiceLienEssai final
    : public TImplemente<TObjetInterfacable, IServiceASConnexionServeurSecondaire,
                         IServiceASConnexionServeurSecondaireAsync> {
 public:
  explicit TServiceLienEssai(TJournalServeurSignale& AJournal)
      : TImplemente(true), FJournal(AJournal) {}

  TypeParametresConnexion GetParametresConnexion() override { return Parametres; }
  // Reads are counted and not written to the journal, so the journals compared in the tests hold
  // the writes alone. Reading the connection parameters is not counted.
  TypeInfosEtatConnexionServeur GetInfosEtatConnexionServeur() override {
    ++Lectures;
    return Etat;
  }
  void InitialiserParametres() override {}
  // Logged, then applied to Parametres, so that the next read by the manager returns the address
  // just entered, as a relay keeping its settings would.
  void SetAdresseIpServeur(const String& AAdresse) override {
    FJournal.push_back("adresse " + EnUtf8(AAdresse));
    Parametres.AdresseIp = AAdresse;
  }
  void SetPortTcpServeur(uint16_t APort) override {
    FJournal.push_back("port " + std::to_string(APort));
    Parametres.PortTcp = APort;
  }
  void SeConnecterAuServeur(const TypeLoginOffusque&, const TypeMotDePasseOffusque&) override {}
  void SeDeconnecterDuServeur() override { FJournal.push_back("déconnexion principal"); }

  // The captions expected while the console is connected repeat these two values; change them
  // together.
  TypeParametresConnexion Parametres{u"serveur.lycee.fr", 49300};
  TypeInfosEtatConnexionServeur Etat;
  int Lectures = 0;

 private:
  // A reference to the fixture's journal, which has to outlive the service. It does, as it belongs
  // to the fixture's base class and the service is held by the derived one.
  TJournalServeurSignale& FJournal;
};

// The product's relay, connected to the console while Connecte, its link service the stand-in.
class TRelaisEssai final : public TGestionServeurAdministreVevezoQov {
 public:
  KZ_CLASSE(TRelaisEssai, TGestionServeurAdministreVevezoQov)
  TRelaisEssai(IPtr<TServiceLienEssai> AService,
               IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
               IPtr<IGestionTraitementDiffere> AGestion, IPtr<IClientSvcMaj> AClient,
               IPtr<IAttente> AAttente)
      : TGestionServeurAdministreVevezoQov(
            nullptr, u"", std::move(AVerrouillage), std::move(AGestion),
            InformationRelaisDeclaree(), std::move(AClient), nullptr, std::move(AAttente), nullptr),
        FService(std::move(AService)) {
    // The member belongs to a base class, so it is set in the body and not in the initialiser
    // list.
    FEstLocal = true;
  }

  bool EstConnecte() override { return Connecte; }
  // One object answers for both the direct and the asynchronous interface, so the two see the same
  // state. Any other service is refused even while connected. The result is cleared first, so a
  // refusal cannot leave the caller with an earlier pointer.
  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override {
    AService = nullptr;
    if (Connecte && (AGuid == IServiceASConnexionServeurSecondaire::IID ||
                     AGuid == IServiceASConnexionServeurSecondaireAsync::IID))
      AService = IPtr<IInterface>(FService->CommeInterface());
    return AService != nullptr;
  }
  // Lets the relay count as authenticated without a login being played.
  bool Authentifier() override { return true; }

  bool Connecte = true;

 private:
  // Shared with the fixture, which sets the state on the very object the relay hands out.
  IPtr<TServiceLienEssai> FService;
};

class PagesRelais : public ServeurAdministreSignaleEssai {
 protected:
  // The member initialisers have run by now, so FService exists when it is passed to the relay.
  // The lock, the deferred processing, the update client and the wait come from the base fixture.
  PagesRelais() {
    FRelais = CreerEntiteAdministrable<TRelaisEssai>(FService, FVerrouillage, FGestion,
                                                     FClientMiseAJour, FAttente);
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 560, 200);
  }
  // The form goes first, since its pages were built by the relay's factories and work on its
  // managers. The relay is released next, while the base fixture's services it was given still
  // exist.
  ~PagesRelais() override {
    if (FFiche) Detruire(FFiche);
    FRelais = nullptr;
  }

  // The page built by the relay's own factory of that tab.
  TFrameASChoixServeurDonnees& Page() {
    // Going through the tab also checks that the relay registers the right factory under that
    // identifier. Each call builds another page on the same form, so a test calls this once and
    // keeps the reference.
    auto* onglet = dynamic_cast<TOngletAS*>(
        FRelais->GetCollectionAffichage()->GetItemFromID(kPageChoixServeur));
    EXPECT_NE(onglet, nullptr);
    auto* page =
        dynamic_cast<TFrameASChoixServeurDonnees*>(onglet->GetInstanciateur()->CreerFrame(FFiche));
    EXPECT_NE(page, nullptr);
    page->SetParent(FFiche);
    page->SetAlign(alClient);
    return *page;
  }
  // The link read again by the manager, as its refresh does.
  void Relire() { FRelais->GetObjet<TGestionASConnexionServeurSecondaire>()->Actualiser(); }
  // The main loop's queue served once AMs later on the manual clock.
  void ServirApres(int64_t AMs) {
    // The clock moves before the queue is served; in the other order, work falling due within AMs
    // would wait for the next call. With 0 it serves what is already due.
    Attendre(AMs);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
  }

  IPtr<TServiceLienEssai> FService{CreerReference<TServiceLienEssai>(FJournal)};
  IPtr<TRelaisEssai> FRelais;
  TForm* FFiche = nullptr;
};

TEST_F(PagesRelais, OnlyAnInactiveLinkLetsTheServerChangeAndTheButtonFollowsTheAction) {
  // Connecte is the console's link to the relay; Actif, Lie and Reconnexion are the relay's own
  // link to the main server, Lie going into Etat.Connecte. The last three fields are what the page
  // must show.
  struct TCas {
    const char* Nom;
    bool Connecte, Actif, Lie, Reconnexion;
    bool Modifiable;
    const char16_t* Bouton;
    bool BoutonActif;
  };
  // State 3 cannot be ended from here while the relay publishes, as the relay's action says.
  const TCas cas[] = {
      {"0: the console not connected to the relay", false, false, false, false, false,
       u"Se connecter", false},
      {"1: inactive", true, false, false, false, true, u"Se connecter", true},
      {"1: inactive after a connection", true, false, true, false, true, u"Se connecter", true},
      {"2: active, not connected", true, true, false, false, false, u"Interrompre", true},
      {"2: reconnecting by itself", true, false, false, true, false, u"Interrompre", true},
      {"3: connected", true, true, true, false, false, u"Se déconnecter", false},
  };
  TFrameASChoixServeurDonnees& page = Page();
  const TFrame_ConnexionServeurAvecDecouverte& connexion = *page.GetConnexion();
  EXPECT_EQ(page.PanelTitreChoixServeur->GetCaption(), u"Choix du serveur");
  EXPECT_EQ(page.LabelAccesDirect->GetCaption(), u"Connexion directe au serveur");
  EXPECT_EQ(connexion.LabelRechercheUDP->GetCaption(),
            u"Recherche du serveur sur le réseau de l'établissement");
  EXPECT_TRUE(connexion.BtnRechercheUDP->GetVisible());
  EXPECT_EQ(connexion.BtnRechercheUDP->GetLeft(),
            connexion.LabelRechercheUDP->GetLeft() + connexion.LabelRechercheUDP->GetWidth() + 6)
      << "right after its label, past both margins";
  // The rows run in order on one page, so they also check that it leaves each state properly:
  // fields unlocked by an inactive link must lock again in the next active one. Two rows settle
  // the less obvious cases: Lie without Actif still counts as inactive, and Reconnexion alone
  // counts as active.
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FRelais->Connecte = c.Connecte;
    FService->Etat.Actif = c.Actif;
    FService->Etat.Connecte = c.Lie;
    FService->Etat.ReconnexionAutomatique = c.Reconnexion;
    // The manager takes up the new state first, then the page shows it; without this call the page
    // would still display the previous row.
    Relire();
    page.Actualiser();
    EXPECT_EQ(connexion.EditAdresseIP->GetEnabled(), c.Modifiable);
    EXPECT_EQ(connexion.EditPortTCP->GetEnabled(), c.Modifiable);
    EXPECT_EQ(connexion.BtnRechercheUDP->GetEnabled(), c.Modifiable);
    EXPECT_EQ(page.BtnDeconnecter->GetCaption(), c.Bouton);
    EXPECT_EQ(page.BtnDeconnecter->GetEnabled(), c.BoutonActif);
    EXPECT_EQ(connexion.EditAdresseIP->GetCaption(), c.Connecte ? u"serveur.lycee.fr" : u"");
    EXPECT_EQ(connexion.EditPortTCP->GetCaption(), c.Connecte ? u"49300" : u"");
  }

  // The button runs the relay's action: a link reconnecting by itself is interrupted.
  FService->Etat.Connecte = false;
  // Actif is still true from the last row of the table. With Etat.Connecte withdrawn, the link
  // falls back from the third state to the second, where the button can be used.
  FService->Etat.ReconnexionAutomatique = true;
  Relire();
  page.Actualiser();
  ASSERT_EQ(page.BtnDeconnecter->GetCaption(), u"Interrompre");
  // Leaves in the journal only what the click causes. The interruption reaches the relay through
  // the same call as an ordinary disconnection.
  FJournal.clear();
  page.BtnDeconnecter->Click();
  EXPECT_EQ(FJournal, std::vector<std::string>{"déconnexion principal"});
}

TEST_F(PagesRelais, EntriesAndThePickedServerGoToTheRelayAndForceTheRefresh) {
  FService->Etat = {};
  Relire();
  TFrameASChoixServeurDonnees& page = Page();
  TFrame_ConnexionServeurAvecDecouverte& connexion = *page.GetConnexion();
  FJournal.clear();
  connexion.AdresseSaisie(u" 10.0.0.5 ");
  connexion.PortSaisi(49400);
  TypeAffichageServeurUDP trouve;
  trouve.Hote = u"principal.lycee.fr";
  trouve.PortTCP = 49500;
  // A server picked from the search sends its host name and its port as two writes, the address
  // first; the journal checks that order too.
  connexion.ServeurTrouve(trouve);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"adresse 10.0.0.5", "port 49400",
                                                "adresse principal.lycee.fr", "port 49500"}));
  EXPECT_EQ(FService->Parametres.AdresseIp, u"principal.lycee.fr");
  EXPECT_EQ(FService->Parametres.PortTcp, 49500);

  // After an entry or a search: at once, then every 400 ms for 4 s, the link read and shown.
  FRelais->SetActualisationActive(true);
  // Serves whatever switching the refresh on has put in the queue, so that the count reset next
  // starts from the entry alone.
  ServirApres(0);
  FService->Lectures = 0;
  connexion.SurApresSaisie();
  std::vector<int64_t> instants;
  // From 0 to 4000 ms in steps of 400 makes 11 reads. The loop goes on to 5000 so that a refresh
  // failing to stop would show up at 4400 and 4800.
  for (int64_t pas = 0; pas <= 5000; pas += 100) {
    // The first pass leaves the clock where it is, so that pas equals the time elapsed since the
    // entry.
    ServirApres(pas == 0 ? 0 : 100);
    // An instant is noted once however many reads fall in it: what is checked is when the link is
    // read, not how often.
    if (FService->Lectures > 0) instants.push_back(pas);
    FService->Lectures = 0;
  }
  EXPECT_EQ(instants,
            (std::vector<int64_t>{0, 400, 800, 1200, 1600, 2000, 2400, 2800, 3200, 3600, 4000}));
  // The test has called neither Relire nor the page's Actualiser since the entries, so the page
  // had to come to these values without its help.
  EXPECT_EQ(connexion.EditAdresseIP->GetCaption(), u"principal.lycee.fr");
  EXPECT_EQ(connexion.EditPortTCP->GetCaption(), u"49500");
}

TEST_F(PagesRelais, TheRelaysFactorySearchesDataServersOfTheConsolesProductOnThreeParts) {
  auto* onglet =
      dynamic_cast<TOngletAS*>(FRelais->GetCollectionAffichage()->GetItemFromID(kPageChoixServeur));
  ASSERT_NE(onglet, nullptr);
  // The filters are read from the concrete factory, hence the cast; no page is built and no search
  // is started.
  const auto* instanciateur =
      dynamic_cast<const TInstanciateurChoixServeurAS*>(onglet->GetInstanciateur().get());
  ASSERT_NE(instanciateur, nullptr);
  const TypeFiltresRechercheUDP& filtres = instanciateur->GetFiltres();
  EXPECT_EQ(filtres.NbPartiesVersion, 3);
  TypeProduitsMorvane produits;
  produits.Inclure(TypeProduitMorvane::PKW_QOV);
  // The whole sets are compared, so a further product or kind of application in the filters would
  // fail as much as a missing one.
  EXPECT_TRUE(filtres.Produits == produits);
  TypeGenresApplicationVesk genres;
  genres.Inclure(TypeGenreApplicationVesk::GAI_ServeurDonnees);
  EXPECT_TRUE(filtres.GenresApplication == genres);
}

// Without an interlocutor of the main server the list has no service: empty, and refreshed
// without a call.
TEST_F(PagesRelais, WithoutTheMainServerTheConnectedUsersAreAnEmptyListUnderThePlainTitle) {
  // With this flag down TryGetService returns nothing, and the page must still be built and
  // refreshed.
  FRelais->Connecte = false;
  auto* onglet = dynamic_cast<TOngletAS*>(
      FRelais->GetCollectionAffichage()->GetItemFromID(kPageUtilisateursConnectes));
  ASSERT_NE(onglet, nullptr);
  auto* page =
      dynamic_cast<TFrameUtilisateursConnectesAS*>(onglet->GetInstanciateur()->CreerFrame(FFiche));
  ASSERT_NE(page, nullptr);
  page->SetParent(FFiche);
  page->Actualiser();
  EXPECT_EQ(page->GetFrameUtilisateurs()->GetTableAff().GetNombreLignes(), 0);
  // The column's manager is there even though the list has no row to fill it.
  EXPECT_NE(page->GetFrameUtilisateurs()->GetGestionColonneApplication(), nullptr)
      << "the relay's column of the clients' applications";
  EXPECT_EQ(page->PanelTitreConnections->GetCaption(), u"Liste des utilisateurs connectés");
}

}  // namespace PagesRelaisEssai
