/*
 * Turns a report's documents into letters posted through Maileva. Lancer checks the service, has
 * PreparerLettres make one PDF per accepted document, then lets ConfirmerEtEnvoyer ask the user
 * and start the sending. PreparerEnvoi matches archived documents with those letters by recipient
 * and transmits the envelopes. The two halves share the map of PDFs, the kept recipients and the
 * refusals, so a successful Lancer leaves them in place while a failed one drops the letters.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportMailEva.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Impression/CibleRapportMailEvaEnveloppe.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"

// Each text is loaded through ChargerChaine under its name prefixed with CibleRapportMailEva_RS_.
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, CreationFichiers, u"Création des fichiers en cours");
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, TitreEchec, u"L'envoi via Maileva a échoué.");
KZ_CHAINE_RESSOURCE(
    CibleRapportMailEva, Echec,
    u"Veuillez vérifier que tous les destinataires ont une adresse postale complète "
    u"et que l'archivage des courriers et impressions est activé (Paramètres > "
    u"Communication).");
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, TitreAucunCourrier, u"Aucun courrier à envoyer");
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, AucunDestinataire,
                    u"Il n'y a pas de destinataires pouvant être contactés par Maileva.");
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, UnePage,
                    u"Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera "
                    u"facturé sur la base de l'affranchissement %s.");
// Takes the page count, then the postage label, in that order; the singular text above takes the
// label alone.
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, PlusieursPages,
                    u"Vous allez envoyer <strong>%d</strong> pages par Maileva. Cet envoi sera "
                    u"facturé sur la base de l'affranchissement %s.");
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, PagesPorteAdresse,
                    u"Certains documents sont au format paysage, Maileva ajoutera des pages porte "
                    u"adresses <strong>facturées</strong> pour chaque document au format paysage.");
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, Confirmation, u"Confirmez-vous l'envoi ?");
KZ_CHAINE_RESSOURCE(CibleRapportMailEva, TitreConfirmation, u"Envoi par Maileva");

namespace {

constexpr char16_t kRetourHtml[] = u"<br />";
// The message service's option: the text is HTML.
constexpr uint8_t kMessageHtml = 0x01;

// Both the preparation and the sending choose a document's recipient here, so that a letter can be
// found again. A document without recipients gets a default-built one.
TypeDestinataireImpressionCourrier PremierDestinataire(const TDocument& ADocument) {
  const TypeListeDestinataires& destinataires = ADocument.GetDestinataires();
  return destinataires.Nombre > 0 ? destinataires.GetItem(0) : TypeDestinataireImpressionCourrier();
}

}  // namespace

TCibleRapportMailEva::TCibleRapportMailEva(TRapport& ARapport)
    : TImplemente(ARapport,
                  std::unique_ptr<TOptionsCibleImage>(std::make_unique<TOptionsCibleMaileva>())) {}

bool TCibleRapportMailEva::ServiceDisponible() {
  IPtr<IConnexionServiceMaileva> connexion;
  ConnexionService(connexion);
  // No connection and a refused connection both count as unavailable.
  return connexion && !connexion->Refuse();
}

TypeDestinataireImpressionCourrier TCibleRapportMailEva::DestinataireLettre(
    const TDocument& ADocument) {
  TypeDestinataireImpressionCourrier destinataire = PremierDestinataire(ADocument);
  // An EExceptionImpression leaving this method is taken by PreparerLettres for an incomplete
  // address.
  TypeDestinataireMaileva champs =
      Rapport().GetChampsIndividuMaileva(destinataire, Rapport().Options()._CategorieImpression);
  champs.EnCouleur = FEnCouleur;
  champs.AvecReduction = false;
  champs.RectoVerso = FRectoVerso;
  champs.PND = FPND;
  champs.Affranchissement = FAffranchissement;
  champs.AjusterAffranchissement = FAjusterAffranchissement;
  // The first page decides for the whole letter, so the document must have at least one page.
  champs.FormatPaysage = ADocument.GetPages().GetItem(0).FOrientation == poLandscape;
  // Without its address frame the letter goes with a cover page that carries the address.
  champs.AjoutPageDeGarde = !ADocument.GetAvecCadreAdresse();
  // The cover page counts as a page of the letter: 3 pages without an address frame make 4.
  champs.NombrePages =
      static_cast<uint32_t>(ADocument.GetPages().Nombre) + (champs.AjoutPageDeGarde ? 1 : 0);
  destinataire.FChampsMaileva = std::move(champs);
  return destinataire;
}

TCibleRapportMailEva::TIssueLettres TCibleRapportMailEva::PreparerLettres(int32_t& APagesExclues) {
  TRapport& rapport = Rapport();
  // A report that is not archived shares the outcome of a bad address because the failure text
  // names both causes.
  if (!rapport.EstImpressionArchivee()) return TIssueLettres::AdresseIncomplete;
  TListeDocuments& documents = Documents();
  rapport.InitProgression(documents.NombrePagesTotal());
  rapport.TitreInfoProgression(ChargerChaine(CibleRapportMailEva_RS_CreationFichiers) + u" ...");
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument& document = *documents.GetValeur(i);
    TypeDestinataireImpressionCourrier destinataire;
    try {
      destinataire = DestinataireLettre(document);
    } catch (const EExceptionImpression&) {
      // One unusable address stops the whole run; nothing has been sent yet, since sending starts
      // after all letters are prepared.
      return TIssueLettres::AdresseIncomplete;
    }
    // VerifierPays fills the code, which is kept with a refused recipient for the messages and for
    // PreparerEnvoi.
    int32_t code = kCodeAccepte;
    if (VerifierPays(destinataire, code)) {
      FDestinatairesRetenus.push_back(destinataire);
      TFluxMemoire flux;
      // A letter without its PDF is not sent empty.
      if (!GenererPDF(&document, &flux, kPdfFluxHexadecimaux)) return TIssueLettres::PdfImpossible;
      (*FPdfParDestinataire)[destinataire] = EncoderBase64(flux.Octets(), 0);
    } else {
      AjouterRefus(destinataire, code);
      // The pages of refused documents are added up so that TexteConfirmation can leave them out
      // of the announced count.
      APagesExclues += document.GetPages().Nombre;
    }
  }
  return TIssueLettres::Preparees;
}

String TCibleRapportMailEva::TexteConfirmation(int32_t APagesExclues) {
  // With 12 pages in the report and 3 refused, 9 are announced. Cover pages are not in this
  // figure; a separate sentence mentions them.
  const int32_t pages = Rapport().GetNumeroDernierePage() - APagesExclues;
  // back() needs a kept recipient. ConfirmerEtEnvoyer ensures it by returning early on an empty
  // PDF map, as PreparerLettres keeps the recipient before it stores the PDF.
  const String affranchissement =
      LibelleAffranchissement(FDestinatairesRetenus.back().FChampsMaileva.Affranchissement);
  String texte =
      pages < 2
          ? Format(ChargerChaine(CibleRapportMailEva_RS_UnePage), {affranchissement})
          : Format(ChargerChaine(CibleRapportMailEva_RS_PlusieursPages), {pages, affranchissement});
  texte += kRetourHtml;
  // A single landscape letter or one with a cover page is enough to add the sentence, and it is
  // added once.
  if (std::any_of(FDestinatairesRetenus.begin(), FDestinatairesRetenus.end(),
                  [](const TypeDestinataireImpressionCourrier& ADestinataire) {
                    return ADestinataire.FChampsMaileva.FormatPaysage ||
                           ADestinataire.FChampsMaileva.AjoutPageDeGarde;
                  }))
    texte += ChargerChaine(CibleRapportMailEva_RS_PagesPorteAdresse);
  if (NombreRefus() > 0) texte += kRetourHtml + TexteRefus() + kRetourHtml;
  std::vector<TypeDestinataireImpressionCourrier> dejaEnvoyes;
  DestinatairesDejaEnvoyes(dejaEnvoyes);
  if (!dejaEnvoyes.empty()) texte += kRetourHtml + TexteDejaEnvoyes(dejaEnvoyes) + kRetourHtml;
  return texte + u" " + kRetourHtml + ChargerChaine(CibleRapportMailEva_RS_Confirmation);
}

bool TCibleRapportMailEva::ConfirmerEtEnvoyer(int32_t APagesExclues) {
  // No PDF means either that there was no document to send or that each was refused; the number of
  // refusals selects the message.
  if (FPdfParDestinataire->empty()) {
    if (!SansMessageAucunCourrier())
      InformationSimple(NombreRefus() == 0 ? ChargerChaine(CibleRapportMailEva_RS_AucunDestinataire)
                                           : TexteRefus() + kRetourHtml,
                        ChargerChaine(CibleRapportMailEva_RS_TitreAucunCourrier), kMessageHtml);
    return false;
  }
  const String texte = TexteConfirmation(APagesExclues);
  // The progress display is hidden while the question is open and comes back only if the user
  // accepts.
  Rapport().MasquerProgression();
  if (ConfirmationSimple(texte, ChargerChaine(CibleRapportMailEva_RS_TitreConfirmation),
                         kMessageHtml) != mrOui)
    return false;
  Rapport().AfficherProgression();
  return EnvoyerCourriers();
}

bool TCibleRapportMailEva::Lancer() {
  // Leaves before any state is touched, so the letters of an earlier run stay as they were.
  if (!ServiceDisponible()) return false;
  TRapport& rapport = Rapport();
  rapport.ValiderGenerationPage();
  CreerExport(false);
  // A new map replaces the earlier run's letters, and the kept recipients are emptied with it so
  // that the two stay in step.
  FPdfParDestinataire = std::make_unique<std::map<TypeDestinataireImpressionCourrier, String>>();
  FDestinatairesRetenus.clear();
  // The refusals of this run only: those of an earlier one would be counted again.
  FRefus.clear();
  bool resultat = false;
  try {
    int32_t pagesExclues = 0;
    switch (PreparerLettres(pagesExclues)) {
      case TIssueLettres::PdfImpossible:  // TraiterErreur showed it
        break;
      case TIssueLettres::AdresseIncomplete:
        rapport.MasquerProgression();
        ErreurSimpleAvecTitre(ChargerChaine(CibleRapportMailEva_RS_Echec),
                              ChargerChaine(CibleRapportMailEva_RS_TitreEchec));
        break;
      case TIssueLettres::Preparees:
        resultat = ConfirmerEtEnvoyer(pagesExclues);
        break;
    }
  } catch (...) {
    // The export made by CreerExport is released on this way out as on the normal one, and the
    // letters are dropped before the exception goes on.
    LibererExport();
    OublierLettres();
    throw;
  }
  LibererExport();
  // After a success the letters stay, because PreparerEnvoi takes the PDFs from the map.
  if (!resultat) OublierLettres();
  return resultat;
}

void TCibleRapportMailEva::OublierLettres() {
  // The null pointer tells PreparerEnvoi that there are no letters. The refusals are not cleared
  // here, so it can still report them.
  FPdfParDestinataire.reset();
  FDestinatairesRetenus.clear();
}

void TCibleRapportMailEva::PreparerEnvoi(StringView AUtilisateur,
                                         const TDocumentsArchives& ADocuments) {
  TEnveloppes enveloppes;
  for (const auto& [archive, document] : ADocuments) {
    // A pair lacking its archive or its document is passed over.
    if (!archive || !document) continue;
    const TypeDestinataireImpressionCourrier destinataire = PremierDestinataire(*document);
    if (FPdfParDestinataire) {
      if (const auto lettre = FPdfParDestinataire->find(destinataire);
          lettre != FPdfParDestinataire->end()) {
        // The fields come from the stored key, as the recipient just read from the document does
        // not carry those set by DestinataireLettre.
        const TypeDestinataireMaileva& champs = lettre->first.FChampsMaileva;
        String identifiant;
        IdentifiantLettre(identifiant, *archive, champs);
        String nom;
        NomLettre(nom, *archive);
        // An archive without a letter name takes the job's name.
        if (nom.empty()) nom = Rapport().Options().NomDuJob;
        // Envelopes are filed by identifier, so a second letter with the same one replaces the
        // first.
        enveloppes[identifiant] = EnveloppeMaileva(identifiant, NumeroLettre(*archive), nom,
                                                   AUtilisateur, champs, lettre->second);
        continue;
      }
    }
    int32_t code = kCodeAccepte;
    TypeDestinataireImpressionCourrier refuse;
    // Reached only by documents without a prepared letter. The identifier is built from the
    // refused recipient's stored fields, and a document found in neither place is left out.
    if (TrouverRefus(destinataire, code, refuse)) {
      String identifiant;
      IdentifiantLettre(identifiant, *archive, refuse.FChampsMaileva);
      SignalerRefus(identifiant, code);
    }
  }
  // The envelopes go out in one call after the loop, once the refusals have been reported.
  TransmettreEnveloppes(enveloppes);
}
