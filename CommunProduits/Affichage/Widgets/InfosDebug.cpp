/*
 * Builds the developer's debug texts and commands, and above all the report of painted images. For
 * that report the shared lists of TDebuggerListeImage are emptied, the control tree is repainted
 * at once, and what the painting recorded is turned into table rows, one format per type of entry.
 * The lists must be read after the repainting, on the same thread.
 */
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/PictoBalise.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

namespace {

constexpr int32_t kCotePicto = 20;
// What a row reports for a name the cache no longer gives: the loader's placeholder size.
constexpr int32_t kCoteImageAbsente = 20;

// Update paints before returning, so the lists are filled when the recursion ends. Only windowed
// children are visited; the others are painted by their parent.
void Repeindre(TControl& AControle) {
  AControle.Invalidate();
  AControle.Update();
  auto* fenetre = dynamic_cast<TWinControl*>(&AControle);
  if (!fenetre) return;
  for (int32_t i = 0; i < fenetre->GetControlCount(); ++i)
    if (auto* fils = dynamic_cast<TWinControl*>(fenetre->GetControls(i))) Repeindre(*fils);
}

// Each character gives two cells, its code and its name, but the picture closing the row is that
// of the first character alone.
String LigneCaracteres(StringView ATexte, bool AIncorporer) {
  String cellules;
  for (const char16_t caractere : ATexte) {
    const String description = DescriptionCaracterePicto(caractere);
    const size_t deuxPoints = description.find(u':');
    // The description always holds a colon: "#E001: nom" gives "#E001" and " nom", and a code
    // without a name gives an empty second cell.
    cellules += Format(u"<td>%s</td><td>%s</td>", {StringView(description).substr(0, deuxPoints),
                                                   StringView(description).substr(deuxPoints + 1)});
  }
  if (ATexte.empty()) cellules = u"<td></td>";
  String image;
  if (!ATexte.empty()) {
    const TypeInfoChar info = TypeInfoChar::CreateBasic(ATexte[0], clBlack, efsNormal, rNormal);
    image = AIncorporer ? PictoVersBaliseImg(kCotePicto, info, clBlack)
                        : CodePictoVersHtml(ATexte[0], clBlack, {}, kCotePicto, {});
  }
  return Format(u"<tr>%s<td>%s</td></tr>", {cellules, image});
}

String LigneImage(const String& ANom, bool AIncorporer) {
  // Without a cache the row still appears, with the placeholder size and, when the picture is not
  // embedded, an empty picture cell.
  IPtr<IGestionCacheImages> cache;
  TSingletonDictionnaireExtensions::TryGet(cache);
  const TKzPngImage* image = cache ? cache->GetImage(ANom) : nullptr;
  String balise;
  if (AIncorporer)
    balise = PngVersBaliseImg(image, 0, {}, {}, {});
  else if (cache)
    balise = cache->GetBaliseImg(ANom, {}, {}, {});
  return Format(
      u"<tr><td>%s</td><td>%s</td><td style=\"text-align: right;\">&nbsp;%d</td>"
      u"<td style=\"text-align: center;\">x</td><td>%d&nbsp;</td></tr>",
      {ANom, balise, image ? image->GetWidth() : kCoteImageAbsente,
       image ? image->GetHeight() : kCoteImageAbsente});
}

StringView EnTete(TDebugType AType) {
  switch (AType) {
    case TDebugType::dtCaracteresIcones:
      return u"<tr><th>PlimFont</th></tr>";
    case TDebugType::dtImagesRessources:
      return u"<tr><th>PngImage</th></tr>";
    case TDebugType::dtTextesBruts:
      return u"<tr><th>Texte brut</th></tr>";
  }
  return u"<tr><th>Autres</th></tr>";
}

}  // namespace

void TDbgCommandList::AjouterCommande(const String& AName, TCmdProc AExecute, int32_t ATag,
                                      TObject* AData) {
  // The values follow the order of TDbgCommand's fields; the class name and the event stay empty.
  push_back({AName, {}, std::move(AExecute), {}, ATag, AData});
}

void TDbgCommandList::AjouterCommandeClasse(const String& AName, const String& AClassName) {
  push_back({AName, AClassName, {}, {}, 0, nullptr});
}

void TypeDicoDebug::Ajouter(TypeDebugGenerique AGenre, const String& ATexte) {
  // try_emplace leaves an existing entry alone and returns it, so "a" then "b" for one kind gives
  // "a<br>b".
  const auto [entree, nouvelle] = try_emplace(AGenre, ATexte);
  if (!nouvelle) entree->second += u"<br>" + ATexte;
}

void TypeDicoDebug::Fusionner(std::unique_ptr<TypeDicoDebug>& AAutre) {
  if (!AAutre) return;
  // The map runs in the order of the kinds, and for a kind present on both sides the text already
  // here comes first.
  for (const auto& [genre, texte] : *AAutre) Ajouter(genre, texte);
  AAutre.reset();
}

String FormaterErreurDebug(StringView ATexte) {
  return Format(u"<div style=\"color: red; font-weight: bold;\">%s</div>", {ATexte});
}

String RectVersTexteDebug(const TRect& ARect) {
  return Format(u"(%d,%d) (%d,%d)", {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom});
}

String DescriptionCaracterePicto(char16_t ACaractere) {
  String description = Format(u"#%.4x:", {static_cast<int32_t>(ACaractere)});
  // A code absent from the table keeps the bare "#E001:" form, colon included, on which
  // LigneCaracteres relies.
  const auto& noms = TDebuggerListeImage::TableNomsCaracteresIcones();
  if (const auto nom = noms.find(ACaractere); nom != noms.end()) description += u" " + nom->second;
  return description;
}

String RapportImagesControle(TControl& AControle, bool AIncorporer) {
  // Drops what earlier paintings recorded, so that the report covers this control tree alone.
  TDebuggerListeImage::Reset();
  Repeindre(AControle);
  String lignes;
  for (const auto& [type, textes] : TDebuggerListeImage::ListesDebogageImages()) {
    // A type with no entry gives no header either, so a tree that paints none of them yields an
    // empty string rather than an empty table.
    if (textes.Nombre == 0) continue;
    lignes += EnTete(type);
    for (int32_t i = 0; i < textes.Nombre; ++i) {
      const String& texte = textes.GetItem(i);
      switch (type) {
        case TDebugType::dtCaracteresIcones:
          lignes += LigneCaracteres(texte, AIncorporer);
          break;
        case TDebugType::dtImagesRessources:
          lignes += LigneImage(texte, AIncorporer);
          break;
        case TDebugType::dtTextesBruts:
          lignes += Format(u"<tr><td>%s</td></tr>", {texte});
          break;
      }
    }
  }
  return lignes.empty() ? String() : u"<table border=\"1\">" + lignes + u"</table>";
}
