/*
 * Moves the options of report targets to and from a property tree and copies them between targets.
 * Each override runs its base's version first, then handles its own keys or fields. Assign accepts
 * a source of another kind: every level copies what it shares with the source and stops at the
 * first cast that fails. Some settings have no key, so they pass from one object to another only
 * through Assign, or not at all.
 */
#include "CommunProduits/Affichage/Impression/OptionsCible.h"

#include <cmath>

#include "CommunProduits/Affichage/Impression/LectureProprietes.h"
#include "CommunProduits/Affichage/Impression/UtilitaireImprimante.h"
#include "CommunProduits/Affichage/Plateforme/CapacitesPeripherique.h"

void TOptionsCible::LireProps(const TProprietes& AProps) {
  LirePropriete(AProps, u"UnDocumentParRessource", UnDocumentParRessource);
}

void TOptionsCible::EcrireProps(TProprietes& AProps) const {
  AProps.Ajouter(u"UnDocumentParRessource", UnDocumentParRessource);
}

void TOptionsCible::Assign(const TOptionsCible& ASource) {
  MargesNonImprimable.Assign(ASource.MargesNonImprimable);
  UnDocumentParRessource = ASource.UnDocumentParRessource;
  DeclencherAlerteCible = ASource.DeclencherAlerteCible;
  LimiteAlerteCible = ASource.LimiteAlerteCible;
}

// Ignored while there is one document per resource, and limits set earlier are kept. To change the
// range, UnDocumentParRessource must be turned off before this call.
void TOptionsCible::SetLimiteNumeroPremierePage(int32_t ANumero) {
  if (!UnDocumentParRessource) FLimiteNumeroPremierePage = ANumero;
}

void TOptionsCible::SetLimiteNumeroDernierePage(int32_t ANumero) {
  if (!UnDocumentParRessource) FLimiteNumeroDernierePage = ANumero;
}

// Building the options already queries the default printer. A later Assign replaces these margins
// with the source's.
TOptionsCibleImprimante::TOptionsCibleImprimante() { CalculerMargesNonImprimable(); }

void TOptionsCibleImprimante::LireProps(const TProprietes& AProps) {
  TOptionsCible::LireProps(AProps);
  LirePropriete(AProps, u"CopiesTriees", CopiesTriees);
  // Read through an int32_t, the type EcrireProps stores, starting from the current number so that
  // an untouched variable puts the same value back.
  int32_t formatPapier = FormatPapier;
  LirePropriete(AProps, u"FormatPapier", formatPapier);
  FormatPapier = static_cast<uint16_t>(formatPapier);
  LirePropriete(AProps, u"NoirEtBlanc", NoirEtBlanc);
  LirePropriete(AProps, u"LisibiliteNoirEtBlanc", LisibiliteNoirEtBlanc);
}

// The number of copies, the quality and the paper list have no key: reading settings back leaves
// them as they are.
void TOptionsCibleImprimante::EcrireProps(TProprietes& AProps) const {
  TOptionsCible::EcrireProps(AProps);
  AProps.Ajouter(u"CopiesTriees", CopiesTriees);
  AProps.Ajouter(u"FormatPapier", int32_t{FormatPapier});
  AProps.Ajouter(u"NoirEtBlanc", NoirEtBlanc);
  AProps.Ajouter(u"LisibiliteNoirEtBlanc", LisibiliteNoirEtBlanc);
}

void TOptionsCibleImprimante::Assign(const TOptionsCible& ASource) {
  TOptionsCible::Assign(ASource);
  // A source that is not a printer's gives only the base options; the printer settings here stay.
  const auto* source = dynamic_cast<const TOptionsCibleImprimante*>(&ASource);
  if (!source) return;
  const TStringList& papiers = source->FFormatPapierDisponible;
  for (int32_t i = 0; i < papiers.GetCount(); ++i)
    FFormatPapierDisponible.AddObject(papiers.Get(i), papiers.GetObject(i));
  NbCopies = source->NbCopies;
  FormatPapier = source->FormatPapier;
  CopiesTriees = source->CopiesTriees;
  Qualite = source->Qualite;
  NoirEtBlanc = source->NoirEtBlanc;
}

void TOptionsCibleImprimante::CalculerMargesNonImprimable() {
  MargesNonImprimable.Unite = impCentimetre;
  // Zeros come first, so they remain when there is no default printer or its device context cannot
  // be had.
  MargesNonImprimable.SetGauche(0);
  MargesNonImprimable.SetHaut(0);
  if (TUtilitaireGestionImprimante::ImprimanteParDefautExiste()) {
    if (HDC contexte = TConvertisseurUnitesImp::GetPrinterHandle()) {
      const TConvertisseurUnitesImp convertisseur(ghcImprimante, contexte);
      const double gauche =
          convertisseur.PixelsEn10eMillimetresX(GetDeviceCaps(contexte, PHYSICALOFFSETX));
      const double haut =
          convertisseur.PixelsEn10eMillimetresY(GetDeviceCaps(contexte, PHYSICALOFFSETY));
      // Tenths of a millimetre are rounded up before the division into centimetres, so the margin
      // is never narrower than the offset: 100 pixels at 600 dpi are 42.33 tenths, rounded to 43,
      // which gives 0.43 cm.
      MargesNonImprimable.SetGauche(std::ceil(gauche) / 100);
      MargesNonImprimable.SetHaut(std::ceil(haut) / 100);
    }
  }
  // Only the left and top offsets are measured; the opposite sides repeat them, which keeps the
  // printable area centred on the paper.
  MargesNonImprimable.SetDroite(MargesNonImprimable.Gauche());
  MargesNonImprimable.SetBas(MargesNonImprimable.Haut());
}

void TOptionsCibleImage::LireProps(const TProprietes& AProps) {
  TOptionsCible::LireProps(AProps);
  const TProprietes* ancien = SousArbre(AProps, u"ImageHTML");
  // The nested tree, when present, supplies all four image keys and those at the top are not
  // consulted. The base's key is read from the top either way.
  const TProprietes& source = ancien ? *ancien : AProps;
  int32_t valeur = RenduImage.FormatDocument;
  LirePropriete(source, u"FormatDocument", valeur);
  RenduImage.FormatDocument = static_cast<TypeFormatDocument>(valeur);
  // One variable serves the four reads, so each value must be stored before the variable takes the
  // next current setting.
  valeur = RenduImage.TailleDocumentPersonnaliseX();
  LirePropriete(source, u"TailleDocumentPersonnaliseX", valeur);
  RenduImage.SetTailleDocumentPersonnaliseX(valeur);
  valeur = RenduImage.TailleDocumentPersonnaliseY();
  LirePropriete(source, u"TailleDocumentPersonnaliseY", valeur);
  RenduImage.SetTailleDocumentPersonnaliseY(valeur);
  valeur = RenduImage.UniteDocumentPersonnalise;
  LirePropriete(source, u"UniteDocumentPersonnalise", valeur);
  RenduImage.UniteDocumentPersonnalise = static_cast<TypeUniteImageImp>(valeur);
}

void TOptionsCibleImage::EcrireProps(TProprietes& AProps) const {
  TOptionsCible::EcrireProps(AProps);
  AProps.Ajouter(u"FormatDocument", int32_t{RenduImage.FormatDocument});
  AProps.Ajouter(u"TailleDocumentPersonnaliseX", RenduImage.TailleDocumentPersonnaliseX());
  AProps.Ajouter(u"TailleDocumentPersonnaliseY", RenduImage.TailleDocumentPersonnaliseY());
  AProps.Ajouter(u"UniteDocumentPersonnalise", int32_t{RenduImage.UniteDocumentPersonnalise});
}

// AutorisePDFImprimable is neither read nor written: stored settings cannot change what the user
// may produce. Assign does copy it.
void TOptionsCibleAvecProtectionPDF::LireProps(const TProprietes& AProps) {
  TOptionsCibleImage::LireProps(AProps);
  LirePropriete(AProps, u"PDFModifiable", PDFModifiable);
  LirePropriete(AProps, u"PDFImprimable", PDFImprimable);
  LirePropriete(AProps, u"PDFMdP", PDFMotDePasse);
  LirePropriete(AProps, u"PDFProtegeParMdp", PDFProtegeParMdp);
  LirePropriete(AProps, u"InclurePolices", InclurePolices);
}

void TOptionsCibleAvecProtectionPDF::EcrireProps(TProprietes& AProps) const {
  TOptionsCibleImage::EcrireProps(AProps);
  AProps.Ajouter(u"PDFModifiable", PDFModifiable);
  AProps.Ajouter(u"PDFImprimable", PDFImprimable);
  AProps.Ajouter(u"PDFProtegeParMdp", PDFProtegeParMdp);
  AProps.Ajouter(u"PDFMdP", PDFMotDePasse);
  AProps.Ajouter(u"InclurePolices", InclurePolices);
}

void TOptionsCibleAvecProtectionPDF::Assign(const TOptionsCible& ASource) {
  // TOptionsCibleImage has no Assign of its own, so this is the whole inherited copy and
  // RenduImage is left alone.
  TOptionsCible::Assign(ASource);
  const auto* source = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&ASource);
  if (!source) return;
  PDFModifiable = source->PDFModifiable;
  PDFImprimable = source->PDFImprimable;
  AutorisePDFImprimable = source->AutorisePDFImprimable;
  PDFProtegeParMdp = source->PDFProtegeParMdp;
  PDFMotDePasse = source->PDFMotDePasse;
  InclurePolices = source->InclurePolices;
}

TOptionsCiblePDF::TOptionsCiblePDF() {
  // Runs after the image base has chosen a custom format and replaces it with A4; stored settings
  // may change it again.
  RenduImage.FormatDocument = impA4;
  RenduImage.UniteDocumentPersonnalise = imgMillimetre;
}

void TOptionsCiblePDF::LireProps(const TProprietes& AProps) {
  TOptionsCibleAvecProtectionPDF::LireProps(AProps);
  // Of the fields this class adds, only this one is stored. The folder and the confirmation
  // setting pass through Assign.
  LirePropriete(AProps, u"OuvertureDossier", OuvertureDossier);
}

void TOptionsCiblePDF::EcrireProps(TProprietes& AProps) const {
  TOptionsCibleAvecProtectionPDF::EcrireProps(AProps);
  AProps.Ajouter(u"OuvertureDossier", OuvertureDossier);
}

void TOptionsCiblePDF::Assign(const TOptionsCible& ASource) {
  TOptionsCibleAvecProtectionPDF::Assign(ASource);
  // Options with PDF protection that are not a PDF target's, such as an e-mail target's, have
  // given their protection by now; the image format and folder here stay.
  const auto* source = dynamic_cast<const TOptionsCiblePDF*>(&ASource);
  if (!source) return;
  // Copied here because the inherited Assign skips the image format.
  RenduImage.Assign(source->RenduImage);
  Repertoire = source->Repertoire;
  UnDocumentParRessource = source->UnDocumentParRessource;
  OuvertureDossier = source->OuvertureDossier;
  ConfirmationRepertoire = source->ConfirmationRepertoire;
}
