/*
 * Checks what becomes of the user-database file when a manager opens it: missing, readable,
 * unreadable or held by another manager. Gestion() gives a manager with its own pair, and
 * OuvrirFichier then answers 4 for a file created, 1 for one read, 2 for one copied and replaced,
 * 3 for one left as it was. The tests compare that code with the folder's contents and with the
 * traces gathered by one subscriber shared by the managers. The file stays in use until its
 * manager's pair is released.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "relay/utilisateurs/VerrouillageFichierUTI.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/Support/PannesRemplacementFichier.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string Contenu(const fs::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
}

// The manager's file operations on a user-database file of a temporary folder, the wall clock
// fixed at 2026-02-13 08:30:05 UTC (the backups' names in the zone of the process).
class FichierBaseUtilisateurs : public TEssaiNetBase {
 protected:
  FichierBaseUtilisateurs() {
    // Clears what an interrupted run may have left, since the tests count the files of this
    // folder.
    fs::remove_all(Dossier);
    fs::create_directories(Dossier);
  }
  ~FichierBaseUtilisateurs() override {
    // Releases the files before their folder is deleted.
    for (auto& gestion : Gestions) gestion->LibererBase();
    fs::remove_all(Dossier);
  }

  // A manager of the file with a new pair, its traces recorded.
  IPtr<TGestionBaseUtilisateurs> Gestion() {
    auto gestion = CreerReference<TGestionBaseUtilisateurs>(
        InformationApplicationEssai(),
        CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
            TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                           nullptr, nullptr, nullptr, Echangeur),
            TypeProduitMorvane::PKW_QOV, uint8_t{2}),
        nullptr);
    gestion->SetNomFichier(DepuisUtf8(Fichier.string()));
    gestion->CreerBase();
    // The subscriber hangs on the pair's own endpoint, so this must follow CreerBase and be done
    // again for a new pair.
    gestion->GetNetBaseUTI()->GetInterlocuteur()->GetAbonnes()->Ajouter(
        IPtr<IInterface>(Abonne->CommeInterface()));
    // Keeps the manager alive beyond expressions such as Gestion()->OuvrirFichier(...), and with
    // it its hold on the file.
    Gestions.push_back(gestion);
    return gestion;
  }
  std::vector<std::string> Sauvegardes() const {
    std::vector<std::string> noms;
    for (const auto& entree : fs::directory_iterator(Dossier))
      if (entree.path().extension() == ".xprofils") noms.push_back(entree.path().filename());
    // A directory is listed in no set order, and the tests compare the whole list.
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  std::string NomSauvegarde() const {
    // In this format nn stands for the minutes: a local time of 08:30:05 ends the name with
    // 083005.
    return EnUtf8(FormatDateTime(u"yyyymmddhhnnss",
                                 UTCMsEnDateTime(UTCMsEnHeureLocale(Horloge().UTCMs()), true)));
  }
  void EcrireIllisible() { std::ofstream(Fichier, std::ios::binary) << "pas une base"; }

  const fs::path Dossier = RacineTests() / "fichier-uti";
  const fs::path Fichier = Dossier / "Utilisateurs.profils";
  THorlogeManuelle HorlogeFixe{1000, 13'412'831'405'000};
  // Refers to HorlogeFixe, so it must stay declared after it.
  TSubstitutionHorloge Substitution{HorlogeFixe};
  IPtr<TEchangeurSecretEssai> Echangeur = CreerReference<TEchangeurSecretEssai>();
  IPtr<InterlocuteursEssai::TAbonneInterlocuteurEssai> Abonne =
      CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
  std::vector<IPtr<TGestionBaseUtilisateurs>> Gestions;
};

TEST_F(FichierBaseUtilisateurs, AMissingFileIsCreatedThenOpened) {
  EXPECT_EQ(Gestion()->OuvrirFichier(true, false, false), 4);
  EXPECT_TRUE(fs::exists(Fichier));
  // Without this release the second manager would find the file in use.
  Gestions.back()->LibererBase();
  EXPECT_EQ(Gestion()->OuvrirFichier(false, false, false), 1);
  EXPECT_TRUE(Gestions.back()->Enregistrer());
  EXPECT_TRUE(Sauvegardes().empty());
}

// An unreadable file is copied, byte for byte, under the date, shown, and replaced by a new base;
// a second failure in the same second keeps the first copy.
TEST_F(FichierBaseUtilisateurs, AnUnreadableFileIsBackedUpThenReplaced) {
  EcrireIllisible();
  EXPECT_EQ(Gestion()->OuvrirFichier(false, false, false), 2);
  const std::string premier = NomSauvegarde() + ".xprofils";
  ASSERT_EQ(Sauvegardes(), std::vector<std::string>{premier});
  EXPECT_EQ(Contenu(Dossier / premier), "pas une base");
  // The text stops at the opening bracket because the cause that follows is not fixed by the test;
  // rfind from position 0 checks that the trace begins this way.
  const std::string attendu = "Lecture de la base utilisateurs Utilisateurs.profils impossible (";
  ASSERT_FALSE(Abonne->Evenements.empty());
  EXPECT_EQ(Abonne->Evenements[0].rfind(attendu, 0), 0u) << Abonne->Evenements[0];
  EXPECT_NE(Abonne->Evenements[0].find(")\r\n\r\n"), std::string::npos);
  Gestions.back()->LibererBase();

  EcrireIllisible();
  EXPECT_EQ(Gestion()->OuvrirFichier(false, false, false), 2);
  // The clock has not moved, so the second copy needs the suffix -1. It sorts first because '-'
  // comes before '.'.
  EXPECT_EQ(Sauvegardes(), (std::vector<std::string>{NomSauvegarde() + "-1.xprofils", premier}));
}

// Without a whole copy, the unreadable file stays as it is.
TEST_F(FichierBaseUtilisateurs, AFailingBackupLeavesTheOriginal) {
  EcrireIllisible();
  TPannesRemplacement pannes(TPannesRemplacement::Genre::Synchronisation);
  IAppelsRemplacementFichier* precedents = DefinirAppelsRemplacementFichier(&pannes);
  const uint8_t resultat = Gestion()->OuvrirFichier(false, false, false);
  // pannes is local, so the previous calls are put back before anything can leave the test.
  DefinirAppelsRemplacementFichier(precedents);
  EXPECT_EQ(resultat, 3);
  EXPECT_EQ(Contenu(Fichier), "pas une base");
  // The copy that failed half-way must not stay behind under a backup's name.
  EXPECT_TRUE(Sauvegardes().empty());
}

TEST_F(FichierBaseUtilisateurs, AFileInUseIsNeitherBackedUpNorReplaced) {
  ASSERT_EQ(Gestion()->OuvrirFichier(false, false, false), 4);
  const std::string avant = Contenu(Fichier);
  // The first manager, still held in Gestions, keeps the file; this second one must change
  // nothing.
  EXPECT_EQ(Gestion()->OuvrirFichier(false, false, false), 3);
  EXPECT_EQ(Contenu(Fichier), avant);
  EXPECT_TRUE(Sauvegardes().empty());
  EXPECT_NE(std::find(Abonne->Evenements.begin(), Abonne->Evenements.end(),
                      "Le fichier Utilisateurs.profils est en cours d'utilisation."),
            Abonne->Evenements.end());
}

TEST_F(FichierBaseUtilisateurs, LockMessages) {
  const String fichier = DepuisUtf8(Fichier.string());
  // The file does not exist yet at this point; the same call gives another message once it does.
  EXPECT_EQ(TGestionnaireResultatVerrouillageFichierUTI::MessageEchec(fichier),
            u"Vous ne possédez pas les droits permettant d'écrire le fichier Utilisateurs.profils");
  EcrireIllisible();
  EXPECT_EQ(TGestionnaireResultatVerrouillageFichierUTI::MessageEchec(fichier),
            u"Le fichier Utilisateurs.profils est en cours d'utilisation.");
  // A link answers for its target.
  const fs::path lien = Dossier / "Lien.profils";
  fs::create_symlink(Fichier, lien);
  // Takes the write permission from the target, not from the link, while the message must still
  // name the link.
  fs::permissions(Fichier, fs::perms::owner_read | fs::perms::group_read);
  if (geteuid() != 0) {  // root writes anything
    EXPECT_EQ(TGestionnaireResultatVerrouillageFichierUTI::MessageEchec(DepuisUtf8(lien.string())),
              u"Le fichier Lien.profils est en lecture seule.");
  }
}

}  // namespace
