#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/GdiPlus.h"

THtmlDocument::THtmlDocument() : FEntitesHtml(CreerEntitesHtmlParDefaut()) {
  FDocument = this;
  FJeuCouleur = JeuxCouleursPredefinis().front();
  Reset();
}

THtmlDocument::~THtmlDocument() {
  if (OnDestroy) OnDestroy(*this);
  FFlatChildNodes.clear();
  FPagesHeights.clear();
  FLastPageY = 0;
  FPageIndex = 0;
  FSumTopPages = 0;
  FMPOptions = 0;
}

void THtmlDocument::Reset() {
  FPrepareTime = 0;
  FDrawingTime = 0;
  FLoaded = false;
  FTxtOverflowAttribute = toaEllipsis;
  FWhiteSpace = whsNormal;
  SetDefaultFont(u"Arial", 8, 0);
  FHTMLString.clear();
  FPlainText.clear();
  FColors[fcsFont] = clWindowText;
  FPagesHeights.clear();
  FPageIndex = 0;
  ViderEnfants();
  FFlatChildNodes.clear();
  FVClEnabled = true;
  FOverrideFtClr = 0;
}

void THtmlDocument::SetHTMLString(StringView AText) {
  Reset();
  FHTMLString = AText;
}

void THtmlDocument::SetDefaultFont(StringView AFontName, int32_t AFontSize,
                                   TFontStyles AFontStyles) {
  FftName = AFontName;
  FftSize = AFontSize;
  FftStyles = AFontStyles;
}

void THtmlDocument::SetZoomFactor(float AValue) {
  if (!(AValue >= 0.25f && AValue <= 8.0f)) return;
  const float entier = std::round(AValue);
  FZoomFactor = std::fabs(AValue - entier) <= 0.1f ? entier : AValue;
}

void THtmlDocument::SetCouleursAuto(bool AValue) {
  FCouleursAuto = AValue;
  Reset();
}

int32_t THtmlDocument::GetDocMargin() const {
  return RealDPISize(FDocMargin == -1 ? 3 : FDocMargin);
}

bool THtmlDocument::AppendDocument(StringView AHTML) {
  if (FChildNodes.empty()) {
    FHTMLString = AHTML;
    return PrepareDocument();
  }
  THtmlDocument suite;
  suite.SetHTMLString(AHTML);
  const bool resultat = suite.PrepareDocument();
  if (!suite.FChildNodes.empty()) {
    for (auto& noeud : suite.FChildNodes) FChildNodes.push_back(std::move(noeud));
    suite.FChildNodes.clear();
    for (THtmlContent* noeud : suite.FFlatChildNodes) {
      noeud->FDocument = this;
      noeud->AssignDrawFunc();
      if (noeud->FParent == &suite) noeud->SetParent(this);
      FFlatChildNodes.push_back(noeud);
    }
    suite.FFlatChildNodes.clear();
    FHTMLString += suite.FHTMLString;
    FPrepareTime += suite.FPrepareTime;
  }
  return resultat;
}

bool THtmlDocument::TestBlockType(const THtmlContent* AHC, TypeHtmlsBlock ATypes) {
  const auto* bloc = dynamic_cast<const THtmlBlock*>(AHC);
  return bloc != nullptr && ATypes.Contient(bloc->BlockType());
}

bool THtmlDocument::TestInLineType(const THtmlContent* AHC, TypeHtmlsInLine ATypes) {
  const auto* enLigne = dynamic_cast<const THtmlInLine*>(AHC);
  return enLigne != nullptr && ATypes.Contient(enLigne->InLineType());
}

String THtmlDocument::GetNodeText(const THtmlContent* AHC) {
  String texte;
  if (AHC == nullptr) return texte;
  const auto parcourir = [&texte](const THtmlContent& ANoeud, const auto& ASuite) -> void {
    if (TestInLineType(&ANoeud, TypeHtmlsInLine{hiText}))
      texte += static_cast<const THtmlInLine&>(ANoeud).GetClearText();
    for (const auto& enfant : ANoeud.GetChildNodes()) ASuite(*enfant, ASuite);
  };
  parcourir(*AHC, parcourir);
  return texte;
}

THtmlInLine* THtmlDocument::GetAHrefParent(THtmlContent* AHC) {
  for (THtmlContent* noeud = AHC; noeud != nullptr; noeud = noeud->GetParent()) {
    auto* enLigne = dynamic_cast<THtmlInLine*>(noeud);
    if (enLigne == nullptr) return nullptr;
    if (enLigne->InLineType() == hiA) return enLigne;
  }
  return nullptr;
}

void THtmlDocument::SaveToFile(StringView AFileName) const {
  const std::string octets = EnUtf8(FHTMLString);
  std::ofstream fichier(EnUtf8(AFileName), std::ios::binary | std::ios::trunc);
  if (!fichier) throw Exception(u"Impossible de créer le fichier " + String(AFileName));
  fichier.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  if (!fichier.flush()) throw Exception(u"Impossible d'écrire le fichier " + String(AFileName));
}

TColor THtmlDocument::AutoColor(TColor AColor) const {
  if (!FCouleursAuto) return AColor;
  switch (AColor) {
    case 0x0000FF:
      return GetCouleurRouge(FSelected);
    case 0x008000:
      return GetCouleurVerte(FSelected);
    case 0xFF0000:
      return GetCouleurBleue(FSelected);
    default:
      break;
  }
  if (FSelected) return GetCouleurTexteSelection();
  if (AColor == clBlack || AColor == clNone || AColor == clWindowText) return GetCouleurTexte(true);
  if (AColor == 0xD25214) return EstModeSombre() ? 0xEF8958 : 0xD25214;
  if (AColor == clGrayText) return GetCouleurCadre();
  return AColor;
}

TColor THtmlDocument::GetBackgroundColor() const {
  return FCouleursAuto ? GetCouleurBlanche() : clWhite;
}

TColor THtmlDocument::GetDisabledFrameColor() const {
  return FCouleursAuto ? GetCouleurCadre() : 0x808080;
}

TColor THtmlDocument::GetDisabledFontColor() const {
  return FCouleursAuto ? GetCouleurTexte(false) : clGrayText;
}

TColor THtmlDocument::GetChipBackColor() const {
  return FCouleursAuto && EstModeSombre() ? 0x767679 : 0xC0C0C0;
}

TColor THtmlDocument::GetChipFrameColor() const {
  return FCouleursAuto && EstModeSombre() ? 0xC0C0C0 : 0x767679;
}

TColor THtmlDocument::GetSelectTextColor() const {
  return FCouleursAuto && EstModeSombre() ? clWhite : clBlack;
}

THtmlInLine::TDrawHiNodeFunc THtmlDocument::RoutineEnLigne(TypeHtmlInLine AKind) const {
  switch (AKind) {
    case hiText:
      return &THtmlDocument::DrawTextRun;
    case hiBr:
      return &THtmlDocument::DrawLineBreak;
    case hiHr:
      return &THtmlDocument::DrawRule;
    case hiImg:
      return &THtmlDocument::DrawPicture;
    case hiPlimFont:
      return &THtmlDocument::DrawGlyph;
    case hiInput:
      return &THtmlDocument::DrawInput;
    case hiSelect:
      return &THtmlDocument::DrawSelect;
    case hiTextArea:
      return &THtmlDocument::DrawTextArea;
    default:
      return &THtmlDocument::DrawInlineContainer;
  }
}

THtmlBlock::TDrawHbNodeFunc THtmlDocument::RoutineBloc(TypeHtmlBlock AKind) const {
  switch (AKind) {
    case hbDiv:
    case hbP:
      return &THtmlDocument::DrawParagraph;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6:
      return &THtmlDocument::DrawHeading;
    case hbUl:
    case hbOl:
      return &THtmlDocument::DrawList;
    case hbLi:
      return &THtmlDocument::DrawListItem;
    case hbBlockquote:
      return &THtmlDocument::DrawQuote;
    case hbFieldSet:
      return &THtmlDocument::DrawFieldSet;
    case hbCaption:
      return &THtmlDocument::DrawCaption;
    case hbTable:
      return &THtmlDocument::DrawTable;
    default:
      return nullptr;
  }
}

void THtmlDocument::AjouterAuPlat(THtmlContent* ANoeud) { FFlatChildNodes.push_back(ANoeud); }

void THtmlDocument::RetirerSousArbreDuPlat(const THtmlContent* ANoeud) {
  // Marked first, then removed in one pass.
  std::vector<const THtmlContent*> sousArbre{ANoeud};
  for (size_t i = 0; i < sousArbre.size(); ++i)
    for (const auto& enfant : sousArbre[i]->GetChildNodes()) sousArbre.push_back(enfant.get());
  std::sort(sousArbre.begin(), sousArbre.end());
  std::erase_if(FFlatChildNodes, [&sousArbre](const THtmlContent* N) {
    return std::binary_search(sousArbre.begin(), sousArbre.end(), N);
  });
}

void THtmlDocument::UpdateCanvasFontRatio() {
  if (EnImpression()) {
    if (FCanvas != nullptr)
      FCnvsFontRatio = static_cast<float>(FCanvas->GetFont()->GetPixelsPerInch()) / 96.0f;
  } else {
    FCnvsFontRatio = static_cast<float>(DPICourant()) / 96.0f;
  }
}
