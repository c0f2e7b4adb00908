#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/ModeImpression.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"

// A printer that cannot be used: none selected, an index past the list, a job that fails.
KZ_DECLARER_EXCEPTION(EPrinter, Exception);
// The job was cancelled or put in error by the print system; its message is
// kImprimanteNImprimePas.
KZ_DECLARER_EXCEPTION(EPrinterTravailAnnule, EPrinter);
inline constexpr char16_t kImprimanteNImprimePas[] = u"L'imprimante n'imprime pas actuellement";

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// The name of the test printer, listed when KZ_IMPRIMANTE_ESSAI names a folder, and of a second
// one, listed after it when KZ_IMPRIMANTE_ESSAI_SECONDE names a folder (another device to switch
// to).
inline constexpr char16_t kNomImprimanteEssai[] = u"Imprimante PDF d'essai";
inline constexpr char16_t kNomImprimanteEssaiSeconde[] = u"Imprimante PDF d'essai (seconde)";

// The application's printer: the system's print queues, and when the environment variable
// KZ_IMPRIMANTE_ESSAI names a folder the test printer, which writes each job as "<n>.pdf" in
// that folder and one JSON line of its settings in its "travaux.jsonl" (never set in production).
// A job that the print system cancels or puts in error raises EPrinterTravailAnnule from NewPage
// or EndDoc, and is gone.
// Paper numbers are the platform's (1 letter, 5 legal, 8 A3, 9 A4, 11 A5...).
//
// Thread: the main thread.
class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Read again when the list is asked after ActualiserImprimantes; the index is kept.
  const std::vector<String>& GetPrinters();
  void ActualiserImprimantes();
  int32_t GetPrinterIndex() const { return FIndex; }
  // -1 selects the system's default printer (the test printer when there is no other); an index
  // past the list is kept, and the handle then raises EPrinter.
  void SetPrinterIndex(int32_t AIndex);

  TPrinterOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation AOrientation) { FOrientation = AOrientation; }
  const String& GetTitle() const { return FTitre; }
  void SetTitle(StringView ATitre) { FTitre = ATitre; }
  int32_t GetCopies() const { return FCopies; }
  void SetCopies(int32_t ACopies) { FCopies = std::max(1, ACopies); }
  bool GetCollate() const { return FAssemblees; }
  void SetCollate(bool AAssemblees) { FAssemblees = AAssemblees; }
  bool GetCouleur() const { return FCouleur; }
  void SetCouleur(bool ACouleur) { FCouleur = ACouleur; }
  int16_t GetNumeroPapier() const { return FPapier; }
  void SetNumeroPapier(int16_t APapier) { FPapier = APapier; }

  // The font families it prints: those the layer draws text in.
  std::vector<String> GetFonts() const;

  // The selected printer's name, driver and port, and its device mode (one per printer, made
  // from the settings above; unlocking it sets them). EPrinter without a usable printer.
  void GetPrinter(String& ADevice, String& ADriver, String& APort, HGLOBAL& ADevMode);

  // The selected printer's device context: the job's page while printing, else its reference
  // device (its resolution and page, nothing drawn), valid until another printer is selected or
  // the list is read again. EPrinter without a usable printer.
  HDC GetHandle();
  // The page being printed; null outside a job.
  TCanvas* GetCanvas();
  void BeginDoc();
  void NewPage();
  void EndDoc();
  // Ends the job without printing it.
  void Abort();
  bool GetPrinting() const { return FTravail != nullptr; }
  int32_t GetPageNumber() const { return FPages; }

 private:
  struct TTravail;
  struct TReference;
  void Choisir();

  std::vector<String> FImprimantes;
  bool FListeLue = false;
  int32_t FIndex = -1;
  TPrinterOrientation FOrientation = poPortrait;
  String FTitre;
  int32_t FCopies = 1;
  bool FAssemblees = false;
  bool FCouleur = true;
  int16_t FPapier = 9;
  int32_t FPages = 0;
  std::unique_ptr<TTravail> FTravail;
  std::unique_ptr<TReference> FReference;
  std::vector<std::unique_ptr<TDevMode>> FDevModes;

  // EPrinterTravailAnnule, the job aborted, when the print system gave it up.
  void VerifierTravail();

  friend bool GlobalUnlock(HGLOBAL AMemoire);
};

// The application's printer, made at first use.
TPrinter* Printer();

// A test seam: the test printers' jobs are cancelled, as from the print queue, once they reach
// page APage (0: never).
void AnnulerTravauxImprimanteEssai(int32_t APage);

// What the print system tells of a printer's papers: their numbers (DC_PAPERS, 16 bits each) and
// their names (DC_PAPERNAMES, 64 UTF-16 units each, zero-padded), in the same order; a size
// without a number of its own is 256. The test printer offers the sizes it maps. The count of
// papers, written into AOutput unless it is null; -1 for an unknown printer or capability. APort
// is not read: the queue's name finds the printer.
inline constexpr uint16_t DC_PAPERS = 2;
inline constexpr uint16_t DC_PAPERNAMES = 16;
inline constexpr int32_t kLongueurNomPapier = 64;
int32_t DeviceCapabilities(StringView ADevice, StringView APort, uint16_t ACapability,
                           void* AOutput);
