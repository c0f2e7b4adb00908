/*
 * Checks how the account for the main server is read: an address in the form host:port, and a text
 * with the login on its first line and the password on its second. The first test gives both
 * directly to the parser. The second goes through the command line, where the text is read from a
 * file, and changes the process's arguments for each case.
 */
#include "relay/lien/CompteServeurPrincipal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "tests/Support/RacineTests.h"

TEST(CompteServeurPrincipal, TheAddressAndTheTwoLinesGiveTheAccountOrAClearRefusal) {
  // Lines may end in LF or CR LF, and the last may have no end. Spaces inside a password are kept,
  // the brackets of an IPv6 address are removed, and 1 and 65535 are the bounds of the port.
  const struct {
    const char16_t* Adresse;
    std::string_view Texte;
    const char16_t* Hote;
    uint16_t Port;
    const char16_t* MotDePasse;
  } acceptes[] = {
      {u"127.0.0.1:49500", "relais\nSecret-Relais\n", u"127.0.0.1", 49500, u"Secret-Relais"},
      {u"serveur.lycee.fr:1", "relais\r\nmot de passe à espaces\r\n", u"serveur.lycee.fr", 1,
       u"mot de passe à espaces"},
      {u"[::1]:65535", "relais\nx", u"::1", 65535, u"x"},
  };
  for (const auto& c : acceptes) {
    SCOPED_TRACE(EnUtf8(c.Adresse));
    const TypeCompteServeurPrincipal compte = LireCompteServeurPrincipal(c.Adresse, c.Texte);
    EXPECT_EQ(compte.Adresse, c.Hote);
    EXPECT_EQ(compte.Port, c.Port);
    EXPECT_EQ(compte.Login.GetLoginEnClair(), u"relais");
    EXPECT_EQ(compte.MotDePasse.GetMotDePasseEnClair(), c.MotDePasse);
  }
  // The addresses lack a port or a host, or have a port that is out of range, followed by a letter
  // or too big for 32 bits. The texts lack a password or a login, or are empty.
  const struct {
    const char16_t* Adresse;
    std::string_view Texte;
  } refuses[] = {
      {u"127.0.0.1", "relais\nx\n"},       {u":49500", "relais\nx\n"},
      {u"127.0.0.1:0", "relais\nx\n"},     {u"127.0.0.1:65536", "relais\nx\n"},
      {u"127.0.0.1:4950a", "relais\nx\n"}, {u"127.0.0.1:99999999999", "relais\nx\n"},
      {u"127.0.0.1:49500", "relais\n"},    {u"127.0.0.1:49500", "relais"},
      {u"127.0.0.1:49500", "\nx\n"},       {u"127.0.0.1:49500", ""},
  };
  for (const auto& c : refuses)
    EXPECT_THROW(LireCompteServeurPrincipal(c.Adresse, c.Texte), Exception)
        << EnUtf8(c.Adresse) << " " << c.Texte;
  // The password alone fills the permitted size, so the login line takes the text 7 characters
  // over it.
  EXPECT_THROW(LireCompteServeurPrincipal(u"127.0.0.1:49500",
                                          "relais\n" + std::string(kTailleMaxTexteCompte, 'x')),
               Exception);
}

// The account comes from a file named on the command line; the two switches go together, and a
// missing file is refused with its name.
TEST(CompteServeurPrincipal, TheCommandLineNamesTheAddressAndTheAccountsFile) {
  std::filesystem::create_directories(RacineTests());
  const std::filesystem::path fichier = RacineTests() / "compte-serveur-principal";
  // The temporary stream is closed at the end of this statement, so the content is in the file
  // before it is read.
  std::ofstream(fichier) << "relais\nSecret-Relais\n";
  const String chemin = DepuisUtf8(fichier.string());
  TLigneDeCommande::DefinirArguments({u"VevezoQov", u"-Serveur", u"replique", u"-ServeurPrincipal",
                                      u"127.0.0.1:49500", u"-CompteServeurPrincipal", chemin});
  const std::optional<TypeCompteServeurPrincipal> compte = CompteServeurPrincipalLigneDeCommande();
  ASSERT_TRUE(compte);
  EXPECT_EQ(compte->Port, 49500);
  EXPECT_EQ(compte->MotDePasse.GetMotDePasseEnClair(), u"Secret-Relais");

  TLigneDeCommande::DefinirArguments({u"VevezoQov", u"-Serveur", u"replique"});
  // With neither switch there is no account and no error, unlike the incomplete pairs below.
  EXPECT_FALSE(CompteServeurPrincipalLigneDeCommande());
  for (const std::vector<String>& arguments :
       {std::vector<String>{u"VevezoQov", u"-ServeurPrincipal", u"127.0.0.1:49500"},
        std::vector<String>{u"VevezoQov", u"-CompteServeurPrincipal", chemin},
        std::vector<String>{u"VevezoQov", u"-ServeurPrincipal", u"127.0.0.1:49500",
                            u"-CompteServeurPrincipal"},
        std::vector<String>{u"VevezoQov", u"-ServeurPrincipal", u"127.0.0.1:49500",
                            u"-CompteServeurPrincipal", chemin + u".absent"}}) {
    TLigneDeCommande::DefinirArguments(arguments);
    EXPECT_THROW(CompteServeurPrincipalLigneDeCommande(), Exception) << EnUtf8(arguments.back());
  }
  // The arguments are shared by the process; this leaves none of the switches for later tests.
  TLigneDeCommande::DefinirArguments({u"VevezoQov"});
}
