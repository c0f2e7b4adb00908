/*
 * Builds block nodes with the defaults of their kind, decodes the CSS and attributes only blocks
 * take, and settles table colours and cell padding by walking up the ancestors. Borders, margins
 * and padding then feed the content rectangle, in which lines are aligned. Alignment goes through
 * records made line by line: ResetLinesInfo opens a pass, AddLineInfo stores a record as a line
 * ends, and NextLineInfo hands the offsets back in the same order. A painting pass must therefore
 * meet the same lines as the measuring pass before it.
 */
#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/ContexteHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DecodageHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/NoeudEnLigneHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

namespace {

bool EstCellule(TypeHtmlBlock AGenre) { return AGenre == hbTd || AGenre == hbTh; }

}  // namespace

THtmlBlock::THtmlBlock() = default;

THtmlBlock::~THtmlBlock() = default;

THtmlBlock* THtmlBlock::AddBlockChild(TypeHtmlBlock AKind) {
  // Tested before anything is built, so a refused child leaves the tree and the flat list as they
  // were.
  if (!AcceptsChildren(AKind) || Level() >= kProfondeurMaxHtml)
    RefuserAjout();
  auto bloc = std::make_unique<THtmlBlock>();
  bloc->SetParent(this);
  bloc->FBlockType = AKind;
  bloc->FDocument = FDocument;
  switch (AKind) {
    case hbTh:
    case hbCaption:
      bloc->FHAlign = haCenter;
      break;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6: {
      static constexpr std::array<int32_t, 6> kAgrandissements{8, 6, 4, 2, 1, 0};
      bloc->FftStyles = fsBold;
      // The heading kinds must stay consecutive from hbH1: hbH3 gives index 2, so 4 is added to
      // the font size, while hbH6 adds nothing and is only bold.
      bloc->FDeltaFtSize = kAgrandissements[static_cast<size_t>(AKind - hbH1)];
      break;
    }
    case hbFieldSet:
      bloc->FBorderStyles.fill(psSolid);
      bloc->FBorderColors.fill(GetCouleurTrait());
      bloc->SetBorderWidths(1);
      bloc->FPaddingPixels = PixelsBordures(7, 0, 7, 7);
      break;
    default:
      break;
  }
  THtmlBlock* enfant = AttacherEnfant(std::move(bloc));
  // The parent owns the node; the flat list keeps a plain pointer to it, in creation order.
  FDocument->AjouterAuPlat(enfant);
  return enfant;
}

bool THtmlBlock::FindBlockTag(StringView AText, TypeHtmlBlock& AKind) {
  // The index in kBalisesBloc is cast straight to the enum, so the table and TypeHtmlBlock must
  // keep the same order. AKind is untouched when the tag is unknown.
  const int32_t index = IndexMotCle(kBalisesBloc, AText);
  if (index < 0) return false;
  AKind = static_cast<TypeHtmlBlock>(index);
  return true;
}

bool THtmlBlock::FindInlineTag(StringView AText, TypeHtmlInLine& AKind) {
  const int32_t index = IndexMotCle(kBalisesEnLigne, AText);
  if (index < 0) return false;
  AKind = static_cast<TypeHtmlInLine>(index);
  return true;
}

int32_t THtmlBlock::BorderWidth() const {
  const int32_t largeur = THtmlContent::BorderWidth();
  if (!EstCellule(FBlockType) || !TestBlockType(FParent, TypeHtmlsBlock{hbTable})) return largeur;
  // Integer division: a table border of 1 leaves its cell none, and one of 3 caps it at 1.
  return std::min(largeur, FParent->BorderWidth() / 2);
}

// The box starts after the left margin, padding and border and ends at the preferred width or at
// the room left, whichever comes first. In an area from 0 to 300 with margins of 10, padding of 5
// and a border of 1, a preferred width of 200 gives 16 to 215, and one of 400 gives 16 to 284.
TRect THtmlBlock::ContentRect(const TRect& AArea, const TPoint& APosition) const {
  const TSize taille = PreferredSize(AArea, true);
  const int32_t bordure = BorderWidth();
  TRect rect;
  rect.Left = AArea.Left + MarginLeft(taille.cx) + PaddingLeft(taille.cx) + bordure;
  rect.Top = APosition.Y + MarginTop() + PaddingTop() + bordure;
  rect.Right = std::min(rect.Left + taille.cx,
                        AArea.Right - MarginRight(taille.cx) - PaddingRight(taille.cx)) -
               bordure;
  // Only a clipping block takes its bottom from its preferred height. The inner max keeps the
  // upper bound from falling below rect.Top, which std::clamp requires.
  if (ClipsOverflow())
    rect.Bottom = std::clamp(rect.Top + taille.cy - MarginBottom() - PaddingBottom() - bordure,
                             rect.Top, std::max(rect.Top, AArea.Bottom));
  else
    rect.Bottom = AArea.Bottom;
  return rect;
}

// The table's cell padding comes on top of the cell's own CSS padding and, unlike it, is scaled to
// the dpi here.
int32_t THtmlBlock::PaddingLeft(int32_t AReference) const {
  return THtmlContent::PaddingLeft(AReference) +
         (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::PaddingRight(int32_t AReference) const {
  return THtmlContent::PaddingRight(AReference) +
         (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::PaddingTop() const {
  return THtmlContent::PaddingTop() + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::PaddingBottom() const {
  return THtmlContent::PaddingBottom() + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

// Gives one rectangle at most: the explicit border rectangle if there is one, else the first of a
// table part or the second of another block. False means no border can be placed.
bool THtmlBlock::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  if (!IsRectEmpty(FDrawBorderRect))
    ARects.push_back(FDrawBorderRect);
  else if (FBlockType == hbTable || FBlockType == hbTr || EstCellule(FBlockType)) {
    if (!FRects.empty()) ARects.push_back(FRects[0]);
  } else if (FRects.size() > 1) {
    ARects.push_back(FRects[1]);
  }
  return !ARects.empty();
}

bool THtmlBlock::DecodeCssProperty(int32_t ACode, StringView AValue) {
  if (THtmlContent::DecodeCssProperty(ACode, AValue)) return true;
  switch (ACode) {
    case cssLineHeight: {
      // A value without a recognised unit is read as a factor, and the length is zeroed so that no
      // partial reading stays beside it.
      if (ParseLength(AValue, FLineHeight, FLineHPerCent, true) == puNotDefined) {
        FLineHFactor = ParseFactor(AValue);
        FLineHeight = 0;
      }
      return true;
    }
    case cssListStyleType: {
      const int32_t index = IndexMotCle(kTypesListe, AValue);
      if (index >= 0) FUlAttribute = static_cast<TypeUlAttribute>(index);
      return true;
    }
    case cssTransform: {
      const size_t rotation = AValue.find(u"rotate(");
      // The 7 skips "rotate(" itself. The remainder keeps its sign, so 450 becomes 90 and -90
      // stays -90.
      if (rotation != StringView::npos)
        FTextAngle = ParseInteger(AValue.substr(rotation + 7, 3), 0) % 360;
      return true;
    }
    default:
      return false;
  }
}

void THtmlBlock::InheritStyles() {
  THtmlContent::InheritStyles();
  if (FBlockType != hbTable && FBlockType != hbTr && !EstCellule(FBlockType)) return;
  bool couleursEntete = false;
  // The walk starts at this node and stops at the first cell or row with a background, or at the
  // nearest table, so an outer table never colours a nested one.
  for (const THtmlContent* a = this; a != nullptr; a = a->FParent) {
    const auto* bloc = dynamic_cast<const THtmlBlock*>(a);
    if (bloc == nullptr) continue;
    const TColor fond = bloc->FColors[fcsBkg];
    if (bloc->FBlockType == hbTd) {
      if (fond != clNone) {
        FColors[fcsBkg] = fond;
        return;
      }
      FColors[fcsBkg] = clNone;
    } else if (bloc->FBlockType == hbTh) {
      if (fond != clNone) {
        FColors[fcsBkg] = fond;
        return;
      }
      // A header cell without a background takes the theme's colours, but the walk goes on: a
      // coloured row or table above still replaces the background, while the header font colour
      // stays.
      FColors[fcsBkg] = GetCouleurCadre();
      FColors[fcsFont] = GetCouleurTexte(true);
      couleursEntete = true;
    } else if (bloc->FBlockType == hbTr) {
      if (fond != clNone) {
        FColors[fcsBkg] = fond;
        return;
      }
      // Without this flag, a plain row would wipe the header background just given.
      if (!couleursEntete) FColors[fcsBkg] = clNone;
    } else if (bloc->FBlockType == hbTable) {
      if (fond != clNone) FColors[fcsBkg] = fond;
      FCellPadding = bloc->FCellPadding;
      return;
    }
  }
}

void THtmlBlock::DecodeAttribute(StringView AName, int32_t ACode, StringView AValue) {
  THtmlContent::DecodeAttribute(AName, ACode, AValue);
  switch (ACode) {
    case atStyle: {
      static constexpr TypeHtmlsBlock kSansStyle{hbHead, hbMeta, hbScript, hbLink, hbCaption};
      if (kSansStyle.Contient(FBlockType)) break;
      String valeur(AValue);
      const int32_t code = ProprieteCss(AName, valeur);
      if (code >= 0) DecodeCssProperty(code, valeur);
      break;
    }
    case atType:
      if (FBlockType == hbUl) {
        const int32_t index = IndexMotCle(kTypesListe, AValue);
        if (index >= 0) FUlAttribute = static_cast<TypeUlAttribute>(index);
      } else if (FBlockType == hbOl) {
        const int32_t index = IndexMotCle(kTypesListeOrdonnee, AValue);
        if (index >= 0) FOlAttribute = static_cast<TypeOlAttribute>(index);
      }
      break;
    case atRowSpan:
    case atColSpan: {
      // A span of 1 or less is stored as 0, so 0 stands for no spanning and 3 stays 3.
      const int32_t etendue = ParseCount(AValue);
      (ACode == atRowSpan ? FRowSpan : FColSpan) = etendue <= 1 ? 0 : etendue;
      break;
    }
    case atCellPadding:
      FCellPadding = ParseCount(AValue);
      break;
    default:
      break;
  }
}

String THtmlBlock::TypeToString() const { return String(kBalisesBloc[FBlockType]); }

String THtmlBlock::DebugLine(bool AParentTree) const {
  String ligne = THtmlContent::DebugLine(AParentTree);
  if (FBlockType == hbTable && FTM != nullptr) {
    static constexpr std::array<StringView, 3> kDispositions{u" Collapsed", u" Expanded",
                                                             u" Fixed"};
    ligne += kDispositions[TableLayout()];
  }
  return ligne;
}

// Only a measuring pass empties the records; the cursor and the word count restart in both.
// Clearing the rectangle makes LinesMadeFor answer false until SetLinesRect is called again.
void THtmlBlock::ResetLinesInfo(bool AMeasuring) {
  if (FLinesInfo == nullptr) FLinesInfo = std::make_unique<std::vector<TypeLineInfo>>();
  ClearLinesInfo(AMeasuring);
  FLineCursor = 0;
  FWordsCount = 0;
  FBkpLinesRect = TRect{};
  FOffsetNextInline = true;
}

void THtmlBlock::ClearLinesInfo(bool AMeasuring) {
  if (FLinesInfo != nullptr && AMeasuring) FLinesInfo->clear();
}

void THtmlBlock::RestoreLineModulos() {
  if (FLinesInfo == nullptr) return;
  // Drawing uses up the working remainder, so it is refilled before the same records are replayed.
  for (TypeLineInfo& ligne : *FLinesInfo) ligne.TmpLineModulo = ligne.LineModulo;
}

void THtmlBlock::AddLineInfo(const THtmlInLine* ALastInline, const TRect& ALineRect,
                             const TPoint& APosition) {
  if (FLinesInfo == nullptr) return;
  const TRect zone = EstCellule(FBlockType) ? ALineRect : ContentRect(ALineRect, APosition);
  // APosition.X is where the line's content ended, so this is the unused width to hand out.
  const int32_t libre = zone.Right - APosition.X;
  TypeLineInfo ligne;
  if (FHAlign == haRight) {
    ligne.LineOffsetX = libre;
  } else if (FHAlign == haCenter) {
    ligne.LineOffsetX = libre / 2;
  } else if (FHAlign == haJustify && FWordsCount > 1 && !FEndingBlock &&
             !TestInLineType(ALastInline, TypeHtmlsInLine{hiBr, hiHr})) {
    // With 30 pixels free and 8 words, each of the 7 gaps gets 4 and 2 remain to spread. The test
    // for more than one word also avoids a division by zero; the block's last line and lines ended
    // by a break are not stretched.
    ligne.WordSpacingX = libre / (FWordsCount - 1);
    ligne.LineModulo = libre % (FWordsCount - 1);
    ligne.TmpLineModulo = ligne.LineModulo;
  }
  // Stored even for a line needing no shift, so that the record's index stays the line's number.
  FLinesInfo->push_back(ligne);
  FWordsCount = 0;
}

// Returns the offset alone; the word spacing is read through CurrentLineInfo, which looks one
// behind the cursor and so needs this call first. Past the last record the offset is 0.
TypeLineInfo THtmlBlock::NextLineInfo() {
  if (FLinesInfo == nullptr) return {};
  TypeLineInfo ligne;
  if (FLineCursor < FLinesInfo->size()) ligne.LineOffsetX = (*FLinesInfo)[FLineCursor].LineOffsetX;
  ++FLineCursor;
  return ligne;
}
