#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/TypesListe.h"

class TKzCustomSkinListe;

// The criteria (1, 2) whose column or direction changed, in increasing order.
using TTrisChangesEvent = TDelegue<void(TObject* Sender, const std::vector<int32_t>& ATris)>;
// Asked before a criterion goes onto the column AColName; AAccept arrives true.
using TTriAutoriseEvent =
    TDelegue<void(TObject* Sender, int32_t AX, int32_t AY, const String& AColName, bool& AAccept)>;

// One sort criterion of a list's host: the column the rows are sorted by (its creation number,
// 0: none) and the direction. Asked for a column it cannot use, it takes the nearest usable one.
// Owned by the host. Main thread.
class TCurseurTri {
 public:
  TCurseurTri(int32_t ANumeroTri, TKzCustomSkinListe& AListe);

  int32_t GetNumeroTri() const { return FNumeroTri; }
  int32_t GetNumeroColonne() const { return FNumeroColonne; }
  // Ignored out of the host's columns; nothing when no usable column is found or the host's
  // SurAutoriserTri refuses every candidate. A new column is applied ascending.
  void SetNumeroColonne(int32_t AValeur);
  // '' without column or for a column the host does not know.
  String GetNomColonne() const;
  void SetNomColonne(StringView ANom);
  // 1 ascending, -1 descending.
  int8_t GetSensTri() const { return FSensTri; }
  // Set when the sort menu made this criterion take over the other's column; read when the sort
  // is applied.
  bool InversionPopup = false;

 private:
  friend class TKzCustomSkinListe;  // applying a sort stores its column and direction

  bool Utilisable(int32_t AColonne, int32_t AAutre) const;
  bool Autorise(int32_t AColonne) const;

  TKzCustomSkinListe& FKzSkinListe;
  int32_t FNumeroTri;
  int32_t FNumeroColonne = 0;
  bool FDragging = false;  // kept for a dragged cursor; nothing reads it yet
  TRect FArrowRect{};      // likewise
  TRect FTextRect{};
  int8_t FSensTri = 1;
};
