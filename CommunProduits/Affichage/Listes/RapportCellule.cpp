// The developers' aids on one cell: the report of how the list described the cell under the
// mouse, and the source of an HTML cell edited in the developer tools' window. Cells hold relay
// data: every value is escaped before it enters the report's HTML.
#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Xi/RangsIndex.h"

namespace {

String EchappeRapport(StringView ATexte) { return EchapperTexteXml(ATexte, false); }

// ATitre goes into the markup unescaped, so pass fixed text only; a value read from a cell belongs
// in the second argument of LigneValeur. The heading spans the two columns that LigneValeur fills.
String LigneTitre(StringView ATitre) {
  return Format(u"<tr>%s</tr>",
                {Format(u"<th colspan=\"2\" style=\"font-weight: bold; background-color: gray; "
                        u"color: white;\">%s</th>",
                        {String(ATitre)})});
}

// ALibelle is the program's; AValeur is escaped.
String LigneValeur(StringView ALibelle, StringView AValeur) {
  return Format(u"<tr>%s</tr>",
                {Format(u"<td>%s</td><td>%s</td>", {String(ALibelle), EchappeRapport(AValeur)})});
}

// The glyph's string wins when it has one; the character code is described only when that string
// is empty.
String DescriptionGlyphe(const TypeInfoChar& AInfo) {
  return AInfo.FPlimString.empty() ? DescriptionCaracterePicto(AInfo.FCodeChar) : AInfo.FPlimString;
}

// Puts ", " after each described element, the last one included: an empty element followed by two
// pictures with texts "a" and "b" gives "a, b, ". A list holding only pkEmpty elements gives an
// empty string, which RapportCellule relies on to leave the row out.
String DescriptionElements(const TElementInfos& AElements) {
  String texte;
  for (const TElementInfo& element : AElements) {
    String description;
    switch (element.FKind) {
      case pkEmpty:
        // Moves on to the next element of the loop, so an empty one adds no separator either.
        continue;
      case pkPlim:
        description = DescriptionGlyphe(element.FInfoChar);
        break;
      case pkShapeEF:
        description = IdentifiantValeur(element.FInfoShape.FShape) + u" " +
                      DescriptionGlyphe(element.FInfoChar);
        break;
      case pkShapeTxt:
        description = IdentifiantValeur(element.FInfoShape.FShape) + u" " + element.FText;
        break;
      case pkPng:
        description = element.FText;
        break;
      case pkDrawCtrl:
        // A missing control gives an empty description but still gets its separator, so the row
        // stays in the report.
        description = element.FDrawCtrl ? element.FDrawCtrl->ClassName() : String();
        break;
    }
    texte += description + u", ";
  }
  return texte;
}

// Every show-source window opens where the previous one closed, whatever its list.
TRect& RectSourceCellule() {
  static TRect rect{};
  return rect;
}

}  // namespace

// Builds the report from the general to the particular: the hint, the column under AX, the cell's
// position, the list's interface, the cumul, then the cell's description. Each later section
// appears only when its data is found, and without a column the table stays empty.
String TVeskListe::RapportCellule(const String& AHint, int32_t AX, int32_t AY) {
  const TListCoord cellule = MouseCoord(AX, AY);
  const int32_t col = cellule.X;
  const int32_t row = cellule.Y;
  String tete;
  // A hint already marked as HTML is unwrapped first, because the whole report is marked again on
  // return; a plain hint is escaped instead.
  if (EstTexteHtml(AHint)) {
    int32_t largeur = 0;
    tete = ExtraireTexteHtml(AHint, largeur, 0);
  } else {
    tete = EchappeRapport(AHint);
  }
  if (tete.empty()) tete = u"<i>Pas de hint sur place suffisante</i>";
  String table =
      u"<table style=\"border: 1px black solid; font-family: courier new; margin-top: 12px;\">";
  const TAbstractInfoColonne* colonne = nullptr;
  // The column is found by its displayed rectangle, not by the index MouseCoord gave. Both edges
  // count as inside and the first match wins: with columns at 0..50 and 50..100, AX = 50 picks the
  // first.
  for (const TAbstractInfoColonne* c : FColonnesAffichees)
    if (c->GetDisplayRect().Left <= AX && AX <= c->GetDisplayRect().Right) {
      colonne = c;
      break;
    }
  if (colonne) {
    // Ranks start at 1 on the first row below the fixed ones: with 2 fixed rows, row 2 has rank 1
    // and row 5 rank 4.
    const int32_t rang = row - FFixedRows + 1;
    table += LigneTitre(u"Info colonne") + LigneValeur(u"ClassName", colonne->ClassName()) +
             LigneValeur(u"Nom", colonne->Nom) + LigneValeur(u"Titre Long", colonne->TitreLong) +
             LigneValeur(u"Titrel Court", colonne->TitreCourt);
    table += LigneTitre(u"DrawCell") +
             LigneValeur(u"Coord", Format(u"Col %d, Row %d", {col, row})) +
             LigneValeur(u"Rang", Format(u"%d", {rang}));
    if (FInterfaceur) {
      table += LigneTitre(u"Interfaceur liste");
      if (TIndexComparaison_* ordre = FInterfaceur->GetOrdreAffichage()) {
        table += LigneValeur(u"Numero", Format(u"%u", {NumeroAuRangIndex(*ordre, rang)}));
        table +=
            LigneValeur(u"GestionParente", FInterfaceur->GetArborescent() ? u"True" : u"False");
      } else {
        table += LigneValeur(u"<span style=\"color: red;\">SansIndexAffichage", u"");
      }
    }
    TypeInfoCumul cumul;
    TypeInfosCell info;
    // This call can fill info as well as cumul, which is why info is tested again below before the
    // cell is looked up another way.
    if (GetInfosCellEtCumul(col, row, cumul, info)) {
      table += LigneTitre(u"Info cumuls") +
               LigneValeur(u"Level/LevelMax", Format(u"%d/%d", {cumul.FLevel, cumul.FLevelMax})) +
               LigneValeur(u"DessinCumul", IdentifiantValeur(cumul.DessinCumul));
      if (!cumul.Texte.empty())
        table += LigneValeur(
            info.Initialized() ? u"<span style=\"color: red;\">Texte + InfosCell ???" : u"Texte",
            cumul.Texte);
    }
    // Second attempt, for a cell the cumul lookup did not describe. The lookup uses the position
    // and rectangle as adjusted for merged cells; it works on a copy, so cellule keeps the
    // position under the mouse.
    if (!info.Initialized()) {
      TListCoord debut = cellule;
      TRect rect = CellRect(col, row, false);
      AjusterCelluleFusionnee(false, debut, rect);
      if (!GetInfosCell(debut.X, debut.Y, rect, info))
        table += LigneValeur(u"DessinerCellule", u"");
    }
    // Tested afresh rather than in an else, since either of the two lookups may have filled info.
    if (info.Initialized()) {
      table += LigneTitre(u"Info Cells") +
               LigneValeur(u"TypeInfoCell", IdentifiantValeur(info.FDrawCell)) +
               LigneValeur(u"ToString", info.ToString(iceDefault));
      // The single element is wrapped in a one-item list so that it is described by the same
      // function as the three aligned groups.
      const std::pair<StringView, String> elements[] = {
          {u"ElementInfo", DescriptionElements({info.FSingleElementInfo})},
          {u"EltsInfosLeft", DescriptionElements(info.FLeftElementInfos)},
          {u"EltsInfosCenter", DescriptionElements(info.FCenterElementInfos)},
          {u"EltsInfosRight", DescriptionElements(info.FRightElementInfos)},
      };
      for (const auto& [libelle, valeur] : elements)
        if (!valeur.empty()) table += LigneValeur(libelle, valeur);
      // A custom CSV text takes the place of the generated one, and the label tells which of the
      // two is shown.
      table += info.CustomExportCSV.empty() ? LigneValeur(u"ExportCSV", info.ToString(iceCsv))
                                            : LigneValeur(u"CustomExportCSV", info.CustomExportCSV);
    }
  }
  // The mark makes the returned string count as HTML, not as plain text. The table is closed here
  // whatever sections were added.
  return MarquerTexteHtml(tete + table + u"</table>", 0);
}

void TVeskListe::OnShowSourceButtonClick(TDrawControl* ASender) {
  // A sender of another class gives a null button and ends the handler just as a button without a
  // document does.
  auto* bouton = dynamic_cast<THtmlDebugButton*>(ASender);
  THtmlDocument* document = bouton ? bouton->Document : nullptr;
  if (!document) return;
  // Each step of this chain may yield null, and the next is then skipped; without an editor the
  // click does nothing.
  const IPtr<IInstanciateursServicesComposants> fournisseur = InstanciateursServicesComposants();
  const IPtr<IInstanciateurMemoDebugger> instanciateur =
      fournisseur ? fournisseur->GetInstanciateurMemoDebugger() : nullptr;
  const IPtr<IHTMLMemoDebug> editeur = instanciateur ? instanciateur->CreerMemo(nullptr) : nullptr;
  if (!editeur) return;
  // The editor starts from the document's current HTML. The edited text comes back through the
  // callback, which replaces the HTML in that same document and then invalidates the list so that
  // it is repainted.
  editeur->AfficherSource(document->GetHTMLString(), RectSourceCellule(),
                          [this, document](const String& ATexte) {
                            document->SetHTMLString(ATexte);
                            document->SetReservedDoNotUse(nullptr);
                            Invalidate();
                          });
}
