/*
 * Checks the frame where a server's address and port are typed in or picked from a UDP search. The
 * fixture turns the frame's four callbacks into lines of text in FEvenements, so each test
 * compares what was reported and in what order. The search test also registers the search settings
 * as an application extension, answers from within the open search window and checks what was
 * stored. The last test compares the search button's picture with the size of the button.
 */
#include "console/application/FrameConnexionServeurAvecDecouverte.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Internet/ParametresRechercheUDP.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "console/application/FicheRechercheServeurParUDP.h"
#include "tests/console/application/RechercheServeurParUDPEssai.h"

namespace {

// The application's search settings, kept in memory.
class TParametresRechercheUDPEssai final
    : public TImplemente<TObjetInterfacable, IParametresRechercheUDP> {
 public:
  TParametresRechercheUDPEssai() : TImplemente(true) {}
  void SetPort(uint16_t APort) override { Parametres.Port = APort; }
  void SetAdresseMulticastIPv4(const TBytes& AAdresse) override {
    Parametres.AdresseMulticastIPv4 = AAdresse;
  }
  void SetAdresseMulticastIPv6(const TBytes& AAdresse) override {
    Parametres.AdresseMulticastIPv6 = AAdresse;
  }
  TypeParametresRechercheUDPClient GetParametres() override { return Parametres; }
  TypeParametresRechercheUDPClient GetParametresParDefaut() override {
    // The default port differs from the 55300 held in Parametres, so the test can tell which of
    // the two the search window opened with.
    return TypeParametresRechercheUDPClient::Create(55200);
  }

  TypeParametresRechercheUDPClient Parametres = TypeParametresRechercheUDPClient::Create(55300);
};

class FrameConnexionServeurAvecDecouverte : public TRechercheUDPEssai {
 protected:
  FrameConnexionServeurAvecDecouverte() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    FFrame = CreerComposant<TFrame_ConnexionServeurAvecDecouverte>(fiche);
    FFrame->SetParent(fiche);
    // Each callback adds one line, and all four write to the same list, so their relative order
    // can be checked too.
    FFrame->SurAdresseModifiee = [this](StringView A) {
      FEvenements.push_back("adresse " + EnUtf8(A));
    };
    FFrame->SurPortModifie = [this](uint16_t P) {
      FEvenements.push_back("port " + std::to_string(P));
    };
    FFrame->SurApresSaisiePort = [this] { FEvenements.push_back("apres port"); };
    FFrame->SurApresSaisie = [this] { FEvenements.push_back("apres saisie"); };
  }

  TFrame_ConnexionServeurAvecDecouverte* FFrame = nullptr;
  std::vector<std::string> FEvenements;
};

TEST_F(FrameConnexionServeurAvecDecouverte,
       AnAddressIsReportedWithoutItsSpacesAndAHostNameTrimmed) {
  struct TCas {
    const char16_t* Saisie;
    std::vector<std::string> Evenements;
  } cas[] = {
      {u" 192.168.1.10 ", {"adresse 192.168.1.10"}},
      {u"192.168. 1.10", {"adresse 192.168.1.10"}},
      {u" fd99:: 1 ", {"adresse fd99::1"}},
      {u"  serveur du lycee  ", {"adresse serveur du lycee"}},
      {u"   ", {}},
  };
  for (const TCas& c : cas) {
    FEvenements.clear();
    FFrame->AdresseSaisie(c.Saisie);
    EXPECT_EQ(FEvenements, c.Evenements) << EnUtf8(c.Saisie);
  }
  // The blank entry came last and has emptied the field, although no event was sent for it.
  EXPECT_EQ(FFrame->EditAdresseIP->GetCaption(), u"");
  FFrame->AdresseSaisie(u" serveur ");
  EXPECT_EQ(FFrame->EditAdresseIP->GetCaption(), u"serveur");
  EXPECT_EQ(FFrame->EditAdresseIP->GetHint(), u"serveur");
}

TEST_F(FrameConnexionServeurAvecDecouverte, APortIsReportedOnlyWhenItChanges) {
  FFrame->AfficherValeurs(u"serveur", 0, true);
  // Port 0 means that none is set and is shown as an empty field, not as a zero.
  EXPECT_EQ(FFrame->EditPortTCP->GetCaption(), u"");
  FFrame->PortSaisi(8000);
  FFrame->PortSaisi(8000);
  // The second entry of 8000 changes nothing, so only the end of the entry is reported for it.
  EXPECT_EQ(FEvenements, (std::vector<std::string>{"port 8000", "apres port", "apres port"}));
  EXPECT_EQ(FFrame->EditPortTCP->GetCaption(), u"8000");
  // The last argument decides whether the values can be edited; false disables the search button
  // along with the address field.
  FFrame->AfficherValeurs(u"serveur", 8000, false);
  EXPECT_FALSE(FFrame->EditAdresseIP->GetEnabled());
  EXPECT_FALSE(FFrame->BtnRechercheUDP->GetEnabled());
}

// Writing a value takes rights a first local session lacks: the server already shown is no change.
TEST_F(FrameConnexionServeurAvecDecouverte, APickedServerReportsOnlyTheValuesThatChange) {
  FFrame->AfficherValeurs(u"127.0.0.1", 49700, true);
  TypeAffichageServeurUDP serveur;
  serveur.Hote = u"127.0.0.1";
  serveur.PortTCP = 49700;
  FFrame->ServeurTrouve(serveur);
  // This also shows that AfficherValeurs reports nothing by itself, since the list has not been
  // cleared since.
  EXPECT_EQ(FEvenements, std::vector<std::string>{});
  serveur.Hote = u"relais.lycee.fr";
  serveur.PortTCP = 49701;
  FFrame->ServeurTrouve(serveur);
  EXPECT_EQ(FEvenements, (std::vector<std::string>{"adresse relais.lycee.fr", "port 49701"}));
}

TEST_F(FrameConnexionServeurAvecDecouverte, TheSearchReportsThePickedServerAndStoresItsSettings) {
  const auto parametres = CreerReference<TParametresRechercheUDPEssai>();
  // The dictionary is shared by the whole program, so the extension is removed at the end of the
  // test; left there, it would be found by the tests that follow.
  TSingletonDictionnaireExtensions::AjouterExtension(IParametresRechercheUDP::IID,
                                                     IPtr<IParametresRechercheUDP>(parametres));
  FFrame->ActiverRechercheUDP(false, {3, TousProduitsEssai(), TousGenresEssai()}, u"Trouver",
                              u"Port :");
  EXPECT_TRUE(FFrame->BtnRechercheUDP->GetVisible());
  TEnvoiHostServeurAncien relais = DescriptionRelaisEssai(u"relais.lycee.fr", 49700);
  relais.FVersion = FInformation->GetVersionApplication();
  relais.FPaysDeDistribution = FInformation->GetPaysDistribution();
  // Queued before the click, because the step has to run while the search window opened by that
  // click is on screen. EtapesFinies then confirms that it did run.
  Plus([&] {
    TFicheRechercheServeurParUDP* recherche = FicheOuverte<TFicheRechercheServeurParUDP>();
    ASSERT_NE(recherche, nullptr);
    EXPECT_EQ(recherche->GetCaption(), u"Trouver");
    EXPECT_EQ(recherche->EditPortUDP->GetText(), u"55300");
    recherche->EditPortUDP->SetText(u"55400");
    // The exit handler is called by hand, as leaving the field would do, so that the new port is
    // taken into account.
    recherche->EditPortUDPExit(nullptr);
    TAdresseSocket source;
    ChaineEnAdresseSocket(u"192.0.2.7", kFamilleIPv4, source);
    recherche->Recherche().TraiterReponse(ReponseEssai(relais), source);
    recherche->Selectionner(0);
    recherche->EditerLigne(1);
  });
  FFrame->BtnRechercheUDPClick(nullptr);
  EXPECT_TRUE(EtapesFinies());
  // A picked server ends with a single "apres saisie" after both values; the "apres port" of a
  // typed port must not appear.
  EXPECT_EQ(FEvenements,
            (std::vector<std::string>{"adresse relais.lycee.fr", "port 49700", "apres saisie"}));
  EXPECT_EQ(parametres->Parametres.Port, 55400) << "the port the search ended with, stored";
  TSingletonDictionnaireExtensions::SupprimerExtension(IParametresRechercheUDP::IID);
}

// The magnifier is a resource of the console's own: the button's six states side by side, each
// of the button's size.
TEST_F(FrameConnexionServeurAvecDecouverte, TheSearchButtonsPictureHoldsItsSixStatesAtItsSize) {
  TKzPngImage png;
  ASSERT_NO_THROW(png.LoadFromResourceNameNoDPI(u"SystemeRechercher"));
  EXPECT_EQ(png.GetHeight(), FFrame->BtnRechercheUDP->GetHeight());
  // The states lie in one row: a button 20 pixels wide would need a picture 120 wide and no taller
  // than the button.
  EXPECT_EQ(png.GetWidth(), 6 * FFrame->BtnRechercheUDP->GetWidth());
}

}  // namespace
