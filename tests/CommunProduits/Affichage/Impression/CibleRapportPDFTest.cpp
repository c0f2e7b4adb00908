/*
 * Launches a real report into the PDF file target and judges the result from outside: the names in
 * the folder, and what qpdf, pdfinfo and pdftoppm say of the files. The fixture starts from an
 * emptied folder with the save dialog switched off; a test adds sources, adjusts the target's
 * options and calls Rapport.Lancer(). Where the dialog is wanted, its answer is queued before the
 * launch. The last test swaps the file calls for failing ones and registers a journal, and undoes
 * both before checking anything.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportPDF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/DossiersUtilisateur.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SortieCommande.h"

namespace fs = std::filesystem;

namespace {

String Chemin(const fs::path& AChemin) { return DepuisUtf8(AChemin.string()); }

// Read in binary so the bytes compare unchanged. A file that cannot be opened gives an empty
// string.
std::string Contenu(const fs::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(fichier), {}};
}

// The renaming of a PDF over its final name fails, as a file held by another program would make it;
// other files (the operations journal) are written.
class TPannesRenommagePdf final : public IAppelsRemplacementFichier {
 public:
  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    return write(ADescripteur, ATampon, ATaille);
  }
  int Synchroniser(int ADescripteur) override { return fsync(ADescripteur); }
  int Renommer(const char* AAncien, const char* ANouveau) override {
    // Looks at the new name, not the old one, so only the step that puts a PDF in its final place
    // fails.
    if (!std::string_view(ANouveau).ends_with(".pdf")) return rename(AAncien, ANouveau);
    // Fails the way rename does, with errno set and -1 returned, so the caller takes its ordinary
    // error path.
    errno = EACCES;
    return -1;
  }
};

// A report of two short lines per source, for the PDF file target writing into Dossier without a
// dialog, job "Bulletins".
class CibleRapportPDFTest : public TEtapesModalesEssai {
 protected:
  CibleRapportPDFTest() {
    // Files left by an earlier run would otherwise appear in the folder listings the tests compare
    // exactly.
    fs::remove_all(FRacine);
    fs::create_directories(FDossier);
    ListerImprimantesEssai(false, "cible-pdf");
    OptionsPageNue(Rapport.Options());
    Rapport.Options().NomDuJob = u"Bulletins";
    Cible = &InstallerCibleEssai<TCibleRapportPDF>(Rapport, impCiblePDF);
    // Without this the launch would open a modal dialog, and a test that queued no answer would
    // have nothing to close it.
    Options().ConfirmationRepertoire = false;
    Options().Repertoire = Chemin(FDossier);
    TParametresImprimableEssai parametres;
    parametres.NombreLignes = 2;
    parametres.HauteurLigne = 400;
    CreerImprimableEssai(Rapport, parametres);
  }

  // The options of the target, distinct from Rapport.Options(), which holds the job name.
  TOptionsCiblePDF& Options() { return Cible->OptionsPDF(); }
  void Sources(const std::vector<String>& ANoms) {
    for (const String& nom : ANoms) Rapport.AjouterSourceImprimable(CreerSourceEssai(nom));
  }
  // The names of the files in AFolder.
  static std::set<std::string> Fichiers(const fs::path& ADossier) {
    // Direct entries only, but folders count as well: that is how the root is found to hold just
    // "dossier".
    std::set<std::string> noms;
    for (const fs::directory_entry& entree : fs::directory_iterator(ADossier))
      noms.insert(entree.path().filename().string());
    return noms;
  }
  // A step that answers the save dialog: the name it proposes kept, or cancelled.
  void RepondreDialogue(bool AAccepter) {
    // Queue this before Lancer, which does not return while the dialog is open. The proposed
    // folder is noted before the dialog closes, on a cancel too.
    Plus([this, AAccepter] {
      auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialogue, nullptr);
      FDossierPropose = dialogue->directory().absolutePath().toStdString();
      // The cast is needed because accept is protected in QFileDialog but public in QDialog.
      if (AAccepter)
        static_cast<QDialog*>(dialogue)->accept();
      else
        dialogue->reject();
    });
  }

  fs::path FRacine = RacineTests() / "cible-pdf";
  // Built from FRacine, so it must stay declared after it.
  fs::path FDossier = FRacine / "dossier";
  std::string FDossierPropose;
  TRapport Rapport;
  TCibleRapportPDF* Cible = nullptr;
};

TEST_F(CibleRapportPDFTest, FileNamesStayInTheFolder) {
  struct TCas {
    const char* Nom;
    String Job;
    bool UnDocumentParRessource;
    std::vector<String> Documents;
    std::set<std::string> Fichiers;
  };
  // The job name and "_" go in front unless the document already starts with the job: "Dupont"
  // becomes "Bulletins_Dupont", "Bulletins Dupont" stays. Accents are dropped, and so are
  // characters such as "/", ":" or "?", so "a/../b" gives "a..b". Names with nothing usable left,
  // like ".." and "?*|", become DocumentSansNom, which is why six documents give five names here.
  const TCas cas[] = {
      {"par destinataire",
       u"Bulletins",
       true,
       {u"Bulletins Dupont", u"Dupont", u"Élève Noël", u"a/../b", u"..", u"?*|"},
       {"Bulletins Dupont.pdf", "Bulletins_Dupont.pdf", "Bulletins_Eleve Noel.pdf",
        "Bulletins_a..b.pdf", "Bulletins_DocumentSansNom.pdf"}},
      {"sans job", u"", true, {u"Dupont", u"/"}, {"Dupont.pdf", "DocumentSansNom.pdf"}},
      {"job fait nom de fichier",
       u"../Bulletins: 3e",
       true,
       {u"Dupont"},
       {"..Bulletins 3e_Dupont.pdf"}},
      {"un seul document", u"Bulletins", false, {u"Dupont", u"Martin"}, {"Bulletins.pdf"}},
  };
  for (const TCas& c : cas) {
    fs::remove_all(FRacine);
    fs::create_directories(FDossier);
    // The report keeps its sources from one launch to the next; without this each case would also
    // print the documents of the previous ones.
    Rapport.ViderSourcesImprimable();
    Rapport.Options().NomDuJob = c.Job;
    Options().UnDocumentParRessource = c.UnDocumentParRessource;
    Sources(c.Documents);
    EXPECT_TRUE(Rapport.Lancer()) << c.Nom;
    EXPECT_EQ(Fichiers(FDossier), c.Fichiers) << c.Nom;
    // Nothing beside the folder, no file left half-written.
    EXPECT_EQ(Fichiers(FRacine), std::set<std::string>{"dossier"}) << c.Nom;
    // The export object must be gone once the run is over.
    EXPECT_EQ(Cible->GetExport(), nullptr) << c.Nom;
  }
  // Uses the file left by the last case of the table, so "un seul document" has to stay last.
  const fs::path unSeul = FDossier / "Bulletins.pdf";
  EXPECT_NE(SortieCommande("qpdf --check '" + unSeul.string() + "' 2>&1")
                .find("No syntax or stream encoding errors"),
            std::string::npos);
  // The one document holds both recipients' pages.
  EXPECT_NE(SortieCommande("pdfinfo '" + unSeul.string() + "'").find("Pages:           2"),
            std::string::npos);
}

TEST_F(CibleRapportPDFTest, TheSaveDialogProposesTheJobAndACancelWritesNothing) {
  Options().ConfirmationRepertoire = true;
  Options().UnDocumentParRessource = true;
  Sources({u"Bulletins Dupont", u"Dupont"});
  const fs::path ailleurs = FRacine / "ailleurs";
  // This folder does not exist yet, which lets the test see that a cancel leaves no trace of it.
  Options().Repertoire = Chemin(ailleurs);

  RepondreDialogue(false);
  EXPECT_FALSE(Rapport.Lancer());
  // Shows that the dialog really opened and got its answer, so the false result comes from the
  // cancel.
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(Fichiers(FDossier).empty());
  EXPECT_EQ(Rapport.GetNumeroDernierePage(), 0);
  // The folder made for the dialog went again; the setting stays.
  EXPECT_FALSE(fs::exists(ailleurs));
  EXPECT_EQ(Options().Repertoire, Chemin(ailleurs));

  Options().Repertoire = Chemin(FDossier);
  // One answer serves both documents: a single step is queued, and two files are written.
  RepondreDialogue(true);
  EXPECT_TRUE(Rapport.Lancer());
  EXPECT_EQ(FDossierPropose, FDossier.string());
  EXPECT_EQ(Fichiers(FDossier),
            (std::set<std::string>{"Bulletins Dupont.pdf", "Bulletins_Dupont.pdf"}));
  EXPECT_EQ(Options().Repertoire, Chemin(FDossier));
}

TEST_F(CibleRapportPDFTest, WithoutFolderTheUsersDocuments) {
  // An empty folder setting falls back to the user's documents folder. No source is added, and the
  // file bears the job name alone.
  Options().Repertoire.clear();
  const fs::path documents = EnUtf8(DossierDocumentsUtilisateur());
  fs::create_directories(documents);
  EXPECT_TRUE(Rapport.Lancer());
  EXPECT_TRUE(fs::exists(documents / "Bulletins.pdf"));
  // The fixture's cleaning covers FRacine only; a file left here could satisfy the check of a
  // later run that wrote nothing.
  fs::remove(documents / "Bulletins.pdf");
}

TEST_F(CibleRapportPDFTest, AProtectedFileOpensOnlyWithItsUserPassword) {
  Options().PDFProtegeParMdp = true;
  Options().PDFMotDePasse = u"secret";
  EXPECT_TRUE(Rapport.Lancer());
  const std::string pdf = (FDossier / "Bulletins.pdf").string();
  // qpdf reports the missing password on its error output, hence the 2>&1.
  const std::string sansMotDePasse = SortieCommande("qpdf --show-encryption '" + pdf + "' 2>&1");
  EXPECT_NE(sansMotDePasse.find("Incorrect password supplied"), std::string::npos)
      << sansMotDePasse;
  // The user password opens the file without lifting its restrictions, so changes are still listed
  // as not allowed.
  EXPECT_NE(SortieCommande("qpdf --show-encryption --password=secret '" + pdf + "' 2>&1")
                .find("modify anything: not allowed"),
            std::string::npos);
  // A prefix rather than a file name: pdftoppm adds ".png" itself, giving "protege-sans.png" for
  // the try without password and "protege.png" for the one with it.
  const fs::path image = DossierCaptures() / "cible-pdf" / "protege";
  fs::create_directories(image.parent_path());
  EXPECT_NE(SortieCommande("pdftoppm -png -r 50 -singlefile '" + pdf + "' '" + image.string() +
                           "-sans' 2>&1"),
            "");
  EXPECT_FALSE(fs::exists(image.string() + "-sans.png"));
  SortieCommande("pdftoppm -upw secret -png -r 50 -singlefile '" + pdf + "' '" + image.string() +
                 "'");
  EXPECT_TRUE(fs::exists(image.string() + ".png"));
}

TEST_F(CibleRapportPDFTest, OpeningTheFileAndTheFolderGoesToTheDesktop) {
  TBureauEssai bureau;
  Options().OuvertureFichier = true;
  EXPECT_TRUE(Rapport.Lancer());
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
            std::vector<std::string>{(FDossier / "Bulletins.pdf").string()});
  Options().OuvertureFichier = false;
  Options().OuvertureDossier = true;
  EXPECT_TRUE(Rapport.Lancer());
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{FDossier.string()});
}

TEST_F(CibleRapportPDFTest, AFailedWritingKeepsTheFormerFileAndIsReported) {
  const fs::path ancien = FDossier / "Bulletins.pdf";
  // Recognisable content, compared at the end to show that the former file was not touched.
  std::ofstream(ancien, std::ios::binary) << "%PDF-1.4 l'ancien fichier";
  const fs::path dossierJournal = FRacine / "journal";
  fs::create_directories(dossierJournal);
  const IPtr<IAdminJournalEvenement> journal =
      CreerReference<IAdminJournalEvenement, TAdminServeurJournalEvenement>(Chemin(dossierJournal));
  // Registered as an extension so that the error of the run is written to a journal the test can
  // read.
  TSingletonDictionnaireExtensions::AjouterExtension(IAdminJournalEvenement::IID, journal);
  TEnregistrementMessagesEssai messages;
  // Opening is requested on purpose: the end of the test shows that a failed writing cancels it.
  Options().OuvertureFichier = true;
  TBureauEssai bureau;

  TPannesRenommagePdf pannes;
  // Returns the calls in force until now. They must be put back before pannes, a local object,
  // goes out of scope.
  IAppelsRemplacementFichier* appels = DefinirAppelsRemplacementFichier(&pannes);
  // The result is only stored here and checked after the clean-up, so the ordinary calls and
  // extensions are back first.
  const bool resultat = Rapport.Lancer();
  DefinirAppelsRemplacementFichier(appels);
  TSingletonDictionnaireExtensions::SupprimerExtension(IAdminJournalEvenement::IID);

  EXPECT_FALSE(resultat);
  EXPECT_EQ(messages.Messages(),
            std::vector<std::string>{"Création de \"Bulletins.pdf\" impossible!|Vérifiez qu'il "
                                     "n'est pas déjà ouvert par un autre programme."});
  // The local reference keeps the journal usable after its extension has been removed.
  const std::string trace = Contenu(EnUtf8(journal->GetCheminFichier()));
  EXPECT_NE(trace.find("Erreur lors de la génération PDF : Le fichier PDF ne peut pas être écrit"),
            std::string::npos)
      << trace;
  // The new content takes the final name only by the rename, so its failure leaves the former
  // bytes in place. The folder listing then shows that no working file stays behind.
  EXPECT_EQ(Contenu(ancien), "%PDF-1.4 l'ancien fichier");
  EXPECT_EQ(Fichiers(FDossier), std::set<std::string>{"Bulletins.pdf"});
  // Nothing opened for a file that was not written.
  EXPECT_FALSE(fs::exists(TBureauEssai::Sortie()));
}

}  // namespace
