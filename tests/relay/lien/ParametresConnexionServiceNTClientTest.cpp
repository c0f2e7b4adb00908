/*
 * Checks the connection parameters kept in the PARAMETRESSERVICENT node of a settings file:
 * defaults, reading, writing, reset and failed writes. The fixture removes the file before each
 * test, and raw nodes are written by hand where the reading itself is tested. Setters write
 * without a separate save call, so a test builds a second parameters object on the same path
 * whenever it must see the disk rather than memory. File operations can be replaced to count the
 * renames or to make a write fail.
 */
#include "relay/lien/ParametresConnexionServiceNTClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "tests/Support/PannesEcritures.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class TFournisseurIdentEssai final
    : public TImplemente<TObjetInterfacable, IFournisseurIdentService> {
 public:
  KZ_CLASSE(TFournisseurIdentEssai, TObjetInterfacable)
  TFournisseurIdentEssai() : TImplemente(true) {}
  // The count lets a test see whether the identifier was kept or asked for again.
  String GetIdentService() override {
    ++Appels;
    return u"{0A0B0C0D-0000-0000-0000-000000000001}";
  }
  int Appels = 0;
};

class ParametresConnexionServiceNTClient : public testing::Test {
 protected:
  // The folder must exist first, since opening an output stream does not create it. Removing the
  // file makes each test start without a node.
  ParametresConnexionServiceNTClient() {
    fs::create_directories(FChemin.parent_path());
    fs::remove(FChemin);
  }

  // Replaces the whole file, and inserts AElements as it stands, without XML escaping. The
  // temporary stream closes at the end of the statement, so the file is complete when Lire opens
  // it.
  void EcrireNoeud(const std::string& AElements) {
    std::ofstream(FChemin, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">"
           "<PARAMETRESSERVICENT VERSION=\"1\">"
        << AElements << "</PARAMETRESSERVICENT></ROOT>";
  }
  // Each call reads the disk again through a new persistence object. 49500 is the default port the
  // tests expect, and Fournisseur is shared, so its count covers all the objects built in one
  // test.
  IPtr<TParametresConnexionServiceNTClient> Lire() {
    return CreerReference<TParametresConnexionServiceNTClient>(
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), nullptr, u"2026.2.6")),
        49500, Fournisseur);
  }
  // A file that is absent gives an empty string.
  std::string Contenu() const {
    std::ifstream f(FChemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  const fs::path FChemin = RacineTests() / "lien" / "VevezoQov.xcfg";
  IPtr<TFournisseurIdentEssai> Fournisseur = CreerReference<TFournisseurIdentEssai>();
};

// Counts the file replacements that reach their rename.
class TRemplacementsComptes final : public IAppelsRemplacementFichier {
 public:
  // Installing returns the operations in place before, which the destructor puts back. Instances
  // must therefore end in the reverse order of their creation, as nested blocks ensure.
  TRemplacementsComptes() : FPrecedents(DefinirAppelsRemplacementFichier(this)) {}
  ~TRemplacementsComptes() override { DefinirAppelsRemplacementFichier(FPrecedents); }
  // A copy would put the previous operations back when destroyed, while the first object was still
  // counting.
  TRemplacementsComptes(const TRemplacementsComptes&) = delete;
  TRemplacementsComptes& operator=(const TRemplacementsComptes&) = delete;

  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    return write(ADescripteur, ATampon, ATaille);
  }
  int Synchroniser(int ADescripteur) override { return fsync(ADescripteur); }
  // Counted before the call, so a rename that fails counts too.
  int Renommer(const char* AAncien, const char* ANouveau) override {
    ++Remplacements;
    return rename(AAncien, ANouveau);
  }
  int Remplacements = 0;

 private:
  // Borrowed, not owned: it must outlive this object.
  IAppelsRemplacementFichier* const FPrecedents;
};

}  // namespace

TEST_F(ParametresConnexionServiceNTClient, WithoutNodeTheDefaultsLeaveTheParametersIncomplete) {
  const auto parametres = Lire();
  EXPECT_EQ(parametres->GetAdresseIPServeur(), u"");
  EXPECT_EQ(parametres->GetPortTCPServeur(), 49500);
  EXPECT_EQ(parametres->GetMethodeLogin(), 0);
  EXPECT_FALSE(parametres->ParametresComplets());
  EXPECT_TRUE(parametres->LoginAbsent());
  // Reading the defaults must not create the file.
  EXPECT_FALSE(fs::exists(FChemin));
}

TEST_F(ParametresConnexionServiceNTClient, ValuesReadBackAndTheMethodIsKeptInRange) {
  // Only 1 and 2 are kept here; a number outside the range (3, -1) and a text that is no number
  // both become 0.
  const struct {
    const char* Texte;
    uint8_t Attendue;
  } methodes[] = {{"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}, {"x", 0}};
  const String login = TypeLoginOffusque::Create(u"service").GetValeurHexa();
  const String empreinte = TypeMotDePasseOffusque::Create(u"empreinte").GetValeurHexa();
  for (const auto& m : methodes) {
    EcrireNoeud(
        "<IDENTSERVEURDONNEES>12</IDENTSERVEURDONNEES>"
        "<IDENTSERVEURSECONDAIRE>-3</IDENTSERVEURSECONDAIRE>"
        "<ADRESSEIPSERVEUR> \tserveur.lycee.fr </ADRESSEIPSERVEUR>"
        "<PORTTCPSERVEUR>70000</PORTTCPSERVEUR>"
        "<LOGIN>" +
        EnUtf8(login) +
        "</LOGIN>"
        "<EMPREINTENUMERIQUE>" +
        EnUtf8(empreinte) +
        "</EMPREINTENUMERIQUE>"
        "<METHODELOGIN>" +
        m.Texte + "</METHODELOGIN>");
    const auto parametres = Lire();
    EXPECT_EQ(parametres->GetMethodeLogin(), m.Attendue) << m.Texte;
    EXPECT_EQ(parametres->GetIdentServeurDonnees(), 12);
    EXPECT_EQ(parametres->GetIdentServeurSecondaire(), -3);
    // The spaces and the tab written around the address are trimmed.
    EXPECT_EQ(parametres->GetAdresseIPServeur(), u"serveur.lycee.fr");
    EXPECT_EQ(parametres->GetPortTCPServeur(), 49500);  // out of range: the default
    EXPECT_EQ(parametres->GetLogin().GetLoginEnClair(), u"service");
    EXPECT_EQ(parametres->GetEmpreinteNumerique().GetMotDePasseEnClair(), u"empreinte");
    EXPECT_TRUE(parametres->ParametresComplets());
    // The login and fingerprint are the same in each case, so the method alone decides: "3" is
    // read as 0 and the login counts as absent, although the parameters are still complete.
    EXPECT_EQ(parametres->LoginAbsent(), m.Attendue == 0);
  }
}

TEST_F(ParametresConnexionServiceNTClient, ADamagedCredentialStopsTheReading) {
  EcrireNoeud("<LOGIN>0G</LOGIN>");
  // G is no hexadecimal digit, so the conversion itself fails, and the exception leaves the
  // construction.
  EXPECT_THROW(Lire(), EConvertError);
  // Valid hexadecimal whose bytes do not reverse (a padding of 0).
  EcrireNoeud("<EMPREINTENUMERIQUE>00000000" + std::string(32, '0') +
              "00000000</EMPREINTENUMERIQUE>");
  try {
    Lire();
    // Without this line the test would pass when nothing is raised.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMessageErreurDesoffuscation);
  }
}

TEST_F(ParametresConnexionServiceNTClient, ChangesWriteTheWholeNodeInOrderAndOwnerOnly) {
  {
    // The block ends this object before the file is examined.
    const auto parametres = Lire();
    parametres->SetAdresseIPServeur(u"10.0.0.5");
    parametres->SetPortTCPServeur(49501);
    parametres->SetLogin(TypeLoginOffusque::Create(u"service"));
    parametres->SetEmpreinteNumerique(TypeMotDePasseOffusque::Create(u"empreinte"));
    parametres->SetMethodeLogin(1);
  }
  const std::string contenu = Contenu();
  size_t position = 0;
  for (const char* element : {"IDENTSERVEURDONNEES", "IDENTSERVEURSECONDAIRE", "ADRESSEIPSERVEUR",
                              "PORTTCPSERVEUR", "LOGIN", "EMPREINTENUMERIQUE", "METHODELOGIN"}) {
    // Each search starts where the previous element was found, so an element out of order is
    // reported missing. After one failure the position is npos and the following searches fail
    // too. The two server identifiers are expected although nothing set them.
    position = contenu.find(std::string("<") + element + ">", position);
    EXPECT_NE(position, std::string::npos) << element;
  }
  EXPECT_NE(contenu.find("<PARAMETRESSERVICENT VERSION=\"1\">"), std::string::npos);
  // The login must not be readable in the file. The search is case-sensitive, so the node's
  // upper-case name does not match.
  EXPECT_EQ(contenu.find("service"), std::string::npos);
  EXPECT_EQ(fs::status(FChemin).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const auto relu = Lire();
  EXPECT_EQ(relu->GetAdresseIPServeur(), u"10.0.0.5");
  EXPECT_EQ(relu->GetPortTCPServeur(), 49501);
  EXPECT_EQ(relu->GetLogin().GetLoginEnClair(), u"service");
  EXPECT_EQ(relu->GetMethodeLogin(), 1);
}

TEST_F(ParametresConnexionServiceNTClient, AnEqualValueWritesNothing) {
  const auto parametres = Lire();
  parametres->SetLogin(TypeLoginOffusque::Create(u"Service"));
  parametres->SetEmpreinteNumerique(TypeMotDePasseOffusque::Create(u"empreinte"));
  parametres->SetMethodeLogin(2);
  // With the file gone, any write would bring it back.
  fs::remove(FChemin);
  parametres->SetLogin(TypeLoginOffusque::Create(u"SERVICE"));  // logins compare ignoring case
  parametres->SetEmpreinteNumerique(TypeMotDePasseOffusque::Create(u"empreinte"));
  parametres->SetMethodeLogin(2);
  EXPECT_FALSE(fs::exists(FChemin));
  // Unlike logins, fingerprints differ by case: one capital is enough to cause a write, which
  // brings the file back.
  parametres->SetEmpreinteNumerique(TypeMotDePasseOffusque::Create(u"Empreinte"));
  EXPECT_TRUE(fs::exists(FChemin));
}

TEST_F(ParametresConnexionServiceNTClient, ResetKeepsTheServerAndForgetsTheRest) {
  const auto parametres = Lire();
  parametres->SetAdresseIPServeur(u"serveur");
  parametres->SetLogin(TypeLoginOffusque::Create(u"service"));
  parametres->SetMethodeLogin(1);
  // Two readings cost one call to the provider; the reset below drops the kept identifier, so the
  // next reading makes the second call.
  EXPECT_EQ(parametres->GetIdentService(), parametres->GetIdentService());
  EXPECT_EQ(Fournisseur->Appels, 1);
  parametres->Reinitialiser();
  EXPECT_EQ(parametres->GetAdresseIPServeur(), u"serveur");
  EXPECT_TRUE(parametres->LoginAbsent());
  EXPECT_EQ(parametres->GetMethodeLogin(), 0);
  parametres->GetIdentService();
  EXPECT_EQ(Fournisseur->Appels, 2);
  EXPECT_EQ(Lire()->GetAdresseIPServeur(), u"serveur");
  parametres->EffacerServeur();
  EXPECT_EQ(parametres->GetAdresseIPServeur(), u"");
  EXPECT_EQ(parametres->GetPortTCPServeur(), 49500);
  EXPECT_EQ(Lire()->GetAdresseIPServeur(), u"serveur");  // not written
}

// The service login, its fingerprint and its method go to the file in one write; a write that
// fails leaves the file as it was, and the next write of the node takes the three together.
TEST_F(ParametresConnexionServiceNTClient, TheServiceLoginIsWrittenWholeInOneWrite) {
  const auto parametres = Lire();
  // Set before counting starts, so that its own write is not included.
  parametres->SetAdresseIPServeur(u"serveur.lycee.fr");
  {
    TRemplacementsComptes remplacements;
    parametres->SetLoginService(TypeLoginOffusque::Create(u"premier"),
                                TypeMotDePasseOffusque::Create(u"empreinte-1"), 2);
    EXPECT_EQ(remplacements.Remplacements, 1);
  }
  // Differs from the "premier" login in all three values, so a partial write would show.
  const auto second = [&] {
    parametres->SetLoginService(TypeLoginOffusque::Create(u"second"),
                                TypeMotDePasseOffusque::Create(u"empreinte-2"), 1);
  };
  for (const TypePanneEcriture& panne : kPannesEcriture) {
    SCOPED_TRACE(panne.Echec);
    // Puts memory and file back in step. After a failed turn memory already holds "second", and
    // setting it again could count as an equal value and attempt no write.
    parametres->SetLoginService(TypeLoginOffusque::Create(u"premier"),
                                TypeMotDePasseOffusque::Create(u"empreinte-1"), 2);
    const std::string avant = Contenu();
    {
      TSignalementsRecus signalements;
      // Confined to this block, so that the next turn's preparation writes normally.
      TPannesEcritures pannes(panne);
      EXPECT_ANY_THROW(second());
    }
    EXPECT_EQ(Contenu(), avant);
    // Memory keeps the new values even though the write raised, so at this point it is ahead of
    // the file.
    EXPECT_EQ(parametres->GetLogin().GetLoginEnClair(), u"second");
  }
  // Changing the port alone writes the whole node, and so carries the three login values left
  // pending by the last failure.
  parametres->SetPortTCPServeur(49502);
  const auto relus = Lire();
  EXPECT_EQ(relus->GetLogin().GetLoginEnClair(), u"second");
  EXPECT_EQ(relus->GetEmpreinteNumerique().GetMotDePasseEnClair(), u"empreinte-2");
  EXPECT_EQ(relus->GetMethodeLogin(), 1);
  EXPECT_EQ(relus->GetPortTCPServeur(), 49502);
}
