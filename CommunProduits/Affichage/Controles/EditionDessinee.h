#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"

// A value shown in an edit frame; the host does the editing. Main thread.

// What TDrawEdit shows of its value.
enum TypeValeurEdition : uint8_t {
  tveTexte,
  tveDecimal,
  tveEntier,
  tveDecimalEtUnite,
  tveHeure,
  tveHeuresCumulees,
  tveDate
};

class TDrawEdit : public TDrawControl {
 public:
  KZ_CLASSE(TDrawEdit, TDrawControl)
  using TDrawControl::TDrawControl;

  // Each tells OnChange when the text shown changes.
  void SetTexte(StringView ATexte);
  void SetValeur(TypeValeurEdition AType, double AValeur, int32_t ADecimales = 0);
  void SetAlignement(TAlignment AValeur) { FAlignement = AValeur; }
  void SetNbCaracteres(int32_t AValeur) { FNbCaracteres = AValeur; }
  void SetPicto(const TypeInfoChar& AInfo) { FPicto = AInfo; }
  // The text by the value's type.
  String TexteAffiche() const;

  TCursor GetCursor() override { return FEnabled ? crIBeam : crDefault; }
  int32_t GetHeight() override;
  int32_t GetPreferredWidth() override;

  TNotifyEvent OnChange;

 protected:
  void Paint() override;

 private:
  int32_t MargeH() const;
  int32_t MargeV() const;
  void SignalerChangement(const String& AAvant);

  // The text, or the unit after the number.
  String FTexte;
  TAlignment FAlignement = taLeftJustify;
  int32_t FMarge = 2;
  // Below 2 counts as 2.
  int32_t FNbCaracteres = 0;
  TypeValeurEdition FTypeValeur = tveTexte;
  double FValeur = 0;
  // At the right end.
  TypeInfoChar FPicto = TypeInfoChar::Empty();
  int32_t FDecimales = 0;
};
