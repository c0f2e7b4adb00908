/*
 * Checks that saving PDF options with a password leaves a file that only its owner can read and
 * write, even over an existing one.
 */
#include "CommunProduits/Affichage/Impression/FichierOptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "CommunProduits/Affichage/Impression/OptionsCible.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

TEST(FichierOptions, ATreeHoldingThePasswordIsTheOwnersAlone) {
  const std::filesystem::path fichier = DossierCaptures() / "options-pdf.xml";
  std::ofstream(fichier) << "ancien";
  // Set explicitly, whatever the umask, so a final 0600 proves that an existing file's rights are
  // narrowed.
  chmod(fichier.c_str(), 0644);
  TOptionsCiblePDF options;
  options.PDFMotDePasse = u"essai";
  TProprietes props;
  options.EcrireProps(props);
  SauverOptionsImpression(props, DepuisUtf8(fichier.string()));
  struct stat etat {};
  ASSERT_EQ(stat(fichier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  std::stringstream contenu;
  contenu << std::ifstream(fichier).rdbuf();
  // The password's entry must really be there, or the rights would prove little.
  EXPECT_NE(contenu.str().find("PDFMdP"), std::string::npos);
}

}  // namespace
