/*
 * Turns a grid into delimited text, a line per exported title, data or footer row, and can put the
 * result on the clipboard. TVeskListe::ExporterTexte creates a TExporteurTexteListe, whose
 * Exporter chooses the rows and columns; the line methods fill FChamps and Joindre makes the line
 * from it. A cell's text comes from its record or, failing that, from painting the cell in capture
 * mode and reading the text back. Exporter sets the geometry, the column range and the previous
 * titles first, and the line methods rely on them.
 */
#include <algorithm>
#include <map>

#include "CommunProduits/Affichage/Listes/CaptureOuverte.h"
#include "CommunProduits/Affichage/Listes/FournisseurHintImage.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ParcoursLignesHote.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

namespace {

// Not owned: whoever registers a provider must keep it alive, or register null before freeing it.
// ExporterTexte does not read it but takes its provider as an argument.
IFournisseurHintImage* GFournisseurHintImage = nullptr;

// The host's hourglass hidden when the export ends, also on an error.
class TSablierExport {
 public:
  explicit TSablierExport(THoteListe& AHote) : FHote(AHote) { FHote.DebuterAttente(); }
  ~TSablierExport() {
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try {
      FHote.MasquerSablier();
    } catch (...) {
      // The export's own error, if any, goes on.
    }
  }
  TSablierExport(const TSablierExport&) = delete;
  TSablierExport& operator=(const TSablierExport&) = delete;

 private:
  THoteListe& FHote;
};

// One export of a grid into lines (TVeskListe::ExporterTexte).
class TExporteurTexteListe {
 public:
  TExporteurTexteListe(TVeskListe& AGrille, char16_t ADelimiteur, TObject* AContexte,
                       IFournisseurHintImage* AFournisseur, const TSurAccederHintEvent& ASurHint,
                       std::vector<String>* AColonnesImages)
      : FGrille(AGrille),
        FHote(AGrille.Hote()),
        FContexte(AContexte),
        FFournisseur(AFournisseur),
        FSurHint(ASurHint),
        FColonnesImages(AColonnesImages) {
    // Applies to the grid's own columns; the fields of the right columns are appended after the
    // joined line, with a tab whatever the delimiter.
    FChamps.Delimiter = ADelimiteur;
    FChamps.QuoteChar = u'"';
  }

  void Exporter(TStringList& ALignes, int32_t ANiveau, bool ASelectionSeulement);

 private:
  // The fields of one line, then the line.
  String Joindre() { return FChamps.GetDelimitedText(); }
  void Ajouter(StringView AChamp) { FChamps.Add(AChamp); }
  int32_t NombreChamps() const { return FChamps.GetCount(); }
  // Empty fields for the columns a cell spans, never more fields than columns.
  void CompleterSpan(int32_t AColSpan);
  // A cell record's text as exported; false for a cell that holds nothing.
  bool TexteCelluleInfos(TypeInfosCell& AInfo, String& ATexte);
  String TexteInfos(TypeInfosCell& AInfo) {
    String texte;
    TexteCelluleInfos(AInfo, texte);
    return texte;
  }
  // Its export text, else the text its painting shows across the list.
  String TexteCelluleHtml(TypeInfosCell& AInfo);
  TRect RectCellule(int32_t ACol, int32_t ARow) const {
    return {0, 0, FGrille.GetColWidths(ACol), FGrille.GetHauteurLigne(ARow)};
  }
  String TexteCellulePeinte(int32_t ACol, int32_t ARow);
  String TexteTitreSansRepetition(int32_t ACol, int32_t ARow);
  // AColSpan: the columns the footer cell spans (0 for a cell the column draws itself).
  String TexteCellulePied(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t APied,
                          int32_t& AColSpan);
  void LigneTitre(int32_t ARow);
  void LigneDonnees(int32_t ARow, const std::vector<int32_t>* AColonnesRetenues);
  void LignePied(int32_t APied);
  // The right columns' fields after a tab each.
  String ChampsDroiteTitre();
  String ChampsDroiteDonnees(int32_t ARow);
  String ChampsDroitePied(int32_t APied);
  // The level a row belongs to: its group's level, 0 for the other rows.
  int32_t NiveauLigne(int32_t ARow);

  TVeskListe& FGrille;
  THoteListe& FHote;
  TObject* FContexte;
  IFournisseurHintImage* FFournisseur;
  // A reference to the caller's handler, so the exporter must not outlive the call that created
  // it.
  const TSurAccederHintEvent& FSurHint;
  std::vector<String>* FColonnesImages;
  TStringList FChamps;
  TListQovDrawInfo FGeometrie;
  // The data lines' columns: all, or the range of the selected cells.
  int32_t FPremiereColonne = 0;
  int32_t FDerniereColonne = -1;
  // For each column, the text last read by TexteTitreSansRepetition.
  std::vector<String> FTitresPrecedents;
};

void TExporteurTexteListe::CompleterSpan(int32_t AColSpan) {
  // Starts at 1 because the cell's own field is already there: a span of 3 adds two empty fields,
  // or just one if 4 of 5 columns are already filled.
  for (int32_t k = 1; k < AColSpan && NombreChamps() < FGrille.GetColCount(); ++k) Ajouter(u"");
}

bool TExporteurTexteListe::TexteCelluleInfos(TypeInfosCell& AInfo, String& ATexte) {
  ATexte.clear();
  // The false result lets callers fall back on the total's text, which an empty string alone would
  // not tell apart from a cell that is really empty.
  if (AInfo.FDrawCell == dwDefault) return false;
  ATexte = AInfo.FDrawCell == dwHtml ? TexteCelluleHtml(AInfo) : AInfo.ToString(iceCsv);
  return true;
}

String TExporteurTexteListe::TexteCelluleHtml(TypeInfosCell& AInfo) {
  if (!AInfo.CustomExportCSV.empty()) return AInfo.ToString(iceCsv);
  const TRect rect{0, 0, FGeometrie.ListWidth, FGrille.GetDefaultRowHeight()};
  // A copy, because DefaultsProps and the drawing work on the record and the caller's must stay as
  // it is.
  TypeInfosCell cellule = AInfo;
  cellule.DefaultsProps(rect, cellule.FCellPos);
  FGrille.PreparerCelluleCapture(rect);
  FGrille.DessinerInfosCell(cellule, {}, false);
  return FGrille.GetTexteCapture();
}

String TExporteurTexteListe::TexteCellulePeinte(int32_t ACol, int32_t ARow) {
  TMetaInfosCell& meta = FGrille.PeindreCelluleCapture(FGeometrie, ACol, ARow, RectCellule(ACol, ARow));
  String texte = FGrille.GetTexteCapture();
  TGraphic* image = FGrille.GetImageCapturee();
  // The image matters only when the cell painted no text; the steps below then look for words to
  // stand for it.
  if (!texte.empty() || !image) return texte;
  TAbstractInfoColonne* colonne = meta.FInfoCol;
  // In a title row the provider's hint is used if there is a provider, else the column's own title
  // hint. The event and the list of image columns concern data rows alone.
  if (ARow < FGrille.GetFixedRows()) {
    if (FFournisseur) return FFournisseur->HintImage(image);
    return colonne ? colonne->HintCelluleTitre() : String();
  }
  const String nom = colonne ? colonne->Nom : String();
  if (FSurHint) {
    int32_t largeur = 0;
    // The event gets numbers from 1, with the fixed rows left out: column 0 of grid row 2 under
    // two fixed rows is reported as 1, 1.
    FSurHint(FContexte, ACol + 1, ARow - FGrille.GetFixedRows() + 1, nom, largeur, texte);
  }
  if (texte.empty() && FFournisseur) texte = FFournisseur->HintImage(image);
  // Neither the event nor the provider gave a text: the column's name is noted once, however many
  // of its cells are in this case.
  if (texte.empty() && FColonnesImages &&
      std::find(FColonnesImages->begin(), FColonnesImages->end(), nom) == FColonnesImages->end())
    FColonnesImages->push_back(nom);
  return texte;
}

String TExporteurTexteListe::TexteTitreSansRepetition(int32_t ACol, int32_t ARow) {
  const String texte = TexteCellulePeinte(ACol, ARow);
  String& precedent = FTitresPrecedents[static_cast<size_t>(ACol)];
  const bool repete = texte == precedent;
  // Stored even when repeated, so a third identical title row stays blank as well. Cells titled by
  // a column group do not pass through here and leave the stored text alone.
  precedent = texte;
  return repete ? String() : texte;
}

String TExporteurTexteListe::TexteCellulePied(TAbstractInfoColonne& AColonne, int32_t ACol,
                                              int32_t APied, int32_t& AColSpan) {
  TypeInfosCell info;
  TListQovDrawState etat;
  // Stays 0 when the column draws the cell itself; LignePied then still advances by one column.
  AColSpan = 0;
  if (AColonne.GetFixedInfosCell(0, fckFixedBottomRow, APied, etat, info)) {
    AColSpan = info.ColSpan;
    return TexteInfos(info);
  }
  // The column's own drawing, captured.
  const TRect rect{0, 0, FGrille.GetColWidths(ACol), FHote.HauteurLigneFixeBas(APied)};
  FGrille.PreparerCelluleCapture(rect);
  AColonne.DessinerFixedBottomRow(ACol, APied, rect, etat);
  return FGrille.GetTexteCapture();
}

void TExporteurTexteListe::LigneTitre(int32_t ARow) {
  FChamps.Clear();
  const int32_t colonnes = FGrille.GetColCount();
  for (int32_t c = 0; c < colonnes; ++c) {
    TGroupeColonne groupe;
    const TAbstractInfoColonne* colonne = FGrille.GetInfoColonneAffichee(c);
    if (!FGrille.AGroupesColonnes() || !colonne ||
        !FGrille.TrouverGroupeParNom(colonne->Nom, groupe, ARow)) {
      Ajouter(TexteTitreSansRepetition(c, ARow));
      continue;
    }
    Ajouter(groupe.Titre.empty() ? TexteCellulePeinte(c, ARow) : groupe.Titre);
    // The neighbouring columns of the group get empty fields so that later titles stay in their
    // place: a group over three columns gives its title and two blanks. If another column splits
    // the group, the title is written again after it.
    while (c + 1 < colonnes && FGrille.GetInfoColonneAffichee(c + 1) &&
           groupe.NomsColonnes.Contient(FGrille.GetInfoColonneAffichee(c + 1)->Nom)) {
      Ajouter(u"");
      ++c;
    }
  }
}

void TExporteurTexteListe::LigneDonnees(int32_t ARow, const std::vector<int32_t>* AColonnesRetenues) {
  FChamps.Clear();
  const int32_t ligneDonnee = ARow - FGrille.GetFixedRows();
  const auto retenue = [AColonnesRetenues](int32_t ACol) {
    // A column that is not retained still gives an empty field, so the fields of a cell selection
    // line up from one row to the next.
    return !AColonnesRetenues || std::find(AColonnesRetenues->begin(), AColonnesRetenues->end(),
                                           ACol) != AColonnesRetenues->end();
  };
  // No step in the loop header: each branch moves c past the columns it has used.
  for (int32_t c = FPremiereColonne; c <= FDerniereColonne;) {
    TypeIndexation genre = idxAjouter;
    String texte;
    // The host may add a field before the cell, replace the cell or replace the rest of the line.
    // An empty text adds no field, and the default kind lets the cell follow as usual.
    FHote.IndexationLigne(c, ligneDonnee, genre, texte);
    if (!texte.empty()) Ajouter(texte);
    if (genre == idxRemplacerLigne) return;
    if (genre == idxRemplacerCellule) {
      ++c;
      continue;
    }
    TMetaInfosCell& meta = FGrille.RemplirCelluleTravail(c, ARow, RectCellule(c, ARow));
    const TypeInfoCumul& cumul = meta.FInfosCumul;
    TypeInfosCell& info = meta.FInfosCell;
    // A row without an article has no record to read, so what the cell paints is exported.
    if (meta.FNumeroArticle == 0) {
      Ajouter(retenue(c) ? TexteCellulePeinte(c, ARow) : String());
      ++c;
      continue;
    }
    // With FLevelMax 3, a total of level 1 drawn as a line or title is a group row, whereas one of
    // level 3 is handled cell by cell below.
    const bool ligneGroupe = cumul.Initialized && cumul.FLevel < cumul.FLevelMax &&
                             (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre);
    if (ligneGroupe) {
      String champ;
      if (!TexteCelluleInfos(info, champ) || champ.empty()) champ = cumul.Texte;
      // Copied before any painting, since info refers to the grid's shared work cell.
      const int32_t colSpan = info.ColSpan;
      const bool cocheNiveaux =
          FGrille.NiveauxEnColonnes && c == 0 && info.FDrawCell == dwCoche;
      Ajouter(champ.empty() ? TexteCellulePeinte(c, ARow) : champ);
      // A group row normally ends here with one text for the whole line. The exception is a check
      // box in column 0 with NiveauxEnColonnes, after which the following columns are read too.
      if (!cocheNiveaux) return;
      c += std::max(1, colSpan);
      continue;
    }
    if (!cumul.Initialized && meta.FResultatGetInfosCell) {
      const int32_t colSpan = info.ColSpan;
      Ajouter(retenue(c) ? TexteInfos(info) : String());
      // The blanks match the columns skipped on the next line, so a spanning cell does not shift
      // the rest of the row.
      CompleterSpan(colSpan);
      c += std::max(1, colSpan);
      continue;
    }
    Ajouter(retenue(c) ? TexteCellulePeinte(c, ARow) : String());
    ++c;
  }
}

void TExporteurTexteListe::LignePied(int32_t APied) {
  FChamps.Clear();
  const int32_t titres = FHote.NombreColonnesTitresPied();
  // The footer title takes the last of the title columns: with three of them, two blanks come
  // first, then the title, then the footer of column 3.
  for (int32_t k = 1; k < titres; ++k) Ajouter(u"");
  bool premiere = titres > 0;
  for (int32_t c = std::max(titres, 0); c < FGrille.GetColCount();) {
    TAbstractInfoColonne* colonne = FGrille.GetInfoColonneAffichee(c);
    if (!colonne) {
      ++c;
      continue;
    }
    TListQovDrawState etat{TQovDrawState::gdFixed, TQovDrawState::gdNotEditable};
    if (premiere) {
      TypeInfosCell titre;
      colonne->GetFixedBottomTitleInfosCell(APied, etat, titre);
      Ajouter(TexteInfos(titre));
      premiere = false;
    }
    int32_t colSpan = 0;
    Ajouter(TexteCellulePied(*colonne, c, APied, colSpan));
    CompleterSpan(colSpan);
    c += std::max(1, colSpan);
  }
}

String TExporteurTexteListe::ChampsDroiteTitre() {
  String champs;
  for (int32_t k = 0; k < FHote.NombreColonnesFixesDroite(); ++k) {
    TAbstractInfoColonne* colonne = FHote.ColonneFixeDroite(k);
    if (!colonne) continue;
    // The long title comes before the short one; the column's title record is asked for only when
    // both are empty.
    String titre = !colonne->TitreLong.empty() ? colonne->TitreLong : colonne->TitreCourt;
    if (titre.empty()) {
      TypeInfosCell info;
      TListQovDrawState etat{TQovDrawState::gdFixed, TQovDrawState::gdNotEditable};
      if (colonne->GetTitleInfosCellAtypique(k, etat, info)) titre = TexteInfos(info);
    }
    champs += u'\t' + titre;
  }
  return champs;
}

String TExporteurTexteListe::ChampsDroiteDonnees(int32_t ARow) {
  String champs;
  uint32_t article = 0;
  // The result can be ignored because article stays 0 for a row without one, and avecCumul tests
  // for that.
  FGrille.GetNumeroArticle(ARow, article, false);
  TypeInfoCumul cumulLigne;
  const bool avecCumul = article != 0 && FGrille.GetInterfaceur() &&
                         FGrille.GetInterfaceur()->GetInfosCumul(article, cumulLigne);
  for (int32_t k = 0; k < FHote.NombreColonnesFixesDroite(); ++k) {
    TAbstractInfoColonne* colonne = FHote.ColonneFixeDroite(k);
    if (!colonne) continue;
    TypeInfosCell info;
    // A fresh copy for each column, so that what CompleterInfosCumul changes for one does not
    // reach the next.
    TypeInfoCumul cumul = cumulLigne;
    String champ;
    if (avecCumul && colonne->CompleterInfosCumul(article, cumul, info) &&
        cumul.FLevel < cumul.FLevelMax) {
      if (!TexteCelluleInfos(info, champ)) champ = cumul.Texte;
    } else {
      TListQovDrawState etat{TQovDrawState::gdFixed, TQovDrawState::gdNotEditable};
      if (colonne->GetFixedInfosCell(article, fckFixedRightCol, k, etat, info))
        champ = TexteInfos(info);
    }
    champs += u'\t' + champ;
  }
  return champs;
}

String TExporteurTexteListe::ChampsDroitePied(int32_t APied) {
  String champs;
  for (int32_t k = 0; k < FHote.NombreColonnesFixesDroite(); ++k) {
    TAbstractInfoColonne* colonne = FHote.ColonneFixeDroite(k);
    // Added before the test, so a column with too few footer cells leaves an empty field and the
    // following columns keep their place.
    champs += u'\t';
    if (!colonne || FHote.NombreCellulesPiedDroite(k) <= APied) continue;
    TypeInfosCell info;
    TListQovDrawState etat{TQovDrawState::gdFixed, TQovDrawState::gdNotEditable};
    // As the frame asks a right column's footer cell.
    if (colonne->GetFixedInfosCell(0, fckFooter, k, etat, info)) champs += TexteInfos(info);
  }
  return champs;
}

int32_t TExporteurTexteListe::NiveauLigne(int32_t ARow) {
  uint32_t article = 0;
  TypeInfoCumul cumul;
  if (!FGrille.GetNumeroArticle(ARow, article, false) || !FGrille.GetInterfaceur() ||
      !FGrille.GetInterfaceur()->GetInfosCumul(article, cumul))
    return 0;
  // A total at the maximum level is not a group, so its row counts as level 0, like rows without a
  // total.
  return cumul.FLevel < cumul.FLevelMax ? cumul.FLevel : 0;
}

void TExporteurTexteListe::Exporter(TStringList& ALignes, int32_t ANiveau,
                                    bool ASelectionSeulement) {
  const int32_t colonnes = FGrille.GetColCount();
  // The titles and cells are looked up by displayed column, so nothing is exported while the two
  // counts disagree.
  if (FGrille.GetColonnesAffichees().Count() != colonnes) return;
  const int32_t fixes = FGrille.GetFixedRows();
  // With AvecCreation the last fixed row is the creation row, not a title: three fixed rows give
  // two title lines.
  const int32_t titres = FGrille.GetQovOptions().Contient(AvecCreation) ? fixes - 1 : fixes;
  // Declared before the hourglass, hence destroyed after it, on an exception as well.
  TCaptureOuverte capture(FGrille, meCSV);
  TSablierExport sablier(FHote);
  FGrille.CalcDrawInfoCapture(FGeometrie);
  FTitresPrecedents.assign(static_cast<size_t>(std::max(colonnes, 0)), String());
  FPremiereColonne = 0;
  FDerniereColonne = colonnes - 1;

  // The rows copied and, for a selection of cells, each row's selected columns.
  int32_t premiere = fixes;
  int32_t derniere = FGrille.GetRowCount() - 1;
  std::vector<uint32_t> lignesSelection;
  std::map<int32_t, std::vector<int32_t>> colonnesSelection;
  bool selection = false;
  bool parCellules = false;
  if (ASelectionSeulement) {
    // An empty selection, of rows or of cells, leaves selection false, and the whole list is
    // exported with its titles and footers.
    if (!FGrille.GetOptions().Contient(goCellSelect)) {
      lignesSelection = FGrille.GetLignesSelectionnees();
      if (!lignesSelection.empty()) {
        selection = true;
        // Selected rows are numbered from 1 without the fixed rows: number 1 under two fixed rows
        // is grid row 2. The list must be sorted, both for front and back here and for the binary
        // search below.
        premiere = static_cast<int32_t>(lignesSelection.front()) + fixes - 1;
        derniere = static_cast<int32_t>(lignesSelection.back()) + fixes - 1;
      }
    } else if (!FGrille.GetCellulesSelectionnees().empty()) {
      selection = parCellules = true;
      premiere = INT32_MAX;
      derniere = -1;
      for (const TListCoord& cellule : FGrille.GetCellulesSelectionnees()) {
        colonnesSelection[cellule.Y].push_back(cellule.X);
        premiere = std::min(premiere, cellule.Y);
        derniere = std::max(derniere, cellule.Y);
      }
      // Cells (1, 4) and (3, 6) give columns 1 to 3 and rows 4 to 6. Row 5 is then skipped for
      // want of an entry in the map, and row 4 yields the text of column 1 and two blanks.
      FPremiereColonne = INT32_MAX;
      FDerniereColonne = -1;
      for (const TListCoord& cellule : FGrille.GetCellulesSelectionnees()) {
        FPremiereColonne = std::min(FPremiereColonne, cellule.X);
        FDerniereColonne = std::max(FDerniereColonne, cellule.X);
      }
    }
  }
  // The right columns belong to whole rows, so a selection of cells leaves them out.
  const bool avecDroite = !parCellules && FHote.NombreColonnesFixesDroite() > 0;

  if (!selection)
    for (int32_t r = 0; r < titres; ++r) {
      LigneTitre(r);
      ALignes.Add(Joindre() + (avecDroite ? ChampsDroiteTitre() : String()));
    }

  TParcoursLignesHote parcours(FHote);
  parcours.Ouvrir();
  for (int32_t r = premiere; r <= derniere; ++r) {
    FHote.AfficherSablier(premiere, derniere, r);
    // Rows of height 0 are not shown and so not exported.
    if (FGrille.GetHauteurLigne(r) == 0) continue;
    if (selection && !parCellules &&
        !std::binary_search(lignesSelection.begin(), lignesSelection.end(),
                            static_cast<uint32_t>(r - fixes + 1)))
      continue;
    if (parCellules && !colonnesSelection.contains(r)) continue;
    // A negative ANiveau takes the rows of every level; 0 takes the ordinary rows along with
    // groups of level 0, since NiveauLigne gives 0 for both.
    if (ANiveau >= 0 && NiveauLigne(r) != ANiveau) continue;
    // Comes after the filters, so that rows left out are not accessed, and before LigneDonnees
    // reads the row.
    parcours.Acceder({0, r});
    LigneDonnees(r, parCellules ? &colonnesSelection[r] : nullptr);
    ALignes.Add(Joindre() + (avecDroite ? ChampsDroiteDonnees(r) : String()));
  }
  parcours.Fermer();

  if (selection) return;
  const int32_t pieds = FHote.NombreLignesFixesBas();
  // The greatest number of footer cells in a right column; footer lines from there on get no right
  // fields at all, not even tabs.
  int32_t piedsDroite = 0;
  for (int32_t k = 0; k < FHote.NombreColonnesFixesDroite(); ++k)
    piedsDroite = std::max(piedsDroite, FHote.NombreCellulesPiedDroite(k));
  for (int32_t p = 0; p < pieds; ++p) {
    LignePied(p);
    ALignes.Add(Joindre() + (avecDroite && p < piedsDroite ? ChampsDroitePied(p) : String()));
  }
}

}  // namespace

IFournisseurHintImage* FournisseurHintImage() { return GFournisseurHintImage; }

void EnregistrerFournisseurHintImage(IFournisseurHintImage* AFournisseur) {
  GFournisseurHintImage = AFournisseur;
}

std::unique_ptr<TStringList> TVeskListe::ExporterTexte(
    char16_t ADelimiteur, TObject* AContexte, IFournisseurHintImage* AFournisseur,
    const TSurAccederHintEvent& ASurHint, std::vector<String>* AColonnesImages, int32_t ANiveau,
    bool ASelectionSeulement, bool AVersPressePapiers) {
  auto lignes = std::make_unique<TStringList>();
  // The capture and the hourglass are locals of Exporter, so they are gone before the clipboard is
  // written and the message given.
  TExporteurTexteListe(*this, ADelimiteur, AContexte, AFournisseur, ASurHint, AColonnesImages)
      .Exporter(*lignes, ANiveau, ASelectionSeulement);
  // The caller gets the lines only in this case; after a copy to the clipboard the result is null.
  if (!AVersPressePapiers) return lignes;
  const char16_t* message = u"La liste a été copiée dans le presse-papiers";
  // A selection decides the wording even when a level is given too; -1 stands for no level.
  if (ASelectionSeulement)
    message = u"La sélection a été copiée dans le presse-papiers";
  else if (ANiveau != -1)
    message = u"Les lignes ont été copiées dans le presse-papiers";
  CopierDansPressePapiers(lignes->GetText(), message);
  return nullptr;
}
