/*
 * Prints through Qt's QPrinter while offering callers a printer object, device handles and
 * settings records in the Win32 manner. Settings sit in TPrinter's fields; Choisir copies them to
 * the QPrinter kept in FReference, and BeginDoc opens a painter on that same QPrinter and holds
 * the job in FTravail until EndDoc or Abort. Callers change settings through GetPrinter,
 * GlobalLock and GlobalUnlock, the last of which reads the record back into the fields. Test
 * printers follow the same path but write numbered PDF files into a folder named by an environment
 * variable, with a line in a journal for each finished job.
 */
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

namespace {

// The test printer's resolution.
constexpr int kResolutionEssai = 600;

// The platform's paper numbers and the toolkit's sizes; another number prints on A4.
struct TPapier {
  int16_t Numero;
  QPageSize::PageSizeId Taille;
};
constexpr TPapier kPapiers[] = {{1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3},
                                {9, QPageSize::A4},     {11, QPageSize::A5},   {13, QPageSize::B5}};

QPageSize TaillePapier(int16_t ANumero) {
  for (const TPapier& papier : kPapiers)
    if (papier.Numero == ANumero) return QPageSize(papier.Taille);
  return QPageSize(QPageSize::A4);
}

// The test printers and the variables naming their folders.
struct TImprimanteEssai {
  const char16_t* Nom;
  const char* Variable;
};
constexpr TImprimanteEssai kImprimantesEssai[] = {
    {kNomImprimanteEssai, "KZ_IMPRIMANTE_ESSAI"},
    {kNomImprimanteEssaiSeconde, "KZ_IMPRIMANTE_ESSAI_SECONDE"}};

bool EstImprimanteEssai(StringView ANom) {
  for (const TImprimanteEssai& essai : kImprimantesEssai)
    if (ANom == essai.Nom) return true;
  return false;
}

// The test printer's folder; empty for another printer or when its variable names no folder.
String DossierEssai(StringView ANom) {
  // The environment and the folder are looked up afresh at each call, so a printer listed earlier
  // can answer with an empty folder later; BeginDoc and DeviceCapabilities ask again for that
  // reason.
  for (const TImprimanteEssai& essai : kImprimantesEssai) {
    if (ANom != essai.Nom) continue;
    const char* dossier = std::getenv(essai.Variable);
    if (!dossier || !*dossier || !std::filesystem::is_directory(dossier)) return {};
    return DepuisUtf8(dossier);
  }
  return {};
}

// The page at which the test printers' jobs are cancelled; 0: never.
int32_t GPageAnnulationEssai = 0;

// A device of a printer's resolution and page: pixels at its resolution, nothing kept.
class TCanvasImprimante final : public TCanvas {
 public:
  // The canvas borrows both the printer and the surface, so their owner must keep them alive
  // longer than the canvas. The font takes the printer's resolution so that text keeps its
  // physical size: 12 points at 600 pixels per inch is 100 pixels.
  TCanvasImprimante(QPrinter& AImprimante, TSurface& ASurface) : FImprimante(AImprimante) {
    SetSurface(&ASurface);
    GetFont()->SetPixelsPerInch(AImprimante.resolution());
  }
  // Gives the resolution, the paper size and the printable area relative to the paper's corner.
  // Right and bottom are left plus width and top plus height, one past the last pixel, which
  // QRect's own right() and bottom() would not give: a page 4760 wide starting 100 from the
  // paper's edge ends at 4860.
  TCapacites CapacitesPeripherique() const override {
    const QRect papier = FImprimante.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = FImprimante.pageRect(QPrinter::DevicePixel).toRect();
    return {
        {FImprimante.resolution(), FImprimante.resolution()},
        {papier.width(), papier.height()},
        {page.left() - papier.left(), page.top() - papier.top(),
         page.left() - papier.left() + page.width(), page.top() - papier.top() + page.height()}};
  }

 private:
  QPrinter& FImprimante;
};

}  // namespace

// The selected printer's settings and its device outside a job.
struct TPrinter::TReference {
  QPrinter Imprimante{QPrinter::HighResolution};
  // Takes whatever is drawn on the handle outside a job, so that nothing reaches the printer. It
  // is declared before Peintre because members are destroyed in reverse order and a painter must
  // go before its device.
  QPicture Rebut;
  QPainter Peintre;
  TSurface Surface;
  std::unique_ptr<TCanvas> Canvas;
};

// A job between BeginDoc and its end. Its painter draws on the QPrinter owned by FReference, which
// therefore has to outlive it.
struct TPrinter::TTravail {
  QPainter Peintre;
  TSurface Surface;
  std::unique_ptr<TCanvas> Canvas;
  String Fichier;  // the test printer's PDF, empty for a print queue
};

namespace {

// When not 0, GlobalLock fails on a valid handle and reports this as the last error; 0 restores
// normal locking.
uint32_t GEchecVerrouillage = 0;

}  // namespace

// The record behind an HGLOBAL. FDevModes holds one for each printer name, so asking again for the
// same printer refills the same record and yields the same handle.
struct TDevMode {
  TPrinter* Imprimante;
  String Nom;
  TOctetsDevMode Octets{};
};

void* GlobalLock(HGLOBAL AMemoire) {
  if (!AMemoire || GEchecVerrouillage) {
    SetLastError(AMemoire ? GEchecVerrouillage : 6);  // ERROR_INVALID_HANDLE
    return nullptr;
  }
  // The caller edits the record's own bytes; the printer sees the changes only once GlobalUnlock
  // reads them.
  return AMemoire->Octets.data();
}

// Applies the record to the printer it came from, so edits count from here and reach the QPrinter
// at the next Choisir. Any orientation but landscape is taken as portrait, and any colour value
// but monochrome as colour. Paper length and width are not read back: the paper number alone
// decides the size.
bool GlobalUnlock(HGLOBAL AMemoire) {
  if (!AMemoire) return false;
  const TOctetsDevMode& o = AMemoire->Octets;
  TPrinter& imprimante = *AMemoire->Imprimante;
  imprimante.FOrientation = LireChampDevMode(o.data(), kDevModeOrientation) == DMORIENT_LANDSCAPE
                                ? poLandscape
                                : poPortrait;
  imprimante.FPapier = LireChampDevMode(o.data(), kDevModePapier);
  imprimante.SetCopies(LireChampDevMode(o.data(), kDevModeCopies));
  imprimante.FCouleur = LireChampDevMode(o.data(), kDevModeCouleur) != DMCOLOR_MONOCHROME;
  imprimante.FAssemblees = LireChampDevMode(o.data(), kDevModeAssemblage) != 0;
  return true;
}

void DefinirEchecVerrouillageDevMode(uint32_t ACode) { GEchecVerrouillage = ACode; }

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
  // The job is ended here, while FReference still exists, since Abort uses its QPrinter.
  if (FTravail) Abort();
}

// The list is read once and kept until ActualiserImprimantes. Test printers come after the
// system's and appear only when their folder exists.
const std::vector<String>& TPrinter::GetPrinters() {
  if (!FListeLue) {
    FImprimantes.clear();
    for (const QString& nom : QPrinterInfo::availablePrinterNames())
      FImprimantes.push_back(DepuisQString(nom));
    for (const TImprimanteEssai& essai : kImprimantesEssai)
      if (!DossierEssai(essai.Nom).empty()) FImprimantes.push_back(essai.Nom);
    FListeLue = true;
  }
  return FImprimantes;
}

std::vector<String> TPrinter::GetFonts() const { return FamillesPolicesTexte(); }

// The index is kept; Choisir checks it against the list read next.
void TPrinter::ActualiserImprimantes() {
  FListeLue = false;
  FReference.reset();
}

// -1 selects the default printer. With three printers and the default in third place FIndex
// becomes 2; with a default not in the list it becomes 0, and with an empty list it stays -1. An
// index past the end is accepted here and refused by Choisir. The QPrinter is dropped so that the
// next Choisir builds one for the new selection.
void TPrinter::SetPrinterIndex(int32_t AIndex) {
  const std::vector<String>& imprimantes = GetPrinters();
  if (AIndex < -1) throw EPrinter(u"Index d'imprimante hors limites");
  FReference.reset();
  if (AIndex >= 0) {
    FIndex = AIndex;
    return;
  }
  const String defaut = DepuisQString(QPrinterInfo::defaultPrinterName());
  FIndex = imprimantes.empty() ? -1 : 0;
  for (size_t i = 0; i < imprimantes.size(); ++i)
    if (imprimantes[i] == defaut) FIndex = static_cast<int32_t>(i);
}

// The selected printer set up with the job's settings; EPrinter when it cannot be used.
void TPrinter::Choisir() {
  const std::vector<String>& imprimantes = GetPrinters();
  // Still -1 means that no printer was chosen, so the default is taken. The list has just been
  // read, so this call does not rebuild it and the reference above stays good.
  if (FIndex == -1) SetPrinterIndex(-1);
  if (FIndex < 0 || FIndex >= static_cast<int32_t>(imprimantes.size()))
    throw EPrinter(u"Aucune imprimante n'est sélectionnée");
  // The QPrinter is built once per selection, while the settings below are applied at each call,
  // so that changes made since the last one take effect.
  if (!FReference) {
    FReference = std::make_unique<TReference>();
    QPrinter& imprimante = FReference->Imprimante;
    if (EstImprimanteEssai(imprimantes[FIndex])) {
      imprimante.setOutputFormat(QPrinter::PdfFormat);
      imprimante.setResolution(kResolutionEssai);
    } else {
      imprimante.setPrinterName(EnQString(imprimantes[FIndex]));
    }
    if (!imprimante.isValid()) {
      // An invalid printer is not kept, otherwise the next call would skip this check and use it.
      FReference.reset();
      throw EPrinter(u"L'imprimante n'est pas valide");
    }
  }
  QPrinter& imprimante = FReference->Imprimante;
  imprimante.setPageSize(TaillePapier(FPapier));
  imprimante.setPageOrientation(FOrientation == poLandscape ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
  imprimante.setDocName(EnQString(FTitre));
  imprimante.setCopyCount(FCopies);
  imprimante.setCollateCopies(FAssemblees);
  imprimante.setColorMode(FCouleur ? QPrinter::Color : QPrinter::GrayScale);
}

// Refills the selected printer's record from the current fields, overwriting edits not yet applied
// by GlobalUnlock. Driver and port are left empty.
void TPrinter::GetPrinter(String& ADevice, String& ADriver, String& APort, HGLOBAL& ADevMode) {
  Choisir();
  ADevice = FImprimantes[FIndex];
  ADriver.clear();
  APort.clear();
  TDevMode* mode = nullptr;
  for (const auto& existant : FDevModes)
    if (existant->Nom == ADevice) mode = existant.get();
  if (!mode) mode = FDevModes.emplace_back(new TDevMode{this, ADevice}).get();
  TOctetsDevMode& o = mode->Octets;
  // At most 31 UTF-16 units, two bytes each, are written; the record starts zeroed, so a longer
  // name is cut and still ends with a zero.
  for (size_t i = 0; i < 31 && i < ADevice.size(); ++i)
    EcrireChampDevMode(o.data(), kDevModeNom + 2 * i, ADevice[i]);
  EcrireChampDevMode(o.data(), kDevModeTaille, kTailleDevMode);
  const uint32_t champs = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                          DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_COLLATE;
  // The 32-bit mask goes in low byte first: 0x8D0F would be stored as 0F 8D 00 00.
  for (int i = 0; i < 4; ++i) o[kDevModeChamps + i] = static_cast<uint8_t>(champs >> (8 * i));
  EcrireChampDevMode(o.data(), kDevModeOrientation,
                     FOrientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
  EcrireChampDevMode(o.data(), kDevModePapier, FPapier);
  // Lengths are in tenths of a millimetre: A4, 210 by 297 mm, gives a width of 2100 and a length
  // of 2970. A paper number not in the table is stored as it is but with A4's dimensions.
  const QSizeF millimetres = TaillePapier(FPapier).size(QPageSize::Millimeter);
  EcrireChampDevMode(o.data(), kDevModeLongueurPapier,
                     static_cast<int16_t>(std::lround(millimetres.height() * 10)));
  EcrireChampDevMode(o.data(), kDevModeLargeurPapier,
                     static_cast<int16_t>(std::lround(millimetres.width() * 10)));
  EcrireChampDevMode(o.data(), kDevModeCopies, static_cast<int16_t>(FCopies));
  EcrireChampDevMode(o.data(), kDevModeQualite,
                     static_cast<int16_t>(FReference->Imprimante.resolution()));
  EcrireChampDevMode(o.data(), kDevModeCouleur, FCouleur ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
  EcrireChampDevMode(o.data(), kDevModeAssemblage, FAssemblees ? 1 : 0);
  ADevMode = mode;
}

// During a job this is the job's canvas. Outside one it is a canvas with the printer's metrics
// whose drawing goes to a discarded picture, so callers can measure before printing.
HDC TPrinter::GetHandle() {
  if (FTravail) return FTravail->Canvas.get();
  Choisir();
  TReference& reference = *FReference;
  // A painter already active cannot begin again, hence the test; the surface's size is set at each
  // call because paper or orientation may have changed.
  if (!reference.Peintre.isActive()) reference.Peintre.begin(&reference.Rebut);
  const QRect page = reference.Imprimante.pageRect(QPrinter::DevicePixel).toRect();
  reference.Surface.PeintreOuvert = &reference.Peintre;
  reference.Surface.TailleSansPixels = page.size();
  // One device context while the printer stays selected: callers keep it.
  if (!reference.Canvas)
    reference.Canvas = std::make_unique<TCanvasImprimante>(reference.Imprimante, reference.Surface);
  return reference.Canvas.get();
}

TCanvas* TPrinter::GetCanvas() { return FTravail ? FTravail->Canvas.get() : nullptr; }

void TPrinter::BeginDoc() {
  if (FTravail) throw EPrinter(u"Impression en cours");
  Choisir();
  QPrinter& imprimante = FReference->Imprimante;
  auto travail = std::make_unique<TTravail>();
  if (imprimante.outputFormat() == QPrinter::PdfFormat) {
    const std::filesystem::path dossier = EnUtf8(DossierEssai(FImprimantes[FIndex]));
    // Its folder gone, the job would land in the working folder.
    if (dossier.empty()) throw EPrinter(u"L'imprimante n'est pas valide");
    // The lowest free number is taken: with 1.pdf and 3.pdf present, the job becomes 2.pdf.
    int numero = 1;
    while (std::filesystem::exists(dossier / (std::to_string(numero) + ".pdf"))) ++numero;
    travail->Fichier = DepuisUtf8((dossier / (std::to_string(numero) + ".pdf")).string());
    imprimante.setOutputFileName(EnQString(travail->Fichier));
  }
  if (!travail->Peintre.begin(&imprimante)) throw EPrinter(u"L'impression ne peut pas commencer");
  travail->Surface.PeintreOuvert = &travail->Peintre;
  travail->Surface.TailleSansPixels = imprimante.pageRect(QPrinter::DevicePixel).toRect().size();
  travail->Canvas = std::make_unique<TCanvasImprimante>(imprimante, travail->Surface);
  // The job is stored only once everything has succeeded, so a failed start leaves the printer
  // idle. The count starts at 1 because beginning the painter already opens the first page.
  FTravail = std::move(travail);
  FPages = 1;
}

void TPrinter::NewPage() {
  if (!FTravail) throw EPrinter(u"Aucune impression en cours");
  const bool ajoutee = FReference->Imprimante.newPage();
  ++FPages;
  // Checked after counting, so a cancellation set at page 2 strikes at the first NewPage. It also
  // comes before the test of the result, so that a cancelled job is reported as such and not as a
  // page failure.
  VerifierTravail();
  if (!ajoutee) throw EPrinter(u"La page ne peut pas être ajoutée");
}

// Ends a job that the queue has aborted or failed, or that reached the test cancellation page.
// Abort runs before the throw, so a caller catching the exception finds no job open. A print
// queue's job has no Fichier and ignores the test page.
void TPrinter::VerifierTravail() {
  const QPrinter::PrinterState etat = FReference->Imprimante.printerState();
  const bool annuleEssai =
      !FTravail->Fichier.empty() && GPageAnnulationEssai > 0 && FPages >= GPageAnnulationEssai;
  if (etat != QPrinter::Aborted && etat != QPrinter::Error && !annuleEssai) return;
  Abort();
  throw EPrinterTravailAnnule(kImprimanteNImprimePas);
}

void TPrinter::EndDoc() {
  if (!FTravail) throw EPrinter(u"Aucune impression en cours");
  VerifierTravail();
  // Taken out of FTravail first, so that the printer is idle again even when a later step throws.
  std::unique_ptr<TTravail> travail = std::move(FTravail);
  // The canvas draws through the painter, so it goes before the painter ends.
  travail->Canvas.reset();
  const bool termine = travail->Peintre.end();
  if (!termine) throw EPrinter(u"L'impression n'a pas pu se terminer");
  if (travail->Fichier.empty()) return;
  // The test printer's settings line, for the tests to read what the job asked.
  const QPrinter& imprimante = FReference->Imprimante;
  QJsonObject ligne;
  ligne["fichier"] = EnQString(travail->Fichier);
  ligne["titre"] = EnQString(FTitre);
  ligne["copies"] = FCopies;
  ligne["assemblees"] = FAssemblees;
  ligne["couleur"] = imprimante.colorMode() == QPrinter::Color;
  ligne["papier"] = FPapier;
  ligne["orientation"] = FOrientation == poLandscape ? "paysage" : "portrait";
  ligne["pages"] = FPages;
  // Beside the job's file: the folder named when the job began.
  const std::filesystem::path dossier =
      std::filesystem::path(EnUtf8(travail->Fichier)).parent_path();
  // One compact JSON object per line is appended, so earlier jobs' lines remain.
  QFile journal(EnQString(DepuisUtf8((dossier / "travaux.jsonl").string())));
  if (!journal.open(QIODevice::Append | QIODevice::WriteOnly) ||
      journal.write(QJsonDocument(ligne).toJson(QJsonDocument::Compact) + "\n") < 0)
    throw EPrinter(u"Le journal de l'imprimante d'essai ne peut pas être écrit");
}

// Does nothing without a job. The printer is aborted before the painter ends, since ending it
// normally would complete the document; a test printer's partial PDF is then deleted.
void TPrinter::Abort() {
  if (!FTravail) return;
  std::unique_ptr<TTravail> travail = std::move(FTravail);
  travail->Canvas.reset();
  FReference->Imprimante.abort();
  travail->Peintre.end();
  if (!travail->Fichier.empty()) std::filesystem::remove(EnUtf8(travail->Fichier));
}

void AnnulerTravauxImprimanteEssai(int32_t APage) { GPageAnnulationEssai = APage; }

// Created at the first call and not deleted, so it stays usable by code running at program exit.
TPrinter* Printer() {
  static TPrinter* imprimante = new TPrinter();
  return imprimante;
}

// Returns the number of paper sizes, or -1 for another capability or an unknown printer. Call it
// with a null AOutput to get the count, then with room for that many entries: an int16_t each for
// DC_PAPERS, kLongueurNomPapier characters each for DC_PAPERNAMES.
int32_t DeviceCapabilities(StringView ADevice, StringView, uint16_t ACapability, void* AOutput) {
  if (ACapability != DC_PAPERS && ACapability != DC_PAPERNAMES) return -1;
  QList<QPageSize> tailles;
  if (EstImprimanteEssai(ADevice)) {
    if (DossierEssai(ADevice).empty()) return -1;
    for (const TPapier& papier : kPapiers) tailles.append(QPageSize(papier.Taille));
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(EnQString(ADevice));
    if (info.isNull()) return -1;
    tailles = info.supportedPageSizes();
  }
  if (AOutput) {
    for (qsizetype i = 0; i < tailles.size(); ++i) {
      if (ACapability == DC_PAPERS) {
        // A size absent from kPapiers is reported as 256, so several entries can share it;
        // TaillePapier turns that number into A4.
        int16_t numero = 256;
        for (const TPapier& papier : kPapiers)
          if (papier.Taille == tailles[i].id()) numero = papier.Numero;
        static_cast<int16_t*>(AOutput)[i] = numero;
      } else {
        // Names fill slots of fixed length, entry 2 starting at 2 * kLongueurNomPapier. The text
        // is cut one short of the slot and the slot zeroed first, so each name ends with a zero.
        char16_t* nom = static_cast<char16_t*>(AOutput) + i * kLongueurNomPapier;
        const String texte = DepuisQString(tailles[i].name()).substr(0, kLongueurNomPapier - 1);
        std::fill_n(nom, kLongueurNomPapier, u'\0');
        std::copy(texte.begin(), texte.end(), nom);
      }
    }
  }
  return static_cast<int32_t>(tailles.size());
}
