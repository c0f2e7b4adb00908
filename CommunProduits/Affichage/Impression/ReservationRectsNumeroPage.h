#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Impression/PoliceImpression.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Base/String.h"

// The rectangles reserved on pages for their numbers, drawn once every page exists (a document's
// total is known only then), and how the numbers look. Main thread.
class TReservationRectsNumeroPage {
 public:
  void Vider() { FCouples.clear(); }
  void AjouterPage(int32_t ANumeroPage, const TRect& ARect) {
    FCouples.push_back({ANumeroPage, ARect});
  }
  // The first rectangle reserved for that page: a later one has no effect.
  TRect GetRectPageNumero(int32_t ANumeroPage) const;
  TRect GetDernierRect() const;
  // Does nothing without a reservation.
  void SetDernierRect(const TRect& ARect);
  int32_t GetNombreElements() const { return static_cast<int32_t>(FCouples.size()); }

  static TRect RectParDefaut() { return {}; }
  static String StrPage() { return u"Page"; }

  TPoliceImpression Police{8, 3};
  TAlignment Alignement = taRightJustify;
  TFontStyles Style = 0;
  // "Page 2/5" rather than "Page 2".
  bool AvecPageTotale = true;
  // The word "Page" and a blank before the number.
  bool LibellePage = true;
  // A one-page document is numbered too.
  bool AvecPageDeDocumentUnique = false;

 private:
  struct TCoupleNumeroPageRect {
    int32_t NumeroPage;
    TRect Rect;
  };
  std::vector<TCoupleNumeroPageRect> FCouples;
};
