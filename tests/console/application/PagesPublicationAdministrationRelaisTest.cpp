// The publication and remote administration pages of a live relay on this machine: the relay's
// listeners refused a port that another program holds and taken again once it is free, a block
// added through the IP-range dialog that lets a console in over TCP, the relay's defaults.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "console/application/FrameAdministrationADistance.h"
#include "console/application/FrameParametresPublication.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace PagesPublicationAdministrationRelaisEssai {

// A port held as another program would: bound on every address (and listening, for TCP) while the
// object lives.
class TPortTenu {
 public:
  // The constructor does not throw when the port is refused: the outcome goes into FTenu, which
  // the tests assert through Tenu() before they rely on the port being taken. Binding on
  // INADDR_ANY puts the socket in the way whichever local address the relay listens on.
  TPortTenu(int AType, uint16_t APort) : FSocket(socket(AF_INET, AType | SOCK_CLOEXEC, 0)) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_ANY);
    adresse.sin_port = htons(APort);
    // listen applies to stream sockets alone, so a datagram socket stops at the bind. For TCP the
    // bind is not enough to stand for a running server: two sockets that both set SO_REUSEADDR may
    // share a port on Linux until one of them listens.
    FTenu = bind(FSocket, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0 &&
            (AType != SOCK_STREAM || listen(FSocket, 1) == 0);
  }
  ~TPortTenu() { Liberer(); }
  // A copy would close the same descriptor a second time.
  TPortTenu(const TPortTenu&) = delete;
  TPortTenu& operator=(const TPortTenu&) = delete;

  // Tells whether the constructor obtained the port. It stays true after Liberer, so it does not
  // say that the port is still held.
  bool Tenu() const { return FTenu; }
  // May be called before the destructor, which calls it again: the -1 makes the second call do
  // nothing, where a second close could hit a descriptor the process has since reused.
  void Liberer() {
    if (FSocket >= 0) close(FSocket);
    FSocket = -1;
  }

 private:
  int FSocket;
  bool FTenu = false;
};

// A single connection attempt over loopback, closed at once. The relay opens its listener in its
// own time, so callers repeat this through AttendreQue instead of trusting one answer.
bool Connectable(uint16_t APort) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t longueur;
  const sockaddr_storage a = AdresseBouclageEssai(AF_INET, APort, longueur);
  const bool connecte = connect(s, reinterpret_cast<const sockaddr*>(&a), longueur) == 0;
  close(s);
  return connecte;
}

class PagesPublicationAdministrationRelais : public RelaisLogueEssai {
 protected:
  // FFiche is still null when an ASSERT ends the test before CreerPage. The form is destroyed
  // here, before the base class's own members such as FServeur go.
  ~PagesPublicationAdministrationRelais() override {
    if (FFiche) Detruire(FFiche);
  }

  // Needs FServeur to be set, hence the login before it in each test. One call per test: a second
  // would overwrite FFiche, and the destructor would then destroy only the last form. The factory
  // is released on return while the page stays on the form.
  template <class TInstanciateur, class TPage>
  TPage& CreerPage() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 600, 460);
    const IPtr<IInstanciateurFrameAS> instanciateur =
        CreerReference<IInstanciateurFrameAS, TInstanciateur>(*FServeur);
    auto* page = dynamic_cast<TPage*>(instanciateur->CreerFrame(FFiche));
    EXPECT_NE(page, nullptr);
    page->SetParent(FFiche);
    page->SetAlign(alClient);
    return *page;
  }
  // The entity's refresh of the manager, then the page's, until ACondition holds.
  template <class TGestion>
  bool RafraichirJusqua(IActualisable& APage, const std::function<bool()>& ACondition,
                        int ADelaiMs = kDelaiMs) {
    // Each round has the manager read the relay before the page shows the result; the other way
    // round, the condition would be judged on the previous round's state. A condition that does
    // not come true in time is reported through the result, which the callers expect to be true.
    return AttendreQue(
        [&] {
          FServeur->GetObjet<TGestion>()->Actualiser();
          APage.Actualiser();
          return ACondition();
        },
        ADelaiMs);
  }
  void Capturer(const std::string& ANom) {
    // The form has to be shown and its pending messages handled before the capture, so that layout
    // and painting are done. It stays shown afterwards.
    FFiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(
        *FFiche, String((DossierCaptures() / ("pages-relais-" + ANom + ".png")).u16string())));
  }

  TForm* FFiche = nullptr;
  // Each recorded message reads as title, bar, text. One without a title therefore starts with the
  // bar, as the refusal of the multicast address does.
  TEnregistrementMessagesEssai FMessages;
};

TEST_F(PagesPublicationAdministrationRelais, PublicationPortsHeldElsewhereAreReportedThenTaken) {
  TRelaisAdministreEssai relais("pages-publication");
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  // No refresh follows the creation of the page before its captions are compared, so the relay's
  // settings must already be read when the page is built.
  FServeur->GetObjet<TGestionASConfCommunication>()->Actualiser();
  auto& page = CreerPage<TInstanciateurFrameParametresPublicationVevezo,
                         TFrameParametresPublicationServeurAvecUDP>();
  using TGestion = TGestionASConfCommunication;
  const TypeParametresConfCommunication& lus = FServeur->GetObjet<TGestion>()->GetParametres();
  EXPECT_EQ(lus.PortTCP, relais.Processus().PortRelais);
  EXPECT_EQ(page.PanelSaisiePortDEcouteTCP->GetCaption(),
            Format(u"%d", {relais.Processus().PortRelais}));
  EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetCaption(), Format(u"%d", {lus.PortUDP}));
  EXPECT_EQ(page.EditNomAvecDomaine->GetText(), lus.NomMachineAvecDomaine);
  EXPECT_FALSE(page.LabelErreurActivationTCP->GetVisible());
  EXPECT_TRUE(page.cbIPv6->GetEnabled()) << "a relay on this machine";

  // One port for the UDP part and one for the TCP part. They are free when looked up but not
  // reserved, which is why each TPortTenu is checked after it is built.
  const std::vector<uint16_t> ports = PortsLibresEssai(2);
  // UDP: the port held, the relay's error in orange; freed and switched again, the comment back.
  {
    TPortTenu udp(SOCK_DGRAM, ports[0]);
    ASSERT_TRUE(udp.Tenu());
    if (!page.GBConfigurationUDP->GetCBChecked()) page.GBConfigurationUDP->SetCBChecked(true);
    // The entry's handler is called directly, the tag telling it which of the page's two ports was
    // entered.
    page.PortSaisi(TFrameParametresPublicationServeurAvecUDP::kTagPortUDP, ports[0]);
    // The same label carries the ordinary comment and the error, so the wait is on its colour; the
    // text is compared once the colour has changed.
    EXPECT_TRUE(RafraichirJusqua<TGestion>(page, [&] {
      return page.LabelCommentaireUDP->GetFont()->GetColor() ==
             TFrameParametresPublicationServeurAvecUDP::kCouleurErreurUDP;
    })) << EnUtf8(page.LabelCommentaireUDP->GetCaption());
    EXPECT_EQ(page.LabelCommentaireUDP->GetCaption(), lus.ErreurActivationUDP);
    // The refused port stays displayed: the page shows what was asked for, not what could be
    // opened.
    EXPECT_EQ(page.PanelSaisiePortDEcouteUDP->GetCaption(), Format(u"%d", {ports[0]}));
    // Freed before the box is unticked and ticked again: switched on while the port is still held,
    // the relay would meet the same refusal.
    udp.Liberer();
    page.GBConfigurationUDP->SetCBChecked(false);
    EXPECT_FALSE(page.PanelSaisiePortDEcouteUDP->GetEnabled());
    EXPECT_EQ(page.EditAdresseMulticast->GetHint(),
              u"Pour modifier la valeur, veuillez cocher \"Connexion par recherche automatique "
              u"du relais\"");
    page.GBConfigurationUDP->SetCBChecked(true);
    EXPECT_TRUE(RafraichirJusqua<TGestion>(page, [&] {
      return page.LabelCommentaireUDP->GetFont()->GetColor() == clBlack;
    })) << EnUtf8(page.LabelCommentaireUDP->GetCaption());
    EXPECT_NE(page.LabelCommentaireUDP->GetCaption().find(u"recherche automatique des relais"),
              String::npos);
  }

  // TCP: the port held, the red label and the retry button; freed, a retry opens it.
  {
    TPortTenu tcp(SOCK_STREAM, ports[1]);
    ASSERT_TRUE(tcp.Tenu());
    page.PortSaisi(TFrameParametresPublicationServeurAvecUDP::kTagPortTCP, ports[1]);
    EXPECT_TRUE(RafraichirJusqua<TGestion>(
        page, [&] { return page.LabelErreurActivationTCP->GetVisible(); }));
    EXPECT_TRUE(page.BtnRetenterActivationTCP->GetVisible());
    EXPECT_EQ(page.GBConfigurationTCP->GetFont()->GetColor(), clRed);
    EXPECT_EQ(page.BtnRetenterActivationTCP->GetCaption(), u"Retenter activation TCP");
    Capturer("publication-erreur-tcp");
    tcp.Liberer();
    // The retry comes after the release for the same reason, and no new port is entered: it
    // concerns the port already asked for.
    page.BtnRetenterActivationTCPClick(nullptr);
    EXPECT_TRUE(RafraichirJusqua<TGestion>(page, [&] {
      return !page.LabelErreurActivationTCP->GetVisible();
    })) << EnUtf8(page.LabelErreurActivationTCP->GetCaption());
    EXPECT_FALSE(page.BtnRetenterActivationTCP->GetVisible());
    EXPECT_EQ(page.GBConfigurationTCP->GetFont()->GetColor(), clBlack);
    // The label only repeats what the relay reports; a real connection shows that the listener is
    // there.
    EXPECT_TRUE(AttendreQue([&] { return Connectable(ports[1]); }))
        << "the relay listens on its new port";
  }

  // Three parts instead of four, so the address is refused. The list was not cleared since the
  // start, so its single entry also shows that the two held ports raised no message box on this
  // page.
  page.AdresseMulticastSaisie(u"239.192.0");
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|\"239.192.0\" n'est pas une adresse IP valide."});
  Capturer("publication");
}

TEST_F(PagesPublicationAdministrationRelais, RemoteAdministrationOpensTheTcpEndpointForABlock) {
  TRelaisAdministreEssai relais("pages-administration");
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  using TGestion = TGestionASAdministrationADistance;
  FServeur->GetObjet<TGestion>()->Actualiser();
  // A copy, so that the port entered further on cannot alter the value compared after the return
  // to the defaults.
  const TypeParametresAdministrationDistance defauts =
      FServeur->GetObjet<TGestion>()->GetParametresAdministration();
  auto& page =
      CreerPage<TInstanciateurFrameAdministrationADistance, TFrameAdministrationADistance>();
  ASSERT_FALSE(page.chkAutoriser->GetChecked());
  EXPECT_FALSE(page.KzSkinListe1->GetEnabled());
  // No block exists yet, but the warning stays hidden while the box is unticked; it appears once
  // administration is allowed with an empty list.
  EXPECT_FALSE(page.LabelAucuneAdresseDefinie->GetVisible());

  const std::vector<uint16_t> ports = PortsLibresEssai(2);
  // Entered before the box is ticked, so that the relay opens this port when administration is
  // switched on.
  page.PortSaisi(ports[0]);
  CocherAvecEvenement(*page.chkAutoriser, cbChecked);
  EXPECT_TRUE(page.chkAutoriser->GetChecked());
  EXPECT_TRUE(page.LabelAucuneAdresseDefinie->GetVisible());
  EXPECT_EQ(page.LabelAucuneAdresseDefinie->GetCaption(),
            u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se "
            u"connecter au serveur à distance");
  Capturer("administration-aucun-bloc");

  // 127.0.0.0/8 entered in the dialog, from the creation row.
  const auto saisir = [this](const char* ATexte) {
    // Only queues the typing, so it must be called before the click that opens the entry: the step
    // then runs while the entry is open and asks for the active control at that moment. The text
    // is captured as a pointer, which suits the literals passed here.
    Plus([ATexte] {
      auto& champ = *dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
      champ.SelectAll();
      Taper(champ, QString::fromUtf8(ATexte));
      EnvoyerTouche(champ, Qt::Key_Return);
    });
  };
  const auto dialogue = [] {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<TFicheAjoutePlageIP*>(Screen()->GetForms(i))) return fiche;
    return static_cast<TFicheAjoutePlageIP*>(nullptr);
  };
  // Queued before EditerBloc, which opens the dialog and runs this step while it is up. The click
  // on OK is queued last, from inside, so that it follows the entries.
  Plus([&] {
    TFicheAjoutePlageIP* fiche = dialogue();
    ASSERT_NE(fiche, nullptr);
    saisir("127.0.0.0");
    fiche->KzPanelEditIPDebutClick(fiche->KzPanelEditIPDebut);
    // The masks from /32 down: /8 is the 25th.
    fiche->icmbxMasque->SetItemIndex(24);
    // The handler is called by hand after the index is set, so that the dialog takes up the mask.
    fiche->icmbxMasqueSelect(fiche->icmbxMasque);
    Plus([fiche] { Cliquer(*fiche->btnOk); });
  });
  page.EditerBloc(-1);
  EXPECT_TRUE(EtapesFinies());
  ASSERT_EQ(page.GetEdition().NombreBlocsIp, 1);
  EXPECT_EQ(page.GetEdition().NomsBlocsIp[0], u"127.0.0.0/8");
  EXPECT_FALSE(page.LabelAucuneAdresseDefinie->GetVisible());
  ASSERT_EQ(FServeur->GetObjet<TGestion>()->GetBlocsIpAutorises().size(), 1u) << "stored";

  ASSERT_TRUE(AttendreQue([&] { return Connectable(ports[0]); }))
      << EnUtf8(page.LabelErreurActivation->GetCaption());
  // A separate process logs in through the new port, prints one line of JSON and exits. An empty
  // result from either wait fails the checks, since an empty optional differs from one holding 0.
  TProgrammeEnfantEssai console(KZ_CONSOLE_ADMINISTRATION,
                                {"tcp:" + std::to_string(ports[0]), "admin", "Secret1"});
  ASSERT_TRUE(console.Lance());
  const std::optional<std::string> ligne = console.LireLigne(kDelaiMs);
  ASSERT_TRUE(ligne);
  EXPECT_EQ(nlohmann::json::parse(*ligne)["ok"], true) << *ligne;
  EXPECT_EQ(console.AttendreFin(kDelaiMs), std::optional<int>(0));

  // A range that takes four blocks: four more rows.
  Plus([&] {
    TFicheAjoutePlageIP* fiche = dialogue();
    ASSERT_NE(fiche, nullptr);
    fiche->irdbtnConfigPlage->SetChecked(true);
    fiche->RadioConfigClick(fiche->irdbtnConfigPlage);
    saisir("10.0.0.1");
    fiche->KzPanelEditPlageClick(fiche->KzPanelEditPlageDebut);
    saisir("10.0.0.6");
    fiche->KzPanelEditPlageClick(fiche->KzPanelEditPlageFin);
    Plus([fiche] { Cliquer(*fiche->btnOk); });
  });
  page.EditerBloc(-1);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(page.GetEdition().NombreBlocsIp, 5);
  EXPECT_EQ(page.KzSkinListe1->GetRowCount(), page.KzSkinListe1->GetFixedRows() + 5);
  EXPECT_EQ(FServeur->GetObjet<TGestion>()->GetBlocsIpAutorises().size(), 5u);
  Capturer("administration-blocs");

  // A port held elsewhere: the relay's message, in red.
  {
    TPortTenu tcp(SOCK_STREAM, ports[1]);
    ASSERT_TRUE(tcp.Tenu());
    page.PortSaisi(ports[1]);
    EXPECT_TRUE(RafraichirJusqua<TGestion>(
        page, [&] { return !page.LabelErreurActivation->GetCaption().empty(); }));
    EXPECT_EQ(page.LabelErreurActivation->GetCaption(),
              FServeur->GetObjet<TGestion>()->GetMessage());
    EXPECT_EQ(page.LabelErreurActivation->GetFont()->GetColor(), clRed);
    // The relay refuses the call as well: its message under the title of the switch.
    ASSERT_EQ(FMessages.Messages().size(), 1u);
    EXPECT_EQ(FMessages.Messages()[0], "Impossible d'activer l'administration à distance|" +
                                           EnUtf8(page.LabelErreurActivation->GetCaption()));
    Capturer("administration-port-tenu");
    // Emptied so that the check after the return to the defaults sees only messages raised from
    // here on.
    FMessages.Service->Messages.clear();
  }

  page.btnDefautClick(nullptr);
  EXPECT_FALSE(page.chkAutoriser->GetChecked());
  EXPECT_EQ(page.KzPanelEditPort->GetCaption(), Format(u"%d", {defauts.PortTCP}));
  EXPECT_FALSE(page.KzSkinListe1->GetEnabled());
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{});

  // The relay gone: ticking is refused under its title and the box stays as last read.
  ASSERT_TRUE(relais.Tuer());
  // No refresh comes between the relay's end and this tick, so the state to fall back on is the
  // unticked one left by the defaults.
  CocherAvecEvenement(*page.chkAutoriser, cbChecked);
  EXPECT_FALSE(page.chkAutoriser->GetChecked());
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  // Only the title is compared, as the text after the bar depends on how the lost call failed.
  EXPECT_TRUE(
      FMessages.Messages()[0].starts_with("Impossible d'activer l'administration à distance|"))
      << FMessages.Messages()[0];
}

}  // namespace PagesPublicationAdministrationRelaisEssai
