#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

// One footer row of the host: the grid's default row height until a height is given.
class TKzCustomSkinListe::TypeFixedBottomRow {
 public:
  explicit TypeFixedBottomRow(TKzCustomSkinListe& ASkinListe) : FSkinListe(ASkinListe) {}

  int32_t GetRowHeight() const;
  // The row then keeps that height; the host lays out again.
  void SetRowHeight(int32_t AValeur);
  // A default row reads the grid's default height each time.
  bool GetDefaultRowHeight() const { return FDefaultRowHeight; }

 private:
  TKzCustomSkinListe& FSkinListe;
  int32_t FRowHeight = 0;
  bool FDefaultRowHeight = true;
};

// One column fixed at the host's right: its column object (not owned) and its width, the grid's
// default column width until a width is given.
class TKzCustomSkinListe::TypeFixedRightCol {
 public:
  TypeFixedRightCol(TKzCustomSkinListe& ASkinListe, TAbstractInfoColonne* AInfoColonne)
      : FSkinListe(ASkinListe), FInfoColonne(AInfoColonne) {}

  TAbstractInfoColonne* GetInfoColonne() const { return FInfoColonne; }
  int32_t GetColWidth() const;
  void SetColWidth(int32_t AValeur);
  int32_t FooterCellCnt = 0;

 private:
  TKzCustomSkinListe& FSkinListe;
  int32_t FColWidth = 0;
  TAbstractInfoColonne* FInfoColonne;
  bool FDefaultColWidth = true;
};

// The free text zone under the rows; its caption may hold HTML. A change lays the host out again.
class TInfosZoneLibre {
 public:
  explicit TInfosZoneLibre(TKzCustomSkinListe& ASkinListe) : FSkinListe(ASkinListe) {}

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValeur);
  const String& GetCaption() const { return FCaption; }
  // Stored trimmed.
  void SetCaption(StringView AValeur);

 private:
  void Reagencer();

  TKzCustomSkinListe& FSkinListe;
  bool FVisible = false;
  String FCaption;
};
