/*
 * Keeps the root document's source text, settings and tree through construction, reset, appending
 * and saving. Reset empties the text, the pages and the tree and puts the default font back.
 * SetHTMLString starts with it, so a font given by SetDefaultFont must be set after the text.
 */
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"

THtmlDocument::THtmlDocument()
    : TContexteHtml(static_cast<THtmlContent&>(*this)), FEntitesHtml(CreerEntitesHtmlParDefaut()) {
  FDocument = this;
  FReglages.JeuCouleur = JeuxCouleursPredefinis().front();
  Reset();
}

THtmlDocument::~THtmlDocument() {
  // The handler runs while the tree and the members still exist.
  if (OnDestroy) OnDestroy(*this);
  FFlatChildNodes.clear();
}

void THtmlDocument::Reset() {
  FStatistiques.PrepareTime = 0;
  FStatistiques.DrawingTime = 0;
  FStatistiques.Loaded = false;
  FTxtOverflowAttribute = toaEllipsis;
  FWhiteSpace = whsNormal;
  SetDefaultFont(u"Arial", 8, 0);
  FHTMLString.clear();
  FPlainText.clear();
  FColors[fcsFont] = clWindowText;
  FPages.Heights.clear();
  FPages.Index = 0;
  ViderEnfants();
  FFlatChildNodes.clear();
  FReglages.VCLEnabled = true;
  FReglages.OverrideFontColor = 0;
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
  // Written as a negation so that NaN is refused too.
  if (!(AValue >= 0.25f && AValue <= 8.0f)) return;
  const float entier = std::round(AValue);
  // Snaps to a near whole factor: 1.95 becomes 2, 1.25 stays.
  FZoomFactor = std::fabs(AValue - entier) <= 0.1f ? entier : AValue;
}

void THtmlDocument::SetCouleursAuto(bool AValue) {
  FPalette.CouleursAuto = AValue;
  // The source text goes too, so the caller has to set it again.
  Reset();
}

int32_t THtmlDocument::GetDocMargin() const {
  return RealDPISize(FReglages.DocMargin == -1 ? 3 : FReglages.DocMargin);
}

int32_t THtmlDocument::GetLineSpacingPx() const {
  return RealDPISize(Interligne(FReglages.LineSpacing));
}

bool THtmlDocument::AppendDocument(StringView AHTML) {
  if (FChildNodes.empty()) {
    FHTMLString = AHTML;
    return PrepareDocument();
  }
  // Parsed in a document of its own, since PrepareDocument works on the whole tree of its object.
  THtmlDocument suite;
  suite.SetHTMLString(AHTML);
  const bool resultat = suite.PrepareDocument();
  if (!suite.FChildNodes.empty()) {
    for (auto& noeud : suite.FChildNodes) FChildNodes.push_back(std::move(noeud));
    suite.FChildNodes.clear();
    // The moved nodes still point to the local document, which dies at the end of this method.
    // Only its direct children have it as parent; deeper nodes keep theirs.
    for (THtmlContent* noeud : suite.FFlatChildNodes) {
      noeud->FDocument = this;
      if (noeud->FParent == &suite) noeud->SetParent(this);
      FFlatChildNodes.push_back(noeud);
    }
    suite.FFlatChildNodes.clear();
    FHTMLString += suite.FHTMLString;
    FStatistiques.PrepareTime += suite.FStatistiques.PrepareTime;
  }
  return resultat;
}

void THtmlDocument::SaveToFile(StringView AFileName) const {
  const std::string octets = EnUtf8(FHTMLString);
  std::ofstream fichier(EnUtf8(AFileName), std::ios::binary | std::ios::trunc);
  if (!fichier) throw Exception(u"Impossible de créer le fichier " + String(AFileName));
  fichier.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  // A write error may show only once the buffer is emptied.
  if (!fichier.flush()) throw Exception(u"Impossible d'écrire le fichier " + String(AFileName));
}

void THtmlDocument::UpdateCanvasFontRatio() {
  if (EnImpression()) {
    // Without a canvas the former ratio stays; 144 pixels per inch give 1.5.
    if (FCanvas != nullptr)
      FCnvsFontRatio = static_cast<float>(FCanvas->GetFont()->GetPixelsPerInch()) / 96.0f;
  } else {
    FCnvsFontRatio = static_cast<float>(DPICourant()) / 96.0f;
  }
}
