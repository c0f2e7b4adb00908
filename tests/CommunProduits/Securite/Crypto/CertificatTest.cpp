#include "CommunProduits/Securite/Crypto/Certificat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCertificats.h"
#include "tests/Support/OctetsHexa.h"

namespace {

int64_t EnUTCMs(time_t AInstant) {
  return static_cast<int64_t>(AInstant) * 1000 + kEcartMs1601A1970;
}

// The digits of "openssl x509 -fingerprint", without colons.
std::u16string EmpreinteOpenSsl(const TPkiEssai::TEntite& AEntite, const char* AAlgorithme) {
  const std::string sortie = SortieCommande(std::string("openssl x509 -noout -fingerprint -") +
                                            AAlgorithme + " -in " + AEntite.FichierCertificat());
  std::u16string chiffres;
  for (char c : sortie.substr(sortie.find('=') + 1))
    if (std::isxdigit(static_cast<unsigned char>(c))) chiffres += static_cast<char16_t>(c);
  return chiffres;
}

TEST(Certificat, UsagesDesCertificatsDeLaPki) {
  EXPECT_EQ(CertificatEssai(Pki().Serveur)->GetUsagesEtendus(),
            TypeUsagesEtendus{ueAuthentificationServeur});
  EXPECT_EQ(CertificatEssai(Pki().Client)->GetUsagesEtendus(),
            TypeUsagesEtendus{ueAuthentificationClient});
  EXPECT_TRUE(CertificatEssai(Pki().SansUsage)->GetUsagesEtendus().EstVide());
  // digitalSignature + keyEncipherment = 0xA0.
  EXPECT_EQ(CertificatEssai(Pki().Serveur)->GetUsagesCle(),
            (TypeUsagesCle{ucSignatureNumerique, ucChiffrementCle}));
  // cRLSign (0x02) gives both CRL members.
  EXPECT_EQ(CertificatEssai(Pki().Racine)->GetUsagesCle(),
            (TypeUsagesCle{ucSignatureCertificat, ucSignatureCrl, ucSignatureCrlHorsLigne}));
  EXPECT_TRUE(CertificatEssai(Pki().SansUsage)->GetUsagesCle().EstVide());
}

TEST(Certificat, EmpreintesEgalesACellesDOpenSsl) {
  const IPtr<ICertificat> certificat = CertificatEssai(Pki().Serveur, false);
  EXPECT_EQ(OctetsEnHexa(certificat->GetEmpreinte(ALGO_MD5), true),
            EmpreinteOpenSsl(Pki().Serveur, "md5"));
  EXPECT_EQ(OctetsEnHexa(certificat->GetEmpreinte(ALGO_SHA1), true),
            EmpreinteOpenSsl(Pki().Serveur, "sha1"));
  EXPECT_EQ(OctetsEnHexa(certificat->GetEmpreinte(ALGO_SHA256), true),
            EmpreinteOpenSsl(Pki().Serveur, "sha256"));
  EXPECT_EQ(certificat->GetPropriete(CERT_SHA1_HASH_PROP_ID), certificat->GetEmpreinte(ALGO_SHA1));
  EXPECT_EQ(certificat->GetPropriete(CERT_MD5_HASH_PROP_ID), certificat->GetEmpreinte(ALGO_MD5));
  EXPECT_EQ(certificat->GetPropriete(CERT_SHA256_HASH_PROP_ID),
            certificat->GetEmpreinte(ALGO_SHA256));
  EXPECT_EQ(MessageLeve([&] { certificat->GetEmpreinte(ALGO_SHA384); }),
            "Fonctionnalité non implémentée");
  EXPECT_TRUE(certificat->GetPropriete(999).empty());
}

TEST(Certificat, Extensions) {
  const IPtr<ICertificat> serveur = CertificatEssai(Pki().Serveur, false);
  const IPtr<ICertificat> intermediaire = CertificatEssai(Pki().Intermediaire, false);
  EXPECT_EQ(serveur->GetNomsDns(), (std::vector<String>{u"localhost", u"serveur.exemple.test"}));
  EXPECT_EQ(serveur->GetUrlEmetteur(), u"http://pki.exemple.test/ac.crt");
  EXPECT_EQ(serveur->GetIdentifiantCleAutorite(), intermediaire->GetIdentifiantCleSujet());
  EXPECT_EQ(serveur->GetIdentifiantCleSujet().size(), 20u);
  EXPECT_EQ(serveur->GetPropriete(CERT_KEY_IDENTIFIER_PROP_ID), serveur->GetIdentifiantCleSujet());
  const IPtr<ICertificat> racine = CertificatEssai(Pki().Racine, false);
  EXPECT_TRUE(racine->GetNomsDns().empty());
  EXPECT_TRUE(racine->GetNomsDns().empty());
  EXPECT_TRUE(racine->GetUrlEmetteur().empty());
  EXPECT_TRUE(racine->GetIdentifiantCleAutorite().empty());
}

TEST(Certificat, NomsDansLesTroisFormesEtAvecChaqueDrapeau) {
  const IPtr<ICertificat> serveur = CertificatEssai(Pki().Serveur, false);
  const struct {
    uint32_t Type;
    const char16_t* Attendu;
  } cas[] = {
      {CERT_SIMPLE_NAME_STR, u"FR, Morvane Essais, localhost"},
      {CERT_OID_NAME_STR, u"2.5.4.6=FR, 2.5.4.10=Morvane Essais, 2.5.4.3=localhost"},
      {CERT_X500_NAME_STR, u"C=FR, O=Morvane Essais, CN=localhost"},
      {CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG, u"CN=localhost, O=Morvane Essais, C=FR"},
      {CERT_X500_NAME_STR | CERT_NAME_STR_SEMICOLON_FLAG, u"C=FR; O=Morvane Essais; CN=localhost"},
      {CERT_X500_NAME_STR | CERT_NAME_STR_CRLF_FLAG, u"C=FR\r\nO=Morvane Essais\r\nCN=localhost"},
  };
  for (const auto& c : cas) EXPECT_EQ(serveur->GetNomSujet(c.Type), c.Attendu) << c.Type;
  EXPECT_EQ(serveur->GetNomEmetteur(CERT_X500_NAME_STR),
            u"C=FR, O=Morvane Essais, CN=Intermédiaire Essai");
}

TEST(Certificat, EncodageDesNomsEgalAuxNomsDesCertificats) {
  X509* serveur = Pki().Serveur.Certificat.get();
  unsigned char* der = nullptr;
  const int longueur = i2d_X509_NAME(X509_get_subject_name(serveur), &der);
  const TBytes attendu(der, der + longueur);
  OPENSSL_free(der);
  EXPECT_EQ(EncoderNomX500(u"C=FR, O=Morvane Essais, CN=localhost", CERT_X500_NAME_STR), attendu);
  EXPECT_EQ(
      EncoderNomX500(u"2.5.4.6=FR; OID.2.5.4.10=Morvane Essais;cn = localhost ", CERT_OID_NAME_STR),
      attendu);
  EXPECT_EQ(EncoderNomX500(u"CN=localhost, O=Morvane Essais, C=FR",
                           CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG),
            attendu);
}

TEST(Certificat, GuillemetsEtValeursMultiplesFontLAllerRetour) {
  const struct {
    const char16_t* Texte;
    uint32_t Drapeaux;
    const char16_t* Relu;
  } cas[] = {
      {u"CN=\"Dupont, Jean\"", 0, u"CN=\"Dupont, Jean\""},
      {u"CN=\"dit \"\"non\"\"\"", 0, u"CN=\"dit \"\"non\"\"\""},
      {u"CN=\" bord\"", 0, u"CN=\" bord\""},
      {u"CN=\"a+b\"", 0, u"CN=\"a+b\""},
      {u"CN=\"Dupont, Jean\"", CERT_NAME_STR_NO_QUOTING_FLAG, u"CN=Dupont, Jean"},
      {u"CN=un + OU=deux, O=trois", 0, u"CN=un + OU=deux, O=trois"},
      {u"CN=un + OU=deux, O=trois", CERT_NAME_STR_NO_PLUS_FLAG, u"CN=un OU=deux, O=trois"},
      {u"1.2.3.4=x, E=a@b.test, DC=test", 0, u"1.2.3.4=x, E=a@b.test, DC=test"},
  };
  for (const auto& c : cas) {
    const TBytes der = EncoderNomX500(c.Texte, CERT_X500_NAME_STR);
    EXPECT_EQ(NomX500EnTexte(der, CERT_X500_NAME_STR | c.Drapeaux), c.Relu) << EnUtf8(c.Texte);
  }
  EXPECT_EQ(NomX500EnTexte(EncoderNomX500(u"CN=a+CN=b", CERT_X500_NAME_STR), CERT_X500_NAME_STR),
            u"CN=a + CN=b");
}

TEST(Certificat, TextesQuiNeSontPasDesNoms) {
  for (const char16_t* texte :
       {u"CN", u"=x", u"CN=\"ouvert", u"XX=1", u"CN=a,", u"1.2.x=3", u"CN=\"a\"b"}) {
    EXPECT_EQ(
        MessageLeve([&] { EncoderNomX500(texte, CERT_X500_NAME_STR); }),
        "Impossible d'obtenir le nom du certificat (EncoderNomX500, 0x80092023) : Chaîne X.500 "
        "non valide")
        << EnUtf8(texte);
  }
}

TEST(Certificat, ValiditeBornes) {
  const IPtr<ICertificat> certificat = CertificatEssai(Pki().Annee2026, false);
  EXPECT_EQ(certificat->GetDebutValidite(), EnUTCMs(TPkiEssai::kDebut2026));
  EXPECT_EQ(certificat->GetFinValidite(), EnUTCMs(TPkiEssai::kFin2026));
  EXPECT_TRUE(certificat->EstValideA(certificat->GetDebutValidite()));
  EXPECT_FALSE(certificat->EstValideA(certificat->GetDebutValidite() - 1));
  EXPECT_TRUE(certificat->EstValideA(certificat->GetFinValidite() - 1));
  EXPECT_FALSE(certificat->EstValideA(certificat->GetFinValidite()));
  THorlogeManuelle horloge(0, certificat->GetFinValidite());
  TSubstitutionHorloge substitution(horloge);
  EXPECT_EQ(MessageLeve([&] { certificat->VerifierValidite(); }),
            "Le certificat ne peut pas être utilisé hors de sa période de validité.");
  horloge.DefinirUTCMs(certificat->GetDebutValidite());
  EXPECT_EQ(MessageLeve([&] { certificat->VerifierValidite(); }), "(rien)");
}

TEST(Certificat, CorrespondAvecNumeroSansZerosDeFin) {
  const IPtr<ICertificat> serveur = CertificatEssai(Pki().Serveur, false);
  const String emetteur = serveur->GetNomEmetteur(CERT_X500_NAME_STR);
  // DER content 00 8A 01 00, reversed.
  EXPECT_EQ(NumeroSerie(Pki().Serveur.Certificat.get()), OctetsHexa("00 01 8A 00"));
  EXPECT_TRUE(serveur->CorrespondA(emetteur, OctetsHexa("00 01 8A 00")));
  EXPECT_TRUE(serveur->CorrespondA(emetteur, OctetsHexa("00 01 8A")));
  EXPECT_FALSE(serveur->CorrespondA(emetteur, OctetsHexa("00 01 8A 00 00")));
  EXPECT_FALSE(serveur->CorrespondA(emetteur, OctetsHexa("00 01 8B")));
  EXPECT_FALSE(serveur->CorrespondA(u"CN=Autre", OctetsHexa("00 01 8A 00")));
  EXPECT_TRUE(
      serveur->CorrespondA(u"2.5.4.6=FR, 2.5.4.10=Morvane Essais, 2.5.4.3=Intermédiaire Essai",
                           OctetsHexa("00 01 8A 00")));
}

TEST(Certificat, SignerPuisVerifierRsaEtEc) {
  const TBytes donnees = {'d', 'o', 'n', 'n', 'e', 'e', 's'};
  for (const TPkiEssai::TEntite* entite : {&Pki().Serveur, &Pki().ServeurEc}) {
    const IPtr<ICertificat> certificat = CertificatEssai(*entite);
    for (TypeAlgorithmeCrypto algorithme : {ALGO_SHA1, ALGO_SHA256, ALGO_SHA384}) {
      TBytes signature = certificat->Signer(donnees, algorithme);
      if (entite == &Pki().ServeurEc) {
        EXPECT_EQ(signature.size(), 64u);
      }
      // The public key alone verifies.
      const IPtr<ICertificat> publique = CertificatEssai(*entite, false);
      EXPECT_EQ(MessageLeve([&] { publique->VerifierSignature(donnees, signature, algorithme); }),
                "(rien)");
      signature[5] ^= 1;
      EXPECT_EQ(MessageLeve([&] { publique->VerifierSignature(donnees, signature, algorithme); })
                    .rfind("EExceptionChiffrement: La vérification de la signature a échoué "
                           "(EVP_DigestVerify, 0x",
                           0),
                0u);
    }
  }
  EXPECT_EQ(MessageLeve([&] { CertificatEssai(Pki().Serveur)->Signer(donnees, 0x99); }),
            "Le pseudo-handle cryptographique 99 n'est pas géré sur ce système");
  EXPECT_EQ(
      MessageLeve([&] { CertificatEssai(Pki().Serveur, false)->Signer(donnees, ALGO_SHA256); }),
      "EExceptionChiffrement: Impossible d'accéder à la clé privée du certificat.");
}

TEST(Certificat, SignatureDeLaCommandeOpenSslVerifiee) {
  const std::string cle = Pki().Serveur.FichierCle();  // the PKI's folder made first
  const std::filesystem::path donnees = TPkiEssai::Dossier() / "donnees.txt";
  const std::filesystem::path signature = TPkiEssai::Dossier() / "donnees.sig";
  std::ofstream(donnees) << "Coucou";
  SortieCommande("openssl dgst -sha256 -sign " + cle + " -out " + signature.string() + " " +
                 donnees.string());
  std::ifstream lecteur(signature, std::ios::binary);
  TBytes octets((std::istreambuf_iterator<char>(lecteur)), std::istreambuf_iterator<char>());
  ASSERT_EQ(octets.size(), 256u);
  const IPtr<ICertificat> certificat = CertificatEssai(Pki().Serveur, false);
  const TBytes texte = {'C', 'o', 'u', 'c', 'o', 'u'};
  EXPECT_EQ(MessageLeve([&] { certificat->VerifierSignature(texte, octets, ALGO_SHA256); }),
            "(rien)");
  octets[100] ^= 0x40;
  EXPECT_EQ(MessageLeve([&] { certificat->VerifierSignature(texte, octets, ALGO_SHA256); })
                .rfind("EExceptionChiffrement: La vérification de la signature a échoué "
                       "(EVP_DigestVerify, 0x",
                       0),
            0u);
}

TEST(Certificat, ChiffrementParLaCleDuCertificat) {
  const IPtr<ICertificat> certificat = CertificatEssai(Pki().Serveur);
  const TBytes clair = {1, 2, 3, 4, 5};
  for (TypeRemplissageRsa remplissage :
       {TypeRemplissageRsa::Pkcs1, TypeRemplissageRsa::OaepSha1, TypeRemplissageRsa::OaepSha256}) {
    TBytes chiffre = certificat->ChiffrerAvecClePublique(clair.data(), clair.size(), remplissage);
    EXPECT_EQ(chiffre.size(), 256u);
    TBytes dechiffre;
    EXPECT_TRUE(certificat->DechiffrerAvecClePrivee(chiffre.data(), chiffre.size(), remplissage,
                                                    dechiffre));
    EXPECT_EQ(dechiffre, clair);
    chiffre[0] ^= 0x55;
    EXPECT_FALSE(certificat->DechiffrerAvecClePrivee(chiffre.data(), chiffre.size(),
                                                     TypeRemplissageRsa::OaepSha256, dechiffre));
    EXPECT_TRUE(dechiffre.empty());
  }
}

TEST(Certificat, ApresDetachementPlusRienSaufGetContexte) {
  const IPtr<ICertificat> certificat = CertificatEssai(Pki().Serveur);
  const TContexteCertificat contexte = certificat->GetContexte(true);
  ASSERT_TRUE(contexte);
  EXPECT_EQ(contexte.Octets(), Pki().Serveur.Der());
  EXPECT_FALSE(certificat->GetContexte(false));
  for (auto operation : std::initializer_list<std::function<void()>>{
           [&] { certificat->GetNomSujet(CERT_X500_NAME_STR); },
           [&] { certificat->GetEmpreinte(ALGO_SHA1); }, [&] { certificat->GetNomsDns(); },
           [&] { certificat->Dupliquer(); }, [&] { certificat->GetPropriete(1); },
           [&] { certificat->AClePrivee(); }})
    EXPECT_EQ(MessageLeve(operation), "EExceptionChiffrement: Échec de l'opération de chiffrement");
  // The detached handle lives on in a new object, key included.
  EXPECT_TRUE(CertificatDepuisContexte(contexte)->AClePrivee());
}

TEST(Certificat, ChargementsRefuses) {
  EXPECT_EQ(MessageLeve([] {
              ChargerCertificat(TBytes{0x30, 0x03, 0x02, 0x01});
            }).rfind("Impossible de charger le certificat [0x", 0),
            0u);
  // A key that is not the certificate's.
  TBytes pem = Pki().Racine.PemAvecCle();
  const TBytes autre = Pki().Serveur.PemAvecCle();
  const TBytes certificatSeul(
      pem.begin(),
      pem.begin() +
          static_cast<long>(std::string(pem.begin(), pem.end()).find("-----BEGIN PRIVATE KEY")));
  TBytes melange = certificatSeul;
  const std::string texteAutre(autre.begin(), autre.end());
  melange.insert(melange.end(),
                 autre.begin() + static_cast<long>(texteAutre.find("-----BEGIN PRIVATE KEY")),
                 autre.end());
  EXPECT_EQ(MessageLeve([&] {
              ChargerCertificatAvecCle(melange, u"");
            }).rfind("Impossible de charger le certificat [0x", 0),
            0u);
}

TEST(Certificat, Pkcs12AvecMotDePasseEtNomConvivial) {
  const std::string fichier = (TPkiEssai::Dossier() / "serveur.p12").string();
  SortieCommande("openssl pkcs12 -export -in " + Pki().Serveur.FichierCertificat() + " -inkey " +
                 Pki().Serveur.FichierCle() + " -name 'Mon serveur' -passout pass:secret -out " +
                 fichier);
  std::ifstream lecteur(fichier, std::ios::binary);
  const TBytes octets((std::istreambuf_iterator<char>(lecteur)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(octets.empty());
  const IPtr<ICertificat> certificat = ChargerCertificatAvecCle(octets, u"secret");
  EXPECT_TRUE(certificat->AClePrivee());
  EXPECT_EQ(certificat->GetNomConvivial(), u"Mon serveur");
  const TBytes propriete = certificat->GetPropriete(CERT_FRIENDLY_NAME_PROP_ID);
  EXPECT_EQ(propriete.size(), 2u * 12);
  EXPECT_EQ(propriete[0], 'M');
  EXPECT_EQ(propriete[1], 0);
  EXPECT_NE(MessageLeve([&] { ChargerCertificatAvecCle(octets, u"faux"); }), "(rien)");
}

}  // namespace
