/*
 * Turns styles, colours, margins, images and pictograms into HTML and CSS fragments, built by
 * plain string concatenation. Small helpers write one CSS property or one attribute; the style
 * functions join them, and the tag functions put the result between quotes. Unset values, such as
 * clNone or zero margins, are mostly left out, so a fragment may be empty. The functions share no
 * state and can be called in any order. The last two work the other way, from a link class to its
 * type and from that type to a font style and colour.
 */
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"

namespace {

String Nombre(int64_t AValeur) {
  // Digits and the minus sign have the same codes in UTF-16, so widening character by character is
  // enough.
  const std::string texte = std::to_string(AValeur);
  return String(texte.begin(), texte.end());
}

String Propriete(StringView ANom, StringView AValeur) {
  return String(ANom) + u":" + String(AValeur) + u";";
}

// name="value" and a space.
String AttributValue(StringView ANom, StringView AValeur) {
  return String(ANom) + u"=\"" + String(AValeur) + u"\" ";
}

}  // namespace

String StylePoliceCss(uint8_t AStyles) {
  // No style at all is written out as three explicit resets, which override what the element would
  // inherit. Otherwise the weight is stated in each case and the rest only when set: fsItalic
  // alone gives "font-weight:normal; font-style:italic;".
  if (AStyles == 0) return u"text-decoration:none; font-weight: normal; font-style: normal;";
  String style = Propriete(u"font-weight", AStyles & fsBold ? u"bold" : u"normal");
  if (AStyles & fsItalic) style += u" " + Propriete(u"font-style", u"italic");
  if (AStyles & fsUnderline) style += u" " + Propriete(u"text-decoration", u"underline");
  if (AStyles & fsStrikeOut) style += u" " + Propriete(u"text-decoration", u"line-through");
  return style;
}

// Each colour equal to clNone is skipped; when all three are, the result is empty, which
// StyledSpan relies on to place its separator.
String StyleCouleursCss(const TColorsArray& ACouleurs) {
  String style;
  if (ACouleurs[fcsFont] != clNone)
    style += u"color: " + CouleurVersHtml(ACouleurs[fcsFont]) + u";";
  if (ACouleurs[fcsBkg] != clNone)
    style += u"background-color: " + CouleurVersHtml(ACouleurs[fcsBkg]) + u";";
  if (ACouleurs[fcsFrame] != clNone)
    style += u"border: 1px " + CouleurVersHtml(ACouleurs[fcsFrame]) + u" solid;";
  return style;
}

String StyledSpan(StringView ATexte, uint8_t AStyles, const TColorsArray& ACouleurs) {
  // Nothing to apply: the text comes back without a span. In both cases ATexte goes in as HTML, so
  // plain text has to pass through EchapperHtml beforehand.
  if (AStyles == 0 && ACouleurs == CouleursVides()) return String(ATexte);
  String style = StyleCouleursCss(ACouleurs);
  style = style.empty() ? StylePoliceCss(AStyles) : style + u" " + StylePoliceCss(AStyles);
  return u"<span style=\"" + style + u"\">" + String(ATexte) + u"</span>";
}

String SpanWithAttributes(StringView ATexte, const TColorsArray& ACouleurs, StringView AAttributs) {
  // Without colours the attributes are dropped too, since there is no span to carry them.
  if (ACouleurs == CouleursVides()) return String(ATexte);
  return u"<span " + String(AAttributs) + u" style=\"" + StyleCouleursCss(ACouleurs) + u"\">" +
         String(ATexte) + u"</span>";
}

String MarginsToCss(const TRect& AMarges, bool AEnAttribut) {
  if (AMarges == TRect{}) return {};
  // CSS order, clockwise from the top: Top 1, Right 2, Bottom 3 and Left 4 give "margin: 1px 2px
  // 3px 4px;".
  const String css = u"margin: " + Nombre(AMarges.Top) + u"px " + Nombre(AMarges.Right) + u"px " +
                     Nombre(AMarges.Bottom) + u"px " + Nombre(AMarges.Left) + u"px;";
  return AEnAttribut ? u"style=\"" + css + u"\"" : css;
}

String EchapperHtml(StringView ATexte) { return EchapperTexteXml(ATexte, true); }

String TextToHtmlLines(StringView ATexte) {
  String resultat;
  // Escaping comes first, otherwise the "<br />" added here would be escaped as well. Dropping
  // "\r" makes "\r\n" a single break, and a lone "\n" counts as one too.
  for (const char16_t c : EchapperHtml(ATexte)) {
    if (c == u'\r') continue;
    if (c == u'\n')
      resultat += u"<br />";
    else
      resultat += c;
  }
  return resultat;
}

String TexteMultiligneVersHtml(StringView ATexte) {
  const String echappe = EchapperHtml(ATexte);
  String resultat;
  for (size_t i = 0; i < echappe.size(); ++i) {
    // Only the full pair makes a break here, unlike in TextToHtmlLines: a lone "\r" or "\n" is
    // copied as it is. The bound test covers a "\r" in last position.
    if (echappe[i] == u'\r' && i + 1 < echappe.size() && echappe[i + 1] == u'\n') {
      resultat += u"<br />";
      ++i;
    } else {
      resultat += echappe[i];
    }
  }
  return resultat;
}

String ImgTag(StringView ABase64, int32_t AGenre, const TRect& AMarges, StringView ATitre,
              StringView AId) {
  // A kind outside the table adds no prefix: src then holds ABase64 alone, which lets a caller
  // pass a complete value.
  const bool genreConnu =
      AGenre >= 0 && AGenre < static_cast<int32_t>(kPrefixesImagesIncorporees.size());
  return u"<img " + (AId.empty() ? String() : AttributValue(u"id", AId)) +
         (ATitre.empty() ? String() : AttributValue(u"title", EchapperHtml(ATitre))) +
         MarginsToCss(AMarges, true) + u" src=\"" +
         String(genreConnu ? kPrefixesImagesIncorporees[AGenre] : StringView()) + String(ABase64) +
         u"\"/>";
}

String PngVersBaliseImg(const TGraphic* AImage, int32_t AGenre, const TRect& AMarges,
                        StringView ATitre, StringView AId) {
  // No image, or one without area, gives an empty string instead of a tag; so does a stream left
  // empty by the save below.
  if (AImage == nullptr || AImage->GetWidth() <= 0 || AImage->GetHeight() <= 0) return {};
  TFluxMemoire flux;
  const auto* png = dynamic_cast<const TKzPngImage*>(AImage);
  if (png != nullptr && png->GetUpscaled() && !png->GetNomRessource().empty())
    png->CloneNoDPI()->SaveToStream(flux);
  else
    AImage->SaveToStream(flux);
  if (flux.Taille() == 0) return {};
  return ImgTag(EncoderBase64(flux.Octets(), 76), AGenre, AMarges, ATitre, AId);
}

String PlimFontAttributes(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille,
                          StringView AStyleEnPlus) {
  // The style is collected apart from the attributes because it closes the list, where
  // AStyleEnPlus can still be added inside the same quotes. A size of 0 writes no font-size.
  String style;
  if (ATaille != 0) style += u"font-size: " + Nombre(ATaille) + u"pt;";
  if (AInfo.FontColor != clNone) style += u"color: " + CouleurVersHtml(AInfo.FontColor) + u"; ";
  const TypeInfoSuperposition& sup = AInfo.InfoSuperposition;
  if (sup.SuperposVAlign != taAlignTop)
    style +=
        Propriete(u"vertical-align", sup.SuperposVAlign == taAlignBottom ? u"bottom" : u"center");
  if (AInfo.BkgColor != clNone)
    style += Propriete(u"background-color", CouleurVersHtml(AInfo.BkgColor));

  String attributs;
  if (!ATitre.empty()) attributs += AttributValue(u"title", EchapperHtml(ATitre));
  // Attributes without a value count by their presence alone. Each piece ends with a space, so any
  // subset can be joined without further separators.
  if (AInfo.DetourageForce) attributs += u"plimdtrfr ";
  if (AInfo.DetourageColor != clNone)
    attributs += AttributValue(u"plimdtrclr", CouleurVersHtml(AInfo.DetourageColor));
  if (AInfo.AvecRondBlancDessous) attributs += u"plimblcds ";
  // The text wins: when there is one, the superposed symbol is not written.
  if (!sup.SuperposText.empty())
    attributs += AttributValue(u"plimsuptxt", sup.SuperposText);
  else if (sup.Superposition != fsNone)
    attributs += AttributValue(u"plimsup", IdentifiantValeur(sup.Superposition));
  if (sup.SuperposClr != fcNone)
    attributs += AttributValue(u"plimsupclr", IdentifiantValeur(sup.SuperposClr));
  // Only the first initialised overlay is written; any after it are ignored.
  const auto surcouche =
      std::find_if(AInfo.FullFrameSuperpositionInfo.begin(), AInfo.FullFrameSuperpositionInfo.end(),
                   [](const TypeFullFrameSuperpositionInfoChar& F) { return F.FFInitialized(); });
  if (surcouche != AInfo.FullFrameSuperpositionInfo.end()) {
    attributs += AttributValue(u"ffplimcode", surcouche->FullFrameCharsString());
    // rGrand is left implicit: no ratio attribute is written for it.
    if (surcouche->Ratio != rGrand)
      attributs += AttributValue(u"ffplimratio", IdentifiantValeur(surcouche->Ratio));
    if (surcouche->PlimFontColor != fcNone)
      attributs += AttributValue(u"ffplimclr", IdentifiantValeur(surcouche->PlimFontColor));
    if (surcouche->Detoure) attributs += u"ffplimdtr ";
  }
  // Written in every case and without a final space, so PictoVersBaliseHtml adds one before its
  // extra attributes.
  return attributs + u"plimcode=\"" + String(1, AInfo.FCodeChar) + u"\" style=\"" + style +
         String(AStyleEnPlus) + u"\"";
}

String PictoVersBaliseHtml(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille,
                           StringView AStyleEnPlus, StringView AAttributsEnPlus) {
  return u"<plimfont " + PlimFontAttributes(AInfo, ATitre, ATaille, AStyleEnPlus) + u" " +
         String(AAttributsEnPlus) + u"/>";
}

String CodePictoVersHtml(TypeCodeChar ACode, TColor ACouleur, StringView ATitre, int32_t ATaille,
                         StringView AStyleEnPlus) {
  return PictoVersBaliseHtml(TypeInfoChar::CreateBasic(ACode, ACouleur, efsNormal, rNormal), ATitre,
                             ATaille, AStyleEnPlus, {});
}

TypeUrlType UrlTypeFromClass(StringView AClasse) {
  // The position in kClassesLien is the enumerator value, so the table and TypeUrlType must keep
  // the same order. An unknown class gives utDefault.
  const int32_t index = IndexMotCle(kClassesLien, AClasse);
  return index < 0 ? utDefault : static_cast<TypeUrlType>(index);
}

void ApplyUrlStyle(TypeUrlType AType, TFontStyles& AStyles, TColor& ACouleur) {
  // Only the underline bit changes: bold or italic already in AStyles is kept. ACouleur is
  // overwritten whatever it held, and utRollOver takes the same colour as the other types except
  // utDefaultClair.
  if (AType == utRollOver)
    AStyles &= static_cast<TFontStyles>(~fsUnderline);
  else
    AStyles |= fsUnderline;
  ACouleur = AType == utDefaultClair ? 0xFFFD74 : 0xD25214;
}
