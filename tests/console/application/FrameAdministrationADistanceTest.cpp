/*
 * Drives the remote-administration page against a relay service kept in memory. The tests set the
 * relay's state by writing its fields, refresh the manager and then the page, and compare what the
 * controls show. In the other direction they act on the page and compare the calls noted by the
 * service, or the message boxes shown when it raises. The fixture ties server, service, manager
 * and form together, and the page is built by its instantiator from the server.
 */
#include "console/application/FrameAdministrationADistance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/console/application/EntitesEssai.h"
#include "tests/console/application/ServeurServicesEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FrameAdministrationADistanceEssai {

TypeBlocIp Bloc(const char16_t* AAdresse, int32_t ABits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(TexteEnAdresseIp(AAdresse), ABits);
  return bloc;
}

// The relay's remote-administration service: its settings as the test sets them, each change
// noted ("SetParametresAdministration 1 49650") and stored, or Lever raised instead.
class TAdministrationDistanceEnregistreur final
    : public TImplemente<TObjetInterfacable, IServiceASAdministrationDistance> {
 public:
  TAdministrationDistanceEnregistreur() : TImplemente(true) {}

  void InitialiserParametres() override {
    // Noting comes before storing in each of the three changes. When Lever is set, the exception
    // leaves here and the stored state stays as it was, which is what the page must show again
    // after a refusal.
    Noter("InitialiserParametres");
    Parametres = {false, 49650};
    Blocs.clear();
  }
  void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres,
                                   TypeBlocsIp& ABlocs, String& AMessage) override {
    // Pushed directly and not through Noter, so a read succeeds even while Lever makes the changes
    // fail. The refusal test refreshes the page in that state.
    Appels.push_back("GetParametresAdministration");
    AParametres = Parametres;
    ABlocs = Blocs;
    AMessage = Message;
  }
  void SetParametresAdministration(bool AActiver, uint16_t APort) override {
    Noter(std::string("SetParametresAdministration ") + (AActiver ? "1 " : "0 ") +
          std::to_string(APort));
    Parametres = {AActiver, APort};
  }
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) override {
    // Each block is appended in short form after a space, so the note gives the whole list sent
    // and its order; an empty list leaves the bare method name.
    std::string appel = "AffecterBlocsIpAutorisees";
    for (const TypeBlocIp& bloc : ABlocs) appel += " " + EnUtf8(BlocIpEnTexte(bloc, fiCourt));
    Noter(appel);
    Blocs = ABlocs;
  }

  TypeParametresAdministrationDistance Parametres{true, 49650};
  TypeBlocsIp Blocs;
  String Message;
  std::vector<std::string> Appels;
  // While this is not empty, each change throws an exception with this text; clearing it makes the
  // changes succeed again.
  String Lever;

 private:
  void Noter(std::string AAppel) {
    // The call is recorded before the throw, so a refused change still counts as an attempted one.
    Appels.push_back(std::move(AAppel));
    if (!Lever.empty()) throw Exception(Lever);
  }
};

class FrameAdministrationADistance : public EntitesEssai {
 protected:
  FrameAdministrationADistance() {
    // The page reaches the relay through the interface published here, and withdrawing that
    // interface later makes the service unreachable while FRelais itself stays alive.
    FServeur->Publier<IServiceASAdministrationDistance>(
        IPtr<IServiceASAdministrationDistance>(FRelais));
    FServeur->EnregistrerObjet(FGestion, true, true, true);
    FServeur->SetEstLocal(true);
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 600, 440);
  }
  // The destructor body runs before the members are destroyed, so the form goes while the server
  // and the relay still exist.
  ~FrameAdministrationADistance() override { Detruire(FFiche); }

  TFrameAdministrationADistance& CreerPage() {
    // The manager reads the relay before the page is created, so the page has settings to show
    // from the start. A test that wants another initial state must set FRelais before calling
    // this.
    FGestion->Actualiser();
    const IPtr<IInstanciateurFrameAS> instanciateur =
        CreerReference<IInstanciateurFrameAS, TInstanciateurFrameAdministrationADistance>(
            *FServeur);
    auto* page = dynamic_cast<TFrameAdministrationADistance*>(instanciateur->CreerFrame(FFiche));
    EXPECT_NE(page, nullptr);
    page->SetParent(FFiche);
    page->SetAlign(alClient);
    return *page;
  }
  // The entity's refresh: the manager first, then the page.
  void Rafraichir(TFrameAdministrationADistance& APage) {
    FGestion->Actualiser();
    APage.Actualiser();
  }

  // Declaration order matters: FGestion is built from *FServeur, and members are initialised in
  // the order they are declared.
  const IPtr<TServeurServicesEssai> FServeur = CreerEntiteAdministrable<TServeurServicesEssai>();
  const IPtr<TAdministrationDistanceEnregistreur> FRelais =
      CreerReference<TAdministrationDistanceEnregistreur>();
  TGestionASAdministrationADistance* FGestion = Creer<TGestionASAdministrationADistance>(*FServeur);
  TEnregistrementMessagesEssai FMessages;
  TForm* FFiche = nullptr;
};

// The hint expected on the port field while the switch is off; with the switch on the hint must be
// empty.
const std::string kIndicationPort =
    "Pour modifier cette valeur, veuillez cocher l'option \"Configurer l'administration\"";

TEST_F(FrameAdministrationADistance, TheSwitchEnablesThePortTheBlocksAndTheDefaults) {
  struct TCas {
    const char* Nom;
    bool Activer;
    TypeBlocsIp Blocs;
    const char16_t* Message;
    // The warning about a missing block is expected only when administration is on and the list is
    // empty. Off with no block must stay silent, so this can't be worked out from Blocs alone.
    bool AucunBloc;
  } cas[] = {
      {"on without block", true, {}, u"", true},
      {"off without block", false, {}, u"", false},
      {"on with two blocks", true, {Bloc(u"127.0.0.0", 8), Bloc(u"fd00::", 8)}, u"", false},
      {"port held", true, {Bloc(u"127.0.0.0", 8)}, u"Le port TCP 49650 est déjà utilisé", false},
  };
  TFrameAdministrationADistance& page = CreerPage();
  EXPECT_EQ(page.chkAutoriser->GetCaption(), u"Autoriser l'administration à distance");
  EXPECT_EQ(page.lblPolitique->GetCaption(), u"Paramètres de sécurité");
  EXPECT_EQ(page.btnDefaut->GetCaption(), u"Valeurs par défaut");
  EXPECT_EQ(page.KzSkinListe1->GetLibelleCreationLong(), u"Ajouter un bloc d'adresses IP");
  EXPECT_EQ(page.LabelAucuneAdresseDefinie->GetFont()->GetColor(), clRed);
  EXPECT_EQ(page.LabelErreurActivation->GetFont()->GetColor(), clRed);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The fields are written directly, as if the relay had changed by itself; only the refresh
    // below brings them to the page.
    FRelais->Parametres.Activer = c.Activer;
    FRelais->Blocs = c.Blocs;
    FRelais->Message = c.Message;
    Rafraichir(page);
    EXPECT_EQ(page.chkAutoriser->GetChecked(), c.Activer);
    for (TControl* controle :
         {static_cast<TControl*>(page.KzPanelEditPort), static_cast<TControl*>(page.KzSkinListe1),
          static_cast<TControl*>(page.btnDefaut)})
      EXPECT_EQ(controle->GetEnabled(), c.Activer) << EnUtf8(controle->GetName());
    EXPECT_EQ(EnUtf8(page.KzPanelEditPort->GetHint()), c.Activer ? "" : kIndicationPort);
    // The port stays displayed when the switch is off; only its enabled state and its hint change.
    EXPECT_EQ(page.KzPanelEditPort->GetCaption(), u"49650");
    EXPECT_EQ(page.LabelAucuneAdresseDefinie->GetVisible(), c.AucunBloc);
    EXPECT_EQ(page.LabelErreurActivation->GetCaption(), c.Message);
    // The fixed rows are added because the list counts them too: two blocks must give exactly two
    // rows more than GetFixedRows.
    EXPECT_EQ(page.KzSkinListe1->GetRowCount(),
              page.KzSkinListe1->GetFixedRows() + static_cast<int32_t>(c.Blocs.size()));
    EXPECT_EQ(page.GetEdition().NombreBlocsIp, static_cast<int32_t>(c.Blocs.size()));
  }
  EXPECT_EQ(EnUtf8(page.GetEdition().NomsBlocsIp[0]), "127.0.0.0/8");
  EXPECT_EQ(EnUtf8(page.GetEdition().HintsBlocsIp[0]),
            "Adresses IP de 127.0.0.0 à 127.255.255.255");
  EXPECT_TRUE(FMessages.Messages().empty());
}

// The cases share one page and one relay, so their order counts. "port" expects a 1 because
// "ticked" came just before, and "row deleted" leaves one block, so index 1 in the next case
// matches nothing and must cause no call, not even a read.
TEST_F(FrameAdministrationADistance, EachActionIsOneCallThenTheRelayReadAgain) {
  FRelais->Blocs = {Bloc(u"10.0.0.0", 8), Bloc(u"192.168.1.0", 24)};
  TFrameAdministrationADistance& page = CreerPage();
  using TAction = std::function<void()>;
  struct TCas {
    const char* Action;
    TAction Faire;
    std::vector<std::string> Appels;
  } cas[] = {
      {"unticked",
       [&] { CocherAvecEvenement(*page.chkAutoriser, cbUnchecked); },
       {"SetParametresAdministration 0 49650", "GetParametresAdministration"}},
      {"ticked",
       [&] { CocherAvecEvenement(*page.chkAutoriser, cbChecked); },
       {"SetParametresAdministration 1 49650", "GetParametresAdministration"}},
      {"port",
       [&] { page.PortSaisi(49660); },
       {"SetParametresAdministration 1 49660", "GetParametresAdministration"}},
      {"row deleted",
       [&] { page.SupprimerBloc(0); },
       {"AffecterBlocsIpAutorisees 192.168.1.0/24", "GetParametresAdministration"}},
      {"no such row", [&] { page.SupprimerBloc(1); }, {}},
      {"defaults",
       [&] { page.btnDefautClick(nullptr); },
       {"InitialiserParametres", "GetParametresAdministration"}},
  };
  for (const TCas& c : cas) {
    // Emptied before each action, so the comparison covers that action alone and would also show
    // an extra call.
    FRelais->Appels.clear();
    c.Faire();
    EXPECT_EQ(FRelais->Appels, c.Appels) << c.Action;
  }
  // The relay's defaults, shown.
  EXPECT_FALSE(page.chkAutoriser->GetChecked());
  // The port case had moved the relay to 49660; 49650 here shows that the page read the defaults
  // again after the reset.
  EXPECT_EQ(page.KzPanelEditPort->GetCaption(), u"49650");
  EXPECT_EQ(page.GetEdition().NombreBlocsIp, 0);
  EXPECT_TRUE(FMessages.Messages().empty());
}

TEST_F(FrameAdministrationADistance,
       ARefusalIsShownUnderItsTitleAndTheBoxGoesBackToTheRelaysState) {
  FRelais->Parametres.Activer = false;
  TFrameAdministrationADistance& page = CreerPage();
  // From here each change is refused, while reads go on working.
  FRelais->Lever = u"Connexion interrompue";
  CocherAvecEvenement(*page.chkAutoriser, cbChecked);
  // The service threw before storing, so the relay is still off and the box must drop the tick the
  // user has just made.
  EXPECT_FALSE(page.chkAutoriser->GetChecked());
  // The same check the other way round: the relay is on, and a refused untick must leave the box
  // ticked.
  FRelais->Parametres.Activer = true;
  Rafraichir(page);
  CocherAvecEvenement(*page.chkAutoriser, cbUnchecked);
  EXPECT_TRUE(page.chkAutoriser->GetChecked());
  page.btnDefautClick(nullptr);
  // Each entry is the title, a bar, then the text. Resetting to the defaults has no title of its
  // own, hence the entry that starts with the bar.
  EXPECT_EQ(FMessages.Messages(),
            (std::vector<std::string>{
                "Impossible d'activer l'administration à distance|Connexion interrompue",
                "Impossible de désactiver l'administration à distance|Connexion interrompue",
                "|Connexion interrompue"}));

  // Unreachable altogether: the same box, and the copy last read shown.
  FServeur->Retirer(IServiceASAdministrationDistance::IID);
  // With Lever cleared, the failure that follows can only come from the withdrawn service.
  FRelais->Lever.clear();
  CocherAvecEvenement(*page.chkAutoriser, cbUnchecked);
  EXPECT_TRUE(page.chkAutoriser->GetChecked());
  // A fatal assertion, because the next check reads index 3 and needs the fourth message to exist.
  ASSERT_EQ(FMessages.Messages().size(), 4u);
  // Only the title and the bar are compared; the text after them is left open.
  EXPECT_TRUE(
      FMessages.Messages()[3].starts_with("Impossible de désactiver l'administration à "
                                          "distance|"))
      << FMessages.Messages()[3];
}

}  // namespace FrameAdministrationADistanceEssai
