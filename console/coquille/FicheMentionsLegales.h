#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// The outside components of the maker's applications, each with its licence, as links that open
// on the desktop (web addresses only). Main thread.

// The application families a component is used in: bits that a set of groups combines.
inline constexpr uint8_t kGroupeCredits1 = 1;
inline constexpr uint8_t kGroupeCredits2 = 2;
inline constexpr uint8_t kGroupeCredits4 = 4;
inline constexpr uint8_t kTousGroupesCredits = 7;

// One row of the fixed table; an empty address is no link.
struct TypeLigneCredits {
  const char16_t* Nom;
  const char16_t* Site;
  const char16_t* Licence;
  const char16_t* LienLicence;
  uint8_t Groupes;
};
// The 30 rows, in their order.
std::span<const TypeLigneCredits> TableCredits();

// One shown row.
struct TypeCredit {
  TKzLabel* FLabel = nullptr;
  String StrLabel;
  String StrLabelLien;
  TKzLabel* FLabelInfo = nullptr;
  String StrInfo;
  String StrInfoLien;
};

// "Mentions légales": the rows of the groups asked, name then licence on each line, sized to the
// longest line and the number of rows, "Fermer" below. Skin 1.
class TFicheMentionsLegales : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheMentionsLegales, TKzSkinForm)
  TFicheMentionsLegales(TCleComposant ACle, TComponent* AOwner);

  // Made with no owner, prepared, shown modally and freed, whatever happens.
  static void Afficher(uint8_t AGroupes, StringView ANomApplication);

  // The rows whose groups meet AGroupes, in table order; AGroupes 0 keeps none.
  void Preparer(uint8_t AGroupes, StringView ANomApplication);
  // The labels placed and the form sized to them.
  void Disposer();

  const std::vector<TypeCredit>& GetCredits() const { return FCredits; }
  bool GetPrepare() const { return FPrepare; }
  TSize GetTailleNecessaire() const { return FTailleNecessaire; }

  TKzLabel* LabelExplication = nullptr;
  TKzLabel* LabelModele = nullptr;
  TKzLabel* LabelInfoModele = nullptr;
  TKzSkinPanel* PanelFermer = nullptr;
  TKzButton* BtnFermer = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzLabel* CreerLabelDepuisModele(TKzLabel& AModele, int32_t ARang, bool AAvecLien);
  void Placer(TKzLabel& ALabel, TPoint APosition, StringView ATexte, TSize& ATaille);
  void LabelModeleClick(TObject* ASender);
  void LabelInfoModeleClick(TObject* ASender);
  // The row of a label's tag; null when out of range.
  const TypeCredit* CreditDe(TObject* ASender) const;

  std::vector<TypeCredit> FCredits;
  TSize FTailleNecessaire{};
  bool FPrepare = false;
  String FNomApplication;
};
