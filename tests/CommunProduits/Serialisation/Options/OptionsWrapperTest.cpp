#include "CommunProduits/Serialisation/Options/OptionsWrapper.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

// A set of its own, so that its file belongs to these tests.
struct TypeOptionsEssai {
  bool Actif = false;
  int32_t Niveau = 1;
  String Nom = u"défaut";
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeOptionsEssai, (DeclNomOptions(u"Options Essai")),
                                    KZ_CHAMP(Actif, DeclOption(u"actif")),
                                    KZ_CHAMP(Niveau, DeclOption(u"niveau")),
                                    KZ_CHAMP(Nom, DeclOption(u"nom")))

TypeOptionsEssai& OptionsEssai() {
  static TypeOptionsEssai options;
  return options;
}

class TOptionsWrapperEssai : public TOptionsWrapperRTTI<TypeOptionsEssai> {
 public:
  KZ_CLASSE(TOptionsWrapperEssai, TOptionsWrapperRTTIBase)
  TOptionsWrapperEssai() {
    ++Creations;
    InitialiserRTTI(OptionsEssai(), TypeOptionsEssai());
  }
  static inline int Creations = 0;
};

// Options in two levels, for the positions.
class TOptionsPositions : public TOptionsWrapper {
 public:
  KZ_CLASSE(TOptionsPositions, TOptionsWrapper)
  void DeclarerOptions(bool ARedeclaration) override {
    DeclarerSousOptions(u"B");
    DeclarerInteger(u"B.Deux", FDeux, 2, u"deux", ARedeclaration);
    DeclarerBoolean(u"A", FA, false, u"premier", ARedeclaration);
    DeclarerString(u"C", FC, u"trois", u"dernier", ARedeclaration);
  }
  int32_t FDeux = 0;
  bool FA = false;
  String FC;
};

std::vector<std::string> GTraces;

class OptionsWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    OptionsEssai() = TypeOptionsEssai();
    TOptionsWrapperEssai::Creations = 0;
    GTraces.clear();
    DefinirTraceOptions([](StringView ATexte) { GTraces.push_back(EnUtf8(ATexte)); });
    fs::remove(Fichier());
  }
  void TearDown() override {
    DefinirTraceOptions(nullptr);
    DefinirQuestionOptions(nullptr);
    fs::remove(Fichier());
  }
  static std::string Fichier() { return EnUtf8(TOptionsWrapperEssai().NomFichier()); }
  static void EcrireFichier(const std::string& AContenu) {
    fs::create_directories(fs::path(Fichier()).parent_path());
    std::ofstream(Fichier()) << AContenu;
    chmod(Fichier().c_str(), 0644);
  }
};

TEST_F(OptionsWrapper, TheFileLivesInTheProgramsInternalFolder) {
  const std::string fichier = Fichier();
  EXPECT_EQ(fichier.rfind(
                RacineTests().string() + "/var/lib/vevezoqov/Morvane/_Interne/Applications/#", 0),
            0u);
  EXPECT_TRUE(fichier.ends_with("/Options Essai.xml"));
}

TEST_F(OptionsWrapper, SavedValuesAreReadBackIntoTheLiveRecord) {
  TOptionsWrapperEssai options;
  options.Reinitialiser();
  options.Props().Affecter(u"Niveau", 7);
  options.Props().Affecter(u"Nom", u"lu");
  options.Sauvegarder();
  struct stat etat;
  ASSERT_EQ(stat(Fichier().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0640u);
  EXPECT_EQ(stat(fs::path(Fichier()).parent_path().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0007, 0u);
  EXPECT_EQ(OptionsEssai().Niveau, 1);
  EXPECT_TRUE(TOptionsWrapperEssai().LireFichier());
  EXPECT_EQ(OptionsEssai().Niveau, 7);
  EXPECT_EQ(OptionsEssai().Nom, u"lu");
}

// Makes the renaming of every file replacement fail.
class TRenommageRefuse final : public IAppelsRemplacementFichier {
 public:
  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    return write(ADescripteur, ATampon, ATaille);
  }
  int Synchroniser(int ADescripteur) override { return fsync(ADescripteur); }
  int Renommer(const char*, const char*) override {
    errno = EXDEV;
    return -1;
  }
};

TEST_F(OptionsWrapper, ASavedFileKeepsItsModeAndAFailedSaveIsTracedOnce) {
  EcrireFichier("<Options/>");
  chmod(Fichier().c_str(), 0600);
  TOptionsWrapperEssai options;
  options.Reinitialiser();
  options.Sauvegarder();
  struct stat etat;
  ASSERT_EQ(stat(Fichier().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_TRUE(GTraces.empty());

  std::ifstream lu(Fichier());
  const std::string avant{std::istreambuf_iterator<char>(lu), {}};
  options.Props().Affecter(u"Niveau", 9);
  TRenommageRefuse refus;
  IAppelsRemplacementFichier* precedents = DefinirAppelsRemplacementFichier(&refus);
  options.Sauvegarder();
  DefinirAppelsRemplacementFichier(precedents);
  ASSERT_EQ(GTraces.size(), 1u);
  EXPECT_NE(GTraces[0].find("non enregistré"), std::string::npos) << GTraces[0];
  EXPECT_NE(GTraces[0].find("Options Essai.xml"), std::string::npos) << GTraces[0];
  std::ifstream apres(Fichier());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(apres), {}), avant);
}

TEST_F(OptionsWrapper, AFileOfWrongKindsOrBadXmlIsDeleted) {
  EcrireFichier(
      "<Options><Integer nom=\"Actif\" val=\"1\"/><Integer nom=\"Niveau\" val=\"5\"/></Options>");
  EXPECT_FALSE(TOptionsWrapperEssai().LireFichier());
  EXPECT_FALSE(fs::exists(Fichier()));
  EcrireFichier("<Options><Integer");
  EXPECT_FALSE(TOptionsWrapperEssai().LireFichier());
  EXPECT_FALSE(fs::exists(Fichier()));
  EcrireFichier("<Options><Autre nom=\"x\"/></Options>");
  EXPECT_RAISES_MESSAGE(TOptionsWrapperEssai().LireFichier(), EExceptionSauvegardeurXML,
                        u"Tag de type inconnu : Autre");
  EXPECT_TRUE(fs::exists(Fichier()));
}

TEST_F(OptionsWrapper, AFileThatOthersMayWriteOrOfAnotherOwnerIsNeitherReadNorDeleted) {
  const std::string contenu = "<Options><Boolean nom=\"Actif\" val=\"-1\"/></Options>";
  EcrireFichier(contenu);
  chmod(Fichier().c_str(), 0664);
  EXPECT_FALSE(TOptionsWrapperEssai().LireFichier());
  EXPECT_TRUE(fs::exists(Fichier()));
  EXPECT_FALSE(OptionsEssai().Actif);
  ASSERT_EQ(GTraces.size(), 1u);
  EXPECT_NE(GTraces[0].find("non lu"), std::string::npos);
  if (geteuid() == 0) {
    chmod(Fichier().c_str(), 0644);
    ASSERT_EQ(chown(Fichier().c_str(), 54321, 54321), 0);
    EXPECT_FALSE(TOptionsWrapperEssai().LireFichier());
    EXPECT_TRUE(fs::exists(Fichier()));
    EXPECT_FALSE(OptionsEssai().Actif);
  }
  fs::remove(Fichier());
  fs::create_directories(RacineTests());
  std::ofstream((RacineTests() / "cible.xml").string()) << contenu;
  fs::create_symlink(RacineTests() / "cible.xml", Fichier());
  EXPECT_FALSE(TOptionsWrapperEssai().LireFichier());
  EXPECT_TRUE(fs::is_symlink(Fichier()));
}

TEST_F(OptionsWrapper, TheQuestionHookMayRefuseTheReading) {
  EcrireFichier("<Options><Boolean nom=\"Actif\" val=\"-1\"/></Options>");
  static String question;
  DefinirQuestionOptions([](StringView AQuestion) {
    question = AQuestion;
    return false;
  });
  EXPECT_FALSE(TOptionsWrapperEssai().LireFichier());
  EXPECT_EQ(question,
            u"Voulez-vous lire le fichier xml (TOptionsWrapperEssai) d'options alors que le "
            u"logiciel a été compilé en mode release\r\net que le fichier xml ne contient pas "
            u"forcément les options de production ?");
  EXPECT_FALSE(OptionsEssai().Actif);
}

TEST_F(OptionsWrapper, AFailedSaveKeepsTheOldFile) {
  EcrireFichier("ANCIEN");
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{16, 16};
    setrlimit(RLIMIT_FSIZE, &limite);
    TOptionsWrapperEssai options;
    options.Reinitialiser();
    options.Sauvegarder();
    _exit(0);
  }
  int etat = 0;
  ASSERT_EQ(waitpid(enfant, &etat, 0), enfant);
  EXPECT_TRUE(WIFEXITED(etat));
  std::ifstream relu(Fichier());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(relu), {}), "ANCIEN");
}

TEST_F(OptionsWrapper, AtStartUpEveryRegisteredSetIsReadAfterThePreviousHook) {
  EcrireFichier("<Options><Integer nom=\"Niveau\" val=\"9\"/></Options>");
  static bool precedente = false;
  precedente = false;
  InstallerInitialisationDifferee([] { precedente = OptionsEssai().Niveau == 1; });
  InstallerLectureOptionsAuDemarrage();
  RecenserClasseOptions(&CreerOptionsWrapper<TOptionsWrapperEssai>);
  RecenserClasseOptions(&CreerOptionsWrapper<TOptionsWrapperEssai>);
  TOptionsWrapperEssai::Creations = 0;
  ExecuterInitialisationDifferee();
  EXPECT_TRUE(precedente);
  EXPECT_EQ(TOptionsWrapperEssai::Creations, 2);
  EXPECT_EQ(OptionsEssai().Niveau, 9);
  ExecuterInitialisationDifferee();
  EXPECT_EQ(TOptionsWrapperEssai::Creations, 2);
}

TEST_F(OptionsWrapper, RedeclaringAfterViderLeavesTheVariables) {
  OptionsEssai().Niveau = 4;
  TOptionsWrapperEssai options;
  options.Reinitialiser();
  options.Vider();
  options.RedeclarerOptions();
  EXPECT_EQ(OptionsEssai().Niveau, 4);
  EXPECT_EQ(options.NbOptions(), 0);
}

TEST_F(OptionsWrapper, PositionsFollowTheTreeWhateverChangesItsShape) {
  TOptionsPositions options;
  options.Reinitialiser();
  // Each position's path, against a fresh walk of the tree.
  const auto verifier = [&options](const char* AEtape) {
    std::vector<std::string> attendus, lus;
    for (auto e = std::as_const(options).Props().GetEnumerator(); e.MoveNext();)
      attendus.push_back(EnUtf8(e.Current().PathProp));
    for (int32_t i = 0; i < options.NbOptions(); ++i)
      lus.push_back(EnUtf8(options.CheminOption(i)));
    EXPECT_EQ(lus, attendus) << AEtape;
    return static_cast<int32_t>(lus.size());
  };
  const auto indice = [&options](StringView AChemin) {
    for (int32_t i = 0; i < options.NbOptions(); ++i)
      if (options.CheminOption(i) == AChemin) return i;
    return -1;
  };
  EXPECT_EQ(verifier("declared"), 3);
  EXPECT_EQ(options.DescriptionOption(indice(u"A")), u"premier");

  options.Props().Affecter(u"B.Aaa", 7);
  EXPECT_EQ(verifier("added through the tree"), 4);
  EXPECT_EQ(options.ValeurOptionEnTexte(indice(u"B.Aaa")), u"7");
  EXPECT_EQ(options.DescriptionOption(indice(u"B.Aaa")), u"");
  EXPECT_EQ(options.DescriptionOption(indice(u"B.Deux")), u"deux");

  options.ModifierOption(indice(u"A"), nullptr);
  EXPECT_EQ(options.ValeurOptionEnTexte(indice(u"A")), u"TRUE");
  options.RestaurerDefaut(indice(u"B.Aaa") + 1);
  EXPECT_EQ(verifier("edited"), 4);

  TOptionsPositions autre;
  autre.Reinitialiser();
  autre.Props().Affecter(u"B.Bbb", 8);
  autre.Props().Affecter(u"D", u"lu");
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  autre.EcrireXML(document->Racine());
  options.LireXML(document->Racine());
  verifier("read from XML");
  EXPECT_NE(indice(u"B.Bbb"), -1);
  EXPECT_EQ(options.ValeurOptionEnTexte(indice(u"D")), u"lu");

  options.Vider();
  EXPECT_EQ(verifier("emptied"), 0);
  EXPECT_THROW(options.CheminOption(0), EExceptionProprieteInexistante);
  options.Reinitialiser();
  EXPECT_EQ(verifier("declared again"), 3);
  EXPECT_THROW(options.CheminOption(3), EExceptionProprieteInexistante);
  EXPECT_THROW(options.CheminOption(-1), EExceptionProprieteInexistante);
}

}  // namespace
