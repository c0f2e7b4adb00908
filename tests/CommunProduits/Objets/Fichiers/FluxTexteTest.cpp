#include "CommunProduits/Objets/Fichiers/FluxTexte.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

class FluxTexte : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = fs::temp_directory_path() / ("kz-fluxtexte-" + std::to_string(getpid()));
    fs::create_directories(FDossier);
  }
  void TearDown() override { fs::remove_all(FDossier); }
  String Chemin(const char* ANom) const { return DepuisUtf8((FDossier / ANom).string()); }
  void Ecrire(const char* ANom, const TBytes& AOctets) const {
    std::ofstream((FDossier / ANom).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(AOctets.data()), std::streamsize(AOctets.size()));
  }
  TBytes Lire(const char* ANom) const {
    std::ifstream f((FDossier / ANom).string(), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(f), {});
  }

  fs::path FDossier;
};

TEST_F(FluxTexte, TheMarkWinsOverTheDefaultAndCountsInTheSize) {
  Ecrire("marque.txt", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9});
  String texte;
  TFichierTexte fichier(Chemin("marque.txt"), TypeOuvertureFichier::Lecture);
  EXPECT_EQ(fichier.LireContenu(texte, TEncodageTexte::ANSI()), 5);
  EXPECT_EQ(texte, u"é");
}

TEST_F(FluxTexte, WithoutMarkTheDefaultDecodes) {
  Ecrire("ansi.txt", {0xE9, 0x80});
  String texte;
  TFichierTexte(Chemin("ansi.txt"), TypeOuvertureFichier::Lecture)
      .LireContenu(texte, TEncodageTexte::ANSI());
  EXPECT_EQ(texte, u"é€");
}

TEST_F(FluxTexte, WritingTruncatesPutsTheMarkAndAnEmptyTextLeavesAnEmptyFile) {
  Ecrire("sortie.txt", TBytes(100, 'x'));
  TFichierTexte fichier(Chemin("sortie.txt"), TypeOuvertureFichier::LectureEcriture);
  EXPECT_EQ(fichier.EcrireContenu(u"é", TEncodageTexte::UTF8()), 5);
  EXPECT_EQ(Lire("sortie.txt"), (TBytes{0xEF, 0xBB, 0xBF, 0xC3, 0xA9}));
  EXPECT_EQ(fichier.EcrireContenu(u"", TEncodageTexte::UTF8()), 0);
  EXPECT_TRUE(Lire("sortie.txt").empty());
  EXPECT_EQ(fichier.EcrireContenu(u"é", TEncodageTexte::ANSI()), 1);
  EXPECT_EQ(Lire("sortie.txt"), TBytes{0xE9});
}

TEST_F(FluxTexte, AMissingFileRaisesThePlatformsOpenError) {
  EXPECT_THROW(TFichierTexte(Chemin("absent.txt"), TypeOuvertureFichier::Lecture), EFOpenError);
  EXPECT_THROW(TFichierTexte(Chemin("absent/x.txt"), TypeOuvertureFichier::Creation),
               EFCreateError);
}

TEST_F(FluxTexte, ATextAboveTheCapIsRefusedBeforeItIsRead) {
  // Sparse: the size is what counts, nothing of it is on disk.
  Ecrire("enorme.txt", {});
  fs::resize_file(FDossier / "enorme.txt", uintmax_t{2} << 30);
  String texte;
  EXPECT_RAISES_MESSAGE(TFichierTexte(Chemin("enorme.txt"), TypeOuvertureFichier::Lecture)
                            .LireContenu(texte, TEncodageTexte::UTF8()),
                        Exception, u"Erreur de lecture du flux");
  fs::resize_file(FDossier / "enorme.txt", kTailleTexteMax);
  EXPECT_EQ(TFichierTexte(Chemin("enorme.txt"), TypeOuvertureFichier::Lecture)
                .LireContenu(texte, TEncodageTexte::ANSI()),
            int32_t{kTailleTexteMax});
  EXPECT_EQ(texte.size(), kTailleTexteMax);
  const TBytes auDela(kTailleTexteMax + 1, 'x');
  EXPECT_RAISES_MESSAGE(LireContenuTexte(auDela, texte, TEncodageTexte::ANSI()), Exception,
                        u"Erreur de lecture du flux");
}

TEST_F(FluxTexte, ResourcesAreFoundByName) {
  static const uint8_t kOctets[] = {0xFF, 0xFE, 'o', 0, 'k', 0};
  TRessourceTexte::Enregistrer(u"ESSAI_RESSOURCE", kOctets);
  String texte;
  EXPECT_EQ(TRessourceTexte(u"ESSAI_RESSOURCE").LireContenu(texte, TEncodageTexte::ANSI()), 6);
  EXPECT_EQ(texte, u"ok");
  EXPECT_RAISES_MESSAGE(TRessourceTexte(u"ABSENTE"), EResNotFound,
                        u"Ressource ABSENTE introuvable");
}

}  // namespace
