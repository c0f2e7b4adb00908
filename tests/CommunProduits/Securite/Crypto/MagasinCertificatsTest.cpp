#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCertificats.h"
#include "tests/Support/OctetsHexa.h"

namespace {

namespace fs = std::filesystem;

fs::path DossierMachine(const char* ANom) {
  return fs::path(EnUtf8(DossierConfigurationMachine())) / "Morvane/Certificats" / ANom;
}

fs::path Bundle() { return RacineTests() / "etc/ssl/certs/ca-certificates.crt"; }

uint32_t Mode(const fs::path& AChemin) {
  struct stat etat {};
  stat(AChemin.c_str(), &etat);
  return etat.st_mode & 07777;
}

std::vector<String> Sujets(IMagasinCertificats& AMagasin) {
  std::vector<String> sujets;
  for (const IPtr<ICertificat>& c : AMagasin.GetCertificats())
    sujets.push_back(c->GetNomSujet(CERT_SIMPLE_NAME_STR | CERT_NAME_STR_REVERSE_FLAG));
  return sujets;
}

// Every test starts without stores and without system bundle.
class MagasinCertificats : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(RacineTests() / "etc");
    fs::remove_all(RacineTests() / "home");
  }
};

TEST_F(MagasinCertificats, AjouterEcritDeuxFichiersEtRemplace) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinSysteme(u"my", true);
  EXPECT_TRUE(magasin->GetCertificats().empty());
  const IPtr<ICertificat> serveur = CertificatEssai(Pki().Serveur);
  const IPtr<ICertificat> stocke = magasin->Ajouter(*serveur, u"D:(A;;GA;;;SY)");
  EXPECT_TRUE(stocke->AClePrivee());
  const std::string nom = EnUtf8(OctetsEnHexa(serveur->GetEmpreinte(ALGO_SHA1), true));
  const fs::path dossier = DossierMachine("MY");
  EXPECT_EQ(EnUtf8(magasin->GetHandle()), dossier.string());
  EXPECT_EQ(Mode(dossier), 0755u);
  EXPECT_EQ(Mode(dossier / (nom + ".key")), 0600u);
  EXPECT_EQ(Mode(dossier / (nom + ".pem")), 0644u);
  // Again, from the bare certificate: the file is replaced, the key stays.
  magasin->Ajouter(*CertificatEssai(Pki().Serveur, false), u"");
  ASSERT_EQ(magasin->GetCertificats().size(), 1u);
  EXPECT_TRUE(magasin->GetCertificats()[0]->AClePrivee());
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 2);
  // A wrong SDDL text changes nothing.
  EXPECT_NE(MessageLeve([&] { magasin->Ajouter(*CertificatEssai(Pki().Client), u"pas du SDDL"); }),
            "(rien)");
  EXPECT_EQ(magasin->GetCertificats().size(), 1u);
}

TEST_F(MagasinCertificats, SupprimerRetireLesFichiersEtLeContexte) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinSysteme(u"MY", false);
  const IPtr<ICertificat> stocke = magasin->Ajouter(*CertificatEssai(Pki().Client), u"");
  const fs::path dossier(EnUtf8(magasin->GetHandle()));
  EXPECT_EQ(Mode(dossier), 0700u);
  magasin->Supprimer(*stocke);
  EXPECT_FALSE(stocke->GetContexte(false));
  EXPECT_TRUE(fs::is_empty(dossier));
  EXPECT_TRUE(magasin->GetCertificats().empty());
  EXPECT_EQ(MessageLeve([&] { magasin->Supprimer(*stocke); }),
            "EExceptionChiffrement: Échec de l'opération de chiffrement");
}

TEST_F(MagasinCertificats, RecherchesParEmpreinteSujetEtEmetteur) {
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinSysteme(u"CA", true);
  for (const TPkiEssai::TEntite* e : {&Pki().Racine, &Pki().Intermediaire, &Pki().Serveur})
    magasin->Ajouter(*CertificatEssai(*e, false), u"");
  const IPtr<ICertificat> serveur = CertificatEssai(Pki().Serveur, false);
  for (TypeAlgorithmeCrypto algorithme : {ALGO_MD5, ALGO_SHA1, ALGO_SHA256}) {
    const IPtr<ICertificat> trouve =
        magasin->TrouverParEmpreinte(serveur->GetEmpreinte(algorithme));
    ASSERT_TRUE(trouve) << algorithme;
    EXPECT_EQ(trouve->GetContexte(false).Octets(), Pki().Serveur.Der());
  }
  EXPECT_FALSE(magasin->TrouverParEmpreinte(TBytes(20, 0xAB)));
  EXPECT_EQ(MessageLeve([&] { magasin->TrouverParEmpreinte(TBytes(21, 0)); }),
            "La valeur de hachage n'a pas la taille attendue");
  EXPECT_EQ(magasin->TrouverParSujet(u"intermédiaire")->GetNomSujet(CERT_SIMPLE_NAME_STR),
            u"FR, Morvane Essais, Intermédiaire Essai");
  EXPECT_FALSE(magasin->TrouverParSujet(u"absent"));
  // The issuer as callers often write it, most specific first: found by the second search.
  const IPtr<ICertificat> parEmetteur = magasin->TrouverParEmetteurEtNumero(
      u"CN=Intermédiaire Essai, O=Morvane Essais, C=FR", OctetsHexa("00 01 8A"));
  ASSERT_TRUE(parEmetteur);
  EXPECT_EQ(parEmetteur->GetContexte(false).Octets(), Pki().Serveur.Der());
  EXPECT_FALSE(magasin->TrouverParEmetteurEtNumero(
      u"CN=Intermédiaire Essai, O=Morvane Essais, C=FR", OctetsHexa("00 01 8A 00 00")));
  EXPECT_EQ(TrouverCertificatDansMagasin(u"CA", serveur->GetEmpreinte(ALGO_SHA1),
                                         {ucSignatureNumerique}, true)
                ->GetContexte(false)
                .Octets(),
            Pki().Serveur.Der());
  EXPECT_FALSE(TrouverCertificatDansMagasin(u"CA", serveur->GetEmpreinte(ALGO_SHA1),
                                            {ucSignatureCertificat}, true));
  EXPECT_FALSE(TrouverCertificatDansMagasin(u"CA", std::nullopt, {}, true));
}

TEST_F(MagasinCertificats, RacinesDuSystemeEtDeLaMachine) {
  fs::create_directories(Bundle().parent_path());
  fs::copy_file(Pki().Racine.FichierCertificat(), Bundle());
  const IPtr<IMagasinCertificats> machine = OuvrirMagasinSysteme(u"ROOT", true);
  machine->Ajouter(*CertificatEssai(Pki().AutoSigne, false), u"");
  EXPECT_EQ(Sujets(*machine), (std::vector<String>{u"localhost, Morvane Essais, FR",
                                                   u"Racine Essai, Morvane Essais, FR"}));
  // The bundle is never written.
  EXPECT_EQ(fs::file_size(Bundle()), fs::file_size(Pki().Racine.FichierCertificat()));
  const IPtr<IMagasinCertificats> utilisateur = OuvrirMagasinSysteme(u"ROOT", false);
  utilisateur->Ajouter(*CertificatEssai(Pki().Intermediaire, false), u"");
  EXPECT_EQ(Sujets(*utilisateur).size(), 3u);
  const TPtrMagasinX509 confiance = MagasinConfianceMachine();
  EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(confiance.get())), 2);
  // Read again only when its files change.
  EXPECT_EQ(MagasinConfianceMachine().get(), confiance.get());
  machine->Ajouter(*CertificatEssai(Pki().Client, false), u"");
  EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(MagasinConfianceMachine().get())), 3);
  // "CA" and "MY" never hold anchors.
  EXPECT_EQ(
      CertificatsMagasinMachine(u"CA") ? sk_X509_num(CertificatsMagasinMachine(u"CA").get()) : -1,
      0);
}

TEST_F(MagasinCertificats, DossiersEtEntreesNonSursIgnores) {
  const IPtr<IMagasinCertificats> machine = OuvrirMagasinSysteme(u"ROOT", true);
  machine->Ajouter(*CertificatEssai(Pki().Racine, false), u"");
  ASSERT_EQ(machine->GetCertificats().size(), 1u);
  const fs::path dossier = DossierMachine("ROOT");
  fs::permissions(dossier, fs::perms::group_write, fs::perm_options::add);
  EXPECT_TRUE(machine->GetCertificats().empty());
  EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(MagasinConfianceMachine().get())), 0);
  fs::permissions(dossier, fs::perms::group_write, fs::perm_options::remove);
  // A writable entry, and a link to a certificate elsewhere, are not read either.
  const fs::path entree = fs::directory_iterator(dossier)->path();
  fs::permissions(entree, fs::perms::others_write, fs::perm_options::add);
  EXPECT_TRUE(machine->GetCertificats().empty());
  fs::remove(entree);
  fs::create_symlink(Pki().Intermediaire.FichierCertificat(), dossier / "LIEN.pem");
  EXPECT_TRUE(machine->GetCertificats().empty());
}

TEST_F(MagasinCertificats, OuvertureDesNoms) {
  EXPECT_EQ(MessageLeve([] { OuvrirMagasinSysteme(u"Autre", true); }),
            "Impossible d'ouvrir le magasin de certificats \"Autre\" [0x00000002] : " +
                EnUtf8(TexteErreurFichier(2)));
  fs::create_directories(DossierMachine("AUTRE"));
  EXPECT_TRUE(OuvrirMagasinSysteme(u"Autre", true)->GetCertificats().empty());
  for (const char16_t* nom : {u"../MY", u"", u"..", u"a/b"})
    EXPECT_EQ(MessageLeve([&] { OuvrirMagasinSysteme(nom, true); })
                  .rfind("Impossible d'ouvrir le magasin de certificats \"" + EnUtf8(nom) +
                             "\" [0x0000007B] : ",
                         0),
              0u)
        << EnUtf8(nom);
}

}  // namespace
