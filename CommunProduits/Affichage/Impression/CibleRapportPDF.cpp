/*
 * Drives the writing of a report to PDF files, from the choice of the path to the opening of the
 * result. Lancer settles the path first, then makes sure the pages exist, creates the exporter and
 * runs GenererPDF once for the single document or once per document. The exporter is shared state:
 * SetFilename must precede each GenererPDF, and a local guard frees it when Lancer ends.
 * TraiterErreur reads the same exporter to name the file that failed.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportPDF.h"

#include <utility>

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Widgets/ChoixFichiers.h"
#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/DossiersUtilisateur.h"

namespace {

constexpr char16_t kExtensionPdf[] = u".pdf";
constexpr char16_t kCategorieTrace[] = u"TRACE";
constexpr int32_t kStatutEchec = 2;

// Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
StringView NomSansDossier(StringView AChemin) { return AChemin.substr(AChemin.rfind(u'/') + 1); }

// The search restarts from the beginning after each removal, so an occurrence formed by joining
// the two sides goes too: "aabb" without "ab" ends empty. AMotif must not be empty, since an empty
// motif is found forever; NomFichierDocument checks this before calling.
String SansOccurrences(String ATexte, StringView AMotif) {
  for (size_t position; (position = ATexte.find(AMotif)) != String::npos;)
    ATexte.erase(position, AMotif.size());
  return ATexte;
}

// Frees the exporter however Lancer ends.
struct TLiberationExport {
  TCibleRapportGenerationPDF& Cible;
  ~TLiberationExport() { Cible.LibererExport(); }
};

}  // namespace

TCibleRapportPDF::TCibleRapportPDF(TRapport& ARapport, std::unique_ptr<TOptionsCiblePDF> AOptions)
    : TCibleRapportGenerationPDF(ARapport, std::move(AOptions)) {}

TCibleRapportPDF::TCibleRapportPDF(TRapport& ARapport, std::unique_ptr<TOptionsCibleImage> AOptions)
    : TCibleRapportGenerationPDF(ARapport, std::move(AOptions)) {}

void TCibleRapportPDF::CreerExport(bool AAvecFichier) {
  // The inherited method must run first: it makes the exporter that GetExport returns on the next
  // line.
  TCibleRapportGenerationPDF::CreerExport(AAvecFichier);
  GetExport()->SetAvecFichier(AAvecFichier);
}

bool TCibleRapportPDF::TraiterErreur(const Exception& AErreur) {
  // Other exceptions are left to the caller, with no message and no journal entry.
  if (!dynamic_cast<const PDFException*>(&AErreur)) return false;
  // The exporter may not exist yet; the title then shows an empty name and the message is the
  // general one.
  const TPDFVesk* exportPdf = GetExport();
  const bool avecFichier = exportPdf && exportPdf->GetAvecFichier();
  const String titre = String(u"Création de") + u" \"" +
                       String(NomSansDossier(exportPdf ? exportPdf->GetFilename() : String())) +
                       u"\" " + u"impossible" + u"!";
  ErreurSimpleAvecTitre(avecFichier
                            ? u"Vérifiez qu'il n'est pas déjà ouvert par un autre programme."
                            : u"Une erreur est survenue pendant la génération",
                        titre);
  if (const IPtr<IAdminJournalEvenement> journal = ServiceEnregistre<IAdminJournalEvenement>(true))
    journal->AjouterEvenement({kCategorieTrace}, kStatutEchec,
                              u"Erreur lors de la génération PDF : " + AErreur.Message());
  return true;
}

String TCibleRapportPDF::NomFichierDocument(StringView AChemin, StringView AJob,
                                            const TDocument& ADocument) {
  const String nomDocument = ADocument.NomEnAscii();
  const StringView nomChoisi = NomSansDossier(AChemin);
  String chemin(AChemin);
  // For job "Job" and document "Job_12", the path "docs/Job" gives "docs/Job_12" rather than
  // repeating the job's name. With the path "docs/Lettres" the result is "docs/Lettres_Job_12",
  // and with "docs/" no underscore is added.
  if (!AJob.empty() && nomChoisi.find(AJob) != StringView::npos &&
      nomDocument.find(AJob) != String::npos)
    return chemin + SansOccurrences(nomDocument, AJob);
  if (!Rogner(nomChoisi).empty()) chemin += u"_";
  return chemin + nomDocument;
}

bool TCibleRapportPDF::Lancer() {
  TRapport& rapport = Rapport();
  TOptionsCiblePDF& options = OptionsPDF();
  const String job = rapport.Options().NomDuJobPourNomFichier();
  // Hidden while the save dialog may be open, and shown again once the path is settled.
  rapport.MasquerProgression();
  String dossier = options.Repertoire;
  if (dossier.empty()) dossier = DossierDocumentsUtilisateur();
  String chemin = job;
  // Without a folder at all the user chooses one, rather than the file landing beside the program.
  if (options.ConfirmationRepertoire || dossier.empty()) {
    if (!TKzDialogueFichiers::EnregistrerLeFichierSous(
            dossier, chemin, !options.UnDocumentParRessource, u"pdf", kExtensionPdf)) {
      rapport.LibererPages();
      return false;
    }
    // Kept in the options, so a later run with the same options starts from this folder.
    options.Repertoire = dossier;
  } else {
    chemin = dossier + u"/" + job;
  }
  rapport.AfficherProgression();

  // Pages already generated are reused; generation runs only when the report has none.
  if (rapport.GetNumeroDernierePage() == 0) {
    rapport.TitreInfoProgression(u"Génération en cours...");
    rapport.GenererPages();
  }
  rapport.ValiderGenerationPage();

  CreerExport(true);
  // Declared after CreerExport so that the exporter is freed on return and also when GenererPDF
  // throws.
  const TLiberationExport liberation{*this};
  TListeDocuments& documents = Documents();
  rapport.InitProgression(documents.NombrePagesTotal());
  rapport.TitreInfoProgression(String(u"Création des fichiers PDF") + u" ...");
  bool ecrits = true;
  if (options.UnDocumentParRessource) {
    for (int32_t i = 0; i < documents.Count(); ++i) {
      const TDocument& document = *documents.GetValeur(i);
      GetExport()->SetFilename(NomFichierDocument(chemin, job, document));
      // GenererPDF stands on the left of && so that it runs for each document, even after a
      // failure; one failure is enough to keep ecrits false.
      ecrits = GenererPDF(&document, nullptr, 0) && ecrits;
    }
  } else {
    GetExport()->SetFilename(chemin);
    ecrits = GenererPDF(&documents.GetDocumentUnique(), nullptr, 0);
    // The name as written, made a valid file name.
    if (ecrits && options.OuvertureFichier) OuvrirDansBureau(GetExport()->GetFilename());
  }
  if (ecrits && options.OuvertureDossier) TKzDialogueFichiers::OuvertureExplorateur(dossier);
  return ecrits;
}
