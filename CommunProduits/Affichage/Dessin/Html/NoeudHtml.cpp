/*
 * Turns a node's decoded style fields into device pixels and final colours, and keeps the tree
 * links consistent while nodes are attached, moved or removed. ResolveStyles copies missing style
 * values down from the ancestors once; the size and clipping methods then read the filled-in
 * fields, so a percentage height has no effect before that pass. Conversions to pixels go through
 * the document's zoom factor, and a node without a document falls back on unscaled lengths and raw
 * colours. Parents own their children, while the parent, block and height-reference links are
 * plain pointers into the same tree.
 */
#include "CommunProduits/Affichage/Dessin/Html/NoeudHtml.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/ContexteHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"

KZ_CHAINE_RESSOURCE(KzDrawHTML, DocumentAbsent, u"Impossible d'affecter un document !");
KZ_CHAINE_RESSOURCE(KzDrawHTML, AjoutNoeudInterdit, u"Ajout noeud interdit !");

namespace {

// Cuts towards zero instead of rounding, so 3.75 gives 3 and -3.75 gives -3.
int32_t Tronquer(double AValeur) { return static_cast<int32_t>(std::trunc(AValeur)); }

String Cotes(StringView ALibelle, int32_t AGauche, int32_t AHaut, int32_t ADroite, int32_t ABas) {
  return Format(u"%s[%d,%d,%d,%d]", {ALibelle, AGauche, AHaut, ADroite, ABas});
}

// Skipping empty elements keeps a stray separator out of the list.
void Ajouter(String& ATexte, const String& AElement) {
  if (AElement.empty()) return;
  if (!ATexte.empty()) ATexte += u", ";
  ATexte += AElement;
}

}  // namespace

THtmlContent::THtmlContent() = default;

// Children are held by unique_ptr, so deleting a node deletes its whole subtree.
THtmlContent::~THtmlContent() = default;

// One width stands for the four sides: borders of 1, 3, 0 and 2 count as 3, before zoom.
int32_t THtmlContent::BorderWidth() const {
  return RealSize(*std::max_element(FBorderPixels.begin(), FBorderPixels.end()));
}

// A pixel width wins over a percentage and is capped by the area: 200 at zoom 1.5 makes 300, but
// an area 250 wide gives 250. Without AFill, a dimension that nothing sets stays 0, which the
// caller must read as undetermined.
TSize THtmlContent::PreferredSize(const TRect& AArea, bool AFill) const {
  TSize taille;
  if (FWidth > 0)
    taille.cx = std::min(RealSize(FWidth), AArea.Width());
  else if (FWidthPerCent > 0)
    taille.cx = Tronquer(FWidthPerCent / 100.0 * AArea.Width());
  // A percentage height refers to the declared height of the ancestor found by InheritStyles, not
  // to AArea: 50% under a height of 300 gives 150 at zoom 1, whatever the area.
  if (FHeight > 0)
    taille.cy = std::min(RealSize(FHeight), AArea.Height());
  else if (FRelativeHCHeight != nullptr)
    taille.cy = Tronquer(FHeightPerCent / 100.0 * RealSize(FRelativeHCHeight->FHeight));
  else if (AFill)
    taille.cy = AArea.Height();
  // An area of negative width can make the capped value negative, hence the floor at 0. A
  // percentage that truncates to 0 is treated like no width and fills the area when AFill is set.
  if (taille.cx != 0)
    taille.cx = std::max(0, taille.cx);
  else if (AFill)
    taille.cx = AArea.Width();
  return taille;
}

// The line height comes from the nearest node that isn't inline, starting with this one. The
// percentage applies to the text height alone and the factor also covers AExtra: with a text of 20
// and an extra of 4, 150% gives 30 but a factor of 1.5 gives 36.
int32_t THtmlContent::LineHeightPx(int32_t ATextHeight, int32_t AExtra) const {
  for (const THtmlContent* noeud = this; noeud != nullptr; noeud = noeud->FParent) {
    if (noeud->EnLigne() != nullptr) continue;
    if (noeud->FLineHeight != 0) return RealSize(noeud->FLineHeight);
    if (noeud->FLineHPerCent != 0) return ATextHeight * noeud->FLineHPerCent / 100;
    if (noeud->FLineHFactor != 0) return Tronquer(noeud->FLineHFactor * (ATextHeight + AExtra));
    // The search ends at this first non-inline node even when it sets no line height; its own
    // ancestors aren't consulted.
    break;
  }
  return ATextHeight + AExtra;
}

int32_t THtmlContent::PaddingLeft(int32_t AReference) const {
  return ResolveSize(FPaddingPixels[bLeft], FPaddingPerCent.Left, AReference);
}

int32_t THtmlContent::PaddingRight(int32_t AReference) const {
  return ResolveSize(FPaddingPixels[bRight], FPaddingPerCent.Right, AReference);
}

int32_t THtmlContent::PaddingTop() const { return FPaddingPixels[bTop]; }

int32_t THtmlContent::PaddingBottom() const { return FPaddingPixels[bBottom]; }

// The base test ignores the kind and looks only at the state, so a node that is no longer opened
// refuses children.
bool THtmlContent::AcceptsChildren(int32_t) const {
  if (FDocument == nullptr) throw Exception(ChargerChaine(KzDrawHTML_RS_DocumentAbsent));
  return FState == opened;
}

bool THtmlContent::HasBorder() const { return !BorduresNulles(FBorderPixels); }

String THtmlContent::InfosToString() const {
  String texte;
  if (!FftName.empty() || FftSize != 0) Ajouter(texte, Format(u"[%s %d]", {FftName, FftSize}));
  if (FftStyles != 0) Ajouter(texte, StylePoliceCss(FftStyles));
  static constexpr std::array<std::pair<TypeFontColorStyle, StringView>, 3> kLibelles{
      {{fcsBkg, u"Bkg"}, {fcsFrame, u"Bordr"}, {fcsFont, u"FtClr"}}};
  for (const auto& [genre, libelle] : kLibelles) {
    const TColor couleur = FColors[genre];
    // A colour equal to the root's is left out, so the text shows only what differs from the
    // document's default.
    if (couleur != clNone &&
        (FDocument == nullptr || couleur != FDocument->Racine().FColors[genre]))
      Ajouter(texte, Format(u"%s %s", {libelle, CouleurVersHtml(couleur)}));
  }
  if (FWidth > 0) Ajouter(texte, Format(u"width:%d", {FWidth}));
  if (FWidthPerCent > 0) Ajouter(texte, Format(u"width:%d%%", {FWidthPerCent}));
  const std::array<std::pair<StringView, const TBorderPixels*>, 3> pixels{
      {{u"BordPx", &FBorderPixels}, {u"MargPx", &FMarginPixels}, {u"PaddPx", &FPaddingPixels}}};
  for (const auto& [libelle, cotes] : pixels)
    if (!BorduresNulles(*cotes))
      Ajouter(texte, Cotes(libelle, (*cotes)[bLeft], (*cotes)[bTop], (*cotes)[bRight],
                           (*cotes)[bBottom]));
  const std::array<std::pair<StringView, const TRect*>, 2> pourCent{
      {{u"Marg%", &FMarginPerCent}, {u"Padd%", &FPaddingPerCent}}};
  for (const auto& [libelle, cotes] : pourCent)
    if (*cotes != TRect{})
      Ajouter(texte, Cotes(libelle, cotes->Left, cotes->Top, cotes->Right, cotes->Bottom));
  if (!FRects.empty()) {
    const TRect& r = FRects.front();
    Ajouter(texte, Cotes(u"DrawRect", r.Left, r.Top, r.Right, r.Bottom));
  }
  if (FHAlign != haLeft && FHAlign != haInherit)
    Ajouter(texte, u"align: " + String(kAlignementsTexte[FHAlign]));
  return texte;
}

String THtmlContent::DebugLine(bool AParentTree) const {
  String ligne = AParentTree ? GetDepth() + u" " : String();
  if (!FId.empty()) ligne += Format(u" ID: %s ", {FId});
  if (!FFullyVisible) ligne += u" OVERFLW!";
  if (FOverflowAttribute == oaHidden) ligne += u" Overflow: hidden";
  return ligne;
}

// Walks from the parent to the root and fills in what this node leaves unset, so for single values
// such as size, name or colour the nearest ancestor wins. It isn't repeatable, because the sub and
// sup lowering is subtracted from FDeltaFtSize again on each run; go through ResolveStyles.
void THtmlContent::InheritStyles() {
  FRelativeHCHeight = nullptr;
  FCumulDeltaFtSize = false;
  FPreStyle = false;
  // An ancestor already resolved carries the lowering of the sub and sup above it.
  bool compterIndices = true;
  for (const THtmlContent* a = FParent; a != nullptr; a = a->FParent) {
    // Size and unit are taken from the same ancestor, since the number means nothing with another
    // node's unit.
    if (FftSize == 0 && a->FftSize > 0) {
      FftSize = a->FftSize;
      FFtUnit = a->FFtUnit;
    }
    bool deltaResolu = false;
    if (FDeltaFtSize == 0 && a->FDeltaFtSize != 0) {
      FDeltaFtSize = a->FDeltaFtSize;
      deltaResolu = a->FAttrDecoded;
    }
    if (FFontWeight == fwInherit && (a->FftStyles & fsBold)) FftStyles |= fsBold;
    if (FFontStyle == ftsInherit && (a->FftStyles & fsItalic)) FftStyles |= fsItalic;
    // Bit 0 means inherit: the underlines and strike-outs of the ancestors are added to the node's
    // own.
    if (FTextDeco & 1) FftStyles |= a->FftStyles & (fsUnderline | fsStrikeOut);
    // Numeric is both the default and the mark of an unset value, so a node left at Numeric takes
    // its ancestor's numbering.
    if (FOlAttribute == Numeric) FOlAttribute = a->FOlAttribute;
    if (FftName.empty()) FftName = a->FftName;
    if (InheritsFontColor() && FColors[fcsFont] == clNone) FColors[fcsFont] = a->FColors[fcsFont];
    // Any defined value ends the search, but size and colour are copied only when the shadow is
    // on.
    if (FShadowText == NotDefined) {
      FShadowText = a->FShadowText;
      if (a->FShadowText == SetOn) {
        FShadowSize = a->FShadowSize;
        FShadowClr = a->FShadowClr;
      }
    }
    if (!FOverrideFtSize) FOverrideFtSize = a->FOverrideFtSize;
    if (a->EnLigne() != nullptr) {
      // Each enclosing sub or sup lowers the size by one step. For text in a sub within a sub, two
      // unresolved ancestors give -1 then -2; if the inner one is already resolved it brings -1
      // and adds its own step, again -2.
      if (compterIndices && a->EstEnLigne(TypeHtmlsInLine{hiSub, hiSup})) {
        --FDeltaFtSize;
        FCumulDeltaFtSize = true;
      }
      if (a->EstEnLigne(TypeHtmlsInLine{hiPre})) FPreStyle = true;
    } else if (TestBlockType(a, TypeHtmlsBlock{hbTh})) {
      FftStyles |= fsBold;
    }
    // Cleared only after this ancestor's own sub or sup has been counted, because its resolved
    // delta covers the levels above it but not itself.
    if (deltaResolu) compterIndices = false;
    if (FOverflowAttribute == oaInherit) FOverflowAttribute = a->FOverflowAttribute;
    if (FTxtOverflowAttribute == toaInherit) FTxtOverflowAttribute = a->FTxtOverflowAttribute;
    if (FWhiteSpace == whsInherit) FWhiteSpace = a->FWhiteSpace;
    // The reference is the nearest ancestor with a pixel height. A table without one, met first,
    // cancels the percentage and stops the search.
    if (FHeightPerCent > 0 && FRelativeHCHeight == nullptr) {
      if (a->FHeight > 0)
        FRelativeHCHeight = a;
      else if (TestBlockType(a, TypeHtmlsBlock{hbTable}))
        FHeightPerCent = 0;
    }
  }
  // A percentage left without reference is dropped, so FHeightPerCent and FRelativeHCHeight are
  // set together or not at all after this pass.
  if (FRelativeHCHeight == nullptr) FHeightPerCent = 0;
}

void THtmlContent::RefuserAjout() {
  throw Exception(ChargerChaine(KzDrawHTML_RS_AjoutNoeudInterdit));
}

int32_t THtmlContent::RealSize(int32_t ASize) const {
  if (FDocument == nullptr) return ASize;
  return Tronquer(static_cast<double>(ASize) * FDocument->GetZoomFactor());
}

// Zoom and font ratio are multiplied before the single truncation: 3 at zoom 1.5 and ratio 2 gives
// 9, whereas truncating after the zoom would give 4, then 8.
int32_t THtmlContent::RealDPISize(int32_t ASize) const {
  if (FDocument == nullptr || FDocument->CnvsFontRatio() == 1.0f) return RealSize(ASize);
  return Tronquer(static_cast<double>(ASize) * FDocument->GetZoomFactor() *
                  FDocument->CnvsFontRatio());
}

// Pixels win over the percentage and are zoomed. The percentage is not, so AReference must already
// be in device pixels.
int32_t THtmlContent::ResolveSize(int32_t APixels, int32_t APerCent, int32_t AReference) const {
  if (APixels != 0) return RealSize(APixels);
  if (APerCent != 0) return Tronquer(static_cast<double>(APerCent) * AReference / 100);
  return 0;
}

int32_t THtmlContent::MarginLeft(int32_t AReference) const {
  return ResolveSize(FMarginPixels[bLeft], FMarginPerCent.Left, AReference);
}

int32_t THtmlContent::MarginRight(int32_t AReference) const {
  return ResolveSize(FMarginPixels[bRight], FMarginPerCent.Right, AReference);
}

int32_t THtmlContent::MarginTop() const { return RealSize(FMarginPixels[bTop]); }

int32_t THtmlContent::MarginBottom() const { return RealSize(FMarginPixels[bBottom]); }

int32_t THtmlContent::LostBottom() const { return PaddingBottom() + BorderWidth() + MarginBottom(); }

bool THtmlContent::IsHAligned() const { return FHAlign != haLeft && FHAlign != haInherit; }

// Clipping needs a height to clip against, given in pixels or through a resolved percentage, and
// is turned off while printing.
bool THtmlContent::ClipsOverflow() const {
  return FOverflowAttribute == oaHidden && (FHeight > 0 || FRelativeHCHeight != nullptr) &&
         !(FDocument != nullptr && FDocument->EnImpression());
}

void THtmlContent::SetBorderWidths(int32_t AWidth) { FBorderPixels.fill(AWidth); }

// Lists the path from the root down, three more spaces per level. The text ends with the indent
// alone, so that DebugLine continues on the node's own line.
String THtmlContent::GetDepth() const {
  std::vector<const THtmlContent*> chemin;
  for (const THtmlContent* noeud = this; noeud != nullptr; noeud = noeud->FParent)
    chemin.push_back(noeud);
  String texte;
  String retrait;
  for (auto noeud = chemin.rbegin(); noeud != chemin.rend(); ++noeud) {
    texte += retrait + Format(u"<%s>", {(*noeud)->TypeToString()}) + u"\r\n";
    retrait += u"   ";
  }
  return texte + retrait;
}

// The flag guards against a second run, which would take text in a sub from -1 to -2. It is also
// read by descendants, to know that this node's size delta is complete.
void THtmlContent::ResolveStyles() {
  if (FAttrDecoded) return;
  InheritStyles();
  FAttrDecoded = true;
}

// Priority runs from the disabled state to selection, the global override, the node's colour and
// last the root's. An override of 0 means none.
TColor THtmlContent::GetColorFont() const {
  if (FDocument == nullptr) return FColors[fcsFont];
  if (!FDocument->Reglages().VCLEnabled) return FDocument->Palette().GetDisabledFontColor();
  TColor couleur;
  if (FSelected)
    couleur = clHighlightText;
  else if (FDocument->Reglages().OverrideFontColor != 0)
    couleur = FDocument->Reglages().OverrideFontColor;
  else if (FColors[fcsFont] != clNone)
    couleur = FColors[fcsFont];
  else
    couleur = FDocument->Racine().FColors[fcsFont];
  return FDocument->Palette().AutoColor(couleur, FDocument->Racine().GetSelected());
}

TColor THtmlContent::GetColorFrame() const {
  if (FDocument == nullptr) return FColors[fcsFrame];
  if (!FDocument->Reglages().VCLEnabled) return FDocument->Palette().GetDisabledFrameColor();
  return FDocument->Palette().AutoColor(FSelected ? clHighlightText : FColors[fcsFrame],
                                        FDocument->Racine().GetSelected());
}

// The values are copied once, so later changes to the parent don't reach this node, and a nil
// parent leaves the previous ones in place. The child lists aren't touched: DetacherEnfant and
// InsererEnfant handle those.
void THtmlContent::SetParent(THtmlContent* AParent) {
  FParent = AParent;
  FParentBlock = nullptr;
  if (AParent == nullptr) return;
  FVAlign = AParent->FVAlign;
  FHAlign = AParent->FHAlign;
  FTextAngle = AParent->FTextAngle;
  FURL = AParent->FURL;
}

// The block found is cached until SetParent clears it. The fallback to the root is not cached, so
// a node attached later still finds its real block.
THtmlBlock* THtmlContent::GetParentBlock() const {
  if (FParentBlock != nullptr) return FParentBlock;
  for (THtmlContent* noeud = FParent; noeud != nullptr; noeud = noeud->FParent)
    if (THtmlBlock* bloc = noeud->EnBloc()) return FParentBlock = bloc;
  return FDocument != nullptr ? FDocument->Racine().EnBloc() : nullptr;
}

// The node's own rectangles take precedence; the children's zones are joined only when it has
// none.
TRect THtmlContent::ZoneRect() const {
  const auto unir = [](const TRect& AZone, const TRect& ARect) {
    return IsRectEmpty(AZone) ? ARect : UnionRect(AZone, ARect);
  };
  TRect zone{};
  for (const TRect& rect : FRects) zone = unir(zone, rect);
  if (!FRects.empty()) return zone;
  for (const auto& enfant : FChildNodes) zone = unir(zone, enfant->ZoneRect());
  return zone;
}

// FTitle is kept escaped, so code that writes the field directly must escape the text as SetTitle
// does.
String THtmlContent::GetTitle() const { return DesechapperTexteXml(FTitle, true); }

void THtmlContent::SetTitle(StringView ATitle) { FTitle = EchapperHtml(ATitle); }

int32_t THtmlContent::Level() const {
  int32_t niveau = 0;
  for (const THtmlContent* noeud = this; noeud->FParent != nullptr; noeud = noeud->FParent)
    ++niveau;
  return niveau;
}

// Ownership passes to the caller, and dropping the result deletes the subtree. Only direct
// children are found, otherwise the result is nil. The child's FParent still points here until
// SetParent is called.
std::unique_ptr<THtmlContent> THtmlContent::DetacherEnfant(THtmlContent* AEnfant) {
  const auto place =
      std::find_if(FChildNodes.begin(), FChildNodes.end(),
                   [AEnfant](const std::unique_ptr<THtmlContent>& E) { return E.get() == AEnfant; });
  if (place == FChildNodes.end()) return nullptr;
  std::unique_ptr<THtmlContent> enfant = std::move(*place);
  FChildNodes.erase(place);
  return enfant;
}

// APosition may go from 0 to the number of children, the latter appending. FParent is left to the
// caller.
void THtmlContent::InsererEnfant(size_t APosition, std::unique_ptr<THtmlContent> AEnfant) {
  FChildNodes.insert(FChildNodes.begin() + static_cast<std::ptrdiff_t>(APosition),
                     std::move(AEnfant));
}

// ANoeud must not be nil and must still hold its children, since the subtree is found through
// them; call this before any of it is freed.
void TContexteHtml::RetirerSousArbreDuPlat(const THtmlContent* ANoeud) {
  // Marked first, then removed in one pass.
  std::vector<const THtmlContent*> sousArbre{ANoeud};
  // The vector grows while it is walked, so the loop goes by index: a push_back may reallocate and
  // would invalidate iterators.
  for (size_t i = 0; i < sousArbre.size(); ++i)
    for (const auto& enfant : sousArbre[i]->GetChildNodes()) sousArbre.push_back(enfant.get());
  // Sorting by address allows a binary search for each flat-list entry instead of a scan of the
  // subtree. The nodes that remain keep their order.
  std::sort(sousArbre.begin(), sousArbre.end());
  std::erase_if(FFlatChildNodes, [&sousArbre](const THtmlContent* N) {
    return std::binary_search(sousArbre.begin(), sousArbre.end(), N);
  });
}
