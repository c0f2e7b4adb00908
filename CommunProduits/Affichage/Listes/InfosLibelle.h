#pragma once

#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Base/String.h"

class TKzCustomSkinListe;
class TKzLabel;

// The face a page sees of one counter label of the host's horizontal bar: it may hide it, colour
// it or write its caption itself (Automatique false). Main thread.
class TInfosLibelle {
 public:
  // ALabel belongs to the horizontal bar, which outlives this face.
  TInfosLibelle(TKzCustomSkinListe& ASkinListe, TKzLabel& ALabel);

  TKzLabel& GetLabel() const { return FLabel; }
  const String& GetCaption() const;
  // Then the horizontal bar lays out again.
  void SetCaption(StringView ACaption);
  bool GetVisible() const;
  // Then the horizontal bar's visibility follows.
  void SetVisible(bool AValeur);
  TAlignment GetAlignment() const;
  void SetAlignment(TAlignment AValeur);
  const String& GetHint() const;
  // Then the label shows its hint.
  void SetHint(StringView AHint);
  // The horizontal bar sizes a shown counter to its caption whatever this holds; a write lays the
  // bar out again.
  bool GetAutosize() const { return FAutosize; }
  void SetAutosize(bool AValeur);
  // The host writes the caption at each counter refresh.
  bool Automatique = true;
  // clNone: the host's colours; a change refreshes the counters.
  TColor GetCustomColor() const { return FCustomColor; }
  void SetCustomColor(TColor AValeur);
  TColor GetCustomFontColor() const { return FCustomFontColor; }
  void SetFontColor(TColor AValeur);

 private:
  TKzCustomSkinListe& FSkinListe;
  TKzLabel& FLabel;
  bool FAutosize = true;
  TColor FCustomColor = clNone;
  TColor FCustomFontColor = clNone;
};
