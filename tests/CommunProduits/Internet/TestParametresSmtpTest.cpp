/*
 * Checks what Tester reports for a set of SMTP settings: one delivered test mail, then three ways
 * to fail. TestSur builds the object under test with a sender account and a method manager that
 * knows the asynchronous SMTP method, aimed at the port the caller gives. Success is judged by the
 * result and by what the local test server recorded, while the failures need no server.
 */
#include "CommunProduits/Internet/TestParametresSmtp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Internet/ConvertisseurEMail.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Internet/MethodeSmtp.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"
#include "tests/Support/AttenteEssai.h"

using ::testing::HasSubstr;

namespace {

// Settings as the user left them, never confirmed.
TTestParametresSMTP TestSur(uint16_t APort) {
  TTestParametresSMTP test(CreerReference<IInformationApplication, TInformationApplication>(
      u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune));
  test.ParametresSmtp.ConfigSmtp = Config(APort);
  // Overrides what Config set, so Tester has to work on unconfirmed settings: the first test
  // expects a mail from them.
  test.ParametresSmtp.ConfigSmtp.Confirmes = false;
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {u"Vie scolaire", u"vie.scolaire@lycee.test"};
  test.ParametresSmtp.ComptesExpediteur.AjouterInfoExpediteur(compte);
  const auto gestionnaire =
      CreerReference<IGestionnaireMethodeEnvoiEMail, TGestionnaireMethodeEnvoiEMail>(
          CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>(),
          nullptr);
  gestionnaire->AjouterConstructeur(
      CreerReference<TConstructeurMethodeSmtpAsync>(CreerReference<TAttenteEssai>()).get());
  test.GestionnaireMethodeEnvoiEMail = gestionnaire;
  return test;
}

}  // namespace

TEST(TestParametresSMTP, CourrierDeTestRecuParLeServeur) {
  TServeurSmtpEssai serveur(Json("aiosmtpd"));
  ASSERT_NE(serveur.Port(), 0);
  TTestParametresSMTP test = TestSur(serveur.Port());
  const IPtr<IResultat> resultat = test.Tester(nullptr);
  const std::vector<std::string> courriers = Filtrer(serveur.Evenements(), "COURRIER ");
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(resultat->EstErreur()) << EnUtf8(resultat->GetMessage());
  // Exactly one mail is required, so a second sending fails the test just as a missing one does.
  ASSERT_EQ(courriers.size(), 1u);
  EXPECT_THAT(courriers[0], HasSubstr("\"a\": [\"vie.scolaire@lycee.test\"]"));
  EXPECT_THAT(courriers[0], HasSubstr("Test d'envoi d'e-mail (poste.lycee.test, "));
  EXPECT_THAT(courriers[0], HasSubstr("Ceci est un test."));
}

TEST(TestParametresSMTP, EchecsEnResultatsDErreur) {
  // Port 1 is expected to have no listener. The failure must come back as an error result, since
  // an exception leaving Tester would fail the test.
  TTestParametresSMTP injoignable = TestSur(1);
  const IPtr<IResultat> erreurSession = injoignable.Tester(nullptr);
  ASSERT_TRUE(erreurSession);
  EXPECT_TRUE(erreurSession->EstErreur());

  TTestParametresSMTP incomplet = TestSur(1);
  // The exact message below tells this case from the connection error that port 1 gives above.
  incomplet.ParametresSmtp.ConfigSmtp.NomServeur.clear();
  const IPtr<IResultat> erreur = incomplet.Tester(nullptr);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), u"Les paramètres d'envoi des e-mails sont incomplets.");

  TTestParametresSMTP inconnu = TestSur(25);
  // The .invalid domain is reserved and does not resolve, so the failure comes from the name and
  // not from port 25.
  inconnu.ParametresSmtp.ConfigSmtp.NomServeur = u"nom-inexistant.invalid";
  EXPECT_TRUE(inconnu.Tester(nullptr)->EstErreur());
}
