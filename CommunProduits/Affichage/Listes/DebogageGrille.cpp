// The grid's debug commands and information for the developers' structure spy: the paint spy, the
// worst cell, the source units of its classes, its columns and groups, and the evaluation of the
// host's SurAccederHint. Every value taken from the list is escaped before it enters HTML.
#include <algorithm>
#include <set>
#include <span>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Plateforme/Fichiers.h"

// Gathers what the structure spy shows about a grid: a command list, HTML tables and a count of
// the paint procedures run for a cell. The spy flag is static, so a command run on one grid
// switches it for all of them. While it is set, Tracer fills FProcsPeinture during painting,
// MarquerCelluleEspion turns the size of that trace into a coloured count and remembers the worst
// cell, and HintProcsPeinture lists the trace in a hint. GetInfosDebug builds the tables, and the
// SurAccederHint evaluation serves both that view and the exported report.
bool TVeskListe::EspionPeintureActif = false;

namespace {

// Bounds the scan of a column: it stops once its duplicates, its differences or its fruitless
// tries of the automatic hint reach this count.
constexpr int32_t kLimiteEvaluation = 200;
// Stands in the report when the automatic hint answered on a row where the host gave none; the
// other glyph also covers a column where it was not tried because the host answered on every row
// scanned.
constexpr TypeCodeChar kPictoHintAutoOk = 0xE941;
constexpr TypeCodeChar kPictoHintAutoKo = 0xF071;
constexpr TColor kVertEspion = clLime;
// TColor keeps red in the low byte, so this is red FF, green A5, blue 00.
constexpr TColor kOrangeEspion = 0x00A5FF;
constexpr TColor kRougeEspion = clRed;

String Echappe(StringView ATexte) { return EchapperTexteXml(ATexte, false); }

// The title goes in unescaped, which lets GetInfosDebug pass markup as a title; give it only
// literals of the program.
String TitreSection(StringView ATitre) {
  return Format(u"<div style=\"font-weight: bold; font-size: 11pt; margin-bottom: 3px;\">%s</div>",
                {String(ATitre)});
}

// A column or group may have no button: null gives an empty text, and CelluleBouton still writes
// its cell, which keeps the table's columns aligned.
String BoutonEnHtml(const TDrawButton* ABouton) {
  if (!ABouton) return {};
  const TypeInfoChar& picto = ABouton->GetPicto();
  return CodePictoVersHtml(picto.FCodeChar, picto.FontColor, u"", 0, u"");
}

String CelluleBouton(const TDrawButton* ABouton) {
  return Format(u"<td>%s</td>", {BoutonEnHtml(ABouton)});
}

// The class name without its first "TInfoColonne", case ignored.
String NomClasseCourt(String ANom) {
  String minuscules = ANom;
  // Only ASCII is lowered, since tolower is defined for byte values alone. The copy keeps its
  // length, so a position found in it holds in ANom too.
  std::transform(minuscules.begin(), minuscules.end(), minuscules.begin(),
                 [](char16_t c) { return c < 128 ? static_cast<char16_t>(std::tolower(c)) : c; });
  const size_t position = minuscules.find(u"tinfocolonne");
  // Twelve is the length of the word searched: "TInfoColonneDate" gives "Date", and a name without
  // the word comes back unchanged.
  if (position != String::npos) ANom.erase(position, 12);
  return ANom;
}

}  // namespace

// --- Commands

std::unique_ptr<TDbgCommandList> TVeskListe::GetCommandesDebug() {
  // The commands capture the grid's own pointer, so the list must not be run once the grid is
  // destroyed.
  auto commandes = std::make_unique<TDbgCommandList>();
  const auto espion = [this](const TDbgCommand& ACmd) {
    // One handler serves both commands below: the tag 1 switches the spy on, 0 switches it off.
    EspionPeintureActif = ACmd.Tag > 0;
    Invalidate();
  };
  commandes->AjouterCommande(u"Activer espion structure peintures", espion, 1);
  commandes->AjouterCommande(u"Désactiver espion structure peintures", espion, 0);
  commandes->AjouterCommande(u"ClampInView pire cellule", [this](const TDbgCommand&) {
    // Tracer records nothing while the flag is off, so it must be set before the export; it stays
    // on afterwards.
    EspionPeintureActif = true;
    // A maximum left by earlier painting would hide the cells of this run, so both values start
    // afresh; a column of -1 means that no cell was found.
    FPireNombre = 0;
    FPireCellule = {-1, -1};
    // What the export button runs: every cell painted through the capture, the spy watching.
    ExporterTexte(u'\t', this, nullptr, {}, nullptr, -1, false, false);
    // Still negative when no cell was painted or none traced a procedure, since a count must
    // exceed 0 to be kept.
    if (FPireCellule.X < 0) return;
    RendreCelluleVisible(FPireCellule);
    SelectionnerLigneUnique(FPireCellule);
  });
  // Many columns share a class: the set gives one command for each, in name order.
  std::set<String> classes;
  for (const TAbstractInfoColonne* colonne : FColonnesCreation)
    if (colonne) classes.insert(colonne->ClassName());
  for (const String& classe : classes)
    commandes->AjouterCommandeClasse(u"Ouvrir unité infocolonne " + classe, classe);
  // The interfacer is optional, and without it there is no unit to open.
  if (FInterfaceur) {
    const String classe = FInterfaceur->GetNomClasse();
    commandes->AjouterCommandeClasse(u"Ouvrir unité table affichage " + classe, classe);
  }
  if (FListeHote->AvecSurAccederHint())
    commandes->AjouterCommande(u"Exporter le rapport éradication SurAccederHint",
                               [this](const TDbgCommand&) { ExporterRapportSurAccederHint(); });
  return commandes;
}

// --- Paint spy

void TVeskListe::ProcsPeintureCellule(TListCoord ACell) {
  // Paints a single cell into a capture just to refill FProcsPeinture, which HintProcsPeinture can
  // then list. The flag is forced on because Tracer fills the list only then, and its former value
  // is kept to be put back.
  const bool actif = EspionPeintureActif;
  EspionPeintureActif = true;
  CreerCanvasCapture(meInfosCell);
  try {
    const TRect rect = CellRect(ACell.X, ACell.Y, false);
    PreparerCelluleCapture(rect);
    PeindreCelluleCapture(FDrawInfo, ACell.X, ACell.Y, rect);
  } catch (...) {
    // The same undoing as on the normal way out, done before the exception goes on: otherwise the
    // capture would stay in place and the spy would remain on for all grids.
    LibererCanvasCapture();
    EspionPeintureActif = actif;
    throw;
  }
  LibererCanvasCapture();
  EspionPeintureActif = actif;
}

// The count written over the cell, never into a capture, whose text is the export's.
void TVeskListe::MarquerCelluleEspion(const TRect& ARect) {
  // DessinerCellule calls this last, after the host's own drawing, so the trace of the cell is
  // complete.
  const int32_t nombre = static_cast<int32_t>(FProcsPeinture.size());
  // Comes before the export test because the worst-cell command gets its result from an export
  // run. The strict comparison keeps the first of several equal cells.
  if (nombre > FPireNombre) {
    FPireNombre = nombre;
    FPireCellule = FCelluleEnPeinture;
  }
  if (EstEnExport() || EnCapture()) return;
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetBrush()->SetStyle(bsSolid);
  // Up to one procedure is green, two or three orange, four or more red.
  canvas.GetBrush()->SetColor(nombre <= 1 ? kVertEspion
                                          : (nombre <= 3 ? kOrangeEspion : kRougeEspion));
  canvas.FillRect(ARect);
  canvas.GetFont()->SetColor(clBlack);
  canvas.TextOut(ARect.Left, ARect.Top, Format(u" %d ", {nombre}));
}

// Appends the traced procedures to a cell's hint, in the order they ran. The result is HTML in
// both cases: an HTML hint is unwrapped first and a plain one escaped into a paragraph, then the
// whole is marked as HTML again. With no trace the hint comes back as it was.
String TVeskListe::HintProcsPeinture(const String& AHint) {
  if (FProcsPeinture.empty()) return AHint;
  String texte;
  if (EstTexteHtml(AHint)) {
    int32_t largeur = 0;
    texte = ExtraireTexteHtml(AHint, largeur, 0) + u"<br/>";
  } else {
    texte = Format(u"<p>%s</p>", {Echappe(AHint)});
  }
  texte += u"<b><u>Liste des proc peinture</b></u><ol>";
  for (const String& procedure : FProcsPeinture)
    texte += Format(u"<li>%s</li>", {Echappe(procedure)});
  return MarquerTexteHtml(texte + u"</ol>", 0);
}

// --- SurAccederHint evaluation

String TVeskListe::RapportEradicationSurAccederHint() {
  // Compares, cell by cell, the hint given by the host with the one the grid would find alone, and
  // sums up each displayed column in a table row. A duplicate speaks for removing the host's hint,
  // a difference for keeping it.
  String lignes;
  bool difference = false;
  const int32_t colonnes = GetColCount();
  for (int32_t i = 0; i < colonnes; ++i) {
    FListeHote->AfficherSablier(0, colonnes, i);
    // Column ranks start at 1, the loop at 0. A null column is still evaluated, with an empty
    // name.
    const TAbstractInfoColonne* colonne = GetColonnesAffichees().GetColonneParRang(i + 1);
    const String nom = colonne ? colonne->Nom : String();
    int32_t differences = 0;
    int32_t doublons = 0;
    int32_t tests = 0;
    bool autoOk = false;
    bool largeur = false;
    String exemple;
    for (int32_t r = FFixedRows; r < FRowCount; ++r) {
      int32_t largeurSup = 0;
      // The host numbers data rows from 1: with two fixed rows, grid row 2 is its row 1.
      // HintAutomatique below takes the grid's own coordinates instead.
      const String hint = FListeHote->HintAcceder(i + 1, r - FFixedRows + 1, nom, largeurSup);
      // A single cell asking for a positive width is enough to flag the whole column.
      if (largeurSup > 0) largeur = true;
      if (!hint.empty()) {
        const String automatique = FListeHote->HintAutomatique({i, r});
        if (automatique == hint) {
          if (++doublons >= kLimiteEvaluation) break;
        } else {
          // Only the first difference is kept as the example; its row number is the grid's, fixed
          // rows included.
          if (differences++ == 0) exemple = Format(u"Row %d, %s\r\n", {r, Echappe(hint)});
          if (differences >= kLimiteEvaluation) break;
        }
      } else if (!autoOk) {
        // Where the host is silent, the automatic hint is tried until it answers once. After that
        // these rows cost nothing more and are no longer counted.
        autoOk = !FListeHote->HintAutomatique({i, r}).empty();
        if (++tests >= kLimiteEvaluation) break;
      }
    }
    String suggestion;
    // The host returned no hint on the rows scanned, so exemple is still empty and can carry the
    // message.
    if (differences <= 0 && doublons <= 0) {
      exemple = u"SurAccederHint ne renvoie rien";
      suggestion = autoOk ? String(u"Le hint auto fonctionne")
                          : Format(u"Stoppé à %d test auto, pas de données !", {tests});
    } else if (differences == 0) {
      suggestion = u"DOUBLONS (100%) => SurAccederHint inutile ?";
    } else if (differences < kLimiteEvaluation) {
      // The differences did not stop the scan, but the duplicates may have: 3 differences and 200
      // duplicates end here.
      suggestion = doublons <= 0
                       ? String(u"Aucun doublon => SurAccederHint spécifique ?")
                       : String(
                             u"Différence et doublons trouvés => SurAccederHint spécifique ou "
                             u"erreur ? ?");
    } else {
      // The scan stops on reaching the limit, so differences is exactly 200 here.
      suggestion = doublons <= 0
                       ? Format(
                             u"Stoppé à %d différences trouvées => SurAccederHint spécifique (à "
                             u"conserver) ?",
                             {differences})
                       : Format(
                             u"Stoppé à %d différences trouvées, et %d doublons => SurAccederHint "
                             u"spécifique ou erreur ?",
                             {differences, doublons});
    }
    if (largeur) exemple = u"<span style=\"color: red;\"><b>LRG SUP !</span> " + exemple;
    // One differing column is enough to change the advice placed above the table.
    difference = difference || differences > 0;
    lignes += Format(
        u"<tr><td>%s</td><td>%d</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>",
        {Echappe(nom), doublons, differences, exemple,
         CodePictoVersHtml(autoOk ? kPictoHintAutoOk : kPictoHintAutoKo, clNone, u"", 0, u""),
         suggestion});
  }
  FListeHote->MasquerSablier();
  // Each column adds a row, so this happens only for a grid without columns.
  if (lignes.empty()) return u"<div>Erreur données</div>";
  const String conseil =
      difference ? String(
                       u"<div>DessinerCellule : conserver seulement les hints non déductibles "
                       u"dans SurAccederHint</div><div>GetInfosCell : renseigner seulement les "
                       u"hints non déductibles dans TypeInfosCell.HintCell</div>")
                 : String(
                       u"<div>AUCUNE DIFFERENCE TROUVEE - Supprimer SurAccederHint ???"
                       u"</div>");
  return conseil +
         u"<div style=\"color: red;\">Pour être sûr : pré-remplir qq lignes en entier, avec si "
         u"possible toutes les combinaisons métiers pouvant faire varier les hints</div>"
         u"<table border=\"1\"><tr><th>NomColonne</th><th>Doublons</th><th>Différents</th>"
         u"<th>SurAccederHint</th><th>Hint auto</th><th>Suggestion</th></tr>" +
         lignes + u"</table>";
}

// The console's own temporary folder, not a fixed one of the machine.
String TVeskListe::ExporterRapportSurAccederHint() {
  // Returns the path of the report, or an empty text when there is no folder or the write fails;
  // in both cases nothing is opened.
  const String dossier = DossierTemporaireApplication();
  if (dossier.empty()) return {};
  // The folder is joined as it stands, so it must end with its separator.
  const String fichier = dossier + NormaliserNomFichier(FListeHote->NomRapports() + u".html");
  const std::string octets = EnUtf8(RapportEradicationSurAccederHint());
  // The span only views the bytes of octets, which must live until the write is over.
  const std::span<const uint8_t> contenu(reinterpret_cast<const uint8_t*>(octets.data()),
                                         octets.size());
  // Mode 0600 lets only the file's owner read and write it.
  if (EcrireFichierAtomique(fichier, contenu, 0600) != 0) return {};
  OuvrirDansBureau(fichier);
  return fichier;
}

// --- Information

String TVeskListe::TableColonnesDebug(const std::vector<TAbstractInfoColonne*>& AColonnes,
                                      int32_t& ARang, bool AAffichees) {
  // ARang goes in and out, so that a second table carries on the numbering of the first.
  if (AColonnes.empty()) return {};
  String table =
      u"<table border=\"1\"><tr><th>Rang</th><th>TInfoColonne</th><th>Numero</th><th>Nom</th>"
      u"<th>Long</th><th>Court</th><th>DPI96</th><th>Largeur</th><th>LuePersistance</th>"
      u"<th>BtnPop</th><th>BtnAct</th><th>BtnPrm</th><th>Rect</th></tr>";
  // The grid's own state colours: entry 2 is the fixed shade, entry 3 the normal one, both of the
  // not editable half.
  const std::array<TColor, 9>& etats = CouleursEtatsListe(ThemeSombre());
  const TColor policeFixe = FProcedures->Couleurs(*this).PoliceTitre;
  for (const TAbstractInfoColonne* colonne : AColonnes) {
    ++ARang;
    // ARang was just raised and counts from 1: with two fixed columns, ranks 1 and 2 are the fixed
    // ones.
    const bool fixe = ARang - 1 < FFixedCols;
    String style;
    // Red for an always visible column wins over the fixed columns' title colour.
    if (colonne->ToujoursVisible)
      style = u"color: red;";
    else if (fixe)
      style = Format(u"color: %s;", {CouleurVersHtml(policeFixe)});
    table += Format(u"<tr style=\"%sbackground-color: %s;\">",
                    {style, CouleurVersHtml(etats[fixe ? 2 : 3])});
    table += Format(
        u"<td>%d</td><td>%s</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td>"
        u"<td>%d</td><td>%d</td><td>%s</td>",
        {ARang, Echappe(NomClasseCourt(colonne->ClassName())), colonne->Numero,
         Echappe(colonne->Nom), Echappe(colonne->TitreLong), Echappe(colonne->TitreCourt),
         colonne->GetLargeurDefautDPI96(), colonne->Largeur,
         String(colonne->GetLargeurLuePersistance() ? u"True" : u"False")});
    table += CelluleBouton(colonne->GetBtnTitlePopupMenu()) +
             CelluleBouton(colonne->GetBtnTitleAction()) +
             CelluleBouton(colonne->GetBtnTitleParametre());
    const TRect& r = colonne->GetDisplayRect();
    // Only a displayed column has a rectangle worth showing.
    table += AAffichees ? Format(u"<td>(%d,%d) (%d,%d)</td>", {r.Left, r.Top, r.Right, r.Bottom})
                        : String(u"<td>Null</td>");
    table += u"</tr>";
  }
  return table + u"</table>";
}

std::unique_ptr<TypeDicoDebug> TVeskListe::GetInfosDebug(TypeEnsembleDebug AGenres) {
  auto infos = std::make_unique<TypeDicoDebug>();
  infos->Ajouter(dgInfos, Format(u"FixedCols: %d", {FFixedCols}));
  infos->Ajouter(dgInfos, Format(u"FixedRows: %d", {FFixedRows}));
  // Run only when its kind is asked for, since it may query hints on many rows of each column.
  if ((AGenres & BitDebug(dgSurAccederHint)) && FListeHote->AvecSurAccederHint())
    infos->Ajouter(dgSurAccederHint,
                   TitreSection(u"Evaluation SurAccederHint") + RapportEradicationSurAccederHint());
  if (!(AGenres & BitDebug(dgInfosColonnes))) return infos;
  if (GetColCount() == 0) {
    infos->Ajouter(dgInfos, TitreSection(u"Aucune colonne"));
  } else {
    std::vector<TAbstractInfoColonne*> affichees(FColonnesAffichees.begin(),
                                                 FColonnesAffichees.end());
    std::vector<TAbstractInfoColonne*> autres;
    // Keeps the ordered columns that are not displayed, so the two tables share no column.
    for (TAbstractInfoColonne* colonne : FColonnesOrdonnees)
      if (FColonnesAffichees.IndexOf(colonne) < 0) autres.push_back(colonne);
    // Shared by both tables: after five displayed columns the second table starts at 6.
    int32_t rang = 0;
    infos->Ajouter(dgInfosColonnes,
                   TitreSection(u"Triées visibles") + TableColonnesDebug(affichees, rang, true));
    infos->Ajouter(dgInfosColonnes,
                   TitreSection(u"Triées toutes") + TableColonnesDebug(autres, rang, false));
    if (FColonnesCreation.Count() == 0)
      infos->Ajouter(dgRecommande,
                     TitreSection(u"<div style=\"color: red; font-weight: bold;\">Liste codée "
                                  u"sans InfoColonnes !"));
  }
  if (!FGroupesColonnes.empty()) {
    String table =
        u"<table border=\"1\"><caption>Groupes de colonnes</caption><tr><th>ID</th><th>Titre</th>"
        u"<th>Rect</th><th>BtnPop</th><th>BtnAct</th><th>BtnPrm</th><th>NomsColonnes</th>"
        u"<th>Row</th></tr>";
    for (const TGroupeColonne& groupe : FGroupesColonnes) {
      String style;
      String rect = RectVersTexteDebug(groupe.Rect);
      // Two causes are told apart by the rectangle: one with a width was laid out but its painting
      // did not succeed, one without was not applied at all.
      if (!groupe.PeintureOk) {
        style = u"color: red; font-weight: bold;";
        rect += groupe.Rect.Width() > 0 ? String(u"<br/>DessinerCelluleTitre à éradiquer")
                                        : String(u"Groupe non appliqué<br/>peinture écrasée");
      }
      String noms;
      for (const String& nom : groupe.NomsColonnes) noms += Echappe(nom) + u"<br />";
      // The three button texts bring their own td tags, hence the bare %s between the cells.
      table += Format(
          u"<tr style=\"%s\"><td>%d</td><td>%s</td><td>%s</td>%s<td>%s</td><td>%d</td>"
          u"</tr>",
          {style, groupe.ID, Echappe(groupe.Titre), rect,
           CelluleBouton(groupe.BtnPopup) + CelluleBouton(groupe.BtnAction) +
               CelluleBouton(groupe.BtnParametres),
           noms, groupe.Row});
    }
    infos->Ajouter(dgInfosColonnes, table + u"</table>");
  }
  Invalidate();
  return infos;
}
