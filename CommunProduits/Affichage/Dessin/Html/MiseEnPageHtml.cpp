// The document's walk: Draw, lines, fonts, vertical room and pages.
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Plateforme/Horloge.h"

KZ_CHAINE_RESSOURCE(KzDrawHTML, PagesInconnues,
                    u"Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode "
                    u"multi-pages");
KZ_CHAINE_RESSOURCE(KzDrawHTML, IndexPage, u"Index page incorrect !");
KZ_CHAINE_RESSOURCE(KzDrawHTML, NouvellePage, u"new page !");
KZ_CHAINE_RESSOURCE(KzDrawHTML, DepassementImpression,
                    u"Dépassement de taille lors de l'impression !");
KZ_CHAINE_RESSOURCE(KzDrawHTML, ContenuNul, u"Null content !");

namespace {

// The height a measuring drawing may take.
constexpr int32_t kHauteurMesure = 0xFFFF;
constexpr int32_t kDernierePageY = 0xFFFE;

// What Draw puts back on the canvas whatever happens in the walk.
class TRestaurationCanevas {
 public:
  explicit TRestaurationCanevas(TCanvas& ACanvas)
      : FCanvas(ACanvas),
        FTaille(ACanvas.GetFont()->GetSize()),
        FNom(ACanvas.GetFont()->GetName()),
        FStyle(ACanvas.GetFont()->GetStyle()),
        FCouleurTexte(ACanvas.GetFont()->GetColor()),
        FCouleurFond(ACanvas.GetBrush()->GetColor()),
        FStyleFond(ACanvas.GetBrush()->GetStyle()),
        FCouleurStylo(ACanvas.GetPen()->GetColor()),
        FStyleStylo(ACanvas.GetPen()->GetStyle()),
        FLargeurStylo(ACanvas.GetPen()->GetWidth()) {}
  TRestaurationCanevas(const TRestaurationCanevas&) = delete;
  TRestaurationCanevas& operator=(const TRestaurationCanevas&) = delete;
  ~TRestaurationCanevas() {
    TFont& police = *FCanvas.GetFont();
    police.SetColor(FCouleurTexte);
    police.SetSize(FTaille);
    police.SetName(FNom);
    police.SetStyle(FStyle);
    FCanvas.GetBrush()->SetColor(FCouleurFond);
    FCanvas.GetBrush()->SetStyle(FStyleFond);
    FCanvas.GetPen()->SetColor(FCouleurStylo);
    FCanvas.GetPen()->SetStyle(FStyleStylo);
    FCanvas.GetPen()->SetWidth(FLargeurStylo);
  }

 private:
  TCanvas& FCanvas;
  int32_t FTaille;
  String FNom;
  TFontStyles FStyle;
  TColor FCouleurTexte, FCouleurFond;
  TBrushStyle FStyleFond;
  TColor FCouleurStylo;
  TPenStyle FStyleStylo;
  int32_t FLargeurStylo;
};

bool EstAligne(const THtmlContent* ANoeud) { return ANoeud != nullptr && ANoeud->IsHAligned(); }

}  // namespace

TRect THtmlDocument::Draw(TCanvas& ACanvas, const TRect& ARect, TypeDrawOptions AOptions,
                          TypeDrawErrors& AErrors) {
  const TRestaurationCanevas restauration(ACanvas);
  FCanvas = &ACanvas;
  FCanvasVivant = ACanvas.ReferenceFaible();
  FLastDrawRect = ARect;
  FLastDrawOptions = AOptions;
  AErrors = 0;
  const int64_t debut = Horloge().Tick();
  TRect resultat = ARect;
  resultat.Bottom = resultat.Top;
  FDrawOptions = AOptions;
  FDestRect = ARect;
  FLoaded = false;
  FPageBreak = false;
  FSizeOverflow = false;
  UpdateCanvasFontRatio();
  if (!DocumentReady()) {
    try {
      PrepareDocument();
    } catch (const Exception&) {
      AErrors |= static_cast<TypeDrawErrors>(1u << deNotFinished);
    }
  }
  if (IsPainting()) {
    if ((AOptions & Option(doDoNotEraseBkg)) == 0) {
      TBrush& pinceau = *ACanvas.GetBrush();
      const TColor fond = GetColorBack() == clNone || pinceau.GetStyle() == bsClear
                              ? GetBackgroundColor()
                              : AutoColor(GetColorBack());
      pinceau.SetStyle(bsSolid);
      pinceau.SetColor(fond);
      FCurrentBrushColor = fond;
      ACanvas.FillRect(ARect);
    }
    if (OnBackgroundReady) OnBackgroundReady(*this, ACanvas, ARect);
    ACanvas.GetBrush()->SetStyle(bsClear);
  }
  if (!DocumentReady()) return resultat;

  const int32_t marge = GetDocMargin();
  FDestRect = TRect{ARect.Left + marge, ARect.Top + marge, ARect.Right - marge,
                    ARect.Bottom - marge};
  FSuggestedCuts.clear();
  FRects.assign(2, TRect{FDestRect.Left, FDestRect.Top, FDestRect.Left, FDestRect.Top});
  struct TLiberationGraphics {
    std::unique_ptr<TGPGraphics>& Graphics;
    ~TLiberationGraphics() { Graphics.reset(); }
  } liberation{FGraphics};
  FGraphics = CreerGraphicsAntiAlias(ACanvas);

  int32_t maxX = 0;
  TPoint p{FDestRect.Left, FDestRect.Top};
  ResetLine();
  StartLayout(p);
  try {
    if (!DrawChildNodes(*this, FDestRect, p, maxX))
      AErrors |= static_cast<TypeDrawErrors>(1u << deNotFinished);
  } catch (const EMultiPageException&) {
    AErrors |= static_cast<TypeDrawErrors>(1u << deNotFinished);
  }
  FDrawOptions = AOptions;
  FGraphics.reset();

  resultat.Bottom = std::max(p.Y, FCurrentCut) + marge;
  if ((AOptions & Option(doMultiPages)) == 0 && p.X > FDestRect.Left)
    resultat.Bottom += LineHeight();
  if (maxX == 0)
    maxX = p.X > FDestRect.Left && resultat.Bottom > FDestRect.Bottom ? p.X : FDestRect.Left;
  resultat.Right = maxX + marge;
  FRects[0].Right = FDestRect.Right;
  FRects[0].Bottom = resultat.Bottom;
  FRects[1].Right = resultat.Right;
  FRects[1].Bottom = p.Y;
  constexpr double kMillisecondesJour = 86400000.0;
  FDrawingTime = static_cast<double>(Horloge().Tick() - debut) / kMillisecondesJour;
  FLoaded = IsPainting();
  return resultat;
}

const std::vector<int32_t>& THtmlDocument::GetPagesHeights(TCanvas& ACanvas, const TRect& ARect,
                                                           int32_t APageHeight,
                                                           TypeDrawOptions AOptions) {
  // The cuts are where the first line of each next page starts: each page ends there.
  FPageSize = APageHeight;
  TypeDrawErrors erreurs = 0;
  const TRect mesure = Draw(ACanvas, ARect, static_cast<TypeDrawOptions>(
                                                AOptions | Option(doCalcSize) | Option(doMultiPages)),
                            erreurs);
  std::vector<int32_t> hauteurs;
  int32_t haut = ARect.Top + GetDocMargin();
  for (const int32_t coupe : FSuggestedCuts) {
    hauteurs.push_back(coupe - haut);
    haut = coupe;
  }
  hauteurs.push_back(std::max(APageHeight, mesure.Bottom - haut));
  FPagesHeights = std::move(hauteurs);
  FLastPageY = 0;
  FPageIndex = 0;
  FSumTopPages = 0;
  FPageSize = 0;
  return FPagesHeights;
}

void THtmlDocument::StartLayout(TPoint& ACurrentPos) {
  FCurrentCut = 0;
  FLiIndent = 0;
  FCurrTxtSize.cy = 0;
  FCurrContent = nullptr;
  FLastBlock = nullptr;
  FCurrentUlOl = nullptr;
  FCurrInline = nullptr;
  FFullyVisible = true;
  for (THtmlContent* noeud : FFlatChildNodes) {
    noeud->FRects.clear();
    noeud->FDrawBorderRect = TRect{};
    noeud->FFullyVisible = true;
  }
  if (FftName.empty()) FftName = FCanvas->GetFont()->GetName();
  if (FftSize == 0) FftSize = FCanvas->GetFont()->GetSize();
  const bool pages = (FDrawOptions & Option(doMultiPages)) != 0;
  if (!pages || EnMesure()) {
    FPagesHeights.clear();
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = 0;
    FMPOptions = 0;
    if (EnMesure())
      FDestRect.Bottom = FDestRect.Top + kHauteurMesure;
    else
      FPageSize = 0;
    return;
  }
  if (FLastPageY < 1) {
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = FDestRect.Top;
    if (FPagesHeights.empty())
      throw EMultiPageException(ChargerChaine(KzDrawHTML_RS_PagesInconnues));
  } else if (FLastPageY > kDernierePageY) {
    throw EContentException(ChargerChaine(KzDrawHTML_RS_DepassementImpression));
  } else {
    ACurrentPos.Y = FDestRect.Top + FSumTopPages - FLastPageY;
    FSumTopPages += FDestRect.Top;
  }
}

void THtmlDocument::ApplyNodeFont(THtmlContent& ANode) {
  FCurrContent = &ANode;
  ANode.ResolveStyles();
  TFont& police = *FCanvas->GetFont();
  police.SetColor(ANode.GetColorFont());
  ANode.FBckUpBrushColor = FCurrentBrushColor;
  TBrush& pinceau = *FCanvas->GetBrush();
  if (&ANode == this) {
    pinceau.SetStyle(bsClear);
  } else if (ANode.GetColorBack() == clNone) {
    pinceau.SetStyle(bsClear);
    if (GetColorBack() != clNone) FCurrentBrushColor = GetColorBack();
  } else {
    pinceau.SetStyle(bsSolid);
    pinceau.SetColor(ANode.GetColorBack());
    FCurrentBrushColor = ANode.GetColorBack();
  }
  const int32_t taille = NodeFontSize(ANode);
  if (FCurrTxtSize.cy == 0 || police.GetSize() != taille ||
      police.GetStyle() != ANode.GetFontStyles() || police.GetName() != ANode.GetFontName()) {
    police.SetStyle(ANode.GetFontStyles());
    if (!ANode.GetFontName().empty()) police.SetName(ANode.GetFontName());
    police.SetSize(taille);
    FCurrTxtSize = FCanvas->TextExtent(u" ");
  }
  FLineSize = std::max(FLineSize, FCurrTxtSize.cy);
}

int32_t THtmlDocument::NodeFontSize(const THtmlContent& ANode) {
  int32_t taille = FftSize;
  if (ANode.FOverrideFtSize || (FDrawOptions & Option(doForceFontSize)) == 0) {
    if (ANode.FFtUnit == puPx && ANode.FftSize != 0) {
      TFont police;
      police.Assign(*FCanvas->GetFont());
      police.SetHeight(ANode.FftSize);
      taille = std::abs(police.GetSize());
    } else if (ANode.FFtUnit == puPt && ANode.FftSize != 0) {
      taille = ANode.FftSize;
    }
  }
  taille += ANode.FDeltaFtSize;
  if (taille == 0) taille = FftSize;
  return ANode.RealSize(std::max(1, taille));
}

int32_t THtmlDocument::LineHeight() {
  if (FLineSize == 0) {
    if (FCurrContent == nullptr) throw EContentException(ChargerChaine(KzDrawHTML_RS_ContenuNul));
    ApplyNodeFont(*FCurrContent);
  }
  return FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
}

bool THtmlDocument::NewLine(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  if (FLineSize == 0) FLineSize = FCurrTxtSize.cy;
  const int32_t h = FCurrContent != nullptr
                        ? FCurrContent->LineHeightPx(LineHeight(), FLineSpacingPx)
                        : FLineSize + FLineSpacingPx;
  int32_t x = ARect.Left;
  THtmlBlock* bloc = FCurrInline != nullptr && FCurrInline->IsHAligned()
                         ? FCurrInline->GetParentBlock()
                         : nullptr;
  if (bloc != nullptr) {
    if (bloc->LinesRecording())
      bloc->AddLineInfo(FCurrInline, ARect, ACurrentPos);
    else
      x += bloc->NextLineInfo().LineOffsetX;
  }
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + h, ARect)) return false;
  MoveX(ACurrentPos, x, AMaxXPos);
  if (ARect.Bottom < ACurrentPos.Y + h) return false;
  ACurrentPos.Y += h;
  ResetLine();
  FIgnoreSpace = true;
  return true;
}

bool THtmlDocument::NewLineIfNotAtStart(const TRect& ARect, TPoint& ACurrentPos,
                                        int32_t& AMaxXPos) {
  if (ACurrentPos.X <= ARect.Left) return true;
  return NewLine(ARect, ACurrentPos, AMaxXPos);
}

bool THtmlDocument::NewLineEndingBlock(THtmlBlock& ABlock, const TRect& ARect,
                                       TPoint& ACurrentPos, int32_t& AMaxXPos) {
  ABlock.EndingBlock() = true;
  const bool resultat = NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos);
  ABlock.EndingBlock() = false;
  return resultat;
}

void THtmlDocument::ResetLine() {
  FLineSize = 0;
  FIncreaseLineInputTop = 0;
  FIncreaseLineInputBottom = 0;
  FFirstOfTheLine = true;
}

void THtmlDocument::GrowLineForInput(int32_t ATop, int32_t ABottom) {
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, ATop);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, ABottom);
}

void THtmlDocument::MoveX(TPoint& ACurrentPos, int32_t AX, int32_t& AMaxXPos) {
  ACurrentPos.X = AX;
  AMaxXPos = std::max(AMaxXPos, AX);
}

void THtmlDocument::GrowMaxX(const TRect& ARect, const TRect& AInner, int32_t AX,
                             int32_t& AMaxXPos) {
  AMaxXPos = std::max(AMaxXPos, AX + ARect.Right - AInner.Right);
}

bool THtmlDocument::CheckVerticalRoom(int32_t ATop, int32_t ABottom, const TRect& ARect) {
  bool pasDePlace = false;
  if ((FDrawOptions & Option(doMultiPages)) != 0) {
    if (FPageBreak) return false;
    int32_t hauteurPage = FPageSize;
    if (IsPainting()) {
      if (FPageIndex < 0 || static_cast<size_t>(FPageIndex) >= FPagesHeights.size())
        throw EMultiPageException(ChargerChaine(KzDrawHTML_RS_IndexPage));
      hauteurPage = FPagesHeights[static_cast<size_t>(FPageIndex)];
    }
    if (ABottom - FDestRect.Top > hauteurPage) {
      if (EnMesure()) {
        if (!FSuggestedCuts.empty() && ABottom < hauteurPage + FSuggestedCuts.back()) return false;
        FSuggestedCuts.push_back(ATop);
      }
      BreakPage(ATop);
    }
  } else {
    pasDePlace = ARect.Bottom < ABottom;
  }
  FSizeOverflow = pasDePlace;
  return pasDePlace;
}

void THtmlDocument::BreakPage(int32_t ATop) {
  if ((FDrawOptions & Option(doMultiPages)) == 0 || FPageBreak) return;
  FCurrentCut = ATop;
  if (EnMesure()) return;
  FLastPageY += ATop;
  ++FPageIndex;
  FPageBreak = true;
  throw EMultiPageException(ChargerChaine(KzDrawHTML_RS_NouvellePage));
}

void THtmlDocument::MarkNotFullyVisible(THtmlContent& ANode) {
  if (&ANode == this) {
    FFullyVisible = false;
    return;
  }
  for (THtmlContent* noeud = &ANode; noeud != nullptr && noeud != this; noeud = noeud->FParent)
    noeud->FFullyVisible = false;
}

bool THtmlDocument::DrawChildNodes(THtmlContent& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                   int32_t& AMaxXPos) {
  if (ARect.Width() < 1) return ANode.ClipsOverflow();
  ApplyNodeFont(ANode);
  FIgnoreSpace = true;
  if (&ANode == this) {
    FDefaultCharHeight = FCanvas->TextHeight(u"M");
    static constexpr int32_t kInterlignes[]{3, 6, 12, 0};
    FLineSpacingPx = RealDPISize(kInterlignes[FLineSpacing]);
    FComponentSpace = RealDPISize(3);
    FInputPadding = RealDPISize(1);
    FButtonSpace = FDefaultCharHeight;
    const int32_t m = FCanvas->TextWidth(u"M");
    FMinInputWidth = 5 * m;
    FMinButtonWidth = 2 * m;
  }
  bool resultat = true;
  for (const auto& enfant : ANode.FChildNodes) {
    resultat = DrawNode(*enfant, ARect, ACurrentPos, AMaxXPos, false);
    AMaxXPos = std::max(AMaxXPos, ACurrentPos.X);
    if (!resultat && enfant->ClipsOverflow()) {
      resultat = true;
    } else if (!resultat) {
      MarkNotFullyVisible(ANode);
      break;
    }
  }
  return resultat;
}

bool THtmlDocument::DrawNode(THtmlContent& ANode, const TRect& ARect, TPoint& ACurrentPos,
                             int32_t& AMaxXPos, bool AInAlignPass) {
  if (IsPainting()) {
    ANode.FBckUpTopLeftPos = ACurrentPos;
    ANode.FBckUpDrawingRect = ARect;
    ANode.FBckUpLineSize = FLineSize;
    ANode.FBckUpIncreaseLineInputTop = FIncreaseLineInputTop;
    ANode.FBckUpIncreaseLineInputBottom = FIncreaseLineInputBottom;
    ANode.FBckUpBrushColor = FCurrentBrushColor;
    ANode.FBckUpFirstOfTheLine = FFirstOfTheLine;
  }
  if (ANode.FHidden) return true;
  if (auto* bloc = dynamic_cast<THtmlBlock*>(&ANode)) {
    bloc->EndingBlock() = false;
    FIgnoreSpace = true;
    ApplyNodeFont(*bloc);
    if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y, ARect)) return false;
    bool resultat = true;
    if (bloc->DrawFunc() != nullptr) {
      if (!AInAlignPass) {
        THtmlBlock* parent = EstAligne(FCurrInline) ? FCurrInline->GetParentBlock() : nullptr;
        if (bloc->IsHAligned()) {
          if (!bloc->LinesMadeFor(ARect)) MeasureAlignedBlock(*bloc, ARect, ACurrentPos, AMaxXPos);
          bloc->RestoreLineModulos();
          bloc->RewindLines();
          bloc->OffsetNextInline() = true;
        }
        if (parent != nullptr) {
          if (parent->LinesRecording())
            parent->AddLineInfo(FCurrInline, ARect, ACurrentPos);
          else
            parent->OffsetNextInline() = true;
        }
      }
      FCurrInline = nullptr;
      resultat = (this->*bloc->DrawFunc())(*bloc, ARect, ACurrentPos, AMaxXPos);
    }
    FLastBlock = bloc;
    ApplyNodeFont(*bloc);
    ResetLine();
    return resultat;
  }
  auto& enLigne = static_cast<THtmlInLine&>(ANode);
  FCurrInline = &enLigne;
  const bool trait = enLigne.InLineType() == hiBr || enLigne.InLineType() == hiHr;
  if (!trait) ApplyNodeFont(enLigne);
  if (!AInAlignPass && enLigne.IsHAligned()) {
    THtmlBlock* parent = enLigne.GetParentBlock();
    if (parent != nullptr && parent->HasLinesInfo() && !parent->LinesRecording() &&
        parent->OffsetNextInline()) {
      const TypeLineInfo ligne = parent->NextLineInfo();
      if (enLigne.InLineType() != hiHr) ACurrentPos.X += ligne.LineOffsetX;
      parent->OffsetNextInline() = false;
    }
  }
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y, ARect)) return false;
  bool resultat = true;
  if (enLigne.DrawFunc() != nullptr) {
    if (IsPainting()) enLigne.FBckUpTopLeftPos = ACurrentPos;
    resultat = (this->*enLigne.DrawFunc())(enLigne, ARect, ACurrentPos, AMaxXPos);
  }
  enLigne.FinishBorders(ACurrentPos, AMaxXPos);
  ApplyNodeFont(enLigne);
  if (ACurrentPos.X > ARect.Left) FFirstOfTheLine = false;
  return resultat;
}

void THtmlDocument::MeasureAlignedBlock(THtmlBlock& ABlock, const TRect& ARect,
                                        const TPoint& ACurrentPos, int32_t AMaxXPos) {
  // Measuring and painting both replay what this pass records, so that they place the same.
  const TypeDrawOptions options = FDrawOptions;
  FDrawOptions = static_cast<TypeDrawOptions>(FDrawOptions | Option(doCalcSize));
  ABlock.ResetLinesInfo();
  ABlock.SetLinesRect(ARect);
  ABlock.LinesRecording() = true;
  TPoint p = ACurrentPos;
  const auto etat = std::tuple(FCurrInline, FLineSize, FIncreaseLineInputTop,
                               FIncreaseLineInputBottom, FFirstOfTheLine, FIgnoreSpace,
                               FTextHappened, FLastBlock, FSizeOverflow, FCurrentCut);
  FCurrInline = nullptr;
  try {
    (this->*ABlock.DrawFunc())(ABlock, ARect, p, AMaxXPos);
  } catch (const Exception&) {
  }
  std::tie(FCurrInline, FLineSize, FIncreaseLineInputTop, FIncreaseLineInputBottom,
           FFirstOfTheLine, FIgnoreSpace, FTextHappened, FLastBlock, FSizeOverflow,
           FCurrentCut) = etat;
  ABlock.LinesRecording() = false;
  FDrawOptions = options;
  ++FPassesAlignement;
  ApplyNodeFont(ABlock);
}

bool THtmlDocument::NeedsBackground(const THtmlContent& ANode) {
  if (!IsPainting() || ANode.GetColorBack() == clNone) return false;
  FDrawOptions = static_cast<TypeDrawOptions>(FDrawOptions | Option(doCalcSize));
  return true;
}

void THtmlDocument::PaintBackground(THtmlContent& ANode, const TRect& AInner,
                                    size_t AFirstChild) {
  FDrawOptions = static_cast<TypeDrawOptions>(FDrawOptions & ~Option(doCalcSize));
  if (ANode.FRects.size() < 2) return;
  TBrush& pinceau = *FCanvas->GetBrush();
  const TBrushStyle style = pinceau.GetStyle();
  pinceau.SetStyle(bsSolid);
  pinceau.SetColor(ANode.GetColorBack());
  FCanvas->FillRect(ANode.FRects[1]);
  pinceau.SetStyle(style);
  TPoint p{AInner.Left, AInner.Top};
  int32_t maxX = AInner.Left;
  try {
    for (size_t i = AFirstChild; i < ANode.FChildNodes.size(); ++i)
      if (!DrawNode(*ANode.FChildNodes[i], AInner, p, maxX, false)) break;
  } catch (const Exception&) {
  }
}
