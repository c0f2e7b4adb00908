/*
 * Checks the registry strategies for the SMTP configuration and the sender accounts against a hive
 * kept as a file. Each test starts without a hive, and a manual clock makes token expiries exact.
 * Tests go through the strategy with Lire and Ecrire, and under it with helpers that look up,
 * delete or replace single values, to see what was stored or to damage it. The cases cover
 * defaults, the round trip, missing or broken values, a hive that cannot be parsed and two
 * concurrent writers.
 */
#include "CommunProduits/Internet/StrategiesRegistreSmtp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "tests/CommunProduits/Internet/ParametresSmtpEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

constexpr TypeRucheCles kHkcu = TypeRucheCles::HKCU;
// Starting tick of the manual clock. An expiry of kTick + 3'600'000 is thus tick 10'800'000.
constexpr int64_t kTick = 7'200'000;

class StrategiesRegistreSmtp : public testing::Test {
 protected:
  // Deletes the whole hive file, since one test requires that reading does not create it.
  void SetUp() override { std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(kHkcu))); }

  TypeConfigSmtp Lire() { return FConfig->LireConfigSmtp(); }
  void Ecrire(const TypeConfigSmtp& AConfig) { FConfig->EcrireConfigSmtp(AConfig); }

  // Any error from the read counts as absent, not only a missing value.
  static bool Present(StringView ANom) {
    TValeurCles valeur;
    return TMagasinCles::LireValeur(kHkcu, kCleParametresSmtp, ANom, valeur) == 0;
  }
  // ASSERT needs a function returning void and leaves only this helper: after a failure the
  // calling test carries on.
  static void Supprimer(const String& ANom) {
    ASSERT_EQ(TMagasinCles::SupprimerValeurs(kHkcu, kCleParametresSmtp, {&ANom, 1}, false), 0u);
  }
  // Bypasses the strategy, so a value can be given a type or content that the strategy would not
  // write.
  static void Remplacer(StringView ANom, const TValeurCles& AValeur) {
    ASSERT_EQ(TMagasinCles::EcrireValeur(kHkcu, kCleParametresSmtp, ANom, AValeur), 0u);
  }

  // Tick and UTC conversions exact.
  THorlogeManuelle FHorloge{kTick, 13'420'000'000'000};
  // Declared after the clock it refers to and before FConfig, so the strategy is created and
  // destroyed while the manual clock is in place.
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<IStrategieConfigSmtp> FConfig =
      CreerReference<IStrategieConfigSmtp, TStrategieConfigSmtpRegistre>();
};

// Two upper-case digits for each byte: "M", 0x4D, gives "4D". The casts to uint8_t keep bytes from
// 0x80 up from becoming negative indexes where char is signed.
std::string Hexa(std::string_view ATexte) {
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  std::string hexa;
  for (const char c : ATexte) {
    hexa += kChiffres[static_cast<uint8_t>(c) >> 4];
    hexa += kChiffres[static_cast<uint8_t>(c) & 15];
  }
  return hexa;
}

}  // namespace

TEST_F(StrategiesRegistreSmtp, MagasinVideDonneLesValeursParDefaut) {
  const TypeConfigSmtp config = Lire();
  EXPECT_EQ(config.PortTcpServeur, 587);
  EXPECT_EQ(config.TimeOut, 10000);
  EXPECT_FALSE(config.Confirmes);
  // The client name defaults to the machine's full name in lower case, so even an empty store
  // gives one.
  EXPECT_EQ(config.NomClient, MinusculesInvariantes(NomCompletMachine()));
  EXPECT_TRUE(config.ParametresIncomplets());
  EXPECT_FALSE(std::filesystem::exists(EnUtf8(TMagasinCles::CheminRuche(kHkcu))))
      << "reading creates nothing";
}

TEST_F(StrategiesRegistreSmtp, AllerRetourSansSecretEnClair) {
  const TypeConfigSmtp ecrite = ConfigSmtpOAuthEssai(kTick + 3'600'000);
  Ecrire(ecrite);
  // Time passes between write and read to show that the expiry is a fixed moment. It must come
  // back as 10'800'000; a remaining time of 3'600'000 added to the new tick would give 10'860'000.
  FHorloge.Avancer(60'000);
  const TypeConfigSmtp lue = Lire();
  EXPECT_TRUE(lue.Confirmes);
  EXPECT_TRUE(lue.Equals(ecrite));
  EXPECT_EQ(lue.ConfigOAuth.ExpirationJetonAcces, ecrite.ConfigOAuth.ExpirationJetonAcces);
  EXPECT_FALSE(lue.ParametresIncomplets());

  const std::string chemin = EnUtf8(TMagasinCles::CheminRuche(kHkcu));
  struct stat etat {};
  ASSERT_EQ(stat(chemin.c_str(), &etat), 0);
  // The mask drops the file type bits; the rest must allow reading and writing to the owner alone.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  std::ifstream flux(chemin, std::ios::binary);
  const std::string ruche(std::istreambuf_iterator<char>(flux), {});
  for (const char* clair : kSecretsEnClairEssai) {
    EXPECT_EQ(ruche.find(clair), std::string::npos) << clair;
    // A secret stored as hexadecimal digits would escape the plain search, so that form is looked
    // for too.
    EXPECT_EQ(ruche.find(Hexa(clair)), std::string::npos) << clair;
  }
}

TEST_F(StrategiesRegistreSmtp, EcritureSansJetonsEtTlsImplicite) {
  // Stores the tokens first, so that the second write has to delete them and not merely leave them
  // out.
  Ecrire(ConfigSmtpOAuthEssai(kTick + 3'600'000));
  TypeConfigSmtp sansJetons = ConfigSmtpOAuthEssai(kTick + 3'600'000);
  sansJetons.ConfigOAuth.AvecJetons = false;
  sansJetons.TLSImplicite = true;
  // Set together with TLSImplicite on purpose: SansChiffrement wins, and TLSImplicite is stored as
  // 0 and read back as false.
  sansJetons.SansChiffrement = true;
  Ecrire(sansJetons);
  for (const char16_t* jeton : {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"})
    EXPECT_FALSE(Present(jeton)) << EnUtf8(jeton);
  TValeurCles tls;
  ASSERT_EQ(TMagasinCles::LireValeur(kHkcu, kCleParametresSmtp, u"TLSImplicite", tls), 0u);
  EXPECT_EQ(tls.Type, TypeValeurCles::REG_DWORD);
  EXPECT_EQ(tls.Nombre, 0u);
  const TypeConfigSmtp lue = Lire();
  EXPECT_FALSE(lue.TLSImplicite);
  EXPECT_TRUE(lue.SansChiffrement);
  EXPECT_FALSE(lue.ConfigOAuth.AvecJetons);
  EXPECT_TRUE(lue.Confirmes);
}

TEST_F(StrategiesRegistreSmtp, ClesIncompletesOuAbimees) {
  // Three bytes of binary data that cannot be read as an encrypted value, used for both the login
  // and the client secret.
  TValeurCles abime;
  abime.Type = TypeValeurCles::REG_BINARY;
  abime.Octets = {1, 2, 3};
  // A value read without a presence test that is missing or unreadable makes the key no
  // source: the defaults. A missing secret only leaves the settings unconfirmed.
  const struct {
    const char* Cas;
    std::function<void()> Modifier;
    // The expected server name tells the two outcomes apart: u"smtp.lycee.fr" when the key is
    // still used, empty when it is rejected as a whole.
    const char16_t* NomServeur;
    bool Confirmes;
    // 30000 is the value written and 10000 the default. Without TimeOut, only the delay falls back
    // to 10000 while the name and the confirmation stay; without the port, everything falls back.
    int64_t TimeOut;
  } cas[] = {
      {"sans mot de passe", [] { Supprimer(u"MotDePasseChiffre"); }, u"smtp.lycee.fr", false,
       30000},
      {"sans identifiant", [] { Supprimer(u"IdentifiantChiffre"); }, u"smtp.lycee.fr", false,
       30000},
      {"identifiant abîmé", [&] { Remplacer(u"IdentifiantChiffre", abime); }, u"smtp.lycee.fr",
       false, 30000},
      {"genre inconnu", [] { Remplacer(u"GenreAuthentification", TValeurCles::Chaine(u"Jeton")); },
       u"smtp.lycee.fr", false, 30000},
      {"sans délai", [] { Supprimer(u"TimeOut"); }, u"smtp.lycee.fr", true, 10000},
      {"sans port", [] { Supprimer(u"PortIpServeur"); }, u"", false, 10000},
      {"port en texte", [] { Remplacer(u"PortIpServeur", TValeurCles::Chaine(u"25")); }, u"", false,
       10000},
      {"sans Pkce", [] { Supprimer(u"Pkce"); }, u"", false, 10000},
      {"secret de client abîmé", [&] { Remplacer(u"SecretClient", abime); }, u"", false, 10000},
      {"expiration illisible",
       [] { Remplacer(u"ExpirationJetonAcces", TValeurCles::Chaine(u"demain")); }, u"", false,
       10000},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Writes complete settings again on each pass, which repairs what the previous case damaged
    // and keeps the cases independent.
    Ecrire(ConfigSmtpOAuthEssai(kTick + 3'600'000));
    c.Modifier();
    const TypeConfigSmtp lue = Lire();
    EXPECT_EQ(lue.NomServeur, c.NomServeur);
    EXPECT_EQ(lue.Confirmes, c.Confirmes);
    EXPECT_EQ(lue.TimeOut, c.TimeOut);
  }
}

TEST_F(StrategiesRegistreSmtp, RucheEndommagee) {
  const std::string chemin = EnUtf8(TMagasinCles::CheminRuche(kHkcu));
  std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
  // JSON cut off in the middle. The temporary stream closes at the end of the statement, so the
  // text is on disk before the read.
  std::ofstream(chemin) << "{\"format\": 1, \"cle\": {";
  // Reading tolerates the damage and gives the defaults, whereas both writes below must fail.
  EXPECT_EQ(Lire().PortTcpServeur, 587);
  try {
    Ecrire(ConfigSmtpOAuthEssai(kTick));
    ADD_FAILURE() << "no exception";
  } catch (const EOSError& AErreur) {
    EXPECT_NE(AErreur.Message().find(u"1015"), String::npos);
  }
  const auto comptes =
      CreerReference<IStrategieComptesExpediteur, TStrategieComptesExpediteurRegistre>();
  EXPECT_THROW(comptes->EcrireComptesExpediteur({}), EOSError);
  std::ifstream relu(chemin);
  // The refused writes must leave the damaged file byte for byte as it was, and not replace it
  // with a new hive.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(relu), {}), "{\"format\": 1, \"cle\": {");
}

// The token values are deleted under the hive's lock: another writer of the same key meanwhile
// loses nothing.
TEST_F(StrategiesRegistreSmtp, SuppressionDesJetonsPendantUneAutreEcriture) {
  constexpr int kEcritures = 25;
  TypeConfigSmtp sansJetons = ConfigSmtpOAuthEssai(0);
  sansJetons.ConfigOAuth.AvecJetons = false;
  // Puts tokens in place so that the first write of the thread has something to delete.
  Ecrire(ConfigSmtpOAuthEssai(kTick));
  std::thread strategie([&] {
    // The thread uses a strategy of its own, so the two writers meet only in the hive.
    const auto config = CreerReference<IStrategieConfigSmtp, TStrategieConfigSmtpRegistre>();
    for (int i = 0; i < kEcritures; ++i) config->EcrireConfigSmtp(sansJetons);
  });
  std::thread autre([] {
    for (int i = 0; i < kEcritures; ++i)
      EXPECT_EQ(TMagasinCles::EcrireValeur(kHkcu, kCleParametresSmtp,
                                           u"Autre" + DepuisLatin1(std::to_string(i)),
                                           TValeurCles::Chaine(u"x")),
                0u);
  });
  // Both threads use locals of this test by reference or write to the hive, so they must end
  // before the checks.
  strategie.join();
  autre.join();
  // All 25 values have to survive. A writer that saved a hive read before the other's last write
  // would make some of them vanish.
  for (int i = 0; i < kEcritures; ++i)
    EXPECT_TRUE(Present(u"Autre" + DepuisLatin1(std::to_string(i))));
  EXPECT_FALSE(Present(u"JetonAcces"));
  EXPECT_TRUE(Lire().Equals(sansJetons));
}

TEST_F(StrategiesRegistreSmtp, ComptesExpediteur) {
  const auto strategie =
      CreerReference<IStrategieComptesExpediteur, TStrategieComptesExpediteurRegistre>();
  // An empty store still gives one account, unconfirmed, with sending through the server turned
  // on.
  TypeComptesExpediteur vides = strategie->LireComptesExpediteur();
  ASSERT_EQ(vides.InfoExpediteurs.size(), 1u);
  EXPECT_FALSE(vides.InfoExpediteurs[0].Confirmes);
  EXPECT_TRUE(vides.EnvoyerSurLeServeur);

  TypeComptesExpediteur comptes;
  // Two accounts are written but only the first, the one in use, is stored. The quotes in the name
  // test its cleaning: each comes back as an underscore.
  for (const char16_t* adresse : {u"vie@lycee.fr", u"autre@lycee.fr"}) {
    TypeInfoExpediteurSmtp compte;
    compte.NomEtAdresse = {u"Vie \"scolaire\"", adresse};
    compte.ConserverUneCopie = true;
    compte.AdresseDesCopies = u"archives@lycee.fr";
    compte.EnvoyerSurLeServeur = false;
    comptes.AjouterInfoExpediteur(compte);
  }
  strategie->EcrireComptesExpediteur(comptes);
  const TypeComptesExpediteur lus = strategie->LireComptesExpediteur();
  ASSERT_EQ(lus.InfoExpediteurs.size(), 1u);
  const TypeInfoExpediteurSmtp& lu = lus.InfoExpediteurs[0];
  EXPECT_EQ(lu.NomEtAdresse, (TypeNomEtAdresseEMail{u"Vie _scolaire_", u"vie@lycee.fr"}));
  EXPECT_EQ(lus.CompteUtilise, u"vie@lycee.fr");
  // The loop does not set Confirmes, yet an account read back from the store must have it, unlike
  // the one an empty store gives.
  EXPECT_TRUE(lu.Confirmes && lu.ConserverUneCopie);
  EXPECT_FALSE(lu.TousEnCopieCachee || lu.UtiliserIdentiteConnecte);
  EXPECT_EQ(lu.AdresseDesCopies, u"archives@lycee.fr");
  EXPECT_TRUE(lus.EnvoyerSurLeServeur) << "not stored: the default account's";
  EXPECT_FALSE(lus.ParametresIncomplets());
}
