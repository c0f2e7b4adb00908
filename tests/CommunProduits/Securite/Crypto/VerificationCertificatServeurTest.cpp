/*
 * Checks which message the server certificate check raises, or "(rien)" when it accepts the
 * certificate. The fixture sets up what the check depends on: a machine PKI, French dates, a clock
 * and the answer to the administrator question. Verifier sets the clock, then returns the text
 * that was raised. The tests cover the order of the refusals, the copying of an intermediate from
 * the MY store to the CA store, the same copy with real user rights, and the TLS self-test against
 * a wrong host name.
 */
#include "CommunProduits/Securite/Crypto/VerificationCertificatServeur.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsTLS.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

bool Administrateur() { return true; }
bool PasAdministrateur() { return false; }

// French short dates, a clock that each test sets, and the administrator's answer chosen.
class VerificationCertificatServeur : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallerPkiMachine();
    TParametresRegionaux francais = ParametresFrancais();
    // The expected period "du 01/01/2026 au 31/12/2026" is compared as text, so the day, month and
    // year order must be fixed here.
    francais.FormatDateCourte = u"dd/MM/yyyy";
    DefinirParametresRegionaux(francais);
    DefinirTestAdministrateur(&PasAdministrateur);
  }
  void TearDown() override {
    // These settings are shared by the whole process and would otherwise reach the tests that run
    // next. A null function brings back the real administrator test, which
    // RootEtUtilisateurOrdinaire relies on.
    DefinirParametresRegionaux(TParametresRegionaux());
    DefinirTestAdministrateur(nullptr);
  }

  std::string Verifier(const IPtr<ICertificat>& ACertificat, int64_t AMaintenant) {
    FHorloge.DefinirUTCMs(AMaintenant);
    return MessageLeve([&] { VerifierCertificatServeur(ACertificat); });
  }

  // A day into the certificate's validity.
  static int64_t Pendant(const TPkiEssai::TEntite& AEntite) {
    return CertificatEssai(AEntite, false)->GetDebutValidite() + 86400000;
  }

  // Declared before FSubstitution, which holds on to it: members are built in this order and
  // destroyed in reverse, so the clock outlives its substitution.
  THorlogeManuelle FHorloge{0, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
};

const char kIntermediaireManquant[] =
    "Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire est "
    "manquant. Veuillez retenter l'opération en exécutant l'application en tant que root.";

TEST_F(VerificationCertificatServeur, ReglesDansLOrdre) {
  const IPtr<ICertificat> annee = CertificatEssai(Pki().Annee2026);
  // One hundred days in milliseconds is 8,640,000,000, too large for a 32-bit int, hence the LL.
  const int64_t milieu = annee->GetDebutValidite() + 86400000LL * 100;
  const char* pasServeur =
      "Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur "
      "distant.";
  const char* horsPeriode = "Le certificat n'est valide que du 01/01/2026 au 31/12/2026.";
  // Messages are compared in full. The period rows step one millisecond past each end, so a limit
  // that was off by one would show.
  const struct {
    IPtr<ICertificat> Certificat;
    int64_t Maintenant;
    const char* Message;
  } cas[] = {
      {nullptr, milieu, "Le certificat est introuvable."},
      {CertificatEssai(Pki().SansUsage), milieu, pasServeur},
      {CertificatEssai(Pki().Client), milieu, pasServeur},
      {CertificatEssai(Pki().Annee2026, false), milieu,
       "Le certificat ne convient pas car il n'y a pas de clé privée associée."},
      {annee, annee->GetFinValidite() + 1, horsPeriode},
      {annee, annee->GetDebutValidite() - 1, horsPeriode},
      // Both ends of the period are accepted.
      {annee, annee->GetFinValidite(), "(rien)"},
      {annee, annee->GetDebutValidite(), "(rien)"},
      // A self-signed certificate: nothing to look up.
      {CertificatEssai(Pki().AutoSigne), Pendant(Pki().AutoSigne), "(rien)"},
  };
  for (const auto& c : cas) EXPECT_EQ(Verifier(c.Certificat, c.Maintenant), c.Message) << c.Message;
}

TEST_F(VerificationCertificatServeur, IntermediaireManquantAjouteParLAdministrateur) {
  std::filesystem::remove_all(RacineTests() / "etc/Morvane/Certificats/CA");
  // The intermediate is on the machine, but in MY and not in CA, which was just emptied.
  OuvrirMagasinSysteme(u"MY", true)->Ajouter(*CertificatEssai(Pki().Intermediaire, false), u"");
  const IPtr<ICertificat> serveur = CertificatEssai(Pki().Serveur);
  EXPECT_EQ(Verifier(serveur, Pendant(Pki().Serveur)), kIntermediaireManquant);
  // The refused attempt must leave nothing behind in CA.
  EXPECT_TRUE(OuvrirMagasinSysteme(u"CA", true)->GetCertificats().empty());
  DefinirTestAdministrateur(&Administrateur);
  EXPECT_EQ(Verifier(serveur, Pendant(Pki().Serveur)), "(rien)");
  const std::vector<IPtr<ICertificat>> intermediaires =
      OuvrirMagasinSysteme(u"CA", true)->GetCertificats();
  ASSERT_EQ(intermediaires.size(), 1u);
  // Comparing the DER bytes proves that the certificate copied from MY is the intermediate itself.
  EXPECT_EQ(intermediaires[0]->GetContexte(false).Octets(), Pki().Intermediaire.Der());
  // Found there the second time, without administrator.
  DefinirTestAdministrateur(&PasAdministrateur);
  EXPECT_EQ(Verifier(serveur, Pendant(Pki().Serveur)), "(rien)");
}

// The real answer: root may install, another user may not.
TEST_F(VerificationCertificatServeur, RootEtUtilisateurOrdinaire) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
  std::filesystem::remove_all(RacineTests() / "etc/Morvane/Certificats/CA");
  OuvrirMagasinSysteme(u"MY", true)->Ajouter(*CertificatEssai(Pki().Intermediaire, false), u"");
  DefinirTestAdministrateur(nullptr);
  const IPtr<ICertificat> serveur = CertificatEssai(Pki().Serveur);
  const int64_t pendant = Pendant(Pki().Serveur);
  // The block runs in a child process, so the parent stays root. The group is changed before the
  // user, because a process that has given up root can no longer change its group. Exit code 2
  // means the change failed, 1 a wrong message, 0 the expected one.
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(Verifier(serveur, pendant) == kIntermediaireManquant ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Still root here, so the same call now installs the intermediate and succeeds.
  EXPECT_EQ(Verifier(serveur, pendant), "(rien)");
  EXPECT_EQ(OuvrirMagasinSysteme(u"CA", true)->GetCertificats().size(), 1u);
}

TEST_F(VerificationCertificatServeur, AutoTestTLSRefuseUnNomQueLeCertificatNePortePas) {
  // Only the end of the message is searched for, since other text precedes it.
  EXPECT_NE(MessageLeve([] {
              TesterCertificatServeurTLS(u"autre.exemple.test", CertificatEssai(Pki().Serveur));
            }).find(": hostname mismatch"),
            std::string::npos);
}

}  // namespace
