/*
 * Sets up a column's description and keeps its linked fields consistent when one of them changes.
 * Each Create operation restores the defaults first and then writes its arguments, so a column's
 * own borders, title font or title colours must be set after that call. The width comes from a
 * given size, a number of characters or a sample text, and SetNombreDefaultChar switches an
 * existing column to the second. The cell questions answer false and leave the cell they are given
 * untouched.
 */
#include "CommunProduits/Affichage/Listes/ColonneBase.h"

#include <algorithm>

namespace {

// Title colours: none for the font, client and border, black behind.
constexpr TColor kSansCouleur = 0x1FFFFFFF;

}  // namespace

// Does not cover the whole object: widths, name, titles, image and the fixed, editable and
// list-breaker flags keep their values. The base constructor also calls it, and C++ runs this
// version there, even for a derived column that overrides it.
void TAbstractInfoColonneBase::InitialiserDefauts() {
  NombreMinChar = 3;
  NombreMaxChar = 100;
  Borders = kToutesBordures;
  DrawTitleLine = true;
  FTitrePicTxtPosition = ptpRightPicCenterTxt;
  FPlimFontTitre.Reset();
  FShapeInfosTitre.Reset();
  TitrePersonnalise = false;
  StylePolice = 0;
  ParametresCouleursTitre = TCtrlColors::CreateMulti(kSansCouleur, kSansCouleur, kSansCouleur, 0);
}

void TAbstractInfoColonneBase::Create(StringView ANom, StringView ATitreCourt,
                                      StringView ATitreLong, int32_t ALargeur, StringView AHint,
                                      bool AToujoursVisible, TGraphic* AImage) {
  InitialiserDefauts();
  Nom = ANom;
  SetTitres(ATitreCourt, ATitreLong);
  Largeur = ALargeur;
  // The same value is kept as the 96 dpi default, so the default survives later changes of
  // Largeur.
  FLargeurDefautDPI96 = ALargeur;
  FDefaultHintCelluleTitre = AHint;
  ToujoursVisible = AToujoursVisible;
  FImage = AImage;
}

void TAbstractInfoColonneBase::CreateNbChr(StringView ANom, StringView ATitreCourt,
                                           StringView ATitreLong, StringView AHint,
                                           int32_t ANombreDefaultChar, bool AToujoursVisible,
                                           TGraphic* AImage) {
  InitialiserDefauts();
  Nom = ANom;
  SetTitres(ATitreCourt, ATitreLong);
  FDefaultHintCelluleTitre = AHint;
  // Written directly rather than through SetNombreDefaultChar, so Largeur is not computed here and
  // keeps its value.
  FNombreDefaultChar = ANombreDefaultChar;
  ToujoursVisible = AToujoursVisible;
  FImage = AImage;
}

void TAbstractInfoColonneBase::CreateUtil(StringView ANom, StringView ATitreCourt,
                                          StringView ATitreLong,
                                          StringView AChaineLargeurInitialeUC, StringView AHint,
                                          bool AToujoursVisible, TGraphic* AImage) {
  InitialiserDefauts();
  Nom = ANom;
  SetTitres(ATitreCourt, ATitreLong);
  // Both widths are zeroed, leaving the sample text as the only source of the width.
  Largeur = 0;
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC = AChaineLargeurInitialeUC;
  FDefaultHintCelluleTitre = AHint;
  ToujoursVisible = AToujoursVisible;
  FImage = AImage;
}

void TAbstractInfoColonneBase::CreateNom(StringView ANom, int32_t ALargeur, StringView AHint) {
  InitialiserDefauts();
  Nom = ANom;
  // Cleared directly, since there is no text to share between the two titles. ToujoursVisible and
  // the image are not touched by this operation.
  TitreCourt.clear();
  TitreLong.clear();
  Largeur = ALargeur;
  FLargeurDefautDPI96 = ALargeur;
  FDefaultHintCelluleTitre = AHint;
}

void TAbstractInfoColonneBase::SetFixed(bool AValue) {
  FFixed = AValue;
  if (AValue) ToujoursVisible = false;
}

bool TAbstractInfoColonneBase::GetInfosCell(uint32_t, TListQovDrawState&, TypeInfosCell&) {
  return false;
}

bool TAbstractInfoColonneBase::GetFixedInfosCell(uint32_t, TypeFixedCellKind, int32_t,
                                                 TListQovDrawState&, TypeInfosCell&) {
  return false;
}

bool TAbstractInfoColonneBase::GetFixedBottomTitleInfosCell(int32_t, TListQovDrawState&,
                                                            TypeInfosCell&) {
  return false;
}

bool TAbstractInfoColonneBase::GetTitleInfosCellAtypique(int32_t, TListQovDrawState&,
                                                         TypeInfosCell&) {
  return false;
}

void TAbstractInfoColonneBase::DessinerCelluleOverlay(int32_t, int32_t, const TRect&, TCanvas*,
                                                      bool, bool& ARefresh) {
  // The flag is the caller's variable, so it is written even though nothing is drawn.
  ARefresh = false;
}

void TAbstractInfoColonneBase::SetIsListBreaker(bool AValue) {
  FIsListBreaker = AValue;
  if (AValue) DrawTitleLine = false;
}

void TAbstractInfoColonneBase::SetNombreDefaultChar(int32_t AValue) {
  FNombreDefaultChar = AValue;
  // Zero or a negative number is only stored; the present width and its other sources stay.
  if (AValue <= 0) return;
  // The other two sources are cleared before the virtual GetLargeurDefaultAuDPI is called, so an
  // override that reads them finds only the number of characters.
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC.clear();
  if (!FLargeurLuePersistance) Largeur = GetLargeurDefaultAuDPI();
}

void TAbstractInfoColonneBase::ParametrerPlimFontTitre(const TypeInfoChar& APlimFontTitre,
                                                       TPicTextPosition APosition) {
  FPlimFontTitre = APlimFontTitre;
  FTitrePicTxtPosition = APosition;
}

void TAbstractInfoColonneBase::SetTitres(StringView ATitreCourt, StringView ATitreLong) {
  // A short title "" with a long title "Total" gives "Total" for both. When both are empty, both
  // stay empty.
  TitreCourt = ATitreCourt.empty() ? ATitreLong : ATitreCourt;
  TitreLong = ATitreLong.empty() ? ATitreCourt : ATitreLong;
}

// Levels 5, 2, 0, 3 read from index 1 give 0 and 3. A negative ADebut counts as 0, and one past
// the end reads nothing and returns false.
bool TAbstractInfoColonneBase::GetNiveauxMinMax(int32_t ADebut, int32_t& AMin,
                                                int32_t& AMax) const {
  AMin = -1;
  AMax = -1;
  const auto debut = static_cast<size_t>(std::max(ADebut, 0));
  for (size_t i = debut; i < FStatInfosCell.size(); ++i) {
    const int32_t niveau = FStatInfosCell[i].Level;
    // A negative AMin means no level read yet, so the first one is taken as it is; without this
    // test, std::min would keep the starting -1.
    AMin = AMin < 0 ? niveau : std::min(AMin, niveau);
    AMax = std::max(AMax, niveau);
  }
  return AMin >= 0;
}
