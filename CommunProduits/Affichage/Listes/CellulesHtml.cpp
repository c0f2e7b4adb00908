// HTML cells: the list's shared document and the cell-owned ones, the selection they show, the row
// heights of HTML and wrapped texts, and the marked HTML texts the columns put into cells.
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProcedureEnCours.h"
#include "CommunProduits/Base/Format.h"

namespace {

// Far enough for any cell's text when measuring or capturing.
constexpr int32_t kEtendueMesure = 65535;

void SelectionnerTout(THtmlDocument& ADocument, bool ASelectionne) {
  for (THtmlContent* noeud : ADocument.FlatChildNodes()) noeud->SetSelected(ASelectionne);
}

void SelectionnerSousArbre(THtmlContent& ANoeud) {
  ANoeud.SetSelected(true);
  for (const auto& enfant : ANoeud.GetChildNodes()) SelectionnerSousArbre(*enfant);
}

// The subtree's nodes with their own backgrounds, styles resolved first: a text takes its
// inherited background once, and must not take the one about to be set on its parent.
void FondsSousArbre(THtmlContent& ANoeud, std::vector<std::pair<THtmlContent*, TColor>>& AFonds) {
  ANoeud.ResolveStyles();
  AFonds.emplace_back(&ANoeud, ANoeud.GetColorBack());
  for (const auto& enfant : ANoeud.GetChildNodes()) FondsSousArbre(*enfant, AFonds);
}

// An anchor without an address does not count as a link.
bool ContientLienHtml(THtmlDocument& ADocument) {
  const auto& noeuds = ADocument.FlatChildNodes();
  return std::any_of(noeuds.begin(), noeuds.end(), [](THtmlContent* ANoeud) {
    const auto* enLigne = dynamic_cast<const THtmlInLine*>(ANoeud);
    return enLigne && enLigne->InLineType() == hiA && !ANoeud->GetURL().empty();
  });
}

int32_t HauteurTexte(TCanvas& ACanvas) { return ACanvas.TextHeight(u"0"); }

// Outside painting the grid measures on its window canvas, whose font follows neither the grid's
// font nor its dpi: the standard font is set from the grid's, as painting does.
void PoliceStandard(TVeskListe& AGrille) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  if (&canvas == AGrille.GetCanvas()) canvas.GetFont()->Assign(*AGrille.GetFont());
  AGrille.SetPoliceStandard();
}

// Returns the attributes to put inside a tag, as FormaterHtmlCelluleBrut does. The size is that of
// the canvas's font at the time of the call, so a cell text built earlier does not follow a later
// change of font.
String StyleCellule(TCanvas& ACanvas, const TColorsArray& ACouleurs, TFontStyles AStyle) {
  String style = AStyle != 0 ? StylePoliceCss(AStyle) : String();
  style += StyleCouleursCss(ACouleurs);
  return Format(u"style=\"%s font-size: %dpt;\" overrideftsize",
                {style, ACanvas.GetFont()->GetSize()});
}

}  // namespace

// Out of line: the shared document's type is complete here.
TProceduresPeinture::TProceduresPeinture() = default;
TProceduresPeinture::~TProceduresPeinture() {
  // The cells' documents may outlive the list: they no longer report their end here.
  for (auto& [document, selection] : FSelectionsHtml)
    const_cast<THtmlDocument*>(document)->OnDestroy = nullptr;
}

// Created on first use, and again after DrawStdHTML has given the current one away to keep a link.
// Do not hold the reference across a cell's painting.
THtmlDocument& TProceduresPeinture::DocumentHtmlPartage() {
  if (!FDocumentHtmlPartage) FDocumentHtmlPartage = std::make_unique<THtmlDocument>();
  return *FDocumentHtmlPartage;
}

// Painting and measuring both go through here, so a row height is computed with the same font,
// margin and line spacing as the painting uses.
void TProceduresPeinture::PreparerDocumentHtml(TVeskListe& AGrille, THtmlDocument& ADocument) {
  PoliceStandard(AGrille);
  const TFont& police = *AGrille.GetCanvasDessin()->GetFont();
  ADocument.Reglages().DocMargin = 0;
  ADocument.Reglages().LineSpacing = TContexteHtml::lsTiny;
  ADocument.SetDefaultFont(police.GetName(), police.GetSize(), police.GetStyle());
}

// Loads the text into the shared document and leaves selection, fill and drawing to DessinerHtml.
// The document is prepared anew for each cell, since the previous cell's text was in it.
TRect TProceduresPeinture::DrawStdHTML(TVeskListe& AGrille, const TRect& ARect, StringView AHtml,
                                       TListQovDrawState AState, bool ATransparent) {
  TProcedureEnCours appel(*this, AGrille, u"DrawStdHTML");
  if (AHtml.empty()) {
    FillStdCell(AGrille, ARect, AState);
    return appel.Rendre(ARect);
  }
  THtmlDocument& document = DocumentHtmlPartage();
  PreparerDocumentHtml(AGrille, document);
  // A text the program marked shows its HTML without the marker.
  int32_t taille = 0;
  document.SetHTMLString(EstTexteHtml(AHtml) ? ExtraireTexteHtml(AHtml, taille, 0) : String(AHtml));
  document.PrepareDocument();
  const TRect rect =
      DessinerHtml(AGrille, ARect, document, AState, nullptr, TypeModeHtml::Standard, ATransparent);
  // The next cell lays its text out again in the shared document: one holding a link is kept as
  // painted, for the hover and the click to find it, and the next cell takes a new one.
  const std::vector<TRect>& rects = document.Rects();
  if (!AGrille.EstEnExport() && !rects.empty() && rects.front().Height() > 0 &&
      ContientLienHtml(document)) {
    // The address is noted before the ownership moves. Moving the pointer leaves the document
    // where it is, and FDocumentHtmlPartage becomes null, which makes DocumentHtmlPartage create
    // another.
    FDocumentsHtmlDessines.push_back(&document);
    FDocumentsHtmlTextes.push_back(std::move(FDocumentHtmlPartage));
  }
  return appel.Rendre(rect);
}

// The document belongs to the caller and only its address is noted, once however often it is
// painted. The OnDestroy set in DessinerHtml takes the address out again when the document goes.
TRect TProceduresPeinture::DrawStdHTMLCache(TVeskListe& AGrille, const TRect& ARect,
                                            THtmlDocument* ADocument, TListQovDrawState AState,
                                            THtmlContent* ANoeud, bool ATransparent) {
  TProcedureEnCours appel(*this, AGrille, u"DrawStdHTMLCache");
  if (!ADocument || ADocument->GetHTMLString().empty()) {
    FillStdCell(AGrille, ARect, AState);
    return appel.Rendre(ARect);
  }
  const TRect rect =
      DessinerHtml(AGrille, ARect, *ADocument, AState, ANoeud, TypeModeHtml::Cache, ATransparent);
  const std::vector<TRect>& rects = ADocument->Rects();
  if (!rects.empty() && rects.front().Height() > 0 &&
      std::find(FDocumentsHtmlDessines.begin(), FDocumentsHtmlDessines.end(), ADocument) ==
          FDocumentsHtmlDessines.end())
    FDocumentsHtmlDessines.push_back(ADocument);
  return appel.Rendre(rect);
}

void TProceduresPeinture::OublierDocumentsHtmlDessines() {
  // Emptied before the kept documents are destroyed: their OnDestroy also erases from this list
  // and then finds nothing to remove.
  FDocumentsHtmlDessines.clear();
  FDocumentsHtmlTextes.clear();
}

// Works in three stages: brings the document's selection and search colours up to date, fills the
// cell's background, then draws, or hands the content to the capture. Returns the area drawn, or
// an empty rectangle at the cell's corner for an empty text or an export.
TRect TProceduresPeinture::DessinerHtml(TVeskListe& AGrille, const TRect& ARect,
                                        THtmlDocument& ADocument, TListQovDrawState AState,
                                        THtmlContent* ANoeud, TypeModeHtml AMode,
                                        bool ATransparent) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const TRect vide = RectVide(ARect);
  if (ADocument.GetHTMLString().empty()) {
    FillStdCell(AGrille, ARect, AState);
    return vide;
  }
  // The shared document got its settings in DrawStdHTML, before its text was loaded.
  if (&ADocument != FDocumentHtmlPartage.get()) PreparerDocumentHtml(AGrille, ADocument);
  if (!FSelectionsHtml.contains(&ADocument)) {
    // Forgotten with the document: a later one at the same address starts afresh.
    ADocument.OnDestroy = [this](THtmlDocument& ADetruit) {
      FSelectionsHtml.erase(&ADetruit);
      std::erase(FDocumentsHtmlDessines, &ADetruit);
    };
  }
  TypeSelectionHtml& selection = FSelectionsHtml[&ADocument];
  bool selectionne = AState.Contient(TQovDrawState::gdSelected);
  TListQovDrawState sansSelection = AState;
  sansSelection.Exclure(TQovDrawState::gdSelected);
  // A node of a tree parsed again since is gone: nothing to put back.
  const std::vector<THtmlContent*>& noeuds = ADocument.FlatChildNodes();
  // Has to precede the restoring of the backgrounds below, which would otherwise write through
  // pointers to nodes that no longer exist.
  if (selection.Noeud && std::find(noeuds.begin(), noeuds.end(), selection.Noeud) == noeuds.end())
    selection = {};
  // Takes back the colours the last painting gave a selected node, before the new state is
  // applied. Emptying the list afterwards matters too, as FondsSousArbre appends to it.
  for (const auto& [noeud, fond] : selection.FondsSauves) noeud->SetColorBack(fond);
  selection.FondsSauves.clear();
  ADocument.Reglages().OverrideFontColor =
      std::max<TColor>(AGrille.CouleurPoliceSelonTheme(sansSelection, clNone), 0x010101);

  if (FMotsRecherches.empty()) {
    // The search is over but the document still reports selected words: it is prepared again, and
    // its recorded selection is forgotten so that the test below applies it anew.
    if (ADocument.Statistiques().WordsSelected) {
      ADocument.PrepareDocument();
      selection = {};
    }
    // A cell-owned document whose selection has not changed keeps its nodes as they are. The
    // shared document never takes this shortcut: it holds another text at each painting.
    const bool meme = AMode == TypeModeHtml::Cache && selection.Fait &&
                      selection.Selectionne == selectionne && selection.Noeud == ANoeud;
    if (!meme) {
      if (!ADocument.DocumentReady()) ADocument.PrepareDocument();
      // Without a node the whole document follows the cell's state. With one, everything is
      // deselected first and only that node's subtree is selected.
      if (!selectionne || !ANoeud) {
        SelectionnerTout(ADocument, selectionne);
      } else if (ANoeud != selection.Noeud) {
        SelectionnerTout(ADocument, false);
        SelectionnerSousArbre(*ANoeud);
      }
      selection.Selectionne = selectionne;
      // The node is recorded only while selected, so a non-null Noeud below means that part of the
      // cell, not the whole of it, shows the selection.
      selection.Noeud = selectionne ? ANoeud : nullptr;
      selection.Fait = true;
    }
  } else {
    for (THtmlInLine* trouve : ADocument.SearchWords(FMotsRecherches, {}))
      trouve->GetParent()->SetColorBack(kCouleurSurlignage);
    // During a search the cell is painted as if it were not selected, its background included, and
    // only the words found stand out. The forgotten record makes the selection be applied again
    // once the search ends.
    SelectionnerTout(ADocument, false);
    selection = {};
    selectionne = false;
  }

  // The cell's own fill stands for the document's background: the palette would read a black
  // one as the theme's text colour.
  ADocument.Racine().SetColorBack(clNone);
  // Nothing is filled during an export, where only the content counts.
  const auto remplir = [&](TColor ACouleur) {
    if (AGrille.EstEnExport()) return;
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(ACouleur);
    canvas.FillRect(ARect);
  };
  if (!selection.Noeud || !selectionne) {
    // A cell selected as a whole takes the selection colour over all its area, unless the caller
    // asked for a transparent painting.
    if (!ATransparent) remplir(AGrille.CouleurEtat(selectionne ? AState : sansSelection));
  } else {
    // With one node selected the cell keeps its unselected colour and the subtree takes the
    // state's. This fill is done even when ATransparent is set.
    remplir(AGrille.CouleurEtat(sansSelection));
    // The original backgrounds are saved for the whole subtree before the first is changed; the
    // next painting puts them back.
    FondsSousArbre(*selection.Noeud, selection.FondsSauves);
    for (const auto& [noeud, fond] : selection.FondsSauves)
      noeud->SetColorBack(AGrille.CouleurEtat(AState));
  }

  const int32_t marge = AGrille.MargeCelluleZoomee();
  const int32_t hauteurTexte = HauteurTexte(canvas);
  TRect place = ARect;
  // With a text height of 16 and a margin of 4, a row of 30 starts the text at 4. A row of 20
  // cannot hold both margins, so the text is centred at (20 - 16) / 2 = 2.
  place.Top +=
      ARect.Height() >= hauteurTexte + 2 * marge ? marge : (ARect.Height() - hauteurTexte) / 2;
  // A margin on the right too: painted in the width its row height was measured for.
  place.Left += marge;
  place.Right -= marge;
  THtmlDocument::TypeDrawErrors erreurs = 0;
  const THtmlDocument::TypeDrawOptions peinture =
      THtmlDocument::Option(THtmlDocument::doForceFontSize) |
      THtmlDocument::Option(THtmlDocument::doCompactMode) |
      THtmlDocument::Option(THtmlDocument::doDoNotEraseBkg);
  auto* capture = dynamic_cast<TCanvasExportCSV*>(&canvas);
  if (!AGrille.EstEnExport()) return ADocument.Draw(canvas, place, peinture, erreurs);
  // In an export whose canvas is not a capture, nothing is drawn.
  if (!capture) return vide;
  switch (capture->GetModeExport()) {
    case meCSV:
    case meInfosCell:
      // Drawn at the origin in a huge area, so that the column's width cuts no text. The position
      // does not matter: in these modes the capture only joins the texts.
      ADocument.Draw(canvas, {0, 0, kEtendueMesure, kEtendueMesure}, peinture, erreurs);
      break;
    case meCalcSize:
      // Measured on the window canvas and reported by hand. The area is in the cell's coordinates,
      // as GetWidth counts from the cell's left edge.
      capture->UpdateRect(
          ADocument.Draw(*AGrille.GetCanvas(), place,
                         peinture | THtmlDocument::Option(THtmlDocument::doCalcSize), erreurs));
      break;
    case meCalcInfoCell:
      // The HTML itself goes into the record; drawing it would give only its texts.
      capture->AjouterHtml(ADocument.GetHTMLString());
      break;
  }
  return vide;
}

// Gives the row height in AHauteur whatever the result; the result tells whether the whole content
// was laid out and visible. The shared document's text is replaced.
bool TProceduresPeinture::MesurerHauteurHtml(TVeskListe& AGrille, int32_t ALargeur,
                                             StringView AHtml, int32_t& AHauteur) {
  THtmlDocument& document = DocumentHtmlPartage();
  PreparerDocumentHtml(AGrille, document);
  document.SetHTMLString(AHtml);
  document.PrepareDocument();
  THtmlDocument::TypeDrawErrors erreurs = 0;
  const TRect mesure =
      document.Draw(*AGrille.GetCanvasDessin(),
                    {0, 0, ALargeur - 2 * AGrille.MargeCelluleZoomee(), kEtendueMesure},
                    THtmlDocument::Option(THtmlDocument::doCalcSize) |
                        THtmlDocument::Option(THtmlDocument::doForceFontSize) |
                        THtmlDocument::Option(THtmlDocument::doCompactMode),
                    erreurs);
  AHauteur =
      std::max(AjouterMargesHauteur(AGrille, mesure.Height()), AGrille.GetDefaultRowHeight());
  if (erreurs & (1u << THtmlDocument::deNotFinished)) return false;
  return std::all_of(document.FlatChildNodes().begin(), document.FlatChildNodes().end(),
                     [](const THtmlContent* ANoeud) { return ANoeud->GetFullyVisible(); });
}

// Keeps the height even when the measure reports content that did not fit.
int32_t TProceduresPeinture::HauteurLigneHtml(TVeskListe& AGrille, int32_t ALargeur,
                                              StringView AHtml) {
  PoliceStandard(AGrille);
  int32_t hauteur = 0;
  MesurerHauteurHtml(AGrille, ALargeur, AHtml, hauteur);
  return hauteur;
}

int32_t TProceduresPeinture::HauteurLigneTexte(TVeskListe& AGrille, int32_t ALargeur,
                                               StringView ATexte, TFontStyles AStyle) {
  return HauteurLigneTextes(AGrille, {{ALargeur, String(ATexte), AStyle}});
}

// Each text wraps in its own width less both margins, and the tallest decides. An empty list gives
// the default row height, or one margin if that is larger.
int32_t TProceduresPeinture::HauteurLigneTextes(TVeskListe& AGrille,
                                                const std::vector<TTexteLigne>& ATextes) {
  PoliceStandard(AGrille);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const int32_t marges = 2 * AGrille.MargeCelluleZoomee();
  int32_t hauteur = 0;
  for (const TTexteLigne& texte : ATextes) {
    const TRect mesure = CalculerRectTexte(canvas, 0, 0, texte.Largeur - marges, texte.Texte,
                                           txaLeft, texte.Style, 0);
    hauteur = std::max(hauteur, mesure.Height());
  }
  // The margins grow with the height: the tallest text gives the row's.
  return std::max(AjouterMargesHauteur(AGrille, hauteur), AGrille.GetDefaultRowHeight());
}

// Below two text lines a single margin is added in all, from there on one above and one below.
// With a text height of 16 and a margin of 4, 31 gives 35 and 32 gives 40.
int32_t TProceduresPeinture::AjouterMargesHauteur(TVeskListe& AGrille, int32_t AHauteur) {
  PoliceStandard(AGrille);
  const int32_t marge = AGrille.MargeCelluleZoomee();
  return AHauteur < 2 * HauteurTexte(*AGrille.GetCanvasDessin()) ? AHauteur + marge
                                                                 : AHauteur + 2 * marge;
}

// Texts already marked as HTML keep their markup and the size in their marker; others are escaped.
// A text of blanks and control characters gives an empty string, without a marker, so the cell
// stays empty.
String TProceduresPeinture::FormaterHtmlCellule(TVeskListe& AGrille, StringView ATexte,
                                                const TColorsArray& ACouleurs, TFontStyles AStyle) {
  String texte(ATexte);
  while (!texte.empty() && texte.front() <= u' ') texte.erase(0, 1);
  while (!texte.empty() && texte.back() <= u' ') texte.pop_back();
  if (texte.empty()) return {};
  if (!EstTexteHtml(texte)) return FormaterHtmlCelluleDonnee(AGrille, texte, ACouleurs, AStyle);
  int32_t taille = 0;
  const String html = ExtraireTexteHtml(texte, taille, 0);
  return FormaterHtmlCelluleBrut(AGrille, html, ACouleurs, AStyle, taille);
}

// Escapes in every case, even a text that carries the HTML marker: meant for a text whose markup
// must show as typed.
String TProceduresPeinture::FormaterHtmlCelluleDonnee(TVeskListe& AGrille, StringView ATexte,
                                                      const TColorsArray& ACouleurs,
                                                      TFontStyles AStyle) {
  String texte(ATexte);
  while (!texte.empty() && texte.front() <= u' ') texte.erase(0, 1);
  while (!texte.empty() && texte.back() <= u' ') texte.pop_back();
  if (texte.empty()) return {};
  return FormaterHtmlCelluleBrut(AGrille, TexteMultiligneVersHtml(texte), ACouleurs, AStyle, 0);
}

// AHtml goes in unchanged, so plain text must be escaped beforehand. The marker put around the
// result is what makes DrawStdHTML extract the HTML again.
String TProceduresPeinture::FormaterHtmlCelluleBrut(TVeskListe& AGrille, StringView AHtml,
                                                    const TColorsArray& ACouleurs,
                                                    TFontStyles AStyle, int32_t ATaille) {
  const String style = StyleCellule(*AGrille.GetCanvasDessin(), ACouleurs, AStyle);
  return MarquerTexteHtml(Format(u"<div %s>%s</div>", {style, String(AHtml)}), ATaille);
}
