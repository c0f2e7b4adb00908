#include "console/application/FrameParametresPublication.h"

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
namespace FrameParametresPublicationEssai {

// The relay's publication service: its settings as the test sets them, each change noted
// ("SetPortUDP 55400") and stored, then Lever raised when set.
class TConfCommunicationEnregistreur final
    : public TImplemente<TObjetInterfacable, IServiceASConfCommunication> {
 public:
  TConfCommunicationEnregistreur() : TImplemente(true) {}

  // Adds its entry directly instead of through Noter, so a read still succeeds while Lever makes
  // the setters throw. The refusal test needs this, since the page reads the relay again after the
  // failure.
  void GetInfos(TypeParametresConfCommunication& AParametres,
                TypeEtatActivationCommunication& AEtat) override {
    Appels.push_back("GetInfos");
    AParametres = Parametres;
    AEtat = {true};
  }
  // As in the setters below, Noter comes before the assignment: when it throws, the call is on
  // record but Parametres keeps its old value, as with a relay that refuses.
  void SetActiverUDP(bool AActiver) override {
    Noter(std::string("SetActiverUDP ") + (AActiver ? "1" : "0"));
    Parametres.ActiverUDP = AActiver;
  }
  void SetPortUDP(uint16_t APort) override {
    Noter("SetPortUDP " + std::to_string(APort));
    Parametres.PortUDP = APort;
  }
  void SetAdresseGroupeMulticast(const TBytes& AAdresse) override {
    // The bytes are noted as compressed text, so the expected entries can be written as addresses,
    // such as "ff02::1:3".
    Noter("SetAdresseGroupeMulticast " + EnUtf8(AdresseIpEnTexte(AAdresse, fiCompresse)));
    Parametres.AdresseGroupeMulticast = AAdresse;
  }
  void SetPortTCP(uint16_t APort, const TypeContexteDepublication&) override {
    Noter("SetPortTCP " + std::to_string(APort));
    Parametres.PortTCP = APort;
  }
  void SetIPv6(bool AIPv6, const TypeContexteDepublication&) override {
    Noter(std::string("SetIPv6 ") + (AIPv6 ? "1" : "0"));
    Parametres.IPv6 = AIPv6;
  }
  // Only the name is noted here; the address is neither stored nor written in the entry.
  void SetAdresseEcoute(const TBytes&, const TypeContexteDepublication&) override {
    Noter("SetAdresseEcoute");
  }

  // Positional initialisation, so the order must follow the fields of the structure. The tests
  // count on these starting values: TCP port 49700, UDP on, UDP port 55300 and group 239.192.0.48.
  TypeParametresConfCommunication Parametres{false, u"relais.lycee.test", 49700, {}, {}, true,
                                             55300, {239, 192, 0, 48},    {}};
  // Grows with each read and setter call; a test clears it just before the action whose calls it
  // compares.
  std::vector<std::string> Appels;
  // Empty means that changes are accepted. Once set it stays, so each later setter call throws
  // too, until the test empties it.
  String Lever;

 private:
  void Noter(std::string AAppel) {
    Appels.push_back(std::move(AAppel));
    if (!Lever.empty()) throw Exception(Lever);
  }
};

class FrameParametresPublication : public EntitesEssai {
 protected:
  // The members below are already built when this body runs, so the manager exists before the
  // service is published. The tests first read the relay through it in CreerPage.
  FrameParametresPublication() {
    FServeur->Publier<IServiceASConfCommunication>(IPtr<IServiceASConfCommunication>(FRelais));
    FServeur->EnregistrerObjet(FGestion, true, true, true);
    FServeur->SetEstLocal(true);
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 600, 440);
  }
  ~FrameParametresPublication() override { Detruire(FFiche); }

  // The page over the relay's values of the moment.
  TFrameParametresPublicationServeurAvecUDP& CreerPage() {
    // The manager must hold the relay's values before the page is built over it. This read also
    // leaves a "GetInfos" in Appels.
    FGestion->Actualiser();
    const IPtr<IInstanciateurFrameAS> instanciateur =
        CreerReference<IInstanciateurFrameAS, TInstanciateurFrameParametresPublicationVevezo>(
            *FServeur);
    // The factory returns a more general frame type; the cast gives the tests the UDP fields and
    // handlers.
    auto* page =
        dynamic_cast<TFrameParametresPublicationServeurAvecUDP*>(instanciateur->CreerFrame(FFiche));
    EXPECT_NE(page, nullptr);
    page->SetParent(FFiche);
    page->SetAlign(alClient);
    return *page;
  }

  // Declaration order matters: the manager's initialiser uses the server, which must therefore
  // come first.
  const IPtr<TServeurServicesEssai> FServeur = CreerEntiteAdministrable<TServeurServicesEssai>();
  const IPtr<TConfCommunicationEnregistreur> FRelais =
      CreerReference<TConfCommunicationEnregistreur>();
  TGestionASConfCommunication* FGestion = Creer<TGestionASConfCommunication>(*FServeur);
  TEnregistrementMessagesEssai FMessages;
  TForm* FFiche = nullptr;
};

// The hint expected while the UDP fields are enabled.
const std::string kAucuneIndication;
// The hint expected on both UDP fields while automatic search is off.
const std::string kIndicationUDP =
    "Pour modifier la valeur, veuillez cocher \"Connexion par recherche automatique du relais\"";
// The text under the UDP fields as long as there is no UDP error; an error message takes its
// place.
const std::string kCommentaireUDP =
    "A saisir dans les paramètres de connexion du client pour une recherche automatique des "
    "relais accessibles.";

TEST_F(FrameParametresPublication, TheRelaysStatesGiveTheEnabledFieldsHintsAndColours) {
  struct TCas {
    const char* Nom;
    bool ActiverUDP;
    const char16_t* ErreurTCP;
    const char16_t* ErreurUDP;
    TBytes Groupe;
    bool Local;
    // What the page shows.
    bool ChampsUDP;
    // A reference, so it must name a string that outlives the table, here one of the constants
    // above.
    const std::string& Indication;
    const char* CommentaireUDP;
    TColor CouleurUDP;
    // The expected text of the group field, as opposed to Groupe, the bytes the relay gives.
    const char* Groupe_;
    bool IPv6Modifiable;
  } cas[] = {
      {"udp on",
       true,
       u"",
       u"",
       {239, 192, 0, 48},
       true,
       true,
       kAucuneIndication,
       kCommentaireUDP.c_str(),
       clBlack,
       "239.192.0.48",
       true},
      {"udp off",
       false,
       u"",
       u"",
       {239, 192, 0, 48},
       true,
       false,
       kIndicationUDP,
       kCommentaireUDP.c_str(),
       clBlack,
       "239.192.0.48",
       true},
      {"udp error",
       true,
       u"",
       u"Port UDP 55300 déjà utilisé",
       {},
       true,
       true,
       kAucuneIndication,
       "Port UDP 55300 déjà utilisé",
       TFrameParametresPublicationServeurAvecUDP::kCouleurErreurUDP,
       "",
       true},
      {"tcp error at a distance", true, u"Port TCP 49700 déjà utilisé", u"",
       TexteEnAdresseIp(u"ff02::1:3"), false, true, kAucuneIndication, kCommentaireUDP.c_str(),
       clBlack, "ff02::1:3", false},
  };
  // One page serves all the rows, so each row also proves that the previous state is undone: after
  // "udp error", the next row expects clBlack and the usual comment again.
  TFrameParametresPublicationServeurAvecUDP& page = CreerPage();
  EXPECT_EQ(page.PanelTitreConnexions->GetCaption(), u" Paramètres de publication");
  EXPECT_EQ(page.GBConfigurationTCP->GetCaption(), u"Connexion directe au relais");
  EXPECT_EQ(page.cbIPv6->GetCaption(), u"Le relais n'est pas accessible en IP v4, utiliser IP v6");
  EXPECT_FALSE(page.PanelInformations->GetVisible()) << "the relay's page has no message";
  EXPECT_TRUE(page.EditNomAvecDomaine->GetReadOnly());
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Written straight into the recorder, as a change made on the relay's side would appear,
    // without passing through the setters.
    FRelais->Parametres.ActiverUDP = c.ActiverUDP;
    FRelais->Parametres.ErreurActivationTCP = c.ErreurTCP;
    FRelais->Parametres.ErreurActivationUDP = c.ErreurUDP;
    FRelais->Parametres.AdresseGroupeMulticast = c.Groupe;
    FServeur->SetEstLocal(c.Local);
    // The entity's refresh: the manager first, then the page.
    FGestion->Actualiser();
    page.Actualiser();

    EXPECT_EQ(page.GBConfigurationUDP->GetCBChecked(), c.ActiverUDP);
    // The box itself stays enabled even when unticked; only the fields it governs are disabled.
    EXPECT_TRUE(page.GBConfigurationUDP->GetEnabled());
    EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetEnabled(), c.ChampsUDP);
    EXPECT_EQ(page.EditAdresseMulticast->GetEnabled(), c.ChampsUDP);
    EXPECT_EQ(EnUtf8(page.PanelSaisiePortDEcouteUDP->GetHint()), c.Indication);
    EXPECT_EQ(EnUtf8(page.EditAdresseMulticast->GetHint()), c.Indication);
    EXPECT_EQ(EnUtf8(page.LabelCommentaireUDP->GetCaption()), c.CommentaireUDP);
    EXPECT_EQ(page.LabelCommentaireUDP->GetFont()->GetColor(), c.CouleurUDP);
    EXPECT_EQ(EnUtf8(page.EditAdresseMulticast->GetCaption()), c.Groupe_);

    // An empty text starts with its terminator, so u"" means no error. The label, the retry button
    // and the red group title all follow this one flag.
    const bool erreurTCP = *c.ErreurTCP != u'\0';
    EXPECT_EQ(page.LabelErreurActivationTCP->GetVisible(), erreurTCP);
    EXPECT_EQ(page.BtnRetenterActivationTCP->GetVisible(), erreurTCP);
    EXPECT_EQ(page.GBConfigurationTCP->GetFont()->GetColor(), erreurTCP ? clRed : clBlack);
    if (erreurTCP) EXPECT_EQ(page.LabelErreurActivationTCP->GetCaption(), c.ErreurTCP);
    EXPECT_EQ(page.LabelErreurActivationTCP->GetFont()->GetColor(), clRed);

    // Modifiable in the three local rows, not in the row where the server is at a distance.
    EXPECT_EQ(page.cbIPv6->GetEnabled(), c.IPv6Modifiable);
    EXPECT_EQ(page.PanelSaisiePortDEcouteTCP->GetCaption(), u"49700");
    EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetCaption(), u"55300");
    EXPECT_EQ(page.EditNomAvecDomaine->GetText(), u"relais.lycee.test");
  }
  // A group of no address length from the relay: an empty field, the rest of the page refreshed.
  FRelais->Parametres.AdresseGroupeMulticast = {239, 192, 0, 48, 1};
  // Five bytes are neither an IPv4 nor an IPv6 address. Moving the port from 55300 to 55301 at the
  // same time shows that the refresh continued past the bad group.
  FRelais->Parametres.PortUDP = 55301;
  FGestion->Actualiser();
  page.Actualiser();
  EXPECT_EQ(page.EditAdresseMulticast->GetCaption(), u"");
  EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetCaption(), u"55301");
  EXPECT_EQ(page.EditNomAvecDomaine->GetText(), u"relais.lycee.test");
  // Covers the whole test: neither the activation errors nor the malformed group may open a
  // message.
  EXPECT_TRUE(FMessages.Messages().empty());
}

// The rows run in order on one page and build on each other: "TCP port" stores 8000, which is why
// "retry" then sends SetPortTCP 8000 and not the initial 49700.
TEST_F(FrameParametresPublication, EachActionIsOneCallThenTheRelayReadAgainAndShown) {
  // UDP starts off so that ticking its box in the table is a real change.
  FRelais->Parametres.ActiverUDP = false;
  FRelais->Parametres.ErreurActivationTCP = u"Port TCP 49700 déjà utilisé";
  TFrameParametresPublicationServeurAvecUDP& page = CreerPage();
  using TAction = std::function<void()>;
  struct TCas {
    const char* Action;
    TAction Faire;
    std::vector<std::string> Appels;
  } cas[] = {
      {"UDP port",
       [&] { page.PortSaisi(TFrameParametresPublicationServeurAvecUDP::kTagPortUDP, 55400); },
       {"SetPortUDP 55400", "GetInfos"}},
      {"TCP port",
       [&] { page.PortSaisi(TFrameParametresPublicationServeurAvecUDP::kTagPortTCP, 8000); },
       {"SetPortTCP 8000", "GetInfos"}},
      {"retry",
       [&] { page.BtnRetenterActivationTCPClick(nullptr); },
       {"SetPortTCP 8000", "GetInfos"}},
      {"UDP box",
       [&] { page.GBConfigurationUDP->SetCBChecked(true); },
       {"SetActiverUDP 1", "GetInfos"}},
      {"IPv6 box",
       [&] { CocherAvecEvenement(*page.cbIPv6, cbChecked); },
       {"SetIPv6 1", "GetInfos"}},
      {"group",
       [&] { page.AdresseMulticastSaisie(u"239.192.0.49"); },
       {"SetAdresseGroupeMulticast 239.192.0.49", "GetInfos"}},
      {"IPv6 group",
       [&] { page.AdresseMulticastSaisie(u"ff02::1:3"); },
       {"SetAdresseGroupeMulticast ff02::1:3", "GetInfos"}},
      {"no address", [&] { page.AdresseMulticastSaisie(u"239.192.0"); }, {}},
  };
  for (const TCas& c : cas) {
    // Drops the read made by CreerPage or by the previous row, leaving only this action's calls.
    // The last row expects none: "239.192.0" has three numbers, so neither a setter nor a new read
    // follows.
    FRelais->Appels.clear();
    c.Faire();
    EXPECT_EQ(FRelais->Appels, c.Appels) << c.Action;
  }
  // One message for the whole table, from the invalid address; the accepted changes show none.
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|\"239.192.0\" n'est pas une adresse IP valide."});
  // Each change shows what the relay holds after it.
  EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetCaption(), u"55400");
  EXPECT_EQ(page.PanelSaisiePortDEcouteTCP->GetCaption(), u"8000");
  EXPECT_TRUE(page.PanelSaisiePortDEcouteUDP->GetEnabled());
  EXPECT_TRUE(page.cbIPv6->GetChecked());
  // The last valid group remains, as the rejected "239.192.0" never reached the relay.
  EXPECT_EQ(page.EditAdresseMulticast->GetCaption(), u"ff02::1:3");
}

TEST_F(FrameParametresPublication, ARefusedChangeIsShownAndThePageKeepsTheRelaysValues) {
  TFrameParametresPublicationServeurAvecUDP& page = CreerPage();
  // Stays set to the end of the test, so the second change below is refused as well.
  FRelais->Lever = u"Port UDP réservé par le relais";
  page.PortSaisi(TFrameParametresPublicationServeurAvecUDP::kTagPortUDP, 55400);
  // Fatal on failure, because the next check reads the first element.
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  EXPECT_NE(FMessages.Messages()[0].find("Port UDP réservé par le relais"), std::string::npos)
      << FMessages.Messages()[0];
  // Read again after the refusal: the relay's port, not the one typed.
  EXPECT_EQ(FRelais->Appels.back(), "GetInfos");
  EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetCaption(), u"55300");

  // UDP switched off where the relay refuses: the box goes back to the state read.
  page.GBConfigurationUDP->SetCBChecked(false);
  EXPECT_TRUE(page.GBConfigurationUDP->GetCBChecked());
  // One message for each refusal. Putting the box back must not count as a new change: with Lever
  // still set, another setter call would be refused and add a third message.
  EXPECT_EQ(FMessages.Messages().size(), 2u);
}

TEST_F(FrameParametresPublication, TheFactoryBuildsTheRelaysPageRegisteredForRefreshes) {
  TFrameParametresPublicationServeurAvecUDP& page = CreerPage();
  EXPECT_NE(dynamic_cast<TFrameParametresPublicationVevezo*>(&page), nullptr);
  FRelais->Parametres.PortUDP = 55301;
  // Without this, the read made by CreerPage would be counted with the one expected from the
  // refresh.
  FRelais->Appels.clear();
  FServeur->SetActualisationActive(true);
  // The manager is a priority object, the page an ordinary one.
  FServeur->GetServiceActualisation()->Actualiser(true);
  // A single read for the whole refresh: the page takes its values from the manager and does not
  // ask the relay itself.
  EXPECT_EQ(FRelais->Appels, std::vector<std::string>{"GetInfos"});
  // Also proves the order, since a page refreshed before the manager would still show 55300.
  EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetCaption(), u"55301");
  // Destroyed while the server and the form live on, so the next refresh would reach a dead page
  // if it were still registered.
  Detruire(&page);
  FRelais->Parametres.PortUDP = 55302;
  FServeur->GetServiceActualisation()->Actualiser(true);
  EXPECT_EQ(FGestion->GetParametres().PortUDP, 55302) << "the page alone left the refreshes";

  FFiche->Show();
}

}  // namespace FrameParametresPublicationEssai
