/*
 * Checks the form that edits the UDP search settings: a port and one multicast group for IPv4 and
 * one for IPv6. Fiche gives it the same settings as defaults and as current values, then the tests
 * type into the edits and read them back through Lire, which throws on the first text it cannot
 * accept. The same faults are also checked as the user meets them, by running a field's OnExit and
 * reading the message box text collected in FMessages.
 */
#include "console/application/FicheParametrageRechercheUDP.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "tests/console/application/RechercheServeurParUDPEssai.h"

namespace {

class FicheParametrageRechercheUDP : public TRechercheUDPEssai {
 protected:
  TFicheParametrageRechercheUDP* Fiche() {
    auto* fiche = CreerComposant<TFicheParametrageRechercheUDP>(Application());
    // The defaults are what Reinitialiser puts back; the settings given to Afficher are what the
    // edits show at first.
    fiche->SetParametresParDefaut(TypeParametresRechercheUDPClient::Create(55200));
    fiche->Afficher(TypeParametresRechercheUDPClient::Create(55200));
    return fiche;
  }
  // Turns the outcome of Lire into a text that can be compared: the exception's message in UTF-8,
  // or an empty string when the fields were read. Another kind of exception is left to fail the
  // test.
  static std::string Erreur(const TFicheParametrageRechercheUDP& AFiche) {
    try {
      AFiche.Lire();
    } catch (const Exception& e) {
      return EnUtf8(e.Message());
    }
    return {};
  }
};

TEST_F(FicheParametrageRechercheUDP, FieldsShowTheSettingsAndReinitialiserGivesTheDefaultsBack) {
  TFicheParametrageRechercheUDP* fiche = Fiche();
  EXPECT_EQ(fiche->GetCaption(), u"Paramétrage avancé recherche UDP");
  EXPECT_EQ(fiche->EditPort->GetText(), u"55200");
  EXPECT_EQ(fiche->EditAdresseMulticastIPv4->GetText(), u"239.192.0.48");
  EXPECT_EQ(fiche->EditAdresseMulticastIPv6->GetText(), u"ff88::30");
  EXPECT_EQ(fiche->BoutonReInitialiser->GetCaption(), u"Réinitialiser");
  EXPECT_EQ(fiche->BoutonValider->GetCaption(), u"&Valider");
  EXPECT_EQ(fiche->BoutonAnnuler->GetCaption(), u"&Annuler");
  EXPECT_LT(fiche->BoutonValider->GetLeft(), fiche->BoutonAnnuler->GetLeft());
  Capturer(*fiche, "parametrage-recherche-udp", 96);
  // All three fields move away from the defaults, so the check after Reinitialiser covers each of
  // them.
  fiche->EditPort->SetText(u"1234");
  fiche->EditAdresseMulticastIPv4->SetText(u"224.0.0.1");
  fiche->EditAdresseMulticastIPv6->SetText(u"ff02::1");
  const TypeParametresRechercheUDPClient lus = fiche->Lire();
  EXPECT_EQ(lus.Port, 1234);
  EXPECT_EQ(AdresseIpEnTexte(lus.AdresseMulticastIPv4, fiCompresse), u"224.0.0.1");
  EXPECT_EQ(AdresseIpEnTexte(lus.AdresseMulticastIPv6, fiCompresse), u"ff02::1");
  fiche->BoutonReInitialiserClick(nullptr);
  EXPECT_EQ(fiche->EditPort->GetText(), u"55200");
  EXPECT_EQ(fiche->EditAdresseMulticastIPv4->GetText(), u"239.192.0.48");
  EXPECT_EQ(fiche->EditAdresseMulticastIPv6->GetText(), u"ff88::30");
}

TEST_F(FicheParametrageRechercheUDP, EachFieldThatDoesNotReadGivesItsMessage) {
  TFicheParametrageRechercheUDP* fiche = Fiche();
  struct TCas {
    TKzEdit* Edit;
    const char16_t* Texte;
    std::string Message;
  } cas[] = {
      {fiche->EditPort, u"abc",
       "Impossible de trouver le service abc. Vérifier l'orthographe ou définir le service."},
      {fiche->EditPort, u"70000", "70000 n'est pas un numéro de port valide."},
      {fiche->EditAdresseMulticastIPv4, u"10.0.0.1",
       "L'adresse du groupe multicast doit être dans la plage d'adresses IP 224.0.0.0 - "
       "239.255.255.255."},
      {fiche->EditAdresseMulticastIPv4, u"239.1", "\"239.1\" n'est pas une adresse IP valide."},
      {fiche->EditAdresseMulticastIPv6, u"fe80::1",
       "L'adresse du groupe multicast doit être dans la plage d'adresses IP "
       "ff00:0000:0000:0000:0000:0000:0000:0000 - ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff."},
      {fiche->EditAdresseMulticastIPv6, u"239.192.0.48",
       "L'adresse du groupe multicast doit être dans la plage d'adresses IP "
       "ff00:0000:0000:0000:0000:0000:0000:0000 - ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff."},
  };
  for (const TCas& c : cas) {
    // Back to valid fields first, so that the one set on the next line is the only one at fault.
    fiche->BoutonReInitialiserClick(nullptr);
    c.Edit->SetText(c.Texte);
    EXPECT_EQ(Erreur(*fiche), c.Message) << EnUtf8(c.Texte);
    // Cleared so that the comparison below proves exactly one message for this exit.
    FMessages.clear();
    c.Edit->OnExit(c.Edit);
    EXPECT_EQ(FMessages, std::vector<std::string>{"message " + c.Message}) << EnUtf8(c.Texte);
  }
  // 224.0.0.1 is a group; an empty port is left unchecked as it is left.
  fiche->BoutonReInitialiserClick(nullptr);
  fiche->EditAdresseMulticastIPv4->SetText(u"224.0.0.1");
  fiche->EditPort->SetText(u"");
  FMessages.clear();
  fiche->EditAdresseMulticastIPv4->OnExit(nullptr);
  fiche->EditPort->OnExit(nullptr);
  EXPECT_TRUE(FMessages.empty());
}

}  // namespace
