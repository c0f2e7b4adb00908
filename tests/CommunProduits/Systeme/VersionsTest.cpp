#include "CommunProduits/Systeme/Versions.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Serialisation/InfosGlobales.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/Support.h"

namespace {

TEST(TypeVersion, ByteFormsRoundTripBothWays) {
  struct Cas {
    TypeVersion Version;
    TBytes Octets;
  };
  const Cas cas[] = {
      {{2026, 2, 6, 0}, {255, 0, 0, 7, 234, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0, 0}},
      {{4, 255, 3}, {4, 255, 3}},
      {{255}, {255, 0, 0, 0, 255}},
      {{3, 0, 1}, {3, 0, 1}},
      {{4, 256}, {255, 0, 0, 0, 4, 0, 0, 1, 0}},
      {{}, {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.Version.EnOctets(), c.Octets) << EnUtf8(c.Version.EnChaine());
    EXPECT_EQ(TypeVersion::DepuisOctets(c.Octets).Numeros, c.Version.Numeros);
  }
}

TEST(TypeVersion, MarkerFormOfAWrongLengthIsRefused) {
  EXPECT_RAISES_MESSAGE(TypeVersion::DepuisOctets({255, 1, 2}), Exception,
                        u"Numéros de version invalides.");
  EXPECT_TRUE(TypeVersion::DepuisOctets({255}).Numeros.empty());
}

TEST(TypeVersion, ParseTakesRunsOfDigitsAndRefusesOverlongOnes) {
  TypeVersion version;
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"v2026.2 (6)", version));
  EXPECT_EQ(version.Numeros, (std::vector<uint32_t>{2026, 2, 6}));
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"123456789.1", version));
  EXPECT_EQ(version.Numeros, (std::vector<uint32_t>{123456789, 1}));
  EXPECT_FALSE(TypeVersion::TryDepuisChaine(u"1234567890.1", version));
  EXPECT_TRUE(version.Numeros.empty()) << "a failed parse leaves the version empty";
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"sans chiffres", version));
  EXPECT_TRUE(version.Numeros.empty());
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"٣.4", version)) << "only ASCII digits count";
  EXPECT_EQ(version.Numeros, (std::vector<uint32_t>{4}));
}

TEST(TypeVersion, ComparisonIsNumericAndAShorterVersionIsSmaller) {
  struct Cas {
    TypeVersion Gauche, Droite;
    int Attendu;
  };
  const Cas cas[] = {
      {{1, 2}, {1, 2, 0}, -1},         {{1, 10}, {1, 9}, 1}, {{4294967295u}, {1}, 1},
      {{2026, 2, 6}, {2026, 2, 6}, 0}, {{}, {0}, -1},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TypeVersion::Comparer(c.Gauche, c.Droite), c.Attendu)
        << EnUtf8(c.Gauche.EnChaine()) << " / " << EnUtf8(c.Droite.EnChaine());
    EXPECT_EQ(TypeVersion::Comparer(c.Droite, c.Gauche), -c.Attendu);
  }
  EXPECT_TRUE((TypeVersion{1, 2} < TypeVersion{1, 2, 0}));
  EXPECT_TRUE((TypeVersion{1, 10} >= TypeVersion{1, 9}));
  EXPECT_TRUE((TypeVersion{1, 2} != TypeVersion{1, 2, 0}));
}

TEST(TypeVersion, TextFormsAndDerivedVersions) {
  const TypeVersion version{2026, 2, 6};
  EXPECT_EQ(version.EnChaine(u".", 1), u"2.6");
  EXPECT_EQ(version.EnChaine(u".", 3), u"");
  EXPECT_EQ(version.EnChaine(u", "), u"2026, 2, 6");
  EXPECT_EQ((TypeVersion{2026, 512}.VersionMillesime().Numeros), (std::vector<uint32_t>{2026, 2}));
  EXPECT_EQ(TypeVersion{}.VersionMillesime().Numeros, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(version.GetNumeroOuZero(5), 0u);
  EXPECT_EQ(version.VersionMajeure(), 2026u);
  EXPECT_EQ(TypeVersion(version, 2, false).Numeros, (std::vector<uint32_t>{2026, 2}));
  EXPECT_EQ(TypeVersion(version, 5, false).Numeros, version.Numeros);
  EXPECT_EQ(TypeVersion(version, 5, true).Numeros, (std::vector<uint32_t>{2026, 2, 6, 0, 0}));
  TypeVersion zeros{3, 0, 0};
  zeros.EnleverZerosALaFin();
  EXPECT_EQ(zeros.Numeros, std::vector<uint32_t>{3});
  zeros = TypeVersion{0, 0};
  zeros.EnleverZerosALaFin();
  EXPECT_TRUE(zeros.Numeros.empty());
  EXPECT_TRUE((TypeVersion{2026, 2, 6, 128}.EstVersionPreliminaire()));
  EXPECT_FALSE((TypeVersion{2026, 2, 6, 127}.EstVersionPreliminaire()));
  EXPECT_FALSE((TypeVersion{2026, 2, 128}.EstVersionPreliminaire()));
}

TEST(TypeVersion, XmlFormReplacesTheOldChildAndReadsBack) {
  IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"ROOT");
  TNoeudXml racine = document->Racine();
  TypeVersion{1}.SerialiserDansXml(racine);
  TypeVersion{2026, 2, 6}.SerialiserDansXml(racine);
  EXPECT_EQ(racine.Selectionner(u"TypeVersion").size(), 1u);
  EXPECT_EQ(racine.Selectionner(u"TypeVersion/Numero").size(), 3u);
  EXPECT_EQ(racine.SelectionnerPremier(u"TypeVersion/Numero[1]/text()").Valeur(), u"2026");
  TypeVersion lue{9};
  lue.DeserialiserDepuisXml(racine);
  EXPECT_EQ(lue.Numeros, (std::vector<uint32_t>{2026, 2, 6}));

  IDocumentXml vide = TDocumentXml::NouveauAvecRacine(u"ROOT");
  lue.DeserialiserDepuisXml(vide->Racine());
  EXPECT_TRUE(lue.Numeros.empty()) << "without TypeVersion the version becomes empty";

  IDocumentXml faux = TDocumentXml::NouveauAvecRacine(u"ROOT");
  faux->Racine().AjouterElement(u"TypeVersion").AjouterElement(u"Numero").AjouterTexte(u"deux");
  EXPECT_RAISES_MESSAGE(lue.DeserialiserDepuisXml(faux->Racine()), EConvertError,
                        u"'deux' n'est pas une valeur entière correcte");
}

TEST(TypeVersion, FormatterFormRoundTripsAndATruncatedOneRaises) {
  TPossede<TBinaryFormatter> formateur = NouveauFormateur();
  TypeVersion{2026, 2, 6}.Serialiser(Binaire(formateur));
  TBytes octets = OctetsEcrits(Binaire(formateur));
  TypeVersion lue;
  TPossede<TBinaryFormatter> lecteur = FormateurSur(octets);
  lue.Deserialiser(Binaire(lecteur));
  EXPECT_EQ(lue.Numeros, (std::vector<uint32_t>{2026, 2, 6}));

  octets.resize(octets.size() - 1);
  TPossede<TBinaryFormatter> tronque = FormateurSur(octets);
  EXPECT_THROW(lue.Deserialiser(Binaire(tronque)), Exception);
}

TEST(TypeVersion, TheRegisteredComparerIsTheVersionOrder) {
  IPtr<IComparateurNonType> comparateur =
      TInfosGlobalesComparateurs::GetInfo(&TypeInfoDe<TypeVersion>(), sizeof(TypeVersion));
  ASSERT_TRUE(comparateur);
  const TypeVersion a{1, 10}, b{1, 9};
  EXPECT_EQ(comparateur->Comparer(&a, &b), 1);
  EXPECT_EQ(comparateur->Comparer(&b, &a), -1);
}

TEST(VersionFichier, ABuiltProgramCarriesTheCompiledVersion) {
  EXPECT_EQ(VersionFichier(u"/proc/self/exe").Numeros, VersionExecutable().Numeros);
  EXPECT_EQ(PlateformeExecutable(), TypePlateforme::win64);
  EXPECT_EQ(OrdinalPlateformeExecutable(), 1);
}

// A minimal ELF file: its header, then a note section holding ANotes, then the section headers.
std::string ElfAvecNotes(const std::string& ANotes) {
  Elf64_Ehdr entete{};
  std::memcpy(entete.e_ident, ELFMAG, SELFMAG);
  entete.e_ident[EI_CLASS] = ELFCLASS64;
  entete.e_ident[EI_DATA] = ELFDATA2LSB;
  entete.e_shentsize = sizeof(Elf64_Shdr);
  entete.e_shnum = 2;
  entete.e_shoff = sizeof entete + ANotes.size();
  Elf64_Shdr sections[2]{};
  sections[1].sh_type = SHT_NOTE;
  sections[1].sh_offset = sizeof entete;
  sections[1].sh_size = ANotes.size();
  return std::string(reinterpret_cast<const char*>(&entete), sizeof entete) + ANotes +
         std::string(reinterpret_cast<const char*>(sections), sizeof sections);
}

std::string Note(uint32_t ATailleNom, uint32_t ATailleContenu, uint32_t AType,
                 const std::string& ANomEtContenu) {
  const uint32_t entete[3] = {ATailleNom, ATailleContenu, AType};
  return std::string(reinterpret_cast<const char*>(entete), sizeof entete) + ANomEtContenu;
}

TEST(VersionFichier, ReadsTheMakersNoteAmongOthersAndDropsTrailingZeros) {
  const std::string numeros("\xea\x07\0\0\x02\0\0\0\0\0\0\0\0\0\0\0", 16);
  const std::string notes = Note(4, 4, 1, std::string("GNU\0abcd", 8)) +
                            Note(8, 16, 2, std::string("Morvane\0", 8) + numeros) +
                            Note(8, 16, 1, std::string("Morvane\0", 8) + numeros);
  const std::string chemin = ::testing::TempDir() + "avec-version-" + std::to_string(getpid());
  std::ofstream(chemin, std::ios::binary) << ElfAvecNotes(notes);
  EXPECT_EQ(VersionFichier(DepuisUtf8(chemin)).Numeros, (std::vector<uint32_t>{2026, 2}));

  // A note whose sizes run past its section is not read beyond it.
  std::ofstream(chemin, std::ios::binary) << ElfAvecNotes(Note(8, 0x7ffffff0, 1, "Morvane"));
  EXPECT_THROW(VersionFichier(DepuisUtf8(chemin)), Exception);
  unlink(chemin.c_str());
}

TEST(VersionFichier, AFileWithoutTheNoteOrMissingRaisesTheSystemError) {
  const std::string chemin = ::testing::TempDir() + "sans-version-" + std::to_string(getpid());
  std::ofstream(chemin) << "\x7f"
                           "ELF pas vraiment";
  const String fichier = DepuisUtf8(chemin);
  const uint32_t code = CodeErreurDepuisErrno(ENODATA);
  EXPECT_RAISES_MESSAGE(
      VersionFichier(fichier), Exception,
      Format(u"Impossible de lire les informations de version du fichier %s\r\n%s (%d)",
             {fichier, MessageErreurSysteme(code), static_cast<int64_t>(code)}));
  EXPECT_RAISES_MESSAGE(
      VersionFichier(u"/bin/true"), Exception,
      Format(u"Impossible de lire les informations de version du fichier %s\r\n%s (%d)",
             {u"/bin/true", MessageErreurSysteme(code), static_cast<int64_t>(code)}));
  unlink(chemin.c_str());
  EXPECT_RAISES_MESSAGE(
      VersionFichier(fichier), Exception,
      Format(u"Impossible de lire les informations de version du fichier %s\r\n%s (%d)",
             {fichier, MessageErreurSysteme(CodesErreur::FichierIntrouvable),
              static_cast<int64_t>(CodesErreur::FichierIntrouvable)}));
}

}  // namespace
