#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Impression/OptionsRapport.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Base/String.h"

class TListeDocuments;
class TReservationRectsNumeroPage;

// The frame a report gives its pages: the area printables fill, the header band above it and the
// footer band under it, with their texts. Lengths are pixels of the current converter's device
// (ConvertisseurCourant, which must be set). Main thread.

// Left, top, right, bottom.
using TMargesPixels = std::array<int32_t, 4>;
TMargesPixels MargesEnPixels(const TMargesBase& AMarges);

// The drawable area of a page.
struct TCadrePage {
  TPoint Origine;
  TSize Taille;
  bool operator==(const TCadrePage&) const = default;
};

// What the area of one copy on the sheet is worked out from.
struct TGeometriePage {
  TSize Papier;
  // The page size the target set: its printable area.
  TSize ZoneCible;
  // Copies for cutting, as columns and rows.
  TSize Grille{1, 1};
  TMargesPixels MargesPage{};
  TMargesPixels MargesNonImprimable{};
  // The postal-mail frame places the page from the paper's corner, else from the printable
  // area's.
  bool AvecCadreMaileva = false;
};

// The area of one copy before the header and footer take their bands: the sheet cut by the grid,
// the page margins shared out the same way, each never inside what the device cannot print.
TCadrePage CalculerCadrePage(const TGeometriePage& AGeometrie);

// Header (top) and footer (bottom) heights in pixels before any footer line: the fonts' wished
// sizes, no header when it would show nothing. They are stored into the options.
void FixerTaillesEnteteEtPied(TOptionsRapport& AOptions);

// The footer's height: at least the footer font's, else the notice, the footer lines, the
// printable's footer model and the footer margin stacked.
int32_t HauteurReellePiedPage(const TOptionsRapport& AOptions, int32_t AHauteurNotice,
                              int32_t AHauteurPiedPersonnalise);

// The maker's notice and the current year, as the footer shows it.
String TexteNoticeEditeur();

// The header's right-hand text: the date, "Page n" and the base name that the options ask for,
// joined by " - ".
String TexteEnteteDroit(const TOptionsRapport& AOptions, int32_t ANumeroPageDocument);

// "n", "n/total", with "Page " in front when ALibelle.
String TexteNumeroPage(int32_t ANumero, int32_t ATotal, bool AAvecTotal, bool ALibelle);

// The number the header gives the page just filed: its rank in the current document with one
// document per recipient, else in the whole run.
int32_t NumeroPageEntete(const TListeDocuments& ADocuments, bool AUnDocumentParRessource);

// A page number to write once every page exists.
struct TNumeroPageAEcrire {
  int32_t NumeroPage;
  TRect Rect;
  String Texte;
  bool operator==(const TNumeroPageAEcrire&) const = default;
};

// The numbers of the pages that reserved a rectangle, by document and page order, each counted
// within its document; a one-page document only when the reservations ask for it.
std::vector<TNumeroPageAEcrire> NumerosPagesAEcrire(
    const TListeDocuments& ADocuments, const TReservationRectsNumeroPage& AReservations);

// The header band, above ACadre, and its texts.
void DessinerEntetePage(TCanvas& ACanvas, const TOptionsRapport& AOptions, const TCadrePage& ACadre,
                        int32_t ANumeroPageDocument);

// How the footer of one page is drawn.
struct TPiedPage {
  int32_t HauteurReelle = 0;
  // The printable lets the footer lines show.
  bool AvecLignes = true;
  int32_t HauteurPersonnalise = 0;
  // Draws the printable's footer model in its band; called only with a height above 0.
  std::function<void(TCanvas& ACanvas, const TRect& ARect)> DessinerPersonnalise;
};

// The footer under ACadre, from its bottom line up: the notice, the footer lines, the model.
void DessinerPiedPage(TCanvas& ACanvas, const TOptionsRapport& AOptions, const TCadrePage& ACadre,
                      const TPiedPage& APied);
