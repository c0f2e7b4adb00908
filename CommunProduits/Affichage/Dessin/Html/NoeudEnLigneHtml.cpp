/*
 * Creates the inline nodes of an HTML tree, fills them from attributes, and measures them and
 * reads or replaces their text. A node starts in Creer, which gives it the defaults of its kind,
 * hooks it under its parent and enters it in the document's flat list. DecodeAttribute then turns
 * attribute text into fields, and InheritStyles looks up the tree for a background the node lacks.
 * The document is shared by the nodes and supplies settings, palette and canvas. Because the flat
 * list holds plain pointers to nodes the tree owns, a subtree has to leave that list before it is
 * destroyed.
 */
#include "CommunProduits/Affichage/Dessin/Html/NoeudEnLigneHtml.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/ContexteHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DecodageHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DimensionsImage.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"

namespace {

// DecoderSource compares these values with a rank found in kPrefixesImagesIncorporees, so both
// must keep the same order.
enum TypeImageIncorporee : uint8_t { iiPng, iiJpg, iiGif, iiTiff, iiBmp, iiWmf, iiEmf };

// The identifier of the enumeration named by AValue, without regard to case.
template <class T>
void LireIdentifiant(StringView AValue, T& AChamp) {
  // Names are matched by rank, and the value is Min plus the rank: with Min 0, the third name
  // gives 2. The enumeration therefore has to be contiguous. A name that is not found leaves
  // AChamp as it was, so the field keeps its earlier value.
  const TTypeInfo& type = TypeInfoDe<T>();
  const String valeur = MinusculesInvariantes(AValue);
  for (size_t rang = 0; rang < type.NomsValeurs.size(); ++rang)
    if (MinusculesInvariantes(type.NomsValeurs[rang]) == valeur) {
      AChamp = static_cast<T>(type.Min + static_cast<int64_t>(rang));
      return;
    }
}

// An empty value gives 0, which GetInfoChar reads as "no overlay" for FFullFrmPlimCode.
TypeCodeChar PremierCaractere(StringView AValue) { return AValue.empty() ? 0 : AValue.front(); }

// The picture, or nil when it does not decode or announces more pixels than a text may bring.
template <class T>
std::unique_ptr<T> ChargerImage(const TBytes& AOctets) {
  int32_t largeur = 0, hauteur = 0;
  // The announced size is tested before decoding, so an oversized picture costs no decoding. When
  // no size can be read from the bytes, the test is skipped and the decoder decides.
  if (DimensionsAnnoncees(AOctets, largeur, hauteur) &&
      (largeur > kCoteMaxImageHtml || hauteur > kCoteMaxImageHtml))
    return nullptr;
  auto image = std::make_unique<T>();
  try {
    TFluxMemoire flux(AOctets);
    image->LoadFromStream(flux);
  } catch (const Exception&) {
    return nullptr;
  }
  // A stream can load without error and still give an empty picture; callers get nil for that too,
  // and need just one test.
  if (image->GetWidth() <= 0 || image->GetHeight() <= 0) return nullptr;
  return image;
}

}  // namespace

THtmlInLine::THtmlInLine() = default;

THtmlInLine::~THtmlInLine() = default;

THtmlInLine* THtmlInLine::Creer(THtmlContent& AParent, TypeHtmlInLine AKind) {
  // Both conditions are tested before anything is built: the parent must accept the kind, and it
  // must lie above the depth limit. A parent whose level equals kProfondeurMaxHtml is already too
  // deep.
  if (!AParent.AcceptsChildren(AKind) || AParent.Level() >= kProfondeurMaxHtml)
    RefuserAjout();
  auto noeud = std::make_unique<THtmlInLine>();
  noeud->SetParent(&AParent);
  noeud->FInLineType = AKind;
  // The document comes from the parent and is used below without a null test, so a parent must
  // belong to a document before it receives inline children.
  noeud->FDocument = AParent.FDocument;
  // These kinds are born closed; the others keep the state a new node has.
  switch (AKind) {
    case hiText:
    case hiBr:
    case hiHr:
    case hiInput:
    case hiImg:
    case hiPlimFont:
      noeud->FState = closed;
      break;
    default:
      break;
  }
  switch (AKind) {
    case hiA:
      noeud->FUrlType = noeud->FDocument->Reglages().UrlType;
      break;
    case hiSub:
      noeud->FVAlign = vaAlignBottom;
      break;
    case hiSup:
      noeud->FVAlign = vaAlignTop;
      break;
    case hiStrong:
    case hiB:
      noeud->FftStyles |= fsBold;
      noeud->FFontWeight = fwBold;
      break;
    case hiEm:
    case hiI:
      noeud->FftStyles |= fsItalic;
      noeud->FFontStyle = ftsItalic;
      break;
    // A rule draws its colour from the frame slot, not from the font slot.
    case hiHr:
      noeud->FColors[fcsFrame] = cl3DDkShadow;
      break;
    case hiDel:
      noeud->FftStyles = fsStrikeOut;
      break;
    case hiIns:
      noeud->FftStyles = fsUnderline;
      break;
    case hiMark:
      noeud->FColors[fcsBkg] = clYellow;
      break;
    case hiDfn:
    case hiCite:
    case hiVar:
    case hiAddress:
      noeud->FftStyles = fsItalic;
      noeud->FFontStyle = ftsItalic;
      break;
    case hiCode:
    case hiKbd:
    case hiSamp:
    case hiPre:
      noeud->FftName = u"Courier New";
      break;
    case hiInput:
      noeud->SetBorderWidths(1);
      break;
    default:
      break;
  }
  // Ownership passes to the parent here and noeud is empty afterwards, so the returned pointer
  // must be used. The flat list receives that same plain pointer, after the node has its place in
  // the tree.
  THtmlInLine* enfant = AParent.AttacherEnfant(std::move(noeud));
  enfant->FDocument->AjouterAuPlat(enfant);
  return enfant;
}

THtmlInLine* THtmlInLine::AddInlineChild(TypeHtmlInLine AKind) {
  // A text area holds text and nothing else. Other kinds give nil here instead of going through
  // the refusal in Creer, so callers must be ready for nil.
  if (FInLineType == hiTextArea && AKind != hiText) return nullptr;
  return THtmlContent::AddInlineChild(AKind);
}

int32_t THtmlInLine::BorderWidth() const {
  const int32_t interligne =
      FDocument != nullptr
          ? RealDPISize(TContexteHtml::Interligne(FDocument->Reglages().LineSpacing))
          : 0;
  // The inherited width is capped so that a thick border does not outgrow the space between lines.
  // The cap never falls below RealDPISize(1), which is also what applies when there is no
  // document.
  return std::min(THtmlContent::BorderWidth(), RealDPISize(std::max(1, interligne)));
}

TSize THtmlInLine::PreferredSize(const TRect& AArea, bool AFill) const {
  if (FInLineType != hiTextArea) return THtmlContent::PreferredSize(AArea, AFill);
  TCanvas& canevas = FDocument != nullptr && FDocument->GetCanvas() != nullptr
                         ? *FDocument->GetCanvas()
                         : CanevasMesure();
  // A text area is measured in units of the letter M. With M at 8 by 16, 20 columns and 3 rows in
  // an area 100 wide give min(160, 100) = 100 by (3 + 2) * 16 = 80.
  const TSize m = canevas.TextExtent(u"M");
  TSize taille;
  if (FCols > 0) taille.cx = std::min(FCols * m.cx, AArea.Width());
  if (FRows > 0) taille.cy = (FRows + 2) * m.cy;
  const TSize base = THtmlContent::PreferredSize(AArea, false);
  // Zero means "not decided yet": the base size is used next, and failing that 25 letters by 2
  // lines, or 200 by 32 with the same M. These fallbacks are not limited to the width of the area.
  if (taille.cx == 0) taille.cx = base.cx != 0 ? base.cx : 25 * m.cx;
  if (taille.cy == 0) taille.cy = base.cy != 0 ? base.cy : 2 * m.cy;
  return taille;
}

TRect THtmlInLine::ContentRect(const TRect& AArea, const TPoint& APosition) const {
  const TSize taille = PreferredSize(AArea, true);
  TRect rect;
  rect.Left = APosition.X + PaddingLeft(taille.cx);
  rect.Top = APosition.Y + PaddingTop();
  rect.Right = rect.Left + taille.cx - PaddingRight(taille.cx);
  rect.Bottom = rect.Top + taille.cy - PaddingBottom();
  return rect;
}

int32_t THtmlInLine::LineHeightPx(int32_t ATextHeight, int32_t AExtra) const {
  // The text height is returned as it is: AExtra has no effect inside a text area.
  if (FInLineType == hiTextArea) return ATextHeight;
  return THtmlContent::LineHeightPx(ATextHeight, AExtra);
}

bool THtmlInLine::AcceptsChildren(int32_t AKind) const {
  return THtmlContent::AcceptsChildren(AKind) && FInLineType != hiText && FInLineType != hiInput;
}

bool THtmlInLine::HasBorder() const {
  switch (FInLineType) {
    case hiStrong:
    case hiEm:
    case hiText:
    case hiB:
    case hiI:
    case hiBr:
    case hiHr:
    case hiInput:
    case hiSelect:
    case hiOption:
    case hiTextArea:
      return false;
    default:
      return THtmlContent::HasBorder();
  }
}

bool THtmlInLine::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  // The lambda receives itself as ASuite because a lambda held in an auto variable cannot name
  // itself. It visits descendants depth first, so rectangles arrive in document order, which the
  // merging below relies on.
  const auto recueillir = [&ARects](const THtmlContent& AEnfant, const auto& ASuite) -> void {
    if (!TestInLineType(&AEnfant, TypeHtmlsInLine{hiBr}))
      for (const TRect& rect : AEnfant.FRects) {
        if (IsRectEmpty(rect)) continue;
        // Neighbouring pieces with the same Top become one frame: (0,0,40,15) followed by
        // (40,0,90,18) gives (0,0,90,18). Only the last rectangle is compared, and its Left is
        // kept, so pieces of a line must come from left to right.
        if (!ARects.empty() && ARects.back().Top == rect.Top) {
          ARects.back().Right = std::max(ARects.back().Right, rect.Right);
          ARects.back().Bottom = std::max(ARects.back().Bottom, rect.Bottom);
        } else {
          ARects.push_back(rect);
        }
      }
    for (const auto& petitEnfant : AEnfant.FChildNodes) ASuite(*petitEnfant, ASuite);
  };
  for (const auto& enfant : FChildNodes) recueillir(*enfant, recueillir);
  // Without usable rectangles below it, the node falls back on its own, then on FDrawBorderRect if
  // that has some height.
  if (ARects.empty()) ARects = FRects;
  if (ARects.empty() && FDrawBorderRect.Height() > 0) ARects.push_back(FDrawBorderRect);
  // Half the border plus one pixel goes on each side, outside the padding. For a border of 3, f is
  // 2; with a left padding of 4 the left edge moves out by 6. The horizontal paddings are computed
  // from the width of FBckUpDrawingRect, so pieces of different widths get the same margin.
  const int32_t f = BorderWidth() / 2 + 1;
  const int32_t w = FBckUpDrawingRect.Width();
  for (TRect& rect : ARects) {
    rect.Left -= PaddingLeft(w) + f;
    rect.Top -= PaddingTop() + f;
    rect.Right += PaddingRight(w) + f;
    rect.Bottom += PaddingBottom() + f;
  }
  return !ARects.empty();
}

void THtmlInLine::InheritStyles() {
  THtmlContent::InheritStyles();
  // A background of the node's own wins, such as the yellow that Creer gives hiMark.
  if (FColors[fcsBkg] != clNone) return;
  for (const THtmlContent* a = FParent; a != nullptr; a = a->FParent) {
    // The search stops at the first ancestor that is not inline, so a hiSpan in a coloured block
    // keeps clNone. A hiPlimFont goes on up to the root, since GetInfoChar hands its background on
    // with the character.
    if (FInLineType != hiPlimFont && dynamic_cast<const THtmlInLine*>(a) == nullptr) return;
    if (a->FColors[fcsBkg] != clNone) {
      FColors[fcsBkg] = a->FColors[fcsBkg];
      return;
    }
  }
}

bool THtmlInLine::InheritsFontColor() const {
  return FInLineType != hiInput && FInLineType != hiTextArea;
}

void THtmlInLine::DecodeAttribute(StringView AName, int32_t ACode, StringView AValue) {
  // The base class decodes first, so what is set below has the last word on any field both of them
  // write.
  THtmlContent::DecodeAttribute(AName, ACode, AValue);
  switch (ACode) {
    case atStyle: {
      static constexpr TypeHtmlsInLine kAvecStyle{hiSpan, hiA,     hiHr,  hiInput,   hiSelect,
                                                  hiTextArea, hiPre, hiImg, hiPlimFont};
      if (!kAvecStyle.Contient(FInLineType)) break;
      String valeur(AValue);
      // ProprieteCss works on a local copy of the value; a negative code means there is no
      // property to apply here.
      const int32_t code = ProprieteCss(AName, valeur);
      if (code >= 0) DecodeCssProperty(code, valeur);
      break;
    }
    case atHref:
      if (FInLineType != hiA) break;
      FURL = DesechapperTexteXml(AValue, false);
      // The link style is applied for href and again for class, so the result does not depend on
      // which attribute comes first.
      if (!FURL.empty()) AppliquerStyleLien();
      break;
    case atClass:
      if (FInLineType != hiA) break;
      FUrlType = UrlTypeFromClass(AValue);
      AppliquerStyleLien();
      break;
    case atType:
      if (FInLineType != hiInput) break;
      // The rank in kTypesSaisie is cast directly to TypeInputAttribute, so the two must stay in
      // the same order. An unknown word leaves the type unchanged.
      if (IndexMotCle(kTypesSaisie, AValue) >= 0)
        FInputAttribute = static_cast<TypeInputAttribute>(IndexMotCle(kTypesSaisie, AValue));
      // Right alignment is just a default: an alignment decoded earlier is no longer haInherit and
      // stays.
      if (FHAlign == haInherit) FHAlign = haRight;
      break;
    case atValue:
      FValue = AValue;
      break;
    case atChecked:
      // As HTML defines for boolean attributes, presence is enough and the value is not read:
      // checked="false" still checks the box. The other flags below work alike.
      FChecked = true;
      break;
    case atDisabled:
      FDisabled = true;
      break;
    case atDown:
      FDown = true;
      break;
    case atReadOnly:
      FReadOnly = true;
      break;
    case atName:
      FName = AValue;
      break;
    case atRows:
      FRows = ParseCount(AValue);
      break;
    case atCols:
      FCols = ParseCount(AValue);
      break;
    case atMaxLength:
      FMaxLength = ParseCount(AValue);
      break;
    case atSize:
      FInputSize = ParseCount(AValue);
      break;
    case atSrc:
      if (FInLineType == hiImg) DecoderSource(AValue);
      break;
    case atResourceId:
      DecoderRessource(AValue);
      break;
    case atPlimCode:
      FPlimCode = PremierCaractere(AValue);
      break;
    case atFFPlimCode:
      FFullFrmPlimCode = PremierCaractere(AValue);
      break;
    case atPlimSup:
      LireIdentifiant(AValue, FPlimSuperPos);
      break;
    case atPlimSupClr:
      LireIdentifiant(AValue, FPlimSupClr);
      break;
    case atFFPlimClr:
      LireIdentifiant(AValue, FFullFrmPlimClr);
      break;
    case atFFPlimRatio:
      LireIdentifiant(AValue, FFullFrmPlimRatio);
      break;
    case atPlimSupTxt:
      FPlimStateText = AValue;
      break;
    case atPlimDtrFr:
      FPlimDetourForce = true;
      break;
    case atPlimBlcDs:
      FPlimFontRondBlancEnDessous = true;
      break;
    case atFFPlimDtr:
      FFullFrmDetour = true;
      break;
    case atPlimDtrClr:
      ParseHtmlColor(AValue, FPlimDetourColor, clNone);
      break;
    default:
      break;
  }
}

void THtmlInLine::AppliquerStyleLien() {
  ApplyUrlStyle(FUrlType, FftStyles, FColors[fcsFont]);
  // This must follow ApplyUrlStyle, which receives the same font colour slot. A target such as
  // "#top" ends up in the disabled font colour of the palette.
  if (!FURL.empty() && FURL.front() == u'#' && FDocument != nullptr)
    FColors[fcsFont] = FDocument->Palette().GetDisabledFontColor();
}

void THtmlInLine::DecoderSource(StringView AValue) {
  String source(AValue);
  // Encoded pictures are often wrapped over several lines; the breaks are removed before the
  // prefix is compared and the rest decoded.
  std::erase_if(source, [](char16_t C) { return C == u'\r' || C == u'\n'; });
  size_t genre = 0;
  while (genre < kPrefixesImagesIncorporees.size() &&
         !StringView(source).starts_with(kPrefixesImagesIncorporees[genre]))
    ++genre;
  // A rank equal to the table size means no prefix matched, and any picture the node already had
  // is left alone.
  if (genre == kPrefixesImagesIncorporees.size()) return;
  const TBytes octets =
      DecoderBase64(StringView(source).substr(kPrefixesImagesIncorporees[genre].size()));
  switch (genre) {
    case iiBmp:
      FBmp = ChargerImage<TBitmap>(octets);
      if (FBmp != nullptr) FBmp->SetTransparent(true);
      break;
    case iiWmf:
    case iiEmf:
      // No metafile reader here: no picture, as for one that does not decode.
      break;
    default:
      FWicImg = ChargerImage<TWICImage>(octets);
      break;
  }
}

void THtmlInLine::DecoderRessource(StringView AValue) {
  FResourceId = AValue;
  if (FResourceId.empty()) return;
  try {
    // The loaders are tried in turn: cached picture, JPEG, then bitmap. A cached picture that is
    // not a TKzPngImage becomes nil through the cast and lets the next loader run, just as an
    // exception does. FPng is a plain pointer, so clearing it frees nothing.
    FPng = dynamic_cast<TKzPngImage*>(GetImageDepuisCache(FResourceId));
  } catch (const Exception&) {
    FPng = nullptr;
  }
  if (FPng == nullptr) {
    try {
      FJpg = ChargerJpeg(FResourceId);
    } catch (const Exception&) {
      FJpg = nullptr;
    }
  }
  if (FPng == nullptr && FJpg == nullptr) {
    try {
      FBmp = ChargerBmpRessource(FResourceId);
    } catch (const Exception&) {
      FBmp = nullptr;
    }
  }
  // For printing, the PNG is replaced by a bitmap prepared with the palette's background colour.
  // FPng is cleared last, because the conversion still reads it.
  if (FPng != nullptr && FDocument != nullptr && FDocument->EnImpression()) {
    FBmp = std::make_unique<TBitmap>();
    FPng->InitTransparentBitmap(*FBmp, FDocument->Palette().GetBackgroundColor());
    FPng = nullptr;
  }
}

String THtmlInLine::InfosToString() const {
  String texte = THtmlContent::InfosToString();
  if (!FName.empty()) texte += Format(u", name=%s", {FName});
  if (!FValue.empty()) texte += Format(u", value=%s", {FValue});
  if (FInLineType == hiInput &&
      (FInputAttribute == iaCheckbox || FInputAttribute == iaRadio ||
       FInputAttribute == iaToggleSwitch))
    texte += Format(u", checked=%d, disabled=%d", {int32_t{FChecked}, int32_t{FDisabled}});
  return texte;
}

// The kind is the index, so kBalisesEnLigne must follow the order of TypeHtmlInLine.
String THtmlInLine::TypeToString() const { return String(kBalisesEnLigne[FInLineType]); }

String THtmlInLine::DebugLine(bool AParentTree) const {
  String ligne = THtmlContent::DebugLine(AParentTree);
  if (!FURL.empty()) ligne += Format(u" => @%s", {FURL});
  if (!FClearText.empty()) ligne += u" " + FClearText;
  return ligne;
}

TypeInfoChar THtmlInLine::GetInfoChar(TypePlimFontState AState) const {
  // A state other than efsNormal replaces the node's own superposition colour with fcBaseColor,
  // and further down leaves the background unset. The constructors are given efsNormal in both
  // cases.
  const TypePlimFontColor couleur = AState != efsNormal ? fcBaseColor : FPlimSupClr;
  TVerticalAlignment alignement = taAlignTop;
  if (FVAlign == vaAlignCenter) alignement = taVerticalCenter;
  if (FVAlign == vaAlignBottom) alignement = taAlignBottom;
  TypeInfoChar info =
      FPlimSuperPos != fsNone
          ? TypeInfoChar::CreateFull(FPlimCode, FPlimSuperPos, alignement, couleur, efsNormal)
          : TypeInfoChar::CreateFullSupText(FPlimCode, FPlimStateText, alignement, couleur,
                                            efsNormal);
  if (FFullFrmPlimCode != 0) {
    auto surcouche = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(
        FFullFrmPlimCode, FFullFrmPlimRatio, FFullFrmPlimClr);
    surcouche.Detoure = FFullFrmDetour;
    info.FullFrameSuperpositionInfo.push_back(std::move(surcouche));
  }
  info.DetourageForce = FPlimDetourForce;
  info.DetourageColor = FPlimDetourColor;
  info.AvecRondBlancDessous = FPlimFontRondBlancEnDessous;
  info.FontColor = FColors[fcsFont];
  if (AState == efsNormal) info.BkgColor = FColors[fcsBkg];
  return info;
}

String THtmlInLine::GetClearText() const {
  switch (FInLineType) {
    case hiSpan: {
      String texte;
      const auto parcourir = [&texte](const THtmlContent& ANoeud, const auto& ASuite) -> void {
        for (const auto& enfant : ANoeud.FChildNodes) {
          if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(enfant.get()))
            texte += enLigne->FClearText;
          ASuite(*enfant, ASuite);
        }
      };
      parcourir(*this, parcourir);
      return texte;
    }
    case hiText:
    case hiSelect:
    case hiOption:
      return FClearText;
    case hiTextArea: {
      // GetNodeText collects from hiText nodes alone, so it does not call back into this branch
      // for the area itself.
      String texte = FClearText + GetNodeText(this);
      String resultat;
      for (const char16_t c : texte) {
        resultat += c;
        // Each carriage return gains a line feed, so "a\rb" is read back as "a\r\nb". SetClearText
        // names the line feed, but not the carriage return, among the characters it hands to
        // RemoveChars.
        if (c == u'\r') resultat += u'\n';
      }
      return resultat;
    }
    default:
      return {};
  }
}

void THtmlInLine::SetClearText(StringView AText) {
  String texte(AText);
  switch (FInLineType) {
    case hiSpan:
      // Only the first direct text child is replaced; later ones keep their text, and a span
      // without one is left unchanged.
      for (const auto& enfant : FChildNodes)
        if (TestInLineType(enfant.get(), TypeHtmlsInLine{hiText})) {
          static_cast<THtmlInLine&>(*enfant).SetClearText(AText);
          break;
        }
      break;
    case hiText:
    case hiSelect:
      RemoveChars(texte, u"\t\n\r", false);
      FClearText = texte;
      break;
    case hiInput:
      if (FInputAttribute != iaText) break;
      RemoveChars(texte, u"\t\n\r", true);
      FValue = texte;
      FMaxLValue.clear();
      break;
    case hiTextArea: {
      if (FDocument == nullptr) break;
      // The children leave the flat list first, while they still exist; after ViderEnfants the
      // list would hold dangling pointers.
      for (const auto& enfant : FChildNodes) FDocument->RetirerSousArbreDuPlat(enfant.get());
      ViderEnfants();
      RemoveChars(texte, u"\t\n", true);
      // At the depth limit the text would be refused: the area stays empty.
      if (texte.empty() || Level() >= kProfondeurMaxHtml) break;
      FState = opened;
      // The result needs no null test, since hiText is the one kind a text area does not turn away
      // with nil.
      AddInlineChild(hiText)->FClearText = texte;
      FState = closed;
      break;
    }
    default:
      break;
  }
}

String THtmlInLine::GetValue() const {
  if (FMaxLength <= 0) return FValue;
  // The shortened value is computed on first use and kept: a limit of 3 turns "abcd" into "abc".
  // Code that changes FValue afterwards must clear FMaxLValue, as the setters do, or the old text
  // would be returned.
  if (FMaxLValue.empty()) FMaxLValue = FValue.substr(0, static_cast<size_t>(FMaxLength));
  return FMaxLValue;
}

void THtmlInLine::SetValue(StringView AValue) {
  // An equal value returns early, so FContentModified marks real changes only. DecodeAttribute
  // writes FValue itself and does not raise the flag.
  if (FInLineType != hiInput || FValue == AValue) return;
  FValue = AValue;
  FMaxLValue.clear();
  FContentModified = true;
}

void THtmlInLine::SetChecked(bool AChecked) {
  if (FInLineType != hiInput || FChecked == AChecked) return;
  FChecked = AChecked;
  FContentModified = true;
}

bool THtmlInLine::GetDisabled() const {
  // A document whose settings turn VCLEnabled off makes its nodes read as disabled, whatever their
  // own flag says.
  return FDisabled || (FDocument != nullptr && !FDocument->Reglages().VCLEnabled);
}

void THtmlInLine::SetDisabled(bool ADisabled) {
  // The comparison uses the node's own flag, not GetDisabled, so a change is still recorded while
  // the whole document is disabled.
  if (FInLineType != hiInput || FDisabled == ADisabled) return;
  FDisabled = ADisabled;
  FContentModified = true;
}

void THtmlInLine::SetDown(bool ADown) {
  if (FInLineType != hiInput || FDown == ADown) return;
  FDown = ADown;
  FContentModified = true;
}

THtmlInLine* THtmlContent::AddInlineChild(TypeHtmlInLine AKind) {
  return THtmlInLine::Creer(*this, AKind);
}

String GetNodeText(const THtmlContent* AHC) {
  String texte;
  if (AHC == nullptr) return texte;
  // The starting node counts too: given a hiText node, the function returns that node's own text.
  const auto parcourir = [&texte](const THtmlContent& ANoeud, const auto& ASuite) -> void {
    if (TestInLineType(&ANoeud, TypeHtmlsInLine{hiText}))
      texte += static_cast<const THtmlInLine&>(ANoeud).GetClearText();
    for (const auto& enfant : ANoeud.GetChildNodes()) ASuite(*enfant, ASuite);
  };
  parcourir(*AHC, parcourir);
  return texte;
}

THtmlInLine* GetAHrefParent(THtmlContent* AHC) {
  for (THtmlContent* noeud = AHC; noeud != nullptr; noeud = noeud->GetParent()) {
    auto* enLigne = dynamic_cast<THtmlInLine*>(noeud);
    // The search begins with AHC itself and ends at the first node that is not inline, so a link
    // wrapped around a block is not found from inside that block.
    if (enLigne == nullptr) return nullptr;
    if (enLigne->InLineType() == hiA) return enLigne;
  }
  return nullptr;
}
