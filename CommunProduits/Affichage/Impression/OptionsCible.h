#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Impression/Marges.h"
#include "CommunProduits/Affichage/Impression/RenduImage.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// The kinds of report target; the values are kept in settings.
enum TypeCibleRapport : uint8_t {
  impCibleAucune,
  impCibleImprimante,
  impCibleMail,
  impCiblePDF,
  impCibleICAL,
  impCiblePublication,
  impCibleMaileva,
  impCibleSignatureElectronique
};
inline constexpr int32_t kNombreTypesCibleRapport = impCibleSignatureElectronique + 1;

// The options of a report target, read from and written into a property tree. Descendants read
// and write their base's keys first. Main thread.
class TOptionsCible {
 public:
  TOptionsCible() = default;
  virtual ~TOptionsCible() = default;
  TOptionsCible(const TOptionsCible&) = delete;
  TOptionsCible& operator=(const TOptionsCible&) = delete;

  virtual void LireProps(const TProprietes& AProps);
  virtual void EcrireProps(TProprietes& AProps) const;
  // The non-printable margins and the resource and alert settings; the page limits stay.
  virtual void Assign(const TOptionsCible& ASource);

  // What the device cannot print.
  TMarges MargesNonImprimable{0, 0, 0, 0};
  // One output document per resource instead of one for the whole report.
  bool UnDocumentParRessource = false;
  // Ask before sending more pages than LimiteAlerteCible.
  bool DeclencherAlerteCible = false;
  int32_t LimiteAlerteCible = 0;

  // The page range; 0 as the last page means up to the end. Unchanged while
  // UnDocumentParRessource.
  int32_t LimiteNumeroPremierePage() const { return FLimiteNumeroPremierePage; }
  int32_t LimiteNumeroDernierePage() const { return FLimiteNumeroDernierePage; }
  void SetLimiteNumeroPremierePage(int32_t ANumero);
  void SetLimiteNumeroDernierePage(int32_t ANumero);

 private:
  int32_t FLimiteNumeroPremierePage = 0;
  int32_t FLimiteNumeroDernierePage = 0;
};

class TOptionsCibleImprimante : public TOptionsCible {
 public:
  TOptionsCibleImprimante();

  void LireProps(const TProprietes& AProps) override;
  void EcrireProps(TProprietes& AProps) const override;
  // Appends the source's papers to this list without clearing it first.
  void Assign(const TOptionsCible& ASource) override;

  // The default printer's physical offsets, in centimetres, on both sides; 0 without a printer.
  void CalculerMargesNonImprimable();

  // The printer's paper names, each with its paper number as object.
  const TStringList& FormatPapierDisponible() const { return FFormatPapierDisponible; }
  TStringList& FormatPapierDisponible() { return FFormatPapierDisponible; }

  int32_t NbCopies = 1;
  // The device mode's paper number: 0 the driver's choice, 256 a user-defined size.
  uint16_t FormatPapier = 0;
  bool CopiesTriees = false;
  // The device mode's print quality; 0 the driver's.
  int16_t Qualite = 0;
  bool NoirEtBlanc = false;
  // Drawing makes colours legible in black and white.
  bool LisibiliteNoirEtBlanc = false;

 private:
  TStringList FFormatPapierDisponible;
};

// Targets that render pages as images. "ImageHTML", an older layout, holds the image keys in a
// nested tree; they are always written at the top.
class TOptionsCibleImage : public TOptionsCible {
 public:
  TOptionsCibleImage() { RenduImage.FormatDocument = impPersonnalise; }

  void LireProps(const TProprietes& AProps) override;
  void EcrireProps(TProprietes& AProps) const override;

  TRenduImage RenduImage;
};

// The PDF's protection. The user password is stored under "PDFMdP" in the clear, as the stored
// layout has it: never trace nor show it, and write a tree holding it to a file with
// EcrireOptionsDansFichier.
class TOptionsCibleAvecProtectionPDF : public TOptionsCibleImage {
 public:
  void LireProps(const TProprietes& AProps) override;
  void EcrireProps(TProprietes& AProps) const override;
  // The base's copy (not the image format), then the six protection values.
  void Assign(const TOptionsCible& ASource) override;

  // The PDF may be changed: no protection at all.
  bool PDFModifiable = false;
  bool PDFImprimable = true;
  // The user may produce unprotected or printable PDF.
  bool AutorisePDFImprimable = true;
  bool PDFProtegeParMdp = false;
  String PDFMotDePasse;
  bool InclurePolices = false;
};

class TOptionsCiblePDF : public TOptionsCibleAvecProtectionPDF {
 public:
  TOptionsCiblePDF();

  void LireProps(const TProprietes& AProps) override;
  void EcrireProps(TProprietes& AProps) const override;
  // The inherited copy, then the image format, the folder and the opening and confirmation
  // settings; OuvertureFichier stays.
  void Assign(const TOptionsCible& ASource) override;

  String Repertoire;
  bool OuvertureDossier = false;
  bool OuvertureFichier = false;
  // Ask for folder and file name first.
  bool ConfirmationRepertoire = true;
};

class TOptionsCibleMaileva : public TOptionsCibleImage {
 public:
  TOptionsCibleMaileva() { RenduImage.FormatDocument = impA4; }
};

// What an e-mail target tells the report: its delivery mode (0 to 4), whose modes 1 to 4 fall back
// to the printer or the postal-mail service for the recipients the mail cannot reach, and the
// PDF's protection and rendering. No e-mail target is built here; the report still asks one.
class TOptionsCibleMail : public TOptionsCibleAvecProtectionPDF {
 public:
  uint8_t ModeEnvoi = 0;
};
