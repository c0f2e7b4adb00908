#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Modele/Interfaces.h"

class TGraphic;

// The column display helpers a console column may be given: named so that column code can name
// them; nothing in the program implements them yet.

class IUtilitaireAffichageColonneMinimal : public IInterface {
 public:
  static constexpr TGUID IID{"{7E0DE1FF-F664-4E80-AFF5-A6778648A128}"};
  using Parent = IInterface;
};

class IUtilitaireAffichageColonneBaseStr : public IUtilitaireAffichageColonneMinimal {
 public:
  static constexpr TGUID IID{"{B4DF0208-5885-431F-A614-FFD140B921FE}"};
  using Parent = IUtilitaireAffichageColonneMinimal;
};

// Labels of the columns it knows, by name.
class IUtilitaireAffichageColonneStrFille : public IUtilitaireAffichageColonneMinimal {
 public:
  static constexpr TGUID IID{"{7A6ACAE2-2514-4B9A-B492-A526EBE7DA37}"};
  using Parent = IUtilitaireAffichageColonneMinimal;

  virtual String GetTitreLong(StringView ANom) = 0;
  virtual String GetTitreCourt(StringView ANom) = 0;
  virtual String GetHint(StringView ANom) = 0;
  // Whether a column that appears starts displayed.
  virtual bool EstVisible(StringView ANom) = 0;
};

// A family of columns whose number the user chooses (one per period, say).
class IUtilitaireAffichageColonneDynamique : public IUtilitaireAffichageColonneStrFille {
 public:
  static constexpr TGUID IID{"{D2D70607-FA91-4868-9401-BC61C308D03A}"};
  using Parent = IUtilitaireAffichageColonneStrFille;

  virtual int32_t GetNombreMax() = 0;
  virtual int32_t GetNombre() = 0;
  // The columns that appear (ANombre above the current number) or leave (below it) on going to
  // ANombre.
  virtual std::vector<String> GetColonnesPourNombre(int32_t ANombre) = 0;
  // Back to the state kept by Memoriser.
  virtual void Restaurer() = 0;
  virtual void Memoriser() = 0;
  // The caption of its number selector; empty: no selector.
  virtual String GetLibelle() = 0;
};

// What a column takes from it, asked with the column's name.
class IUtilitaireAffichageColonneStr : public IUtilitaireAffichageColonneBaseStr {
 public:
  static constexpr TGUID IID{"{038B8BCB-7667-4DF1-8759-094248CCA9D2}"};
  using Parent = IUtilitaireAffichageColonneBaseStr;

  virtual String GetTitreCourt(StringView ANom) = 0;
  virtual String GetTitreLong(StringView ANom) = 0;
  // At 96 dpi.
  virtual int32_t GetLargeur(StringView ANom) = 0;
  virtual String GetHint(StringView ANom) = 0;
  virtual bool GetToujoursVisible(StringView ANom) = 0;
  // Not owned; nil: no title picture.
  virtual TGraphic* GetImage(StringView ANom) = 0;
  virtual String GetChaineLargeurInitiale(StringView ANom) = 0;
  virtual bool GetEditable(StringView ANom) = 0;
};
