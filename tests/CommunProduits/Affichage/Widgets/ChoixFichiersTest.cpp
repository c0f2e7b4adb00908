/*
 * Runs the file dialogs of TKzDialogueFichiers, and the free functions beside them, on real files
 * below a folder of the tests' own. A test first queues a step with Repondre, then makes the call
 * that opens the dialog, because that call returns only once the dialog is closed. While the
 * dialog is up, the step copies what it shows into FVu, then accepts or cancels it. After the call
 * the test compares FVu, the arguments that were changed in place and the state of the disk.
 */
#include "CommunProduits/Affichage/Widgets/ChoixFichiers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/DossierSpecialEssai.h"
#include "tests/Support/RacineTests.h"

namespace fs = std::filesystem;

namespace {

// What the file dialog on screen showed.
struct TDialogueVu {
  std::string Titre;
  std::string Dossier;
  std::string Nom;
  std::string Suffixe;
  std::string Bouton;
  QStringList Filtres;
  // The layer's dialog when it had an owner: its default extension as given.
  std::optional<std::string> ExtensionDonnee;
};

class ChoixFichiersTest : public TEtapesModalesEssai {
 protected:
  ChoixFichiersTest() {
    // GoogleTest builds a new fixture for each test, so each one starts from an empty folder, even
    // after a run that stopped halfway.
    fs::remove_all(FRacine);
    fs::create_directories(FRacine);
  }
  ~ChoixFichiersTest() override {
    // Runs after tests that registered nothing and after the one that has already removed the
    // service, so that a service left by a failed assertion is not seen by the next test.
    TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  }

  // A step that reads the file dialog on screen, then chooses AChoix (its folder made first when
  // ACreerDossier, as a user would in the dialog) or cancels when AChoix is empty.
  void Repondre(const fs::path& AChoix, bool ACreerDossier = false, TComponent* AOwner = nullptr) {
    // The captures are copies because the step runs after Repondre has returned. AOwner is copied
    // as a bare pointer, so the owner must still exist when the dialog opens.
    Plus([this, AChoix, ACreerDossier, AOwner] {
      // The cast gives null when no modal widget is up or when it is of another type. ASSERT then
      // leaves this lambda only, not the test that queued it.
      auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialogue, nullptr);
      // The name field is looked up by object name among the dialog's children; when it is not
      // found, Nom is recorded as empty.
      auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      // The whole record is replaced, and the last {} clears ExtensionDonnee, so nothing remains
      // from an earlier dialog.
      FVu = {dialogue->windowTitle().toStdString(),
             dialogue->directory().absolutePath().toStdString(),
             nom ? nom->text().toStdString() : std::string(),
             dialogue->defaultSuffix().toStdString(),
             dialogue->labelText(QFileDialog::Accept).toStdString(),
             dialogue->nameFilters(),
             {}};
      // Without an owner the loop does not run and ExtensionDonnee stays unset. Should the owner
      // hold several dialogs, the last one found is kept.
      for (int32_t i = 0; AOwner && i < AOwner->GetComponentCount(); ++i)
        if (auto* d = dynamic_cast<TCustomFileDialog*>(AOwner->GetComponents(i)))
          FVu.ExtensionDonnee = EnUtf8(d->DefaultExtension);
      if (AChoix.empty()) return dialogue->reject();
      // Must come before selectFile, so that the folder exists when the file is chosen in it.
      if (ACreerDossier) fs::create_directories(AChoix.parent_path());
      dialogue->selectFile(QString::fromStdString(AChoix.string()));
      // accept is protected in QFileDialog but public in QDialog; the call is virtual, so
      // QFileDialog's own version still runs.
      static_cast<QDialog*>(dialogue)->accept();
    });
  }

  // The narrow string of the path is taken to be UTF-8.
  static String Chemin(const fs::path& AChemin) { return DepuisUtf8(AChemin.string()); }

  // Initialised before the constructor body, which empties this folder.
  fs::path FRacine = RacineTests() / "choix-fichiers";
  TDialogueVu FVu;
};

TEST_F(ChoixFichiersTest, FiltresOptionsEtComparaisonParComposants) {
  // The filter alternates names and masks. Its five pieces make two pairs, and the last name,
  // having no mask, is dropped.
  const std::vector<TFileTypeItem> types =
      TypesFichiersDepuisFiltre(u"Texte|*.txt;*.csv|Tous|*.*|Seul");
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].DisplayName, u"Texte");
  EXPECT_EQ(types[0].FileMask, u"*.txt;*.csv");
  EXPECT_EQ(types[1].FileMask, u"*.*");

  // ofHideReadOnly and ofEnableSizing have no counterpart in the result, which holds the overwrite
  // flag alone.
  EXPECT_EQ(OptionsDialogueFichiers(ofHideReadOnly | ofEnableSizing | ofOverwritePrompt),
            fdoOverWritePrompt);
  EXPECT_EQ(OptionsDialogueFichiers(ofExtensionDifferent | ofAllowMultiSelect | ofForceShowHidden),
            fdoStrictFileTypes | fdoAllowMultiSelect | fdoForceShowHidden);

  struct Cas {
    const char16_t* Chemin;
    const char16_t* Dossier;
    bool Dedans;
  };
  // Paths compare by whole components: /a/bc begins with the text /a/b yet is not inside it. A
  // folder contains itself, a trailing slash changes nothing, and an empty path on either side
  // gives false.
  for (const Cas& c :
       {Cas{u"/a/b", u"/a/b", true}, Cas{u"/a/b/c", u"/a/b/", true}, Cas{u"/a/bc", u"/a/b", false},
        Cas{u"/a", u"/a/b", false}, Cas{u"", u"/a/b", false}, Cas{u"/a/b", u"", false}})
    EXPECT_EQ(CheminDansDossier(c.Chemin, c.Dossier), c.Dedans) << EnUtf8(c.Chemin);
}

TEST_F(ChoixFichiersTest, LesChoixDonnentExtensionDossierEtFichiersAuDialogue) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  const fs::path existant = FRacine / "pieces" / "a.txt";
  fs::create_directories(existant.parent_path());
  std::ofstream(existant) << "a";

  TStringList fichiers;
  // This file is never written to disk; only its folder matters, as the place where the dialog is
  // expected to open.
  fichiers.Add(Chemin(FRacine / "pieces" / "ancien.txt"));
  Repondre(existant, false, fiche);
  ASSERT_TRUE(TKzDialogueFichiers::ChoisirFichiers(fichiers, u"Texte|*.txt|Tous|*.*", u".txt",
                                                   Chemin(FRacine), u"Pièces jointes", u"Joindre",
                                                   ofFileMustExist, fiche));
  EXPECT_EQ(FVu.ExtensionDonnee, ".txt");
  // The folder of the file already in the list wins over the FRacine passed to the call.
  EXPECT_EQ(FVu.Dossier, (FRacine / "pieces").string());
  EXPECT_EQ(FVu.Titre, "Pièces jointes");
  EXPECT_EQ(FVu.Bouton, "Joindre");
  EXPECT_EQ(FVu.Filtres,
            (QStringList{QStringLiteral("Texte (*.txt)"), QStringLiteral("Tous (*.*)")}));
  // The choice replaces the former entry instead of being added after it.
  ASSERT_EQ(fichiers.GetCount(), 1);
  EXPECT_EQ(fichiers.Get(0), Chemin(existant));

  // Cancelled: the list stays.
  Repondre({});
  EXPECT_FALSE(TKzDialogueFichiers::ChoisirFichiers(fichiers, u"", u"", u"", u"", u"", 0, nullptr));
  EXPECT_EQ(fichiers.Get(0), Chemin(existant));

  String nom = Chemin(FRacine / "sorties" / "rapport.csv");
  fs::create_directories(FRacine / "sorties");
  Repondre(FRacine / "sorties" / "final.pdf", false, fiche);
  ASSERT_TRUE(TKzDialogueFichiers::ChoisirFichierPourSauvegarde(
      nom, u"PDF|*.pdf", u".pdf", Chemin(FRacine), u"", u"", 0, fiche));
  // Passed as ".pdf" but handed to the dialog without its dot, whereas the opening dialog above
  // received ".txt" unchanged.
  EXPECT_EQ(FVu.ExtensionDonnee, "pdf");
  EXPECT_EQ(FVu.Dossier, (FRacine / "sorties").string());
  EXPECT_EQ(FVu.Nom, "rapport.csv");
  EXPECT_EQ(nom, Chemin(FRacine / "sorties" / "final.pdf"));
}

// The save-as flow: the folder prepared for the dialog stays only when the file chosen lies in
// it; a folder that was there already is never removed.
TEST_F(ChoixFichiersTest, EnregistrerSousRangeLeDossierSelonLeChoix) {
  // cVoisin picks a file in "pdfs", whose name begins like the prepared "pdf"; a plain comparison
  // of text would take it for a file inside.
  enum Choix { cAnnuler, cDedans, cDessous, cVoisin };
  struct Cas {
    const char* Nom;
    bool Existant;
    Choix Reponse;
    bool Resultat;
    bool DossierReste;
    fs::path Sortie;  // relative to the root; empty: none
  };
  const Cas cas[] = {
      {"absent, annulé", false, cAnnuler, false, false, {}},
      {"absent, dedans", false, cDedans, true, true, "pdf"},
      {"absent, dessous", false, cDessous, true, true, "pdf/2026"},
      {"absent, voisin au même début", false, cVoisin, true, false, "pdfs"},
      {"existant, annulé", true, cAnnuler, false, true, {}},
      {"existant, voisin", true, cVoisin, true, true, "pdfs"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case rebuilds the tree. "pdfs" is always made because the neighbour case chooses a file
    // there without creating the folder; "pdf" is made only for the cases where it exists
    // beforehand.
    fs::remove_all(FRacine);
    fs::create_directories(FRacine / "pdfs");
    if (c.Existant) fs::create_directories(FRacine / "pdf");
    const fs::path vise = FRacine / "pdf";
    // The last branch, cAnnuler, gives an empty path, which Repondre takes as a cancel.
    const fs::path choix = c.Reponse == cDedans    ? vise / "Bulletin.pdf"
                           : c.Reponse == cDessous ? vise / "2026" / "Bulletin.pdf"
                           : c.Reponse == cVoisin  ? FRacine / "pdfs" / "Bulletin.pdf"
                                                   : fs::path();
    Repondre(choix, c.Reponse == cDessous);
    // Both strings are changed by the call, so they are set again for each case.
    String dossier = Chemin(vise);
    String nom = u"Bulletin";
    EXPECT_EQ(TKzDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, true, u"pdf", u"pdf"),
              c.Resultat);
    // The dialog shows "pdf" even in the cases where it was absent, so the call has made it before
    // opening; the next check tells whether it was removed afterwards.
    EXPECT_EQ(FVu.Dossier, vise.string());
    EXPECT_EQ(fs::exists(vise), c.DossierReste);
    // A cancel empties the folder; a choice sets it to the folder of the chosen file, such as
    // "pdf/2026" below the root.
    EXPECT_EQ(dossier, c.Sortie.empty() ? String() : Chemin(FRacine / c.Sortie));
    if (c.Resultat) {
      // The name comes back as a full path without its extension: choosing "pdf/Bulletin.pdf"
      // gives "pdf/Bulletin" below the root.
      EXPECT_EQ(nom, Chemin(choix.parent_path() / "Bulletin"));
    }
  }
}

TEST_F(ChoixFichiersTest, EnregistrerSousMontreUnNomSansSeparateursEtLeFiltreDuType) {
  String dossier = Chemin(FRacine);
  String nom = u"Relevé 2026/03: classe";
  Repondre({});
  EXPECT_FALSE(TKzDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, true, u"pdf", u"pdf"));
  // The accent is replaced by its plain letter, the slash and the colon are removed, and the
  // blanks stay.
  EXPECT_EQ(FVu.Nom, "Releve 202603 classe");
  EXPECT_EQ(FVu.Titre, "Enregistrer les fichiers *pdf sous :");
  EXPECT_EQ(FVu.Filtres, QStringList{QStringLiteral("Fichiers PDF (*pdf)")});
  EXPECT_EQ(FVu.Suffixe, "pdf");
  // The cancel empties the variable, but the folder itself existed before the call and stays on
  // disk.
  EXPECT_TRUE(dossier.empty());
  EXPECT_TRUE(fs::exists(FRacine));
}

// A folder that cannot be made (under a file) gives way to the application's folder for the
// type, itself removed when the user cancels; without that service the flow answers False.
TEST_F(ChoixFichiersTest, UnDossierImpossibleCedeLaPlaceAuDossierDeLApplication) {
  // A plain file stands where a parent folder would be needed, so nothing can be created below it.
  std::ofstream(FRacine / "fichier") << "x";
  const fs::path repli = FRacine / "application" / "pdf";
  // This reference is kept beside the registered one so that the test can read SousDossier after
  // the call.
  auto service = CreerReference<TDossierTemporaireEssai>(Chemin(repli));
  TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID,
                                                     IPtr<IDossierSpecial>(service));
  String dossier = Chemin(FRacine / "fichier" / "pdf");
  String nom = u"Bulletin";
  Repondre({});
  EXPECT_FALSE(TKzDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, u"pdf", u"pdf"));
  EXPECT_EQ(FVu.Dossier, repli.string());
  EXPECT_EQ(service->SousDossier, u"pdf");
  EXPECT_FALSE(fs::exists(repli));
  EXPECT_TRUE(dossier.empty());

  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  // Set again because the cancelled call emptied it. No step is queued this time: the call must
  // answer without opening a dialog.
  dossier = Chemin(FRacine / "fichier" / "pdf");
  EXPECT_FALSE(TKzDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, u"pdf", u"pdf"));
  EXPECT_TRUE(EtapesFinies());
}

TEST_F(ChoixFichiersTest, SuppressionEtExplorateur) {
  const fs::path fichier = FRacine / "vieux.pdf";
  std::ofstream(fichier) << "x";
  EXPECT_TRUE(TKzDialogueFichiers::SupprimerFichierExistant(Chemin(fichier)));
  EXPECT_FALSE(fs::exists(fichier));
  // Deleting a file that is no longer there answers false.
  EXPECT_FALSE(TKzDialogueFichiers::SupprimerFichierExistant(Chemin(fichier)));

  TBureauEssai bureau;
  // The blanks, the semicolon and the $(...) would be split or expanded by a shell; the whole name
  // must arrive as one unchanged argument.
  const fs::path dossier = FRacine / "dossier avec blancs; et $(rien)";
  fs::create_directories(dossier);
  TKzDialogueFichiers::OuvertureExplorateur(Chemin(dossier));
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{dossier.string()});
}

}  // namespace
