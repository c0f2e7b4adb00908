#include "CommunProduits/Bureautique/Assistance/PiecesJointesFichiersLibres.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/CommunProduits/Bureautique/Zip/ArchivesEssai.h"

namespace {

using namespace ArchivesEssai;
namespace fs = std::filesystem;

class PiecesJointesFichiersLibres : public testing::Test {
 protected:
  String Fichier(const std::string& ANom, const std::string& AContenu) const {
    ArchivesEssai::Ecrire(FDossier / ANom, AContenu);
    return DepuisUtf8((FDossier / ANom).string());
  }
  // A zip of Python's making, holding one stored entry, of exactly ATaille bytes.
  String ZipDeTaille(const std::string& ANom, size_t ATaille) const {
    Python("import os\n"
           "def ecrire(n):\n"
           " with zipfile.ZipFile(sys.argv[1], \"w\") as z: z.writestr(\"p.bin\", b\"p\" * n)\n"
           "ecrire(0)\n"
           "ecrire(" + std::to_string(ATaille) + " - os.path.getsize(sys.argv[1]))\n",
           FDossier / ANom);
    return DepuisUtf8((FDossier / ANom).string());
  }
  // The archive written into a file, and the answer.
  bool EcrireArchive(const fs::path& AArchive) {
    TFluxMemoire flux;
    const bool ok = FPieces->EcrireContenu(flux);
    ArchivesEssai::Ecrire(AArchive, std::string(flux.Octets().begin(), flux.Octets().end()));
    return ok;
  }
  // Python's zipfile finds exactly these entries and contents.
  static int Entrees(const fs::path& AArchive, const std::string& AAttendu) {
    return Python("z = zipfile.ZipFile(sys.argv[1])\n"
                  "assert [(i.filename, z.read(i)) for i in z.infolist()] == " + AAttendu + "\n",
                  AArchive);
  }

  const fs::path FDossier = DossierEssai();
  IPtr<IPieceJointeFichiersLibres> FPieces =
      CreerReference<IPieceJointeFichiersLibres, TPieceJointeFichiersLibres>();
};

TEST_F(PiecesJointesFichiersLibres, TypesAcceptesEtChoixRepetes) {
  EXPECT_EQ(FPieces->GetLibelle(), u"PiecesJointesUtilisateur");
  EXPECT_EQ(FPieces->GetNomFichier(), u"PiecesJointesUtilisateur.zip");
  EXPECT_EQ(FPieces->GetTailleMax(), 8000000);
  EXPECT_NE(FPieces->GetFiltre().find(u"Fichier PDF (*.pdf)|*.pdf"), String::npos);
  EXPECT_FALSE(FPieces->GetSelectionnee());
  const String pdf = Fichier("FICHIER.PDF", "pdf");
  FPieces->Ajouter(pdf);
  FPieces->Ajouter(Fichier("x.exe", "exe"));
  FPieces->Ajouter(Fichier("sans-extension", ""));
  FPieces->Ajouter(pdf);
  ASSERT_EQ(FPieces->GetPiecesJointes().size(), 1u);
  EXPECT_EQ(FPieces->GetPiecesJointes()[0]->GetLibelle(), u"FICHIER.PDF");
  EXPECT_EQ(FPieces->GetPiecesJointes()[0]->GetNomFichier(), pdf);
  FPieces->Deselectionner(pdf);
  EXPECT_FALSE(FPieces->GetSelectionnee());
  FPieces->Ajouter(pdf);
  EXPECT_TRUE(FPieces->GetSelectionnee());
  EXPECT_EQ(FPieces->GetPiecesJointes().size(), 1u);
}

TEST_F(PiecesJointesFichiersLibres, UnZipSeulPasseTelQuel) {
  const String zip = ZipDeTaille("a.zip", 500);
  FPieces->Ajouter(zip);
  ASSERT_TRUE(EcrireArchive(FDossier / "sortie.zip"));
  EXPECT_EQ(Contenu(FDossier / "sortie.zip"), Contenu(FDossier / "a.zip"));
}

TEST_F(PiecesJointesFichiersLibres, ZipEtTexteArchivesEnsemble) {
  ZipDeTaille("a.zip", 200);
  FPieces->Ajouter(DepuisUtf8((FDossier / "a.zip").string()));
  FPieces->Ajouter(Fichier("notes.txt", "bonjour"));
  FPieces->Ajouter(Fichier("retire.csv", "a;b"));
  FPieces->Deselectionner(DepuisUtf8((FDossier / "retire.csv").string()));
  ASSERT_TRUE(EcrireArchive(FDossier / "sortie.zip"));
  EXPECT_EQ(Entrees(FDossier / "sortie.zip",
                    "[(\"a.zip\", open(sys.argv[1][:-10] + \"a.zip\", \"rb\").read()), "
                    "(\"notes.txt\", b\"bonjour\")]"),
            0);
}

TEST_F(PiecesJointesFichiersLibres, RienDeSelectionneOuFichierIllisible) {
  const String texte = Fichier("notes.txt", "bonjour");
  FPieces->Ajouter(texte);
  FPieces->Deselectionner(texte);
  EXPECT_FALSE(EcrireArchive(FDossier / "vide.zip"));
  EXPECT_EQ(Entrees(FDossier / "vide.zip", "[]"), 0);
  EXPECT_EQ(Contenu(FDossier / "vide.zip").size(), 22u);
  FPieces->Ajouter(texte);
  FPieces->Ajouter(DepuisUtf8((FDossier / "disparu.txt").string()));
  EXPECT_FALSE(EcrireArchive(FDossier / "partiel.zip"));
  EXPECT_EQ(Entrees(FDossier / "partiel.zip",
                    "[(\"notes.txt\", b\"bonjour\"), (\"disparu.txt\", b\"\")]"),
            0);
}

TEST_F(PiecesJointesFichiersLibres, TailleLimiteAuOctetPres) {
  FPieces->Ajouter(ZipDeTaille("limite.zip", 8000000));
  ASSERT_EQ(fs::file_size(FDossier / "limite.zip"), 8000000u);
  EXPECT_TRUE(FPieces->TailleAcceptable());
  const auto autres = CreerReference<IPieceJointeFichiersLibres, TPieceJointeFichiersLibres>();
  autres->Ajouter(ZipDeTaille("trop.zip", 8000001));
  EXPECT_FALSE(autres->TailleAcceptable());
}

}  // namespace
