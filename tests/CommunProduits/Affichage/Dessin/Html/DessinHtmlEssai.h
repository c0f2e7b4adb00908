/*
 * Fixture for drawing tests: it ties one HTML document to its own white bitmap, so a test can
 * build both from markup, draw or measure, then inspect pixels and node rectangles. The
 * constructor removes the document margin before it loads the source, which puts text at the very
 * edge. Measuring goes through the same draw call with one option added, and both leave their
 * error set in the shared field.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"

// A document drawn on a white bitmap whose canvas font is "Arial" 8 points.
struct TDessinHtml {
  TBitmap Bitmap;
  THtmlDocument Document;
  THtmlDocument::TypeDrawErrors Erreurs = 0;

  explicit TDessinHtml(StringView AHtml, int32_t ALargeur = 300, int32_t AHauteur = 400) {
    PreparerBitmap(Bitmap, ALargeur, AHauteur, clWhite);
    Document.Reglages().DocMargin = 0;
    Document.SetHTMLString(AHtml);
  }
  TCanvas& Canvas() { return *Bitmap.GetCanvas(); }
  TRect Zone() { return TRect{0, 0, Bitmap.GetWidth(), Bitmap.GetHeight()}; }
  TRect Dessiner(THtmlDocument::TypeDrawOptions AOptions = 0) {
    return Document.Draw(Canvas(), Zone(), AOptions, Erreurs);
  }
  TRect Mesurer() { return Dessiner(THtmlDocument::Option(THtmlDocument::doCalcSize)); }
  // Erreurs is a bit set indexed by enumerator, so the answer means something only after Dessiner
  // or Mesurer.
  bool Inacheve() const { return (Erreurs & (1u << THtmlDocument::deNotFinished)) != 0; }
  THtmlContent& Noeud(size_t ARang) { return *Document.FlatChildNodes().at(ARang); }
  // The first text run whose text is ATexte.
  THtmlInLine& Texte(StringView ATexte) {
    for (THtmlContent* noeud : Document.FlatChildNodes())
      if (auto* run = dynamic_cast<THtmlInLine*>(noeud);
          run != nullptr && run->InLineType() == hiText && run->GetClearText() == ATexte)
        return *run;
    throw std::runtime_error("no such run");
  }
  std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> octets;
    for (int32_t y = 0; y < Bitmap.GetHeight(); ++y) {
      const uint8_t* ligne = Bitmap.ScanLine(y);
      // Four bytes per pixel: a 300 by 400 bitmap gives 480,000 bytes.
      octets.insert(octets.end(), ligne, ligne + 4 * Bitmap.GetWidth());
    }
    return octets;
  }
  // Every node's rectangles, in flat-list order.
  std::vector<std::vector<TRect>> TousRects() {
    std::vector<std::vector<TRect>> rects;
    for (THtmlContent* noeud : Document.FlatChildNodes()) rects.push_back(noeud->Rects());
    return rects;
  }
};
