// The registry's local mode with real relays under the test root: a recorded relay becomes an
// entity keyed by its service that connects over the local socket, and an addition starts a second
// relay with the new GUID as its context, waits for it connected and asks its labels; the bar's
// "Supprimer" of a stopped relay goes through the registry's queue to the managed-servers file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dialogues/MerePatience.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "console/application/BarreServeursAdministrables.h"
#include "console/application/GestionServeursAdministres.h"
#include "console/application/ServiceReconnexionServeurAdministre.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "console/pages/FicheSaisieLibellesServeurAdministre.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/console/application/GestionServeursAdministresEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"

namespace GestionServeursAdministresRelaisEssai {

using Lignes = std::vector<std::string>;

class GestionServeursAdministresRelais : public GestionServeursAdministresEssai {
 protected:
  GestionServeursAdministresRelais() {
    // The relays of earlier tests stay declared: this test's relays are to be the only ones.
    std::error_code erreur;
    if (std::filesystem::exists(RacineTests(), erreur))
      for (const auto& entree : std::filesystem::recursive_directory_iterator(RacineTests()))
        if (entree.path().filename() == "ListeServeursAdministrables.xml")
          std::filesystem::remove(entree.path(), erreur);
  }
  ~GestionServeursAdministresRelais() override {
    DefinirEntreeConfigAdminWindows(nullptr);
    // The entities go before their relays.
    if (FGestionServeurs) FGestionServeurs->Vider();
  }

  template <class T>
  static T* FicheOuverte() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<T*>(Screen()->GetForms(i))) return fiche;
    return nullptr;
  }
  IPtr<TGestionServeurAdministreSignale> ParContexte(StringView AContexte) const {
    for (const IPtr<TGestionServeurAdministreSignale>& gestion : FGestionServeurs->Serveurs())
      if (gestion->GetNomContexte() == AContexte) return gestion;
    return nullptr;
  }

  std::unique_ptr<TRelaisAdministreEssai> FRelais;
  std::unique_ptr<TRelaisAdministreEssai> FNouveau;
  bool FSaisieVue = false;
  bool FLoginVu = false;

 public:
  void SuivreFiches(bool ASuivre) {
    Screen()->OnActiveFormChange =
        ASuivre ? TNotifyEvent(this, &GestionServeursAdministresRelais::SurChangementFicheActive)
                : TNotifyEvent();
  }
  // The labels' form, once it is the active one, written to the journal and cancelled. A login
  // asked instead (a relay whose user base is not loaded yet) is cancelled too: the test fails on
  // the journal rather than waiting on the dialog for ever.
  void SurChangementFicheActive(TObject*) {
    if (!FLoginVu && BoiteSaisieLoginOuverte()) {
      FLoginVu = true;
      Plus([this] {
        FJournal.push_back("login demandé");
        RepondreSaisieLogin({}, {}, false);
      });
      return;
    }
    auto* fiche = FicheOuverte<TFicheSaisieLibellesServeurAdministre>();
    if (!fiche || FSaisieVue) return;
    FSaisieVue = true;
    Plus([this] {
      auto* ouverte = FicheOuverte<TFicheSaisieLibellesServeurAdministre>();
      ASSERT_NE(ouverte, nullptr);
      FJournal.push_back("saisie des libellés: " + EnUtf8(ouverte->GetCaption()));
      Cliquer(*ouverte->BtnAnnuler);
    });
  }

  // The relay "registre-local" recorded with one of another version beside it, and the local
  // registry of the relay's build over them: the relay's entity only, connected over its socket.
  void RegistreSurRelaisEnregistre(TGestionServeursAdministres*& ARegistre) {
    FRelais = std::make_unique<TRelaisAdministreEssai>("registre-local",
                                                       TOptionsRelaisAdministre{.BaseVide = true});
    ASSERT_TRUE(FRelais->Erreur().empty()) << FRelais->Erreur();
    const TypeVersion version = FRelais->GetVersionRelais();
    // The console of the relay's build, whose common folder the relay declares itself in.
    const IPtr<IInformationApplication> console = CreerInformationApplicationConsole();
    const IPtr<IInformationApplication> information =
        CreerReference<IInformationApplication, TInformationApplication>(
            console->GetNomApplication(), console->GetProduit(), console->GetGenreApplication(),
            version, console->GetPlateforme(), console->GetPaysDistribution(),
            kSourceEnvironnementAucune);
    // A relay of another version, recorded beside it (its own executable, which the relay's
    // declaration does not update): never shown.
    TPersistanceInfosServeursAdministres fichier(
        information, *CreerReference<IDossierSpecial, TDossierSpecial>(information),
        CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo));
    TypeVersion autre = version;
    autre.Numeros.back() += 1;
    TypeVersion ancienne;
    fichier.AjouterInfosServeur(
        {u"\\\\.\\pipe\\Morvane\\ancien", u"Ancien", u"", u"ancien", CheminExecutable(), autre,
         TypePlateforme::win64, TypePaysDistribution::FRANCE, u"ancien"},
        ancienne);

    TGestionServeursAdministres& registre = CreerRegistre(information, nullptr);
    registre.Initialiser(nullptr);
    ARegistre = &registre;
    const IPtr<TGestionServeurAdministreSignale> relais = ParContexte(u"registre-local");
    ASSERT_NE(relais, nullptr) << testing::PrintToString(Vus());
    EXPECT_EQ(Cles(), Lignes{EnUtf8(relais->GetIdentifiantServiceWindows())});
    EXPECT_FALSE(relais->GetIdentifiantServiceWindows().empty());
    EXPECT_EQ(relais->GetIdentifiant(), relais->GetIdentifiantServiceWindows());
    EXPECT_EQ(relais->GetCheminExe(), DepuisUtf8(KZ_VEVEZOQOV));
    EXPECT_EQ(relais->GetGenre(), 3);
    ASSERT_TRUE(AttendreQue([&] { return relais->GetEtat().Connecte; }))
        << EnUtf8(relais->GetDerniereErreur());
    EXPECT_EQ(EnUtf8(registre.ExecutableCompatible()), KZ_VEVEZOQOV);
    Vus();
  }
};

TEST_F(GestionServeursAdministresRelais,
       ARecordedRelayConnectsOverItsSocketAndAnotherVersionIsNotMade) {
  TGestionServeursAdministres* registre = nullptr;
  RegistreSurRelaisEnregistre(registre);
}

// The new relay is started as its service would be; the fixture returns once it has read its
// user base from its main server and listens on its socket, so the console's first attempt
// reaches it.
TEST_F(GestionServeursAdministresRelais, AnAddedRelayIsAwaitedThenAsksItsLabels) {
  TGestionServeursAdministres* registre = nullptr;
  RegistreSurRelaisEnregistre(registre);
  if (HasFatalFailure()) return;

  const String guid = u"{5D0E7C2A-93B4-4F61-A8D2-1C7E0B9F4A36}";
  bool patienceVue = false;
  DefinirEntreeConfigAdminWindows([&](TControl*, const TypeParamConfigAdminWindows& AParametres,
                                      const IPtr<IConfigClientsHttp>&) {
    const auto* patience = FicheOuverte<TKzMerePatience>();
    patienceVue = patience && patience->GetVisible() &&
                  patience->GetLabelTitre()->GetCaption() ==
                      u"Veuillez patienter pendant le démarrage de l'application";
    EXPECT_EQ(AParametres.ServiceWindows.Action, GASW_CreationDemarrage);
    EXPECT_EQ(AParametres.ServiceWindows.Executable, DepuisUtf8(KZ_VEVEZOQOV));
    // The service would start the relay in the new GUID's context: the test starts it so.
    FNouveau =
        std::make_unique<TRelaisAdministreEssai>(EnUtf8(AParametres.ServiceWindows.LigneDeCommande),
                                                 TOptionsRelaisAdministre{.BaseVide = true});
    ASSERT_TRUE(FNouveau->Erreur().empty()) << FNouveau->Erreur();
    // What the console's start signal of the relay does; the test waits for the link on real
    // time, which the wait on the console's clock would not give it.
    FGestionServeurs->ChargerServeursLocaux(true);
    // A relay without its user base asks for a login: the labels' form comes once the relay
    // logs the console in by itself.
    std::string vu = "aucune entité";
    const auto pret = [&] {
      const IPtr<TGestionServeurAdministreSignale> nouveau = ParContexte(guid);
      if (!nouveau) return false;
      if (!nouveau->GetEtat().Connecte) {
        vu = "non connecté: " + EnUtf8(nouveau->GetDerniereErreur());
        return false;
      }
      TypeJetonLogin jeton;
      uint32_t identifiant = 0;
      bool creation = false;
      try {
        vu = "login demandé";
        return !nouveau->TenterAuthentificationAutomatique(jeton, identifiant, creation);
      } catch (const Exception& e) {
        vu = EnUtf8(e.Message());
        return false;
      }
    };
    // A first attempt that failed is tried again at the entity's next turn, on the console's
    // clock: moved by one turn at each real second without a link, as it would have moved.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool atteint = false;
    while (!(atteint = AttendreQue(pret, 1000)) && std::chrono::steady_clock::now() < limite)
      if (vu.starts_with("non connecté"))
        Avancer(TServiceReconnexionServeurAdministre::kIntervalle);
    ASSERT_TRUE(atteint) << vu;
  });
  SuivreFiches(true);
  registre->AjouterServeur(guid);
  SuivreFiches(false);
  for (int tour = 0; tour < 10 && !EtapesFinies(); ++tour) Application()->ProcessMessages();
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(patienceVue);
  EXPECT_EQ(FicheOuverte<TKzMerePatience>() && FicheOuverte<TKzMerePatience>()->GetVisible(), false)
      << "the wait window closed";
  const IPtr<TGestionServeurAdministreSignale> nouveau = ParContexte(guid);
  ASSERT_NE(nouveau, nullptr);
  const std::string cle = EnUtf8(nouveau->GetIdentifiant());
  Lignes vus;
  for (const std::string& ligne : Vus())
    if (ligne != "signalement" && ligne != "base prête" && ligne != "login" &&
        !ligne.starts_with("mémorisation"))
      vus.push_back(ligne);
  // The temporary entity on a pipe without name, freed once the tool returned; the relay's own
  // on its socket, made at its signal.
  ASSERT_EQ(vus.size(), 5u) << testing::PrintToString(vus);
  EXPECT_EQ(vus[0], "instancier local  " + EnUtf8(guid));
  EXPECT_TRUE(vus[1].starts_with("instancier local \\\\.\\pipe\\") &&
              vus[1].ends_with(" " + EnUtf8(guid)))
      << vus[1];
  EXPECT_EQ(vus[2], "ajout " + cle);
  EXPECT_EQ(vus[3], "détruit ");
  EXPECT_EQ(vus[4], "saisie des libellés: Saisie des libellés du serveur");
  EXPECT_EQ(Cles().size(), 2u);
}

// "Supprimer" in the bar's menu of a recorded relay that has stopped: queued by the bar, run from
// the main loop's queue by the registry, which asks, deletes the relay's unit and takes the relay
// out of the managed-servers file; its entity and its button go.
TEST_F(GestionServeursAdministresRelais, TheBarsRemovalOfAStoppedRelayGoesThroughTheQueue) {
  TGestionnaireSystemdMemoire systemd;
  DefinirGestionnaireSystemd(&systemd);
  struct TRetrait {
    ~TRetrait() { DefinirGestionnaireSystemd(nullptr); }
  } retrait;
  std::vector<TypeParamConfigAdminWindows> outil;
  DefinirEntreeConfigAdminWindows([&](TControl*, const TypeParamConfigAdminWindows& AParametres,
                                      const IPtr<IConfigClientsHttp>&) {
    outil.push_back(AParametres);
    if (AParametres.ServiceWindows.Action == GASW_Suppression)
      TServiceControlManager::DesinstallerServiceNT(AParametres.ServiceWindows.Identifiant);
  });
  TGestionServeursAdministres* registre = nullptr;
  RegistreSurRelaisEnregistre(registre);
  if (HasFatalFailure()) return;
  const IPtr<TGestionServeurAdministreSignale> relais = ParContexte(u"registre-local");
  const String cle = relais->GetIdentifiant();
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(relais->GetIdentifiantServiceWindows(),
                                                         u"Relais", u"", u"/bin/true", u"", u"",
                                                         u"", {}, false, false));

  TCacheRessourcesEnregistre cache;
  TForm* fiche = CreerComposant<TForm>(Application(), CreateNew);
  struct TFiche {
    TForm* Fiche;
    ~TFiche() { Detruire(Fiche); }
  } finFiche{fiche};
  fiche->SetBounds(100, 100, 150, 600);
  auto* barre = CreerComposant<TBarreServeursAdministrables>(fiche);
  barre->SetParent(fiche);
  barre->SetAlign(alClient);
  barre->Initialiser(TJeuxCouleurs{0xF4E1CF, 0xC08A4F, 0x6B3F1E, 0x3A220F, u"essai"}, 0xF4E1CF,
                     IPtr<IGestionServeursAdministres>(FGestionServeurs.get()), FGestion, false, 0);
  TControleServeurAdministrable* controle = barre->TrouverControle(cle);
  ASSERT_NE(controle, nullptr);
  const auto supprimer = [&]() -> TMenuItem* {
    controle->PreparerMenu();
    TMenuItem& items = *controle->GetMenu()->GetItems();
    for (int32_t i = 0; i < items.GetCount(); ++i)
      if (items.GetItems(i)->Caption == u"Supprimer") return items.GetItems(i);
    return nullptr;
  };
  ASSERT_NE(supprimer(), nullptr);
  EXPECT_FALSE(supprimer()->Enabled) << "a relay the console is connected to stays";

  ASSERT_TRUE(FRelais->Tuer());
  ASSERT_TRUE(AttendreQue([&] { return !relais->GetEtat().Connecte; }));
  Vus();
  TMenuItem* item = supprimer();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->Enabled);
  item->Click();
  // Nothing yet: the bar queued it.
  EXPECT_TRUE(Vus().empty());
  EXPECT_NE(barre->TrouverControle(cle), nullptr);
  EXPECT_TRUE(FGestion->ContientTraitement(u"TTraitementDiffereSupprimerServeur"));
  for (int passe = 0; passe < 10 && FGestion->GetTraitementsEnAttente(); ++passe)
    TServicesApplication::Invoquer(dsiBouclePrincApp);

  EXPECT_EQ(Vus(), (Lignes{"message Confirmez-vous la suppression de ce serveur ainsi que le "
                           "service windows associé ?",
                           "suppression " + EnUtf8(cle)}));
  ASSERT_EQ(outil.size(), 1u);
  EXPECT_EQ(outil[0].ServiceWindows.Action, GASW_Suppression);
  EXPECT_EQ(outil[0].ServiceWindows.Identifiant, relais->GetIdentifiantServiceWindows());
  EXPECT_FALSE(
      TServiceControlManager::ServiceNTEstInstalle(relais->GetIdentifiantServiceWindows()));
  EXPECT_FALSE(registre->ServeurExiste(cle));
  EXPECT_EQ(barre->TrouverControle(cle), nullptr);
  EXPECT_TRUE(barre->ControlesTries().empty());
  // The file: the relay of another version stays, this one is gone.
  const std::filesystem::path fichier = EnUtf8(registre->GetPersistanceInfos()->GetNomFichier());
  EXPECT_EQ(fichier.filename(), "ListeServeursAdministrables.xml");
  std::ifstream flux(fichier);
  const std::string contenu{std::istreambuf_iterator<char>(flux), {}};
  EXPECT_EQ(contenu.find(EnUtf8(relais->GetIdentifiantServiceWindows())), std::string::npos)
      << contenu;
  EXPECT_NE(contenu.find("ancien"), std::string::npos) << contenu;
  const TypeInfosServeurs infos = registre->GetPersistanceInfos()->GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 1u);
  EXPECT_EQ(infos.InfosServeursSignales[0].IdentifiantServiceWindows, u"ancien");
}

}  // namespace GestionServeursAdministresRelaisEssai
