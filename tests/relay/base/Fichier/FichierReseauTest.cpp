/*
 * Exercises TFichierReseau on real files of a test folder: which openers may share a file, when a
 * missing one is created, how a save replaces it and when an open file stops being valid. Tenir
 * starts a holder that reports by lines of text, so a test waits for its reply before trying an
 * open of its own. Ouvrable turns such an open into a yes or no. Failing system calls and the
 * clock are substituted, so save errors and retries run without a full disk or real waiting.
 */
#include "relay/base/Fichier/FichierReseau.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/DossierFichiersEssai.h"

namespace {

using enum TypeModeOuvertureFichier;

// A mode's position is also its row and column in the compatibility table below, so adding or
// moving one means changing that table too.
constexpr TypeModeOuvertureFichier kModes[] = {GOF_Aucun, GOF_LectureSeule, GOF_LectureEcriture,
                                               GOF_LectureEcritureExclusive,
                                               GOF_LectureSeuleExclusive};

// The span borrows the string's bytes. In a call such as Remplacer(Octets("après")) the temporary
// string lives until the full expression ends, so the span must not be kept beyond it.
std::span<const uint8_t> Octets(const std::string& ATexte) {
  return std::span(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size());
}

std::string Texte(const TBytes& AOctets) { return std::string(AOctets.begin(), AOctets.end()); }

class FichierReseau : public TEssaiDossierFichiers {
 protected:
  // The object is a temporary, destroyed at the end of its statement, so a successful try leaves
  // nothing held for the next one. Only EFOpenError counts as a refusal.
  bool Ouvrable(TypeModeOuvertureFichier AMode) {
    try {
      TFichierReseau(Chemin("base"), AMode, false, false, false);
      return true;
    } catch (const EFOpenError&) {
      return false;
    }
  }
};

// Which second opener each holder lets in, from the modes' access and sharing: rows the holder,
// columns the opener, in the order of kModes.
TEST_F(FichierReseau, ASecondProcessOpensOnlyInTheModesTheHolderShares) {
  // The table is symmetric, so it does not matter which side came first. One writer and plain
  // readers coexist (row 1, column 2 and row 2, column 1), two writers do not (row 2, column 2),
  // and row and column 3 refuse everything.
  constexpr bool kCompatibles[5][5] = {{true, true, false, false, true},
                                       {true, true, true, false, true},
                                       {false, true, false, false, false},
                                       {false, false, false, false, false},
                                       {true, true, false, false, true}};
  Ecrire("base", "contenu");
  for (size_t detenteur = 0; detenteur < 5; ++detenteur) {
    std::string reponse;
    // The holder belongs to one turn of the loop and ends with it, before the next mode is tried.
    const auto enfant = Tenir(Chemin("base"), static_cast<int>(kModes[detenteur]), reponse);
    ASSERT_EQ(reponse, "ouvert");
    for (size_t ouvreur = 0; ouvreur < 5; ++ouvreur)
      EXPECT_EQ(Ouvrable(kModes[ouvreur]), kCompatibles[detenteur][ouvreur])
          << "holder " << detenteur << ", opener " << ouvreur;
  }
  EXPECT_TRUE(Ouvrable(GOF_LectureEcritureExclusive)) << "the holders' locks went with them";
}

TEST_F(FichierReseau, AWriterKeepsItsLocksAcrossItsOwnSave) {
  Ecrire("base", "avant");
  std::string reponse;
  const auto enfant = Tenir(Chemin("base"), static_cast<int>(GOF_LectureEcriture), reponse, true);
  ASSERT_EQ(reponse, "ouvert");
  // Waiting for this second line puts the tries below after the replacement; a missing line
  // becomes "" and fails the assertion.
  ASSERT_EQ(enfant->LireLigne(10000).value_or(""), "remplace");
  EXPECT_EQ(Lire("base"), "remplace");
  // These three answers are row 2 of the compatibility table, unchanged although the content was
  // replaced.
  EXPECT_FALSE(Ouvrable(GOF_LectureEcriture));
  EXPECT_FALSE(Ouvrable(GOF_LectureSeuleExclusive));
  EXPECT_TRUE(Ouvrable(GOF_LectureSeule));
}

TEST_F(FichierReseau, ReplacingAFileAnotherProcessHoldsIsRefusedAndChangesNothing) {
  Ecrire("base", "avant");
  std::string reponse;
  const auto enfant = Tenir(Chemin("base"), static_cast<int>(GOF_LectureSeule), reponse);
  ASSERT_EQ(reponse, "ouvert");
  // A plain writer would be let in beside this reader, so the refusal comes from asking to replace
  // the file. The extra parentheses keep the constructor's commas from splitting the macro's
  // arguments.
  EXPECT_RAISES_MESSAGE((TFichierReseau(Chemin("base"), GOF_LectureEcriture, true, true, false)),
                        EFCreateError, Format(kMessageCreationFichier, {Chemin("base")}));
  EXPECT_EQ(Lire("base"), "avant");
}

TEST_F(FichierReseau, AMissingFileIsCreatedWithItsFoldersOnlyWhenAsked) {
  const String chemin = Chemin("a/b/base");
  EXPECT_RAISES_MESSAGE((TFichierReseau(chemin, GOF_LectureEcriture, false, false, false)),
                        EFCreateError, Format(kMessageCreationFichier, {chemin}));
  // The same path and mode now succeed because the third argument is true; a and a/b are made on
  // the way.
  TFichierReseau fichier(chemin, GOF_LectureEcriture, true, false, false);
  EXPECT_EQ(Lire("a/b/base"), "");
  EXPECT_TRUE(fichier.Valide());
}

TEST_F(FichierReseau, AFolderOthersMayWriteIsRefused) {
  Ecrire("base", "contenu");
  chmod(FDossier.c_str(), 0777);
  EXPECT_FALSE(Ouvrable(GOF_LectureSeule));
  // No lock file appears, so the folder is refused before anything is created in it.
  EXPECT_FALSE(std::filesystem::exists(FDossier / "base.lock-r"));
}

TEST_F(FichierReseau, AnOpenThatKeepsFailingIsTriedThreeTimesMore200MsApart) {
  Ecrire("base", "contenu");
  THorlogeManuelle horloge(0, 0);
  TSubstitutionHorloge substitution(horloge);
  // The holder is in this same process: two objects of one process must exclude each other as
  // well.
  TFichierReseau detenteur(Chemin("base"), GOF_LectureEcriture, false, false, false);
  EXPECT_THROW(TFichierReseau(Chemin("base"), GOF_LectureEcriture, false, false, true),
               EFOpenError);
  // One attempt and three retries make four attempts with a 200 ms sleep before each retry,
  // recorded by the manual clock.
  EXPECT_EQ(horloge.Sommeils(), (std::vector<int64_t>{200, 200, 200}));
  EXPECT_THROW(TFichierReseau(Chemin("base"), GOF_LectureEcriture, false, false, false),
               EFOpenError);
  EXPECT_EQ(horloge.Sommeils().size(), 3u) << "no retry without the flag";
}

// What a killed save left goes when a writer opens the file (the next start of its owner), or at
// its next save; a reader leaves it, since a writer may be saving.
TEST_F(FichierReseau, AWriterRemovesWhatAKilledSaveLeftAndASaveReplacesTheWholeFile) {
  Ecrire("base", "avant");
  // The suffix has six characters here and five in .base.autre; only the first is taken for the
  // remains of a save.
  Ecrire(".base.Ab12Cd", "reste d'une sauvegarde tuée");
  Ecrire(".base.autre", "pas une sauvegarde");
  { TFichierReseau lecteur(Chemin("base"), GOF_LectureSeule, false, false, false); }
  EXPECT_TRUE(Noms().contains(".base.Ab12Cd"));
  TFichierReseau fichier(Chemin("base"), GOF_LectureEcriture, false, false, false);
  EXPECT_FALSE(Noms().contains(".base.Ab12Cd"));
  Ecrire(".base.Xy34Zw", "reste d'une sauvegarde tuée depuis");
  ASSERT_EQ(fichier.Remplacer(Octets("après")), 0u);
  EXPECT_EQ(Lire("base"), "après");
  EXPECT_TRUE(fichier.Valide());
  // The object that saved now reads the new content, without being opened again.
  EXPECT_EQ(Texte(fichier.Contenu()), "après");
  EXPECT_EQ(Noms(), (std::set<std::string>{"base", "base.lock-r", "base.lock-w", ".base.autre"}));
}

TEST_F(FichierReseau, AFailedSaveLeavesTheOldFileOpenWholeAndNoTemporary) {
  using Genre = TAppelsEnEchec::Genre;
  Ecrire("base", "avant");
  TFichierReseau fichier(Chemin("base"), GOF_LectureEcriture, false, false, false);
  const std::set<std::string> noms = Noms();
  // The cases follow the steps of a save: write, synchronise, rename. All use the same open
  // object, so each failure must leave it fit for the next.
  for (auto [genre, code] :
       {std::pair{Genre::Ecriture, ENOSPC}, std::pair{Genre::Ecriture, EIO},
        std::pair{Genre::Synchronisation, EIO}, std::pair{Genre::Renommage, EIO}}) {
    SCOPED_TRACE(static_cast<int>(genre));
    TAppelsEnEchec echec(genre, code);
    IAppelsRemplacementFichier* precedents = DefinirAppelsRemplacementFichier(&echec);
    EXPECT_EQ(fichier.Remplacer(Octets("après")), CodeErreurDepuisErrno(code));
    // Put back before the turn ends, since echec is local and the installed pointer would outlive
    // it.
    DefinirAppelsRemplacementFichier(precedents);
    EXPECT_EQ(Lire("base"), "avant");
    EXPECT_EQ(Noms(), noms);
    EXPECT_TRUE(fichier.Valide());
    EXPECT_EQ(Texte(fichier.Contenu()), "avant");
  }
  EXPECT_EQ(fichier.Remplacer(Octets("après")), 0u);
}

TEST_F(FichierReseau, AReaderNeverReplacesTheFile) {
  Ecrire("base", "avant");
  for (TypeModeOuvertureFichier mode : {GOF_LectureSeule, GOF_LectureSeuleExclusive, GOF_Aucun}) {
    TFichierReseau fichier(Chemin("base"), mode, false, false, false);
    // The refusal comes back as a code, not as an exception.
    EXPECT_EQ(fichier.Remplacer(Octets("après")), CodesErreur::AccesRefuse);
  }
  EXPECT_EQ(Lire("base"), "avant");
}

TEST_F(FichierReseau, AnOpenFileIsValidWhileItsPathNamesIt) {
  Ecrire("base", "contenu");
  TFichierReseau fichier(Chemin("base"), GOF_LectureSeule, false, false, false);
  EXPECT_TRUE(fichier.Valide());
  Ecrire("autre", "autre");
  // The object keeps the old file open while the path now names another one, which is what makes
  // it invalid.
  std::filesystem::rename(FDossier / "autre", FDossier / "base");
  EXPECT_FALSE(fichier.Valide());
  std::filesystem::remove(FDossier / "base");
  EXPECT_FALSE(fichier.Valide());
  TFluxMemoire memoire;
  EXPECT_FALSE(TFichierReseau(memoire).Valide());
}

}  // namespace
