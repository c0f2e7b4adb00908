#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Securite/Systeme/AdressesCode.h"
#include "CommunProduits/Securite/Systeme/Handle.h"
#include "CommunProduits/Securite/Systeme/InfoOS.h"
#include "CommunProduits/Securite/Systeme/Partition.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

void EcrireFichierSysteme(const char* AChemin, const char* AContenu) {
  const fs::path chemin = RacineTests() / (AChemin + 1);
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin) << AContenu;
}

TEST(Environnement, LinuxProfileOfTheRestrictions) {
  CalculerRestrictionsApiWindows();
  CalculerRestrictionsApiWindows();
  const TypeRestrictionsApiWindows& r = RestrictionsApiWindows();
  EXPECT_TRUE(r.Definies);
  for (bool vrai :
       {r.SansThemeZoneNCFenetres, r.SansSupportITaskBarList234, r.SansSupportHttpApi, r.SansSupportSni, r.ServicesSansConsole,
        r.SansMasterkeyDPAPI})
    EXPECT_TRUE(vrai);
  for (bool faux :
       {r.SansPreferencesLinguistiquesSysteme, r.SansPreferencesLinguistiquesUtilisateur,
        r.SansPreferencesLinguistiquesProcessus, r.UtiliserVersionsTLSDuSysteme,
        r.WinhttpSansSupportTls1_3, r.SansSupportDragImageList,
        r.TactilePartiel, r.BitmapScalerNonSupporte, r.SpellCheckerFactoryNonRecense,
        r.SpellCheckerFactoryErreurCOM, r.SansSupportPseudoHandlesBCrypt, r.SansBCryptHash,
        r.SansSupportChaCha20, r.SansSupportCngOuverturePfx, r.SansSupportPropEtenduesOuverturePfx,
        r.SansSupportCertificatEcc, r.SansSupportCertificatClientHttp, r.PeutCorrigerVersionWindows,
        r.SansGDIPlus, r.WpPDFInhiberFiltrageEncadre, r.OuvertureFichierAvecWineBrowser})
    EXPECT_FALSE(faux);
  EXPECT_TRUE(r.VersionWine.empty() && r.SystemeHoteWine.empty() &&
              r.VersionSystemeHoteWine.empty());
  EXPECT_EQ(AvertissementControleurDomaineLectureSeule(), u"");
}

TEST(Environnement, OsDescriptionIsTruthfulAndHasNoWinePart) {
  EcrireFichierSysteme("/etc/os-release",
                       "NAME=\"Debian GNU/Linux\"\n"
                       "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                       "ID=debian\n");
  CalculerRestrictionsApiWindows();
  utsname nom{};
  ASSERT_EQ(uname(&nom), 0);
  if (std::string(nom.machine) != "x86_64") GTEST_SKIP() << "the expected text is x86-64's";
  EXPECT_EQ(InfoOSEnTexte(), u"Version=" + DepuisUtf8(nom.release) +
                                 u";ServicePack=Debian GNU/Linux 12 (bookworm);Type=Linux;"
                                 u"ArchitectureProcesseur=PROCESSOR_ARCHITECTURE_AMD64");
}

TEST(Environnement, ArchitectureTexts) {
  EXPECT_EQ(ArchitectureProcesseur(u"x86_64"), u"PROCESSOR_ARCHITECTURE_AMD64");
  for (const char16_t* intel : {u"i386", u"i486", u"i586", u"i686"})
    EXPECT_EQ(ArchitectureProcesseur(intel), u"PROCESSOR_ARCHITECTURE_INTEL");
  EXPECT_EQ(ArchitectureProcesseur(u"aarch64"), u"0000000C");
  EXPECT_EQ(ArchitectureProcesseur(u"riscv64"), u"riscv64");
  EXPECT_EQ(ArchitectureProcesseur(u"i786"), u"i786");
}

bool DescripteurOuvert(int AFd) { return fcntl(AFd, F_GETFD) != -1 || errno != EBADF; }

TEST(Environnement, HandleClosesWhatItHoldsOnlyWhenReplacedOrReleased) {
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  {
    const IPtr<IHandle> handle = CreerHandle(tube[0]);
    handle->SetHandle(tube[0]);
    EXPECT_TRUE(DescripteurOuvert(tube[0])) << "the same descriptor must not be closed";
    EXPECT_EQ(handle->GetHandle(), tube[0]);
    handle->SetHandle(tube[1]);
    EXPECT_FALSE(DescripteurOuvert(tube[0]));
    EXPECT_TRUE(DescripteurOuvert(tube[1]));
  }
  EXPECT_FALSE(DescripteurOuvert(tube[1]));
  const IPtr<IHandle> vide = CreerHandle(kDescripteurInvalide);
  vide->SetHandle(kDescripteurInvalide);
}

// Code of the test program itself, however the libraries are linked.
static void CodeDuProgrammeEnvironnement() {}

TEST(Environnement, CodeAddressesNameTheModuleAndOffset) {
  const String texte =
      AdresseEnTexte(reinterpret_cast<const void*>(&CodeDuProgrammeEnvironnement), false);
  ASSERT_EQ(texte.rfind(u"tests_securite+", 0), 0u) << EnUtf8(texte);
  const String decalage = texte.substr(15);
  EXPECT_FALSE(decalage.empty());
  EXPECT_NE(decalage[0], u'0');
  EXPECT_EQ(decalage.find_first_not_of(u"0123456789ABCDEF"), String::npos) << EnUtf8(decalage);
  const void* inconnue = reinterpret_cast<const void*>(0x10);
  EXPECT_EQ(AdresseEnTexte(inconnue, false), u"");
  EXPECT_EQ(AdresseEnTexte(inconnue, true), u"0000000000000010");
  EXPECT_EQ(AdresseEnHexa(reinterpret_cast<const void*>(0xABCDEF0123ull)), u"000000ABCDEF0123");
}

TEST(Environnement, ExceptionAddressIsWhereItWasRaised) {
  EXPECT_EQ(AdresseExceptionEnTexte(), u"0000000000000000");
  try {
    throw EConvertError(u"x");
  } catch (const Exception&) {
    EXPECT_EQ(AdresseExceptionEnTexte().rfind(u"tests_securite+", 0), 0u);
  }
  try {
    throw std::runtime_error("x");
  } catch (...) {
    EXPECT_EQ(AdresseExceptionEnTexte(), u"0000000000000000");
  }
}

TEST(Environnement, UserSessionAndMachineName) {
  EXPECT_FALSE(NomUtilisateur(3).empty());
  EXPECT_EQ(NomUtilisateur(3), NomUtilisateur(2));
  EXPECT_NO_THROW(SessionWindowsCourante());
  EcrireFichierSysteme("/etc/resolv.conf", "# local\nnameserver 127.0.0.1\ndomain  exemple.fr \n");
  char nom[256] = {};
  ASSERT_EQ(gethostname(nom, sizeof nom - 1), 0);
  const std::string complet = nom;
  String hote, domaine;
  ParametresReseau(hote, domaine);
  if (complet.find('.') == std::string::npos) {
    EXPECT_EQ(hote, DepuisUtf8(complet));
    EXPECT_EQ(domaine, u"exemple.fr");
    EXPECT_EQ(NomCompletMachine(), DepuisUtf8(complet) + u".exemple.fr");
  } else {
    EXPECT_EQ(hote + u"." + domaine, DepuisUtf8(complet));
    EXPECT_EQ(NomCompletMachine(), DepuisUtf8(complet));
  }
  fs::remove(RacineTests() / "etc/resolv.conf");
  ParametresReseau(hote, domaine);
  if (complet.find('.') == std::string::npos) {
    EXPECT_EQ(domaine, u"");
    EXPECT_EQ(NomCompletMachine(), DepuisUtf8(complet));
  }
}

TEST(Environnement, Partitions) {
  EXPECT_FALSE(TKzPartition::EstDisqueDistant(u""));
  EXPECT_EQ(TKzPartition::GetVolumeInformation(u""), 0u);
  EXPECT_FALSE(TKzPartition::EstDisqueDistant(u"/proc"));
  EXPECT_TRUE(TKzPartition::EstDisqueDistant(u"/pas/de/tel/dossier"));
  EXPECT_EQ(TKzPartition::GetVolumeInformation(u"/pas/de/tel/dossier"), 0u);
}

TEST(Environnement, FoldersComeFromTheRoot) {
  EXPECT_EQ(RacineSysteme(), DepuisUtf8(RacineTests().string()));
  EXPECT_EQ(DossierExecutionMachine(), DepuisUtf8((RacineTests() / "run/vevezoqov").string()));
  EXPECT_EQ(DossierExecutionUtilisateur(), DepuisUtf8((RacineTests() / "home/.cache").string()));
}

}  // namespace
