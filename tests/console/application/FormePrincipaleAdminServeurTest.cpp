// The console's main window over a registry of product relays whose link the test sets: the
// relay's banner by state, the menus the banner adds, the switching of the active server with
// what it leaves behind, the page area (message, lock), the queued switches and refreshes, the
// HTML message's hint and links; and the window grabbed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/IconeNotification.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConnexionServeurSecondaire.h"
#include "console/application/BarreServeursAdministrables.h"
#include "console/application/FicheSaisieConnexionClient.h"
#include "console/application/FormePrincipaleAdminServeur.h"
#include "console/application/FournisseursActionsAssistanceAdminServeur.h"
#include "console/application/FrameBandeauListeServeursADistance.h"
#include "console/application/FrameBandeauVevezo.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MoteurPagesAS.h"
#include "console/configuration/GestionMenuConfigurationAdminServeur.h"
#include "console/coquille/GestionSkin.h"
#include "console/outils/KzFicParametrageVesk.h"
#include "console/outils/MenuVesk.h"
#include "console/pages/EntreeCourrierAssistance.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SortieCommande.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FormePrincipaleAdminServeurEssai {

using Lignes = std::vector<std::string>;

// --- The banner's table

TEST(BandeauVevezo, StateAndFlagsGiveTextsGaugeButtonAndShield) {
  // The database's name is set once for the whole table: rows that show none prove that the state
  // hides it, not that it was missing.
  TypeInfosEtatConnexionServeur infos;
  infos.NomBaseOuverte = u"Lycée Pasteur";
  // Indicateurs are the relay's three publication flags. In state 2, Etat alone does not settle
  // the second line: an active link reads as connecting, an inactive one as an unreachable server.
  // In state 3 the flags matter: the second one false gives "déconnecté", the third one false
  // "arrêté".
  struct Cas {
    uint8_t Etat;
    bool Actif;
    std::array<bool, 3> Indicateurs;
    bool Administrateur;
    std::string Attendu;
  };
  // État | second line | database | button | shield.
  const std::vector<Cas> cas = {
      {0, false, {true, true, true}, false, "Vevezo éteint|-||service|bouclier"},
      {0, false, {true, true, true}, true, "Vevezo éteint|-||service|-"},
      {1, false, {true, true, true}, false, "Vevezo déconnecté|-||connexion|-"},
      {2, true, {true, true, true}, false, "Vevezo déconnecté|Connexion en cours ...||connexion|-"},
      {2, false, {true, true, true}, false, "Vevezo déconnecté|Serveur inaccessible||connexion|-"},
      {3, true, {true, true, true}, false, "Vevezo en service|-|Lycée Pasteur|aucun|-"},
      // A link up is no service while the relay does not publish.
      {3, true, {true, false, true}, false, "Vevezo déconnecté|-|Lycée Pasteur|aucun|-"},
      {3, true, {true, true, false}, false, "Vevezo arrêté|-|Lycée Pasteur|aucun|-"},
      {4, true, {true, true, true}, false, "Vevezo éteint|-||service|bouclier"},
  };
  for (const Cas& c : cas) {
    infos.Actif = c.Actif;
    const TypeAffichageBandeauVevezo a =
        AffichageBandeauVevezo(c.Etat, infos, c.Indicateurs, c.Administrateur);
    const char* bouton = a.Bouton == TypeAffichageBandeauVevezo::Service     ? "service"
                         : a.Bouton == TypeAffichageBandeauVevezo::Connexion ? "connexion"
                                                                             : "aucun";
    // Joins all that the banner would show into one text, so that a failure prints the whole row.
    // "-" for the second line means that it is hidden, which an empty caption would not tell.
    EXPECT_EQ(EnUtf8(a.Etat) + "|" + (a.ConnexionEnCours ? EnUtf8(a.TexteConnexion) : "-") + "|" +
                  EnUtf8(a.NomBase) + "|" + bouton + "|" + (a.Bouclier ? "bouclier" : "-"),
              c.Attendu)
        << int(c.Etat);
  }
  using I = TypeInformationAPropos;
  // The declared information is used as soon as one flag is false or the number is 0. With both
  // flags true, 2 gives the application's information and 3 the same with the flag picture.
  EXPECT_EQ(InformationAProposVevezo(false, true, 3), I::Declaree);
  EXPECT_EQ(InformationAProposVevezo(true, false, 3), I::Declaree);
  EXPECT_EQ(InformationAProposVevezo(true, true, 0), I::Declaree);
  EXPECT_EQ(InformationAProposVevezo(true, true, 2), I::Application);
  EXPECT_EQ(InformationAProposVevezo(true, true, 3), I::ApplicationAvecDrapeau);
}

// --- The menus a banner adds

// One line an item, indented by level: "caption[group]", "+" for the shield, "(caché)" hidden.
std::string Arbre(const TMenuItem& AItem, int ANiveau = 0) {
  // Walks the menu depth first and writes each item before its children, two spaces per level.
  // Hidden items are listed as well, so a comparison of two texts also catches a change of
  // visibility.
  std::string texte;
  for (int32_t i = 0; i < AItem.GetCount(); ++i) {
    const TMenuItem* fils = AItem.GetItems(i);
    texte += std::string(ANiveau * 2, ' ') + EnUtf8(fils->Caption) + "[" +
             std::to_string(fils->GroupIndex) + "]" + (fils->ImageIndex >= 0 ? "+" : "") +
             (fils->Visible ? "" : " (caché)") + "\n" + Arbre(*fils, ANiveau + 1);
  }
  return texte;
}

// The owner, the menu, its items and its actions form one ownership tree under FProprietaire, so
// the destructor frees them all by destroying that one component.
class MenusAjoutes : public testing::Test {
 protected:
  ~MenusAjoutes() override { Detruire(FProprietaire); }

  // The action is given an empty handler: these tests look at where entries go and whether they
  // show, not at what they run.
  TAction* Action(StringView ACaption, uint8_t AGroupe) {
    auto* action = CreerComposant<TAction>(FProprietaire);
    action->SetCaption(ACaption);
    action->GroupIndex = AGroupe;
    action->OnExecute = TNotifyEvent(this, &MenusAjoutes::Rien);
    return action;
  }
  // AAction stays null for separators and for items that only hold a sub-menu. The caption is set
  // before the action.
  TMenuItem* Element(TMenuItem& AParent, StringView ACaption, TAction* AAction = nullptr) {
    auto* item = CreerComposant<TMenuItem>(FProprietaire);
    item->Caption = String(ACaption);
    if (AAction) item->SetAction(AAction);
    AParent.Add(item);
    return item;
  }
  void Rien(TObject*) {}

  // Has to be declared before FMenu, whose initialiser uses it as owner.
  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TMainMenu* FMenu = CreerComposant<TMainMenu>(FProprietaire);
};

TEST_F(MenusAjoutes, EntriesGoByGroupSeparatorFirstThenCaptionAndLeaveInReverse) {
  TMenuItem& fichier = *Element(*FMenu->GetItems(), u"Fichier");
  Element(fichier, u"-");
  Element(fichier, u"Ajouter un relais ...", Action(u"Ajouter un relais ...", 0));
  Element(fichier, u"-");
  Element(fichier, u"Quitter", Action(u"Quitter", 0));
  Element(*FMenu->GetItems(), u"Configuration");
  // The tree before anything is added, compared with the one left after Retirer.
  const std::string avant = Arbre(*FMenu->GetItems());

  // Groups 40 to 42 come after the group 0 entries already in "Fichier", so the three land at its
  // end in this order.
  TAction* arret = Action(u"Arrêter", 40);
  TAction* service = Action(u"Démarrer le service", 41);
  TAction* connexion = Action(u"Se connecter", 42);
  TAction* cache = Action(u"Caché", 5);
  // The only entry of "Vide", so hiding it hides that sub-menu too.
  cache->SetVisible(false);
  // Created and passed before Alpha in the same group 7, so finding Alpha first shows the sort by
  // caption.
  TAction* zeta = Action(u"Zêta", 7);
  TAction* alpha = Action(u"Alpha", 7);
  TMenusAjoutes menus;
  // Each block gives a path of menus, whether each needs a separator before it, their groups, then
  // the actions and their options. "Outils" does not exist yet and is created with its separator.
  // OFM_Break is given with Zêta, yet the separator ends up at the top of the group, above Alpha.
  // OFM_Elevation gives "Démarrer le service" its shield. "Vide" is of group 3, so it goes between
  // "Quitter" and the group 40 entries.
  menus.Ajouter(*FMenu,
                {ConstruireInfosMenus({u"Fichier"}, {false}, {0}, {arret, service, connexion},
                                      {OFM_Break, OFM_Elevation, 0}),
                 ConstruireInfosMenus({u"Outils"}, {true}, {1}, {zeta, alpha}, {OFM_Break, 0}),
                 ConstruireInfosMenus({u"Fichier", u"Vide"}, {false, false}, {0, 3}, {cache}, {0})},
                3);
  EXPECT_EQ(Arbre(*FMenu->GetItems()),
            "Fichier[0]\n"
            "  -[0]\n"
            "  Ajouter un relais ...[0]\n"
            "  -[0]\n"
            "  Quitter[0]\n"
            "  Vide[3] (caché)\n"
            "    Caché[5] (caché)\n"
            "  -[40]\n"
            "  Arrêter[40]\n"
            "  Démarrer le service[41]+\n"
            "  Se connecter[42]\n"
            "Configuration[0]\n"
            "-[1]\n"
            "Outils[1]\n"
            "  -[7]\n"
            "  Alpha[7]\n"
            "  Zêta[7]\n");
  // Its action shown again, the sub-menu comes back.
  cache->SetVisible(true);
  // The entry first, then its sub-menu: the sub-menu's action takes its visibility from the
  // entries below it. Index 4 of "Fichier" is "Vide", after the four items that were there from
  // the start.
  cache->Update();
  FMenu->GetItems()->GetItems(0)->GetItems(4)->GetAction()->Update();
  EXPECT_TRUE(FMenu->GetItems()->GetItems(0)->GetItems(4)->Visible);

  menus.Retirer();
  // Same text as before, so the added separators and the created menus are gone and the original
  // order is back.
  EXPECT_EQ(Arbre(*FMenu->GetItems()), avant);
  EXPECT_TRUE(menus.Items().empty());
  // One menu name but no separator flag for it: lists of unequal length are refused.
  EXPECT_THROW(ConstruireInfosMenus({u"a"}, {}, {0}, {}, {}), EArgumentException);
}

// --- The window

// The relay's link service: the state as the test sets it.
class TServiceLienEssai final
    : public TImplemente<TObjetInterfacable, IServiceASConnexionServeurSecondaire,
                         IServiceASConnexionServeurSecondaireAsync> {
 public:
  TServiceLienEssai() : TImplemente(true) {}
  TypeParametresConnexion GetParametresConnexion() override { return {u"serveur.lycee.fr", 49300}; }
  // Returns the public Etat below, so a test changes what the relay sees by writing to it. Nothing
  // is notified; the relay has to read it again.
  TypeInfosEtatConnexionServeur GetInfosEtatConnexionServeur() override { return Etat; }
  void InitialiserParametres() override {}
  void SetAdresseIpServeur(const String&) override {}
  void SetPortTcpServeur(uint16_t) override {}
  void SeConnecterAuServeur(const TypeLoginOffusque&, const TypeMotDePasseOffusque&) override {}
  void SeDeconnecterDuServeur() override {}

  TypeInfosEtatConnexionServeur Etat;
};

// The product's relay, connected while Connecte, its link the stand-in; the login unlocks.
class TRelaisFenetreEssai final : public TGestionServeurAdministreVevezoQov {
 public:
  KZ_CLASSE(TRelaisFenetreEssai, TGestionServeurAdministreVevezoQov)
  TRelaisFenetreEssai(StringView ANom, IPtr<IVerrouillageAdministrationAuthentification> AVerrou,
                      IPtr<IGestionTraitementDiffere> AGestion, IPtr<IClientSvcMaj> AClient,
                      IPtr<IAttente> AAttente)
      : TGestionServeurAdministreVevezoQov(nullptr, u"", std::move(AVerrou), std::move(AGestion),
                                           InformationRelaisDeclaree(), std::move(AClient), nullptr,
                                           std::move(AAttente), nullptr) {
    // The name doubles as identifier, which lets the tests find a server in the bar or switch to
    // it by its name.
    FEstLocal = true;
    FNom = String(ANom);
    FIdentifiant = String(ANom);
  }

  bool EstConnecte() override { return Connecte; }
  // Both ids, synchronous and asynchronous, are answered with the same Lien object. While Connecte
  // is false no service is given at all, as with a relay that cannot be reached. AService is
  // emptied first, so a refusal leaves no earlier service in it.
  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override {
    AService = nullptr;
    if (Connecte && (AGuid == IServiceASConnexionServeurSecondaire::IID ||
                     AGuid == IServiceASConnexionServeurSecondaireAsync::IID))
      AService = IPtr<IInterface>(static_cast<IServiceASConnexionServeurSecondaire*>(Lien.get()));
    return AService != nullptr;
  }
  // The service state and the publication flags are fixed; only Connecte and the link's state
  // vary. With all flags up, the banner's text in these tests therefore depends on the link alone.
  TypeEtatServeurAdministre GetEtat() override {
    TypeEtatServeurAdministre etat;
    etat.Connecte = Connecte;
    etat.EtatService = 2;
    etat.EtatConnexionServeurPrincipal = GetEtatConnexionServeurPrincipal();
    etat.IndicateursPublication = {true, true, true};
    return etat;
  }
  // The login always succeeds and opens the relay's own lock. That lock is distinct from the
  // console's, which the tests raise and lower through FVerrouillage.
  bool Authentifier() override {
    ++Logins;
    FVerrouille = false;
    return true;
  }
  void SetAdministrateurLocal(bool AAdministrateur) { FEstAdministrateurLocal = AAdministrateur; }
  // Makes the relay's connection object read Lien again, then returns the state it deduces. Needed
  // after each write to Lien->Etat, which tells nobody by itself.
  uint8_t Relire() {
    GetObjet<TGestionASConnexionServeurSecondaire>()->Actualiser();
    return GetEtatConnexionServeurPrincipal();
  }

  IPtr<TServiceLienEssai> Lien = CreerReference<TServiceLienEssai>();
  bool Connecte = true;
  int Logins = 0;
};

class TRegistreEssai final : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
 public:
  TRegistreEssai() : TImplemente(true) {}
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FAbonnes; }
  // Returns the list as it stands. Changing Serveurs warns no subscriber, so a test that removes a
  // server also calls the notification through Abonnes.
  std::vector<IPtr<IInterface>> GetServeurs() override { return Serveurs; }
  IPtr<IInterface> GetServeurADistanceLigneDeCommande() override { return nullptr; }
  // A caller behind which every subscriber stands: one call on it reaches them all, the window
  // included.
  IAbonneGestionServeursAdministres& Abonnes() {
    return *FAbonnes->GetInvocateurDe<IAbonneGestionServeursAdministres>();
  }
  std::vector<IPtr<IInterface>> Serveurs;

 private:
  const IPtr<IInvocateurMultipleInterface> FAbonnes{InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner)};
};

// The remote list as the message's links see it: its entries, the changes written.
class TListeEssai final
    : public TImplemente<TObjetInterfacable, IListeServeursAdministresADistance> {
 public:
  TListeEssai() : TImplemente(true) {}
  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return Entrees; }
  // Gives back an empty entry, so what the window knows of a server in these tests comes from
  // GetServeurs.
  TypeServeurAdministreADistance GetServeur(const String&) override { return {}; }
  String AjouterServeur(const TypeServeurAdministreADistance&) override { return {}; }
  // Records the change as "id host:port", for example "{E1} relais.lycee.fr:8194", instead of
  // applying it: Entrees keeps the old port.
  void ModifierServeur(const String& AId, const TypeServeurAdministreADistance& A) override {
    Modifies.push_back(EnUtf8(AId) + " " + EnUtf8(A.AdresseServeur) + ":" +
                       std::to_string(A.PortServeur));
  }
  void SupprimerServeur(const String&) override {}
  bool GetActive() override { return false; }
  void SetActive(bool) override {}
  // The port that the dialog test types to see it refused.
  std::vector<uint16_t> GetPortsInterdits() override { return {49600}; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return nullptr; }

  std::vector<TypeServeurAdministreADistance> Entrees;
  Lignes Modifies;
};

// A page whose factory raises: the error shows in the page area, as markup-free text.
class TInstanciateurPageEnPanne final : public TInstanciateurFrameAS {
 public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  TControl* CreerFrame(TComponent*) override {
    // The text holds markup and a line break, the two things that the window has to convert before
    // it shows the message as HTML.
    throw Exception(u"Accès interdit <b>ici</b>.\nRéessayez.");
  }
};

// A page whose first building lets the loop run, AvantFin called meanwhile (the console unlocked
// by a login the page asked); a plain panel each time.
class TInstanciateurPageAttendant final : public TInstanciateurFrameAS {
 public:
  TInstanciateurPageAttendant(TEntiteAdministrable& AEntite, std::function<void()> AAvantFin)
      : TInstanciateurFrameAS(AEntite), FAvantFin(std::move(AAvantFin)) {}
  TControl* CreerFrame(TComponent* AOwner) override {
    // The flag is raised before the call. AvantFin makes the window build this same page again,
    // and that inner build must not call it a second time, or the building would never end.
    if (std::exchange(FPremiere, true) == false) FAvantFin();
    return CreerComposant<TPanel>(AOwner);
  }

 private:
  std::function<void()> FAvantFin;
  bool FPremiere = false;
};

// A page that, once put in the page area, prepares itself with the server, the loop running
// meanwhile: Pendant is called then, the page already in the area.
class TPagePreparee final : public TPanel {
 public:
  KZ_CLASSE(TPagePreparee, TPanel)
  TPagePreparee(TCleComposant ACle, TComponent* AOwner, std::function<void()> APendant)
      : TPanel(ACle, AOwner), FPendant(std::move(APendant)) {}
  // The base class runs first, so the page is already in the area when the function is called.
  // AParent is null when the page is taken out, which must not trigger it. The exchange empties
  // the member before the call, so it runs once, and no member is read after the call has
  // returned.
  void SetParent(TWinControl* AParent) override {
    TPanel::SetParent(AParent);
    if (AParent && FPendant) std::exchange(FPendant, nullptr)();
  }

 private:
  std::function<void()> FPendant;
};

class TInstanciateurPagePreparee final : public TInstanciateurFrameAS {
 public:
  TInstanciateurPagePreparee(TEntiteAdministrable& AEntite, std::function<void()> APendant)
      : TInstanciateurFrameAS(AEntite), FPendant(std::move(APendant)) {}
  TControl* CreerFrame(TComponent* AOwner) override {
    ++Construites;
    // The function moves to the first page built; later pages get an empty one and prepare
    // nothing.
    return CreerComposant<TPagePreparee>(AOwner, std::exchange(FPendant, nullptr));
  }
  int Construites = 0;

 private:
  std::function<void()> FPendant;
};

class FormePrincipale : public ServeurAdministreSignaleEssai {
 protected:
  // The window reaches the skins and the image cache through the global dictionary, so both are
  // registered before any window is built.
  FormePrincipale() {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  }
  ~FormePrincipale() override {
    // A test may already have destroyed its window; it then has to set FForme to null, or this
    // would destroy it twice. The window goes before the relays it displays, and the dictionary
    // entries go last, after the application's components.
    if (FForme) Detruire(FForme);
    FRegistre->Serveurs.clear();
    FRelais.clear();
    Application()->DestroyComponents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  }

  // Adds a relay to the registry without a notification, so it has to be called before Fenetre for
  // the window to find it. The returned reference stays valid when more relays are added, since
  // FRelais holds pointers.
  TRelaisFenetreEssai& Relais(StringView ANom) {
    FRelais.push_back(CreerEntiteAdministrable<TRelaisFenetreEssai>(ANom, FVerrouillage, FGestion,
                                                                    FClientMiseAJour, FAttente));
    FRegistre->Serveurs.push_back(IPtr<IInterface>(FRelais.back()->CommeInterface()));
    return *FRelais.back();
  }
  // Builds the window as the program would: services first, then the display settings with the
  // banner's factory, then Show. AGauche picks the screen: 100 lands on the 96 dpi one, 2100 on
  // the 144 dpi one. FForme is simply overwritten, so a test that opens several windows destroys
  // each one and clears FForme in between.
  TFormePrincipaleAdminServeur& Fenetre(int32_t AGauche = 100, bool ADistance = false) {
    FForme = CreerComposant<TFormePrincipaleAdminServeur>(Application());
    FForme->SetLeft(AGauche);
    TypeServicesFormePrincipaleAdminServeur services;
    services.Attente = FAttente;
    services.TraitementDiffere = FGestion;
    services.ListeServeursADistance = FListe;
    services.Verrouillage = FVerrouillage;
    services.GestionServeursAdministres = FRegistre;
    services.GestionSkin = FSkins;
    services.Information =
        InformationConsoleEssai(InformationRelaisDeclaree()->GetVersionApplication());
    FForme->Initialiser(services);
    TypePersonnalisationAffichage affichage;
    affichage.Init();
    affichage.JeuxCouleursAffichage = kJeu;
    affichage.CouleurFond = 0x00F7EFE8;
    affichage.NomImageProduit = u"IconeVevezo";
    affichage.NomImageVerrouillage = u"back_QOV";
    FForme->Personnaliser(
        ADistance, affichage,
        CreerReference<IInstanciateurFrameAdminServeur, TInstanciateurFrameBandeauVevezo>(
            uint8_t{2}, uint8_t{0}),
        nullptr);
    FForme->Show();
    // The first selection and its page go through the queue, so the window is settled only after
    // this.
    Traiter();
    return *FForme;
  }
  // Runs the queued work, then the messages it posted. The limit of 10 turns keeps a treatment
  // that queues itself again from hanging the test.
  void Traiter() {
    for (int i = 0; i < 10 && FGestion->GetTraitementsEnAttente(); ++i)
      TServicesApplication::Invoquer(dsiBouclePrincApp);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  }
  TFrameBandeauVevezo* Bandeau() const {
    // Null when there is no banner or when it is of another type.
    return dynamic_cast<TFrameBandeauVevezo*>(FForme->GetFrameBandeau());
  }
  // Writes the banner as "state / connection text [button]", leaving out the parts that are
  // hidden, or "aucun" without a banner.
  std::string EtatBandeau() const {
    TFrameBandeauVevezo* bandeau = Bandeau();
    if (!bandeau) return "aucun";
    std::string texte = EnUtf8(bandeau->LabelEtat->GetCaption());
    if (bandeau->LabelCnxEnCours->GetVisible())
      texte += " / " + EnUtf8(bandeau->LabelCnxEnCours->GetCaption());
    if (bandeau->BtnAction->GetVisible())
      texte += " [" + EnUtf8(bandeau->BtnAction->GetCaption()) + "]";
    return texte;
  }
  // The captions under "Fichier".
  std::string Fichier() const {
    std::string texte;
    for (int32_t i = 0; i < FForme->CmdFichier->GetCount(); ++i)
      texte += EnUtf8(FForme->CmdFichier->GetItems(i)->Caption) + ";";
    return texte;
  }
  // Sets the link, then makes the relay read it. Active and connected gives the state "en
  // service"; active but not connected gives state 2, a connection under way. The window is not
  // told here: a test does that when its window is already open.
  void Etat(TRelaisFenetreEssai& ARelais, bool AActif, bool AConnecte) {
    ARelais.Lien->Etat.Actif = AActif;
    ARelais.Lien->Etat.Connecte = AConnecte;
    ARelais.Lien->Etat.NomBaseOuverte = u"Lycée Pasteur";
    ARelais.Relire();
  }
  void Capturer(const std::string& ANom) { Capturer(*FForme, "fenetre-principale-" + ANom); }
  void Capturer(TCustomForm& AFiche, const std::string& AFichier) {
    // Lets pending layout and painting take place before the picture is taken.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(
        AFiche, String((DossierCaptures() / (AFichier + ".png")).u16string())));
  }

  const TJeuxCouleurs kJeu{0x00FFD3CC, 0x00FA907B, 0x00D04832, 0x00964531, u"QOV"};
  IPtr<TGestionSkin> FSkins{::Creer<TGestionSkin>(nullptr)};
  IPtr<TRegistreEssai> FRegistre = CreerReference<TRegistreEssai>();
  IPtr<TListeEssai> FListe = CreerReference<TListeEssai>();
  std::vector<IPtr<TRelaisFenetreEssai>> FRelais;
  TFormePrincipaleAdminServeur* FForme = nullptr;
};

TEST_F(FormePrincipale, SwitchingLeavesNoBannerMenuOrSubscriptionOfThePreviousServer) {
  // Beta is registered before Alpha, so finding Alpha active below shows that the choice does not
  // follow the order of registration.
  TRelaisFenetreEssai& beta = Relais(u"Beta");
  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  Etat(alpha, true, true);
  Etat(beta, true, false);
  TFormePrincipaleAdminServeur& forme = Fenetre();
  // "Fichier" without any entry from a banner, each caption followed by a semicolon.
  const std::string fichierSeul = "-;Ajouter un serveur ...;-;Quitter;";

  // The bar selects the first by name.
  ASSERT_EQ(forme.GetEntiteActive(), &alpha);
  ASSERT_NE(Bandeau(), nullptr);
  EXPECT_EQ(Bandeau()->GetEntite(), &alpha);
  EXPECT_EQ(EtatBandeau(), "Vevezo en service");
  EXPECT_EQ(EnUtf8(Bandeau()->LabelNomBase->GetCaption()), "Lycée Pasteur");
  EXPECT_EQ(forme.GetMenusAjoutes(0).Items().size(), 4u);
  EXPECT_EQ(EnUtf8(forme.GetCaption()), EnUtf8(alpha.GetLibelle()));
  // The active server holds the window's tab control. It must let go of it when another server
  // takes over, as checked for Alpha after the switch and for Beta after its removal.
  EXPECT_EQ(alpha.GetControleAffichage(), forme.GetControleAffichage());
  EXPECT_TRUE(forme.PanelListeServeurs->GetVisible()) << "two servers";
  Capturer("96");
  // The Configuration menu is the active server's, the tool's services offered on this machine.
  ASSERT_NE(forme.GetGestionMenuConfiguration(), nullptr);
  EXPECT_EQ(forme.GetGestionMenuConfiguration()->GetEntite().Genre, alpha.GetGenre());
  // A mask with a single bit set, that of the services tool.
  EXPECT_EQ(forme.GetGestionMenuConfiguration()->GetAffichagesAdminWindows(), 1 << cawServices);

  forme.GetBarreServeurs()->SelectionnerControle(forme.GetBarreServeurs()->TrouverControle(u"Beta"),
                                                 true);
  Traiter();
  EXPECT_EQ(forme.GetEntiteActive(), &beta);
  EXPECT_EQ(Bandeau()->GetEntite(), &beta);
  EXPECT_EQ(alpha.GetControleAffichage(), nullptr);
  // Still 4 and not 8: Alpha's entries left before Beta's came in.
  EXPECT_EQ(forme.GetMenusAjoutes(0).Items().size(), 4u) << "no doubles";
  // State 2, link active: connecting; the page jumps to the server choice.
  EXPECT_EQ(beta.GetEtatConnexionServeurPrincipal(), 2);
  EXPECT_TRUE(beta.GetObjet<TGestionASConnexionServeurSecondaire>()->GetInfosEtat().Actif);
  EXPECT_EQ(EtatBandeau(), "Vevezo déconnecté / Connexion en cours ... [" +
                               EnUtf8(beta.GetActionConnexion()->GetCaption()) + "]");
  // The link down, the relay waiting to reconnect.
  beta.Lien->Etat.Actif = false;
  beta.Lien->Etat.ReconnexionAutomatique = true;
  // The relay now knows of the fall, but the window does not until the notification sent next.
  beta.Relire();
  beta.GetInvocateurAbonnes()
      ->GetInvocateurDe<IAbonneGestionServeurAdministre>()
      ->SurChangementEtat(IPtr<IInterface>(static_cast<IGestionServeurAdministre*>(&beta)));
  Traiter();
  // Only the beginning is compared, so the button's caption is free to vary.
  EXPECT_TRUE(EtatBandeau().starts_with("Vevezo déconnecté / Serveur inaccessible ["))
      << EtatBandeau();
  EXPECT_EQ(EnUtf8(beta.GetCollectionAffichage()->ObjetAffichageCourant()->ID), "CHOIXSERVEUR");

  // A server no longer connected: its message, its tabs disabled.
  beta.Connecte = false;
  // Connecte was changed behind the window's back; this call makes it look again. While the server
  // is away, the tabs are disabled and the page gives way to the server's message, and both are
  // undone when it returns.
  forme.ActualiserEtatServeur(&beta);
  EXPECT_FALSE(forme.GetControleAffichage()->GetEnabled());
  EXPECT_EQ(forme.GetMessageAffiche(), beta.GetMessageHTML());
  EXPECT_EQ(forme.GetFramePage(), nullptr);
  beta.Connecte = true;
  forme.ActualiserEtatServeur(&beta);
  EXPECT_TRUE(forme.GetControleAffichage()->GetEnabled());
  EXPECT_EQ(forme.GetMessageAffiche(), u"");

  // Locked: the lock picture; unlocked: the page again.
  FVerrouillage->Verrouille = true;
  // The lock is a mere flag in these tests, so the window has to be told each time it changes.
  forme.AppliquerVerrouillage();
  EXPECT_TRUE(forme.ImageVerrouillageVisible());
  EXPECT_EQ(forme.GetFramePage(), nullptr);
  FVerrouillage->Verrouille = false;
  forme.AppliquerVerrouillage();
  EXPECT_FALSE(forme.ImageVerrouillageVisible());

  // The active server removed: nothing of it stays, and the panel hides.
  const int32_t largeur = forme.GetClientWidth();
  // Beta was registered first, so the first entry is the one to erase. It leaves the list before
  // the notification, so a window that reads the list again no longer finds it. FRelais still
  // keeps the object alive for the checks that follow.
  FRegistre->Serveurs.erase(FRegistre->Serveurs.begin());
  FRegistre->Abonnes().SurSuppressionServeur(IPtr<IInterface>(beta.CommeInterface()));
  Traiter();
  EXPECT_NE(forme.GetEntiteActive(), &beta);
  EXPECT_EQ(beta.GetControleAffichage(), nullptr);
  EXPECT_FALSE(forme.PanelListeServeurs->GetVisible());
  // With a single server left the panel is of no use: the window shrinks by exactly its width, so
  // the page area keeps its size.
  EXPECT_EQ(forme.GetClientWidth(), largeur - forme.PanelListeServeurs->GetWidth());

  // A switch asked in another case, queued: once, without login.
  forme.SurChangementServeurActif(forme.GetEntiteActive(), nullptr, false);
  // No active server at all: neither banner nor banner entries may remain.
  EXPECT_EQ(Bandeau(), nullptr);
  EXPECT_EQ(Fichier(), fichierSeul);
  // "ALPHA" finds "Alpha": the identifier is compared without regard to case. The switch itself
  // waits in the queue, so the active server is still null on the next line.
  forme.BasculerVers(u"ALPHA");
  EXPECT_EQ(forme.GetEntiteActive(), nullptr) << "not inside the request";
  Traiter();
  EXPECT_EQ(forme.GetEntiteActive(), &alpha);
  // The fixed entries come first and unchanged; the banner's follow them.
  EXPECT_EQ(Fichier().substr(0, fichierSeul.size()), fichierSeul);
  EXPECT_EQ(forme.GetMenusAjoutes(0).Items().size(), 4u);
}

TEST_F(FormePrincipale, RefreshesQueueOnceAndAPageChangeOfARemovedServerDoesNothing) {
  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  Etat(alpha, true, true);
  TFormePrincipaleAdminServeur& forme = Fenetre();
  EXPECT_FALSE(forme.PanelListeServeurs->GetVisible()) << "one server";
  // Three requests for the same server, then one for a server that does not exist.
  for (int i = 0; i < 3; ++i) forme.Actualiser(u"alpha");
  forme.Actualiser(u"inconnu");
  int enAttente = 0;
  // Each turn runs the application's idle work once. The treatment is gone after one turn, so the
  // requests were merged; the limit of 5 stops a test in which it kept coming back.
  while (FGestion->ContientTraitement(TFormePrincipaleAdminServeur::kIdActualisationBarre)) {
    ++enAttente;
    TServicesApplication::Invoquer(dsiBouclePrincApp);
    ASSERT_LT(enAttente, 5);
  }
  EXPECT_EQ(enAttente, 1);

  // The tab bar's change queued, then the server removed before it runs.
  TCollectionAffichage* collection = alpha.GetCollectionAffichage();
  // Queues a page change that refers to an item of Alpha's collection, which the following lines
  // take away before the queue runs.
  forme.GetControleAffichage()->OnChangementAffichage(nullptr, collection->GetItemFromIndex(1));
  forme.SurChangementServeurActif(&alpha, nullptr, false);
  FRegistre->Serveurs.clear();
  FRegistre->Abonnes().SurSuppressionServeur(IPtr<IInterface>(alpha.CommeInterface()));
  // Has to come after the notification, which still uses alpha. Once this last list is cleared the
  // reference must not be used again, so the remaining checks look at the window only.
  FRelais.clear();
  Traiter();
  EXPECT_EQ(forme.GetFramePage(), nullptr);
  EXPECT_EQ(forme.GetEntiteActive(), nullptr);
}

TEST_F(FormePrincipale, APageWhoseFactoryRaisesShowsTheErrorInThePageArea) {
  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  Etat(alpha, true, true);
  FVerrouillage->Verrouille = false;
  TFormePrincipaleAdminServeur& forme = Fenetre();
  TCollectionAffichage* collection = alpha.GetCollectionAffichage();
  auto* onglet = dynamic_cast<TOngletAS*>(collection->GetItemFromIndex(1));
  ASSERT_NE(onglet, nullptr);
  // Swaps the factory of the second tab, so the real page is not built and the failure is certain.
  onglet->SetInstanciateur(CreerReference<IInstanciateurFrameAS, TInstanciateurPageEnPanne>(alpha));
  // Opens the relay's own lock; otherwise the page might be withheld and its factory not reached.
  ASSERT_TRUE(alpha.Authentifier());
  forme.GetControleAffichage()->OnChangementAffichage(nullptr, onglet);
  Traiter();
  EXPECT_EQ(forme.GetFramePage(), nullptr);
  // The angle brackets come out as entities and the line break as a <br /> element, so the
  // message's own markup shows as text instead of being applied.
  EXPECT_EQ(forme.GetMessageAffiche(), u"Accès interdit &lt;b&gt;ici&lt;/b&gt;.<br />Réessayez.");
  Capturer("page-en-panne");

  // The next page built takes the message away.
  forme.GetControleAffichage()->OnChangementAffichage(nullptr, collection->GetItemFromIndex(0));
  Traiter();
  EXPECT_EQ(forme.GetMessageAffiche(), u"");
}

// An unlock while a page is being built builds its page inside: one page stays, and the lock
// frees it, its picture then seen in the page area.
TEST_F(FormePrincipale, APageBuiltDuringAnotherOnesBuildingLeavesNoFrameOverTheLockPicture) {
  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  Etat(alpha, true, true);
  FVerrouillage->Verrouille = false;
  TFormePrincipaleAdminServeur& forme = Fenetre();
  ASSERT_TRUE(alpha.Authentifier());
  auto* onglet = dynamic_cast<TOngletAS*>(alpha.GetCollectionAffichage()->GetItemFromIndex(1));
  ASSERT_NE(onglet, nullptr);
  // While the first page is being built, the callback applies the lock state again with the lock
  // open, which starts a second build of the same page within the first.
  onglet->SetInstanciateur(
      CreerReference<IInstanciateurFrameAS, TInstanciateurPageAttendant>(alpha, [&] {
        FVerrouillage->Verrouille = false;
        forme.AppliquerVerrouillage();
      }));
  // The lock is up while the tab is requested and down again before the queue runs, so the build
  // in Traiter takes place unlocked.
  FVerrouillage->Verrouille = true;
  forme.GetControleAffichage()->OnChangementAffichage(nullptr, onglet);
  FVerrouillage->Verrouille = false;
  Traiter();
  // Counts the children of the page area apart from its three permanent ones: the lock zone, the
  // error label and the HTML viewer. What remains is pages, including one that the window has lost
  // track of and GetFramePage would not show.
  const auto pages = [&] {
    int32_t nombre = 0;
    for (int32_t i = 0; i < forme.SkinPanelArrondi->GetControlCount(); ++i) {
      const TControl* enfant = forme.SkinPanelArrondi->GetControls(i);
      nombre += enfant != forme.FZoneVerrouillage && enfant != forme.LabelErreur &&
                enfant != forme.KzHtmlViewer;
    }
    return nombre;
  };
  ASSERT_NE(forme.GetFramePage(), nullptr);
  EXPECT_EQ(pages(), 1);

  FVerrouillage->Verrouille = true;
  forme.AppliquerVerrouillage();
  Traiter();
  EXPECT_EQ(pages(), 0) << "a page left over the lock picture";
  EXPECT_TRUE(forme.ImageVerrouillageVisible());
  TBitmap image;
  image.SetSize(forme.SkinPanelArrondi->GetWidth(), forme.SkinPanelArrondi->GetHeight());
  // Painting the area with its children shows what the user would see: a page left on top would
  // cover the picture even though the picture counts as visible.
  forme.SkinPanelArrondi->PaintTo(image.GetCanvas(), 0, 0);
  // The picture's sky, above the padlock: blue.
  const TColor ciel = image.GetCanvas()->GetPixel(image.GetWidth() / 2, 20);
  // A TColor is laid out as 0x00BBGGRR, so the blue part is in bits 16 to 23 and the red part in
  // the low byte. 0x00F0A050 would pass, with blue 240 and red 80.
  EXPECT_GT((ciel >> 16) & 0xFF, 180) << std::hex << ciel;
  EXPECT_LT(ciel & 0xFF, 150) << std::hex << ciel;
  Capturer("verrouillee-apres-page-imbriquee");
}

// A lock that comes while a page prepares itself in the page area shows its picture at once, the
// page never seen over it nor kept; a page asked while locked is not built.
TEST_F(FormePrincipale, ALockDuringAPagesPreparationShowsThePictureAndNoPage) {
  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  Etat(alpha, true, true);
  FVerrouillage->Verrouille = false;
  TFormePrincipaleAdminServeur& forme = Fenetre();
  ASSERT_TRUE(alpha.Authentifier());
  // Unlike a plain count of children, this leaves out hidden ones: at the moment of the lock the
  // page still exists, but it must not be seen.
  const auto pagesVisibles = [&] {
    int32_t nombre = 0;
    for (int32_t i = 0; i < forme.SkinPanelArrondi->GetControlCount(); ++i) {
      const TControl* enfant = forme.SkinPanelArrondi->GetControls(i);
      nombre += enfant != forme.FZoneVerrouillage && enfant != forme.LabelErreur &&
                enfant != forme.KzHtmlViewer && enfant->GetVisible();
    }
    return nombre;
  };
  // -1 tells a callback that did not run from one that found no visible page.
  int32_t visiblesAuVerrou = -1;
  auto* onglet = dynamic_cast<TOngletAS*>(alpha.GetCollectionAffichage()->GetItemFromIndex(1));
  ASSERT_NE(onglet, nullptr);
  // Keeps the concrete type, so that Construites can be read after the tab has taken the factory
  // as an interface. The callback locks the console in the middle of the page's preparation and
  // counts the pages at that very moment.
  const auto instanciateur = CreerReference<TInstanciateurPagePreparee>(alpha, [&] {
    FVerrouillage->Verrouille = true;
    forme.AppliquerVerrouillage();
    visiblesAuVerrou = pagesVisibles();
  });
  onglet->SetInstanciateur(IPtr<IInstanciateurFrameAS>(instanciateur));
  forme.GetControleAffichage()->OnChangementAffichage(nullptr, onglet);
  Traiter();
  EXPECT_EQ(visiblesAuVerrou, 0) << "the page in preparation seen over the lock picture";
  EXPECT_EQ(forme.GetFramePage(), nullptr);
  // The three permanent children alone: the page overtaken by the lock was freed, not just hidden.
  EXPECT_EQ(forme.SkinPanelArrondi->GetControlCount(), 3) << "the superseded page kept";
  EXPECT_TRUE(forme.ImageVerrouillageVisible());

  forme.GetControleAffichage()->OnChangementAffichage(nullptr, onglet);
  Traiter();
  // Still 1 from the first request: under lock, a request does not even reach the factory.
  EXPECT_EQ(instanciateur->Construites, 1);
  EXPECT_EQ(forme.GetFramePage(), nullptr);
  EXPECT_TRUE(forme.ImageVerrouillageVisible());

  // Unlocked, the page is built and shown.
  FVerrouillage->Verrouille = false;
  // Lifting the lock builds the requested page. It received no callback this time, so nothing
  // locks the console again.
  forme.AppliquerVerrouillage();
  Traiter();
  ASSERT_NE(forme.GetFramePage(), nullptr);
  EXPECT_TRUE(forme.GetFramePage()->GetVisible());
  EXPECT_EQ(pagesVisibles(), 1);
  EXPECT_FALSE(forme.ImageVerrouillageVisible());
}

TEST_F(FormePrincipale, MessageHintIsTextAndOnlyLinksToListEntriesAreFollowed) {
  Relais(u"Alpha");
  TFormePrincipaleAdminServeur& forme = Fenetre();
  Lignes saisies;
  // Replaces the dialog with a function that accepts at once. It changes the port in the entry it
  // was handed, and returning true stands for Valider.
  forme.SaisieConnexion = [&](TypeServeurAdministreADistance& AServeur, std::vector<uint16_t>) {
    saisies.push_back(EnUtf8(AServeur.Identifiant));
    AServeur.PortServeur = 8194;
    return true;
  };
  FListe->Entrees.push_back({u"{E1}", u"relais.lycee.fr", 8193, u"Relais", u"", {}});
  // A web link, a file, an empty target and an identifier in the wrong case: a target must be
  // exactly an entry's identifier. The case counts here, unlike in a switch of server.
  for (const char16_t* cible : {u"https://exemple.org/", u"file:///etc/passwd", u"", u"{e1}"})
    EXPECT_FALSE(forme.SurLienMessage(cible)) << EnUtf8(cible);
  EXPECT_TRUE(saisies.empty());
  EXPECT_TRUE(forme.SurLienMessage(u"{E1}"));
  EXPECT_EQ(saisies, Lignes{"{E1}"});
  EXPECT_EQ(FListe->Modifies, Lignes{"{E1} relais.lycee.fr:8194"});

  // The samples hold tags, the marker that announces HTML, and an ampersand. Turning the hint back
  // into plain text must return each one unchanged, which shows that it was escaped and not
  // interpreted.
  for (const char16_t* erreur :
       {u"<b>gras</b><a href=\"x\">lien</a>", u"<veskohtml!><img src=\"x\">", u"a & b"}) {
    const String indication = TFormePrincipaleAdminServeur::TexteIndicationErreur(erreur);
    int32_t largeur = 0;
    const String html = ExtraireTexteHtml(indication, largeur, 0);
    EXPECT_EQ(html.find(u'<'), String::npos) << EnUtf8(indication);
    EXPECT_EQ(HtmlToPlainText(html), String(erreur));
  }
  // An empty error gives a standing sentence instead of an empty hint. ExtraireTexteHtml wants a
  // variable for the width; the temporary int supplies one that lives until the end of the full
  // expression.
  EXPECT_EQ(
      HtmlToPlainText(ExtraireTexteHtml(TFormePrincipaleAdminServeur::TexteIndicationErreur(u""),
                                        *std::make_unique<int32_t>(0).get(), 0)),
      u"Aucun message n'est actuellement disponible");
}

TEST_F(FormePrincipale, GrabbedAt96And144DpiInTheRelaysStates) {
  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  for (const int32_t dpi : {96, 144}) {
    // "deconnecte" and "eteint" have the same link flags. They differ by Connecte, set below: the
    // relay answers in the first case and not in the second.
    for (const auto& [etat, actif, connecte] :
         {std::tuple{"en-service", true, true}, std::tuple{"deconnecte", false, false},
          std::tuple{"eteint", false, false}}) {
      SCOPED_TRACE(std::to_string(dpi) + " " + etat);
      alpha.Connecte = std::string(etat) != "eteint";
      Etat(alpha, actif, connecte);
      TFormePrincipaleAdminServeur& forme = Fenetre(dpi == 96 ? 100 : 2100);
      // Stops if the window did not land on the screen expected, since the picture would then be
      // filed under the wrong resolution.
      ASSERT_EQ(forme.GetCurrentPPI(), dpi);
      EXPECT_EQ(forme.GetEntiteActive(), &alpha);
      Capturer(std::string(etat) + "-" + std::to_string(dpi));
      Detruire(FForme);
      FForme = nullptr;
    }
  }
}

TEST_F(FormePrincipale, AddingAServerCarriesTheShieldOnlyWhenNotRoot) {
  TGestionnaireSystemdMemoire systemd;
  // The global now points to a local object, so it has to be reset before the test returns. The
  // loop uses EXPECT checks only, which do not leave early.
  DefinirGestionnaireSystemd(&systemd);
  for (const bool root : {false, true}) {
    systemd.EstRoot = root;
    TFormePrincipaleAdminServeur& forme = Fenetre();
    // A negative number means no picture, which is the case for root, who needs no elevation.
    EXPECT_EQ(forme.GetNumeroImageBouclier() >= 0, !root);
    EXPECT_EQ(forme.Ajouterunserveur->ImageIndex, forme.GetNumeroImageBouclier());
    Detruire(FForme);
    FForme = nullptr;
  }
  DefinirGestionnaireSystemd(nullptr);
}

TEST_F(FormePrincipale, MessageLinkOpensModifierLeServeurAndAValidatedChangeRewritesTheEntry) {
  Relais(u"Alpha");
  TFormePrincipaleAdminServeur& forme = Fenetre();
  FListe->Entrees.push_back({u"{E1}", u"relais.lycee.fr", 8193, u"Relais", u"", {}});
  std::string titre;
  const auto saisie = [&](bool AValider) {
    // Queues a step for the dialog that the next SurLienMessage opens. AValider is copied because
    // the step runs after this lambda has returned; the other captures are locals of the test,
    // still alive then.
    Plus([&, AValider] {
      TFicheSaisieConnexionClient* fiche = nullptr;
      // The dialog is created inside the window's code, so it is looked for among the screen's
      // open forms.
      for (int32_t i = 0; i < Screen()->GetFormCount() && !fiche; ++i)
        fiche = dynamic_cast<TFicheSaisieConnexionClient*>(Screen()->GetForms(i));
      ASSERT_NE(fiche, nullptr);
      titre = EnUtf8(fiche->GetCaption());
      EXPECT_EQ(EnUtf8(fiche->EditNomDHote->GetText()), "relais.lycee.fr");
      EXPECT_EQ(EnUtf8(fiche->EditPort->GetText()), "8193");
      // This port is refused because the list names it in GetPortsInterdits, which shows that the
      // window passes that list on to the dialog.
      fiche->EditPort->SetText(u"49600");
      fiche->SaisieChange(nullptr);
      EXPECT_FALSE(fiche->BtnValider->GetEnabled()) << "a forbidden port";
      fiche->EditPort->SetText(u" 8194 ");
      fiche->SaisieChange(nullptr);
      EXPECT_TRUE(fiche->BtnValider->GetEnabled());
      if (AValider) Capturer(*fiche, "fenetre-principale-modifier-le-serveur");
      fiche->ModalResult = AValider ? mrOk : mrCancel;
    });
  };
  saisie(false);
  // True although the dialog is cancelled: the result says that the link was followed, not that
  // the entry changed.
  EXPECT_TRUE(forme.SurLienMessage(u"{E1}"));
  EXPECT_EQ(titre, "Modifier le serveur");
  EXPECT_TRUE(FListe->Modifies.empty()) << "cancelled";
  saisie(true);
  EXPECT_TRUE(forme.SurLienMessage(u"{E1}"));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FListe->Modifies, Lignes{"{E1} relais.lycee.fr:8194"});
}

TEST_F(FormePrincipale, MinimisedItHidesToTheTrayWhenThereIsOneAndComesBackFromIt) {
  Relais(u"Alpha");
  TFormePrincipaleAdminServeur& forme = Fenetre();
  // Puts the real tray detection back on leaving the test, also when an ASSERT ends it early.
  struct TSansTray {
    ~TSansTray() { SimulerTray(std::nullopt); }
  } remise;
  SimulerTray(false);
  forme.SetWindowState(wsMinimized);
  Traiter();
  // Without a tray there would be no icon to bring the window back, so it must not hide.
  EXPECT_TRUE(forme.GetVisible()) << "no tray: a plain minimise";
  EXPECT_FALSE(forme.TrayIcon->GetVisible());
  forme.SetWindowState(wsNormal);

  SimulerTray(true);
  // The two ways back, each tried on a freshly minimised window: a double click on the icon and
  // its menu entry.
  for (const auto& [chemin, retour] :
       {std::pair<const char*, std::function<void()>>{
            "double click", [&] { forme.TrayIcon->OnDblClick(forme.TrayIcon); }},
        {"Ouvrir ...", [&] { forme.CmdOuvrir->Click(); }}}) {
    SCOPED_TRACE(chemin);
    forme.SetWindowState(wsMinimized);
    Traiter();
    EXPECT_FALSE(forme.GetVisible());
    EXPECT_TRUE(forme.TrayIcon->GetVisible());
    // The icon takes the window's caption as its hint, so it names the active server.
    EXPECT_EQ(forme.TrayIcon->GetHint(), forme.GetCaption());
    retour();
    Traiter();
    EXPECT_TRUE(forme.GetVisible());
    EXPECT_EQ(forme.GetWindowState(), wsNormal);
    EXPECT_FALSE(forme.TrayIcon->GetVisible());
  }
  EXPECT_EQ(EnUtf8(forme.CmdOuvrir->Caption), "Ouvrir ...");
}

TEST_F(FormePrincipale, TheInternalUseMenuAndItsDebugItemsStayHidden) {
  for (const bool distance : {false, true}) {
    SCOPED_TRACE(distance);
    TFormePrincipaleAdminServeur& forme = Fenetre(100, distance);
    EXPECT_FALSE(forme.MenuVesk1->Visible);
    // Each entry's own visibility, read although the menu above is hidden: the two server options
    // are hidden as well when the window manages a remote server.
    Lignes items;
    for (int32_t i = 0; i < forme.MenuVesk1->GetCount(); ++i) {
      TMenuItem* item = forme.MenuVesk1->GetItems(i);
      items.push_back(EnUtf8(item->Caption) + (item->Visible ? "" : " (caché)"));
    }
    const std::string serveur = distance ? " (caché)" : "";
    EXPECT_EQ(items,
              (Lignes{"Options debug AdminServeur", "Options debug Serveur" + serveur,
                      "Explorer Options debug Serveur" + serveur, "-", "Déclencher une exception",
                      "Déclencher une exception sur le service"}));
    // No relay was registered, so no server is active and the update has to disable the entry.
    forme.CmdDeclenchementExceptionServeur->Update();
    EXPECT_FALSE(forme.CmdDeclenchementExceptionServeur->GetEnabled()) << "no server active";
    try {
      // Click works on a hidden entry, and the exception comes out of the call instead of being
      // caught on the way.
      forme.CmdDeclencherException->Click();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& AException) {
      EXPECT_EQ(EnUtf8(AException.Message()), "Exception de test du rapport d'erreur (MenuVesk)");
    }
    Detruire(FForme);
    FForme = nullptr;
  }
}

TEST_F(FormePrincipale, PicturesAreTheProgramsOwnAndNoButtonDrawsABrokenPicture) {
  // Each named picture of the window, its banners and the assistance panel exists.
  for (const char16_t* nom :
       {u"IconeVevezo64", u"IconeAjouterServeur", u"IconeVevezo", u"BouclierElevation",
        u"AssistanceReponses", u"AssistanceLogoVesk", u"AssistanceLogoQov"})
    EXPECT_TRUE(TrouverRessource(u"RCDATA", nom)) << EnUtf8(nom);

  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  // A relay that does not answer gives state 0, the one where the banner offers to start the
  // service.
  alpha.Connecte = false;
  Etat(alpha, false, false);
  TFormePrincipaleAdminServeur& forme = Fenetre();
  // A window whose lock gives no picture shows none.
  EXPECT_EQ(CreerComposant<TFormePrincipaleAdminServeur>(&forme)->BtnVerrou->GetTypeImage(),
            kImageGlyphes);
  EXPECT_EQ(forme.BtnVerrou->GetInfoChar().FCodeChar, C_icon_lock);
  // State 0: the service button, its shield one whole picture; none for an administrator.
  for (const bool administrateur : {true, false}) {
    SCOPED_TRACE(administrateur);
    alpha.SetAdministrateurLocal(administrateur);
    // The flag set above notifies nobody, so the button is refreshed by hand.
    Bandeau()->ActualiserBouton();
    TKzFlatBoutonImage& bouton = *Bandeau()->BtnAction;
    ASSERT_TRUE(bouton.GetVisible());
    if (administrateur) {
      EXPECT_EQ(bouton.GetTypeImage(), kImageGlyphes);
      // Code 0 stands for no glyph: an administrator sees the button without any picture.
      EXPECT_EQ(bouton.GetInfoChar().FCodeChar, 0);
    } else {
      EXPECT_EQ(bouton.GetTypeImage(), kImagePng);
      EXPECT_GE(bouton.RectImage().Width(), 16) << "the whole shield, not a slice of it";
    }
  }
  Capturer("eteint-bouclier-96");
}

// The "Assistance" button offers the managed relay's own actions, the mail to the support service
// among them once the wizard is registered and the relay connected.
TEST_F(FormePrincipale, TheRelaysBannerGivesTheAssistancePanelTheRelaysActions) {
  TRelaisFenetreEssai& alpha = Relais(u"Alpha");
  Etat(alpha, true, true);
  // Registers a wizard for the whole program, so that the mail action has something to open; the
  // empty registration at the end takes it away again for the other tests.
  TEntreeCourrierAssistance::Enregistrer(
      [](const auto&, const auto&, const auto&, const auto&) { return true; });
  TFormePrincipaleAdminServeur& forme = Fenetre();
  auto* fournisseur = dynamic_cast<TFournisseurActionsAssistanceAdminServeurBrx*>(
      forme.GetFournisseurAssistance().get());
  ASSERT_NE(fournisseur, nullptr);
  const TActionsAssistance<TActionService> services = fournisseur->Services();
  ASSERT_FALSE(services.empty());
  EXPECT_EQ(EnUtf8(services[0]->GetCaption()), "Contacter le service d'assistance technique");
  EXPECT_EQ(services[0]->Visibilite(), GVAA_Visible);
  alpha.Connecte = false;
  // The action object obtained earlier changes its answer without a refresh: its visibility is
  // worked out from the relay each time it is asked.
  EXPECT_EQ(services[0]->Visibilite(), GVAA_Invisible);
  TEntreeCourrierAssistance::Enregistrer({});
}

// --- The remote list's banner

TEST(BandeauListeServeursADistance, CaptionHeightAndVersionCheckInTheAboutSector) {
  TComponent* proprietaire = CreerComposant<TComponent>(nullptr);
  auto* menu = CreerComposant<TMainMenu>(proprietaire);
  auto* item = CreerComposant<TMenuItem>(proprietaire);
  menu->GetItems()->Add(item);
  TypeEntiteMenuConfiguration liste;
  liste.Genre = 1;
  auto* gestion =
      CreerComposant<TGestionMenuConfigurationAdminServeur>(proprietaire, liste, nullptr, nullptr);
  gestion->AttacherAuMenu(item);
  // Raised by the "A propos ..." handler, so the click at the end can be seen to run once.
  int apropos = 0;
  TInstanciateurFrameBandeauListeServeursADistance instanciateur([&] { ++apropos; });
  // Starts with one entry, so finding the list empty afterwards proves that the banner emptied it
  // and not merely left it alone.
  std::vector<TypeInfosMenus> menus{TypeInfosMenus{}};
  IPtr<IFournisseurActionsAssistance> fournisseur;
  // A bare entity of kind 1, the same as the menu's. It is always reachable and has no tab, so the
  // banner is tested without a relay or a registry.
  struct TEntite final : TEntiteAdministrable {
    TEntite() : TEntiteAdministrable(nullptr, nullptr, u"", u"") {}
    uint8_t GetGenre() override { return 1; }
    bool EstAccessible() override { return true; }
    String GetMessageHTML() override { return {}; }
    bool Authentifier() override { return true; }
    void SetVerrouille(bool) override {}
    std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
      return std::make_unique<TCollectionAffichage>(nullptr);
    }
  };
  IPtr<TEntite> entite = CreerEntiteAdministrable<TEntite>();
  TControl* cadre =
      instanciateur.CreerFrameBandeau(proprietaire, menu, *entite, nullptr, clWhite,
                                      u"AssistanceLogoVesk", gestion, menus, fournisseur);
  auto* bandeau = dynamic_cast<TFrameBandeauListeServeursADistance*>(cadre);
  ASSERT_NE(bandeau, nullptr);
  EXPECT_EQ(EnUtf8(bandeau->LabelGestionDesPlannings->GetCaption()),
            "Gestion des serveurs administrés à distance");
  EXPECT_TRUE(menus.empty());
  ASSERT_NE(dynamic_cast<TFournisseurActionsAssistanceListeServeursADistance*>(fournisseur.get()),
            nullptr);
  EXPECT_EQ(EnUtf8(fournisseur->NomImageEnTete()), "AssistanceLogoVesk");
  // The height is kept between 80 and 240: 20 is raised to the lower bound and 1000 brought down
  // to the upper one.
  bandeau->SetHeight(20);
  EXPECT_EQ(bandeau->GetHeight(), 80);
  bandeau->SetHeight(1000);
  EXPECT_EQ(bandeau->GetHeight(), 240);
  // "Mise à jour ..." before "A propos ...", which runs the handler.
  std::vector<TMenuItem*> visibles;
  for (int32_t i = 0; i < item->GetCount(); ++i)
    if (item->GetItems(i)->Visible && item->GetItems(i)->Caption != u"-")
      visibles.push_back(item->GetItems(i));
  ASSERT_EQ(visibles.size(), 2u);
  EXPECT_EQ(EnUtf8(visibles[1]->Caption), "A propos ...");
  visibles[1]->Click();
  EXPECT_EQ(apropos, 1);
  // Frees the menu, its items, the configuration component and the banner, all owned by it.
  Detruire(proprietaire);
}

TEST_F(FormePrincipale, WithTheMarkerTheInternalUseMenuOpensTheOptionsPageOverTheThreeSets) {
  // The marker is looked at only while this option is on; without it the rest of the test would
  // say nothing.
  ASSERT_TRUE(OptionsCommunProduits().VerifRegistreMenuVesk);
  // Runs the separate tool that writes the marker, with its error output joined, so that a failure
  // shows up in the compared text.
  EXPECT_EQ(SortieCommande(std::string(KZ_USAGE_INTERNE) + " 2>&1"),
            "marque d'usage interne écrite\n");
  // The visibility is remembered once worked out, so it has to be forgotten each time the marker
  // changes, and before the window is built.
  TMenuVesk::ReinitialiserVisibilite();
  TFormePrincipaleAdminServeur& forme = Fenetre();
  EXPECT_TRUE(forme.MenuVesk1->Visible);
  // The debug items under one separator the menu puts on top of them.
  ASSERT_EQ(forme.MenuVesk1->GetCount(), 7);
  EXPECT_EQ(forme.MenuVesk1->GetItems(0)->Caption, u"-");
  ASSERT_EQ(forme.MenuVesk1->GetItems(1)->Caption, u"Options debug AdminServeur");
  forme.MenuVesk1->GetItems(1)->Click();
  TKzFicheParametrageVesk* page = nullptr;
  for (int32_t i = 0; i < Screen()->GetFormCount() && !page; ++i)
    page = dynamic_cast<TKzFicheParametrageVesk*>(Screen()->GetForms(i));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCaption(), u"Options dynamiques");
  // Not modal, which is why the click above returned and the test goes on with the page open.
  EXPECT_TRUE(page->GetNonModal());
  EXPECT_FALSE(page->BtnAnnuler->GetVisible());
  EXPECT_EQ(page->BtnFermer->GetCaption(), u"Fermer");
  std::vector<String> noms;
  for (TOptionsWrapper* options : page->GetListeOptions()) noms.push_back(options->Nom());
  EXPECT_EQ(noms.size(), 3u);
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *page, String((DossierCaptures() / "options-dynamiques-console.png").u16string())));
  page->BtnFermer->Click();
  // Lets the closing of the page finish before its window is destroyed.
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  Detruire(FForme);
  FForme = nullptr;

  // Without the marker the menu stays hidden.
  SortieCommande(std::string(KZ_USAGE_INTERNE) + " --retirer 2>&1");
  // The tool has just removed the marker; without this the remembered answer would still show the
  // menu in the window built next.
  TMenuVesk::ReinitialiserVisibilite();
  EXPECT_FALSE(Fenetre().MenuVesk1->Visible);
  // Leaves nothing remembered, so the next test works the visibility out afresh.
  TMenuVesk::ReinitialiserVisibilite();
}

}  // namespace FormePrincipaleAdminServeurEssai
