#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"

class TFlux;

// A failure of the PDF writer or of its protection pass.
KZ_DECLARER_EXCEPTION(PDFException, Exception);

// Writes pages into a PDF: each page of a size in points, drawn at a resolution in pixels per
// inch, most often one recorded page replayed on it. At the end one pass sets the producer and
// author, and when asked the protection (128-bit AES with a fresh owner password, the optional
// user password, printing as asked, extraction for accessibility only, nothing else) and the
// hexadecimal ASCII encoding of every stream. Fonts are embedded as subsets; links are not made.
// The output is a file, replaced whole, or a memory stream. The passwords are written in
// Windows-1252, the exporter's code page: a character it lacks becomes "?".
//
// Descendants may override the start of the document to set the exporter up.
//
// Thread: the main thread.
class TPdfExport {
 public:
  TPdfExport();
  virtual ~TPdfExport();
  TPdfExport(const TPdfExport&) = delete;
  TPdfExport& operator=(const TPdfExport&) = delete;

  void SetProducer(StringView AProducer) { FProducer = AProducer; }
  void SetAuthor(StringView AAuthor) { FAuthor = AAuthor; }
  // Not protected by default; the passwords are never traced.
  void SetProtege(bool AProtege) { FProtege = AProtege; }
  void SetUserPassword(StringView AMotDePasse) { FMotDePasseUtilisateur = AMotDePasse; }
  // Empty: a fresh random one for each document, which nobody knows.
  void SetOwnerPassword(StringView AMotDePasse) { FMotDePasseProprietaire = AMotDePasse; }
  void SetImprimable(bool AImprimable) { FImprimable = AImprimable; }
  void SetEncodageHexadecimal(bool AHexadecimal) { FHexadecimal = AHexadecimal; }
  // A file name, or empty: the PDF goes to the stream (SetFlux), else stays in Octets.
  void SetFilename(StringView AChemin) { FChemin = AChemin; }
  const String& GetFilename() const { return FChemin; }
  // Not owned; must outlive EndDoc. Clears the file name.
  void SetFlux(TFlux* AFlux);

  virtual void BeginDoc();
  // A new page of APoints (1/72 inch), whose canvas draws at AResolution pixels per inch.
  void StartPage(TSize APoints, int32_t AResolution);
  // The page's canvas, its pixels at the page's resolution; null outside a page.
  TCanvas* GetCanvas();
  // The metafile at its size in 0.01 mm, top-left at the page's origin.
  void DrawMetafile(const TMetafile& AMetafile);
  // The metafile scaled into ATaille pixels at AResolution pixels per inch from the origin.
  void StretchDrawMetafile(const TMetafile& AMetafile, TSize ATaille, int32_t AResolution);
  // Ends the last page and writes the PDF; PDFException on failure, nothing then written.
  void EndDoc();
  int32_t GetPageCount() const { return FPages; }
  // The PDF written when there was neither file nor stream.
  const std::vector<uint8_t>& Octets() const { return FOctets; }

 private:
  struct TDocument;
  std::vector<uint8_t> Proteger(const std::vector<uint8_t>& APdf) const;

  std::unique_ptr<TDocument> FDocument;
  String FProducer;
  String FAuthor;
  String FMotDePasseUtilisateur;
  String FMotDePasseProprietaire;
  bool FProtege = false;
  bool FImprimable = true;
  bool FHexadecimal = false;
  String FChemin;
  TFlux* FFlux = nullptr;
  int32_t FPages = 0;
  int32_t FResolution = kResolutionReferenceEcran;  // the writer's, the first page's
  int32_t FPageResolution = kResolutionReferenceEcran;
  std::vector<uint8_t> FOctets;
};
