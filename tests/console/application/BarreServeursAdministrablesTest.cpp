// The server bar over a registry of scripted relay entities: the order of the buttons, their
// diodes, the layout table of the scroll arrows, the selection kept through removals and the
// notices it raises, the context menu's actions with and without the shield, and its grabs.
#include "console/application/BarreServeursAdministrables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "tests/Support/Affichage/CaptureMenuEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

namespace BarreServeursAdministrablesEssai {

using Lignes = std::vector<std::string>;

// A relay entity whose state record the test sets; local on a pipe, else at a distance.
class TServeurBarreEssai final : public TGestionServeurAdministreSignale {
 public:
  KZ_CLASSE(TServeurBarreEssai, TGestionServeurAdministreSignale)
  TServeurBarreEssai(IPtr<IFabriqueConnecteursServicesCommunication> AFabrique,
                     IPtr<IGestionTraitementDiffere> AGestion, IPtr<IClientSvcMaj> AClient,
                     IPtr<IAttente> AAttente)
      : TGestionServeurAdministreSignale(
            std::move(AFabrique), u"Serveur", u"", nullptr, std::move(AGestion),
            InformationRelaisDeclaree(), std::move(AClient), false, u"IconeVevezo",
            u"IconeVevezo64", TypeGenreApplicationVesk::GAI_Vevezo, std::move(AAttente),
            TUtilitaireInfoProtection::ConstruireInfoStd(
                *InformationConsoleEssai(InformationRelaisDeclaree()->GetVersionApplication()))) {}

  // Writes the name and signals nothing: the bar keeps its old order until the test raises
  // SurSignalement() on the entity.
  void Nommer(StringView ANom) { FNom = String(ANom); }
  TypeEtatServeurAdministre GetEtat() override { return Etat; }

  // Set directly by the tests, again without a signal. Left at its default the entity counts as
  // not connected, and its button reads "Inaccessible" with no diode.
  TypeEtatServeurAdministre Etat;

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
  void EnregistrerFabriquesSessions() override {}
  void MettreAJourActionConnexion(TObject*) override {}
  void ExecuterActionConnexion(TObject*) override {}
  // Taken from the same record as GetEtat(), so that one write to Etat changes both answers
  // together.
  std::array<bool, 3> GetIndicateursPublication() override { return Etat.IndicateursPublication; }
  uint8_t GetCodeAcces() override { return 0; }
  uint8_t GetEtatConnexionServeurPrincipal() override { return 0; }
  String GetTexteAccesRefuse() override { return {}; }
  String GetTexteAccesRefuseLocal() override { return {}; }
  String GetLibelleActionService(uint8_t) override { return {}; }
  TypeParamGestionServiceWindows GetParametresServiceWindows() override { return {}; }
};

// The entity of the servers administered at a distance, as the bar sees it.
class TEntiteListeEssai final : public TEntiteAdministrable {
 public:
  KZ_CLASSE(TEntiteListeEssai, TEntiteAdministrable)
  explicit TEntiteListeEssai(IPtr<IGestionTraitementDiffere> AGestion)
      : TEntiteAdministrable(nullptr, std::move(AGestion), u"IconeServeursADistance", u"") {
    // Selection() returns this text when the remote list is the selected button, so the
    // expectations spell it the same way.
    FNom = u"Serveurs administrés à distance";
    FIdentifiant = u"liste";
  }
  uint8_t GetGenre() override { return 0; }
  bool EstAccessible() override { return true; }
  String GetMessageHTML() override { return {}; }
  bool Authentifier() override { return true; }
  void SetVerrouille(bool) override {}

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
};

// The registry's face that the bar uses: its entities and its subscribers, told by the test.
class TRegistreEssai final : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
 public:
  TRegistreEssai() : TImplemente(true) {}
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FAbonnes; }
  // Returns a copy: whoever called it does not see later changes to Serveurs. After the bar is
  // initialised, an addition or a removal reaches it through Abonnes().
  std::vector<IPtr<IInterface>> GetServeurs() override { return Serveurs; }
  IPtr<IInterface> GetServeurADistanceLigneDeCommande() override { return nullptr; }
  // Calls made on the result go to the subscribers of the registry, the bar and the test's own
  // recorder alike. This is how a test plays a change that comes from elsewhere.
  IAbonneGestionServeursAdministres& Abonnes() {
    return *FAbonnes->GetInvocateurDe<IAbonneGestionServeursAdministres>();
  }

  std::vector<IPtr<IInterface>> Serveurs;

 private:
  const IPtr<IInvocateurMultipleInterface> FAbonnes{InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner)};
};

// Writes "actif <name>" for each active-server notice.
class TAbonneActifEssai final
    : public TImplemente<TObjetInterfacable, IAbonneGestionServeursAdministres> {
 public:
  explicit TAbonneActifEssai(Lignes& AJournal) : TImplemente(true), FJournal(AJournal) {}
  // Additions and removals are left out of the journal, so Vus() compares active-server notices
  // alone.
  void SurAjoutServeur(const IPtr<IInterface>&) override {}
  void SurSuppressionServeur(const IPtr<IInterface>&) override {}
  void SurChangementServeurActif(const IPtr<IInterface>& AEntite) override {
    // The notice carries a bare interface. A null one, or one that is no administrable entity, is
    // written as "actif aucun".
    auto* entite = dynamic_cast<TEntiteAdministrable*>(AEntite.get());
    FJournal.push_back("actif " + (entite ? EnUtf8(entite->GetNom()) : std::string("aucun")));
  }

 private:
  Lignes& FJournal;
};

const TJeuxCouleurs kCouleurs{0xF4E1CF, 0xC08A4F, 0x6B3F1E, 0x3A220F, u"essai"};
constexpr TColor kCouleurSelection = 0xF4E1CF;

class BarreServeursAdministrables : public ServeurAdministreSignaleEssai {
 protected:
  BarreServeursAdministrables() {
    // Only the address is handed over, so the destructor puts null back before FSystemd is
    // destroyed.
    DefinirGestionnaireSystemd(&FSystemd);
    // Subscribed before a bar exists, so that the notice raised by the bar's first selection,
    // inside Initialiser(), is recorded too.
    FRegistre->GetInvocateurAbonnes()->Ajouter(FAbonneActif);
    FFiche = CreerComposant<TForm>(Application(), CreateNew);
    FFiche->SetBounds(100, 100, 150, 700);
  }
  ~BarreServeursAdministrables() override {
    // The form goes first and takes the bar with it, while the entities and the registry that the
    // bar was given are still alive. The tests that rebuild the form destroy the old one by the
    // same rule.
    if (FFiche) Detruire(FFiche);
    FRegistre->GetInvocateurAbonnes()->Retirer(FAbonneActif);
    FRegistre->Serveurs.clear();
    DefinirGestionnaireSystemd(nullptr);
  }

  // A relay entity named ANom, keyed by its name, on this machine or at a distance.
  IPtr<TServeurBarreEssai> Serveur(const std::string& ANom, bool ALocal = false) {
    // The kind of connection makes the entity local or remote. A local one gets a pipe named after
    // it, "/tmp/barre-essai-Alpha" for "Alpha", so two local entities do not share one.
    auto fabrique =
        ALocal ? FabriqueLocale("/tmp/barre-essai-" + ANom) : FabriqueTcp(TAdresseSocket{});
    auto serveur = CreerEntiteAdministrable<TServeurBarreEssai>(std::move(fabrique), FGestion,
                                                                FClientMiseAJour, FAttente);
    serveur->Nommer(DepuisUtf8(ANom));
    // The identifier is the key given to TrouverControle(). A later Nommer() changes the name
    // alone, so a renamed entity keeps its first key.
    serveur->SetIdentifiant(DepuisUtf8(ANom));
    return serveur;
  }
  void Enregistrer(const IPtr<TServeurBarreEssai>& AServeur) {
    // To be called before Barre(), which initialises the bar over the registry's list. The second
    // list keeps the typed reference and holds the entity as long as the fixture lives, even after
    // the registry's list is cleared.
    FRegistre->Serveurs.push_back(IPtr<IInterface>(AServeur->CommeInterface()));
    FServeurs.push_back(AServeur);
  }
  // The bar in the form, AHauteur high, initialised over the registry.
  TBarreServeursAdministrables& Barre(int32_t AHauteur, bool AAvecListe) {
    // The bar fills the form's client area, so this height is the one its layout has to work with.
    FFiche->SetClientHeight(AHauteur);
    FBarre = CreerComposant<TBarreServeursAdministrables>(FFiche);
    FBarre->SetParent(FFiche);
    FBarre->SetAlign(alClient);
    // The bar receives a raw pointer, hence the reference kept in FListe. A call without the list
    // does not clear an earlier FListe, so a test that rebuilds the bar sets it to null itself,
    // after destroying the old form.
    if (AAvecListe) FListe = CreerEntiteAdministrable<TEntiteListeEssai>(FGestion);
    FBarre->Initialiser(kCouleurs, kCouleurSelection, FRegistre, FGestion, false, 0, FListe.get());
    return *FBarre;
  }
  // The names of the visible server buttons, top to bottom.
  Lignes Visibles() const {
    Lignes noms;
    // The sorted list also holds the buttons hidden by scrolling; leaving those out makes the
    // first name returned the top one on screen.
    for (TControleServeurAdministrable* controle : FBarre->ControlesTries())
      if (controle->GetVisible()) noms.push_back(EnUtf8(controle->GetLibelle()));
    return noms;
  }
  std::string Selection() const {
    TCustomControleServeurAdministrable* controle = FBarre->ControleSelectionne();
    return controle ? EnUtf8(controle->GetLibelle()) : "aucune";
  }
  // Reading empties the journal, so each check covers only the notices since the previous one.
  // Called for nothing, it discards what came before.
  Lignes Vus() { return std::exchange(FActifs, {}); }
  static void Capturer(TWinControl& AControle, const std::string& ANom) {
    // Handling one batch of events can post others, such as repaints after a layout, so several
    // passes are made before the picture is taken.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(AControle,
                                      String((DossierCaptures() / (ANom + ".png")).u16string())));
  }

  TGestionnaireSystemdMemoire FSystemd;
  TCacheRessourcesEnregistre FCache;
  // Declared before FAbonneActif, which holds a reference to it, so it is destroyed after that
  // subscriber.
  Lignes FActifs;
  // One registry serves the whole test, even when the bar is rebuilt, so the tests that loop over
  // cases have to clear its Serveurs between two bars.
  const IPtr<TRegistreEssai> FRegistre = CreerReference<TRegistreEssai>();
  const IPtr<IInterface> FAbonneActif{
      CreerReference<IAbonneGestionServeursAdministres, TAbonneActifEssai>(FActifs)};
  std::vector<IPtr<TServeurBarreEssai>> FServeurs;
  IPtr<TEntiteListeEssai> FListe;
  TForm* FFiche = nullptr;
  TBarreServeursAdministrables* FBarre = nullptr;  // the form's
};

TypeEtatServeurAdministre EnService() {
  TypeEtatServeurAdministre etat;
  etat.Connecte = true;
  // Connected with the three flags set reads "En service". Arrete() differs only in leaving the
  // flags at their default, which reads "Arrêté".
  etat.IndicateursPublication = {true, true, true};
  return etat;
}
TypeEtatServeurAdministre Arrete() {
  TypeEtatServeurAdministre etat;
  etat.Connecte = true;
  return etat;
}

TEST_F(BarreServeursAdministrables,
       ButtonsSortByNameIgnoringCaseUnderTheRemoteListAndShowTheirDiode) {
  const auto beta = Serveur("beta");
  beta->Etat = Arrete();
  const auto alpha = Serveur("Alpha");
  alpha->Etat = EnService();
  // Registered out of order on purpose: with beta first, the expected order can only come from the
  // bar's sorting.
  Enregistrer(beta);
  Enregistrer(alpha);
  Enregistrer(Serveur("gamma"));
  TBarreServeursAdministrables& barre = Barre(560, true);

  EXPECT_EQ(Visibles(), (Lignes{"Alpha", "beta", "gamma"}));
  ASSERT_NE(barre.GetControleListe(), nullptr);
  EXPECT_FALSE(barre.GetControleListe()->AvecStatut());
  EXPECT_EQ(barre.GetControleListe()->GetTop(), 0);
  // The remote list is not selected when there are servers: the first server is, told once.
  EXPECT_EQ(Selection(), "Alpha");
  EXPECT_EQ(Vus(), Lignes{"actif Alpha"});
  const std::vector<TControleServeurAdministrable*> tries = barre.ControlesTries();
  struct Attendu {
    const char* Texte;
    bool Diode;
  };
  // Indexed like the sorted buttons, not like the registrations: Alpha in service, beta stopped,
  // gamma with its default state.
  const Attendu attendus[] = {{"En service", true}, {"Arrêté", true}, {"Inaccessible", false}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(EnUtf8(tries[i]->GetLibelle()));
    EXPECT_EQ(EnUtf8(tries[i]->GetTexteStatut()), attendus[i].Texte);
    EXPECT_EQ(tries[i]->GetImageStatut() != nullptr, attendus[i].Diode);
    // The row is centred; without a diode the text starts it.
    const TRect& texte = tries[i]->GetRectTexteStatut();
    const int32_t gauche = attendus[i].Diode ? tries[i]->GetRectImageStatut().Left - 3 : texte.Left;
    // A row is centred when its left and right edges add up to the width. In a button 150 wide, 40
    // to 110 gives a difference of 0 and 40 to 111 gives 1, which rounding allows; 40 to 112 gives
    // 2 and fails.
    EXPECT_LE(std::abs((gauche + texte.Right) - tries[i]->GetWidth()), 1);
    EXPECT_GT(tries[i]->GetTop(), barre.GetControleListe()->GetTop());
  }
  EXPECT_FALSE(barre.GetFlecheHaut()->GetVisible());
  EXPECT_FALSE(barre.GetFlecheBas()->GetVisible());
  Capturer(*FFiche, "barre-serveurs-liste");

  // A rename re-sorts the bar at the entity's signal; a state change only refreshes its button.
  alpha->Nommer(u"zeta");
  alpha->GetInvocateurAbonnes()->GetInvocateurDe<IAbonneGestionServeurAdministre>()->SurSignalement(
      IPtr<IInterface>(alpha->CommeInterface()));
  EXPECT_EQ(Visibles(), (Lignes{"beta", "gamma", "zeta"}));
  beta->Etat = EnService();
  beta->GetInvocateurAbonnes()
      ->GetInvocateurDe<IAbonneGestionServeurAdministre>()
      ->SurChangementEtat(IPtr<IInterface>(beta->CommeInterface()));
  EXPECT_EQ(EnUtf8(barre.TrouverControle(u"beta")->GetTexteStatut()), "En service");
  // The selection follows the entity and not the position: the button selected as "Alpha" at the
  // top is now "zeta" at the bottom. Neither a rename nor a state change is a change of active
  // server, so no notice follows.
  EXPECT_EQ(Selection(), "zeta");
  EXPECT_TRUE(Vus().empty());
}

TEST_F(BarreServeursAdministrables, AloneTheRemoteListIsSelectedAndAnEmptyBarSelectsNothing) {
  TBarreServeursAdministrables& barre = Barre(400, true);
  EXPECT_EQ(Selection(), "Serveurs administrés à distance");
  // The list selected at initialisation is not told, unlike a first server, or the list itself
  // when it takes over after the last removal.
  EXPECT_TRUE(Vus().empty());
  // A second initialisation does nothing.
  barre.Initialiser(kCouleurs, kCouleurSelection, FRegistre, FGestion, false, 0, nullptr);
  EXPECT_NE(barre.GetControleListe(), nullptr);
  Detruire(FFiche);
  FFiche = CreerComposant<TForm>(Application(), CreateNew);
  FListe = nullptr;
  Barre(400, false);
  EXPECT_EQ(Selection(), "aucune");
  EXPECT_TRUE(Vus().empty());
}

// The layout table: bar height, servers, remote list → arrows and the buttons reachable by
// clicking the down arrow until it is disabled.
TEST_F(BarreServeursAdministrables, TheArrowsReachTheLastButtonOneStepAtATime) {
  struct Cas {
    int32_t Hauteur;
    int Nombre;
    bool Liste;
    bool Debordement;
  };
  // Height, number of servers, remote list, and whether the arrows must appear. The pairs that
  // differ only by the list check that its button does not change the outcome at 700 or at 300
  // pixels; the 280 pixel case overflows with just two servers under the list.
  const Cas cas[] = {{700, 3, true, false}, {700, 3, false, false}, {300, 8, true, true},
                     {300, 8, false, true}, {280, 2, true, true},   {900, 12, false, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Hauteur) + " px, " + std::to_string(c.Nombre) +
                 (c.Liste ? " + liste" : ""));
    if (FFiche) Detruire(FFiche);
    FFiche = CreerComposant<TForm>(Application(), CreateNew);
    FFiche->SetBounds(100, 100, 150, 700);
    FRegistre->Serveurs.clear();
    FServeurs.clear();
    FListe = nullptr;
    // Numbered from 10 so that the order of the text is the order of the numbers: 8 servers run
    // from s10 to s17 and 12 from s10 to s21. Counting from 0, "s10" would sort before "s2".
    for (int i = 0; i < c.Nombre; ++i) Enregistrer(Serveur("s" + std::to_string(10 + i)));
    TBarreServeursAdministrables& barre = Barre(c.Hauteur, c.Liste);
    // Throws away the notice of the first selection, so that the check at the end of the case sees
    // only what the scrolling raised.
    Vus();
    EXPECT_EQ(barre.GetFlecheHaut()->GetVisible(), c.Debordement);
    EXPECT_EQ(barre.GetFlecheBas()->GetVisible(), c.Debordement);
    if (!c.Debordement) {
      EXPECT_EQ(static_cast<int>(Visibles().size()), c.Nombre);
      continue;
    }
    EXPECT_FALSE(barre.GetFlecheHaut()->GetEnabled());
    EXPECT_TRUE(barre.GetFlecheBas()->GetEnabled());
    const size_t visibles = Visibles().size();
    ASSERT_GT(visibles, 0u);
    // Each click hides one more at the top; the last button ends visible, the arrow disabled.
    int clics = 0;
    // The limit on the clicks ends the loop even if the arrow were never disabled; the count
    // checked afterwards then reports it.
    while (barre.GetFlecheBas()->GetEnabled() && clics < c.Nombre) {
      barre.SurClicFleche(barre.GetFlecheBas());
      ++clics;
      const Lignes noms = Visibles();
      ASSERT_FALSE(noms.empty());
      EXPECT_EQ(noms.front(), "s" + std::to_string(10 + clics));
      EXPECT_TRUE(barre.GetFlecheHaut()->GetEnabled());
    }
    // Each click hides one button at the top and uncovers one at the bottom. If 5 of 8 were
    // visible at first, 3 clicks are needed, the top button is then s13 and the last one s17.
    EXPECT_EQ(clics, c.Nombre - static_cast<int>(visibles));
    EXPECT_EQ(Visibles().back(), "s" + std::to_string(10 + c.Nombre - 1));
    // Every visible button stays above the down arrow, which stays inside the bar.
    for (TControleServeurAdministrable* controle : barre.ControlesTries())
      if (controle->GetVisible())
        EXPECT_LE(controle->GetTop() + controle->GetHeight(), barre.GetFlecheBas()->GetTop());
    EXPECT_LE(barre.GetFlecheBas()->GetTop() + barre.GetFlecheBas()->GetHeight(),
              barre.GetClientHeight());
    barre.SurClicFleche(barre.GetFlecheHaut());
    // The offset counts the buttons hidden at the top, so one click up after 3 down leaves 2.
    EXPECT_EQ(barre.GetDecalage(), clics - 1);
    // The selection was kept through the scrolling, and nothing was told.
    EXPECT_EQ(Selection(), "s10");
    EXPECT_TRUE(Vus().empty());
  }
}

TEST_F(BarreServeursAdministrables, RemovingTheSelectedServerSelectsTheFirstAtOnceAndTellsIt) {
  const auto alpha = Serveur("Alpha");
  const auto beta = Serveur("beta");
  Enregistrer(alpha);
  Enregistrer(beta);
  TBarreServeursAdministrables& barre = Barre(600, true);
  EXPECT_EQ(Vus(), Lignes{"actif Alpha"});
  barre.TrouverControle(u"beta")->Click();
  EXPECT_EQ(Vus(), Lignes{"actif beta"});
  EXPECT_EQ(Selection(), "beta");
  // Another entity made active elsewhere: selected without a notice back.
  FRegistre->Abonnes().SurChangementServeurActif(IPtr<IInterface>(alpha->CommeInterface()));
  EXPECT_EQ(Selection(), "Alpha");
  EXPECT_EQ(Vus(), Lignes{"actif Alpha"});

  // Only the notice is raised, and FRegistre->Serveurs still holds the entity: the bar has to act
  // on what it is told. It must have dropped the button, selected the first one left and told it
  // by the time the call returns.
  FRegistre->Abonnes().SurSuppressionServeur(IPtr<IInterface>(alpha->CommeInterface()));
  EXPECT_EQ(barre.TrouverControle(u"Alpha"), nullptr);
  EXPECT_EQ(Selection(), "beta");
  EXPECT_EQ(Vus(), Lignes{"actif beta"});
  // With the last server gone the remote list takes over the selection, and here the change is
  // told.
  FRegistre->Abonnes().SurSuppressionServeur(IPtr<IInterface>(beta->CommeInterface()));
  EXPECT_EQ(Selection(), "Serveurs administrés à distance");
  EXPECT_EQ(Vus(), Lignes{"actif Serveurs administrés à distance"});

  // An added server is selected and told; the same key again raises and adds nothing.
  const auto gamma = Serveur("gamma");
  FServeurs.push_back(gamma);  // outlives the bar, as the registry's entities do
  FRegistre->Abonnes().SurAjoutServeur(IPtr<IInterface>(gamma->CommeInterface()));
  EXPECT_EQ(Selection(), "gamma");
  EXPECT_EQ(Vus(), Lignes{"actif gamma"});
  try {
    barre.AjouterControleServeur(*gamma, false);
    // Reached only when the duplicate raised nothing; without this line a bar that accepted it
    // would pass the test.
    ADD_FAILURE() << "no error";
  } catch (const Exception& AErreur) {
    EXPECT_EQ(EnUtf8(AErreur.Message()), "Doublons non autorisés");
  }
  // Only gamma is left, as Alpha and beta were removed above: the refused duplicate left no button
  // behind.
  EXPECT_EQ(barre.ControlesTries().size(), 1u);
}

TEST_F(BarreServeursAdministrables, TheMenuShowsTheShieldOnlyWhenNotRootAndTheUnitInstalled) {
  struct Cas {
    bool Root;
    bool Local;
    bool Installe;
    bool Connecte;
    bool Bouclier;
    bool Supprimer;
  };
  // The shield is expected only when the user is not root, the server is local and its unit is
  // installed, which holds for the first and fifth cases. "Supprimer" is greyed in the fifth
  // alone, where the local, installed server is connected. The shield stays on the greyed item.
  const Cas cas[] = {
      {false, true, true, false, true, true},   {true, true, true, false, false, true},
      {false, true, false, false, false, true}, {false, false, true, false, false, true},
      {false, true, true, true, true, false},   {false, false, false, true, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.Root ? "root" : "utilisateur") + (c.Local ? " local" : " distant") +
                 (c.Installe ? " installé" : "") + (c.Connecte ? " connecté" : ""));
    FSystemd.EstRoot = c.Root;
    FSystemd.Unites.clear();
    // The presence of the key is what makes the unit installed here; its record keeps the default
    // values.
    if (c.Installe) FSystemd.Unites[u"vevezoqov-essai"] = {};
    if (FFiche) Detruire(FFiche);
    FFiche = CreerComposant<TForm>(Application(), CreateNew);
    FFiche->SetBounds(100, 100, 150, 700);
    FRegistre->Serveurs.clear();
    FServeurs.clear();
    const auto serveur = Serveur("Alpha", c.Local);
    // Set for remote servers too. The fourth case thus has a unit of that name on this machine and
    // still expects no shield, because the server is not local.
    serveur->SetIdentifiantServiceWindows(u"vevezoqov-essai");
    if (c.Connecte) serveur->Etat = EnService();
    Enregistrer(serveur);
    TBarreServeursAdministrables& barre = Barre(500, false);
    TControleServeurAdministrable& controle = *barre.TrouverControle(u"Alpha");
    // The items are examined after this call, the same preparation that Grabs makes before opening
    // the menu.
    controle.PreparerMenu();
    TMenuItem& items = *controle.GetMenu()->GetItems();
    // Fatal, because the checks below index items 0 and 1.
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(EnUtf8(items.GetItems(0)->Caption), "Modifier les libellés ...");
    EXPECT_EQ(items.GetItems(0)->Enabled, c.Connecte);
    EXPECT_EQ(EnUtf8(items.GetItems(1)->Caption), "Supprimer");
    EXPECT_EQ(items.GetItems(1)->Enabled, c.Supprimer);
    // A negative index stands for no picture. The action and the menu item made from it are both
    // checked, as the item is the one that is displayed.
    EXPECT_EQ(controle.GetActionSupprimer()->GetImageIndex() >= 0, c.Bouclier);
    EXPECT_EQ(items.GetItems(1)->ImageIndex >= 0, c.Bouclier);
    // The image list depends on the user alone: the third case is not root and has no shield, but
    // must still have the list.
    EXPECT_EQ(barre.GetImages() == nullptr, c.Root);
  }
}

TEST_F(BarreServeursAdministrables, Grabs) {
  FSystemd.EstRoot = false;
  FSystemd.Unites[u"vevezoqov-essai"] = {};
  const auto alpha = Serveur("Alpha", true);
  alpha->Etat = EnService();
  alpha->SetIdentifiantServiceWindows(u"vevezoqov-essai");
  const auto beta = Serveur("beta");
  beta->Etat = Arrete();
  Enregistrer(alpha);
  Enregistrer(beta);
  Enregistrer(Serveur("gamma"));
  // Four more make seven servers under the remote list, enough to overflow 480 pixels and bring up
  // the arrows the first picture is meant to show.
  for (int i = 0; i < 4; ++i) Enregistrer(Serveur("s" + std::to_string(i)));
  TBarreServeursAdministrables& barre = Barre(480, true);
  ASSERT_TRUE(barre.GetFlecheHaut()->GetVisible());
  ASSERT_NE(barre.GetFlecheHaut()->GetPng(), nullptr);
  EXPECT_FALSE(barre.GetFlecheHaut()->GetEnabled());
  Capturer(*FFiche, "barre-serveurs-fleches");
  // The menu of "Alpha", on this machine with its unit installed, the console not root.
  alpha->Etat = Arrete();
  // Arrete() leaves the server connected, and for a local server with its unit installed that
  // would grey "Supprimer", as the menu table shows. Clearing the flag puts the entity in the
  // state of that table's first case, shield and enabled item.
  alpha->Etat.Connecte = false;
  TControleServeurAdministrable& controle = *barre.TrouverControle(u"Alpha");
  EXPECT_TRUE(CapturerMenuSurgissant(
      [&] {
        controle.PreparerMenu();
        // Popup() takes screen coordinates, so the point inside the button is converted first.
        const TPoint point = controle.ClientToScreen({20, 20});
        controle.GetMenu()->Popup(point.X, point.Y);
      },
      DossierCaptures() / "barre-serveurs-menu.png"));
  EXPECT_GE(controle.GetActionSupprimer()->GetImageIndex(), 0);
}

}  // namespace BarreServeursAdministrablesEssai
