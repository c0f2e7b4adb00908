/*
 * Shows the connected addresses in a sortable list whose cells are painted straight from a table
 * of records. Charger stores the security level, refills FTablePostes and rebuilds the list
 * through ConfigurerListe. To paint, each column object calls back into the panel, which finds the
 * record by its rank in the sorted view chosen by FModeTri and turns it into text. A sort change
 * therefore needs only a new FModeTri and a repaint. The two buttons raise events, and their
 * handlers do the actual work.
 */
#include "console/pages/FrameCP_PanneauControleSecuriteClientServeur.h"

#include <array>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Transports/AdresseIp.h"

KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, AdressesConnectees,
                    u"Adresses IP connectées");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, Rafraichir, u"Rafraîchir");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, Debloquer,
                    u"Débloquer les IP suspendues");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, Minutes60,
                    u"Dernières connexions TCP (60 dernières minutes)");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, Minutes30,
                    u"Dernières connexions TCP (30 dernières minutes)");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, Minutes10,
                    u"Dernières connexions TCP (10 dernières minutes)");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, HintIP, u"Adresse IP");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, HintEtat,
                    u"S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas "
                    u"accès au serveur");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, HintNbSusp,
                    u"Nombre de suspensions");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, TitreHeure, u"Heure");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, TitreIP, u"IP");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, TitreEtat, u"État");
KZ_CHAINE_RESSOURCE(FrameCP_PanneauControleSecuriteClientServeur, TitreNbSusp, u"Nb. sus.");

namespace {

// The values serve as indexes into kNomsColonnesPostes and kTitres, so the three must keep the
// same order. The sort mode is the value plus one: ColPosteconnecteIP is 1 and its sort mode, also
// its view in FTablePostes, is 2.
enum TypeColListIPPosteConnecte : uint8_t {
  ColPosteconnecteHeure,
  ColPosteconnecteIP,
  ColPosteconnecteEtat,
  ColPosteconnecteNbSusp
};
constexpr std::array<const char16_t*, 4> kNomsColonnesPostes = {
    u"ColPosteconnecteHeure", u"ColPosteconnecteIP", u"ColPosteconnecteEtat",
    u"ColPosteconnecteNbSusp"};

// The form's places, at 96 dpi.
constexpr int32_t kLargeurPanneauSecurite = 808;
constexpr int32_t kHauteurPanneauSecurite = 416;

}  // namespace

// --- The column

TInfoColonneQovSortedStringListIPPosteConnecte::TInfoColonneQovSortedStringListIPPosteConnecte(
    TFrameCP_PanneauControleSecuriteClientServeur& AFiche, int32_t AColonne, TKzSkinListe& AListe,
    StringView ANom, int32_t ALargeur, StringView AHint)
    : FFiche(AFiche), FColonne(AColonne) {
  CreateNom(AListe, {}, ANom, ALargeur, AHint);
}

// The column number sent by the list is ignored in favour of FColonne, fixed at construction, so
// what is painted does not depend on the column's position in the list.
void TInfoColonneQovSortedStringListIPPosteConnecte::DessinerCellule(int32_t, int32_t ARow,
                                                                     TRect& ARect,
                                                                     TListQovDrawState AState) {
  FFiche.DessinerCellule(FColonne, ARow, ARect, AState);
}

void TInfoColonneQovSortedStringListIPPosteConnecte::DessinerCelluleTitre(int32_t, int32_t,
                                                                          TRect& ARect,
                                                                          TListQovDrawState) {
  FFiche.DessinerTitre(FColonne, ARect);
}

// --- The panel

TFrameCP_PanneauControleSecuriteClientServeur::TFrameCP_PanneauControleSecuriteClientServeur(
    TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner, TFrameCP_PanneauControleSecuriteClientServeur::Classe()),
      FTablePostes(CreerPossede<TXiIPPosteConnecte>()) {}

void TFrameCP_PanneauControleSecuriteClientServeur::AfterConstruction() {
  TKzFrame::AfterConstruction();
  SetBounds(0, 0, kLargeurPanneauSecurite, kHauteurPanneauSecurite);

  // A height of 0 means the height is left alone, as for the panels aligned to fill their parent.
  const auto panneau = [](TKzSkinPanel*& APanneau, TWinControl* AParent, TAlign AAlign,
                          int32_t AHauteur) {
    CreerComposantDans(APanneau, AParent);
    APanneau->SetParent(AParent);
    APanneau->SetAlign(AAlign);
    if (AHauteur) APanneau->SetHeight(AHauteur);
  };
  panneau(PanelDerniereConnexion, this, alClient, 0);
  panneau(Panel1, PanelDerniereConnexion, alTop, 26);
  CreerComposantDans(QovSpeedButtonRafraichir, Panel1);
  QovSpeedButtonRafraichir->SetParent(Panel1);
  QovSpeedButtonRafraichir->SetAlignWithMargins(true);
  QovSpeedButtonRafraichir->SetMargins({0, 2, 5, 2});
  QovSpeedButtonRafraichir->SetAlign(alRight);
  QovSpeedButtonRafraichir->SetWidth(77);
  QovSpeedButtonRafraichir->SetCaption(
      ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_Rafraichir));
  QovSpeedButtonRafraichir->OnClick = TNotifyEvent(
      this, &TFrameCP_PanneauControleSecuriteClientServeur::QovSpeedButtonRafraichirClick);
  // Takes the room the button leaves in the row. Its caption is not set here: ConfigurerListe
  // chooses it from the security level.
  CreerComposantDans(LabelDerniereConnexion, Panel1);
  LabelDerniereConnexion->SetParent(Panel1);
  LabelDerniereConnexion->SetAlignWithMargins(true);
  LabelDerniereConnexion->SetMargins({8, 5, 0, 0});
  LabelDerniereConnexion->SetAlign(alClient);
  LabelDerniereConnexion->GetFont()->SetStyle(fsBold);

  panneau(QovPanelIPPosteConnecte, PanelDerniereConnexion, alClient, 0);
  QovPanelIPPosteConnecte->SetPadding({8, 0, 8, 0});
  CreerComposantDans(LabelIPPosteConnecte, QovPanelIPPosteConnecte);
  LabelIPPosteConnecte->SetParent(QovPanelIPPosteConnecte);
  LabelIPPosteConnecte->SetAlign(alTop);
  LabelIPPosteConnecte->SetHeight(15);
  LabelIPPosteConnecte->SetCaption(
      ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_AdressesConnectees));
  panneau(PanelBas, QovPanelIPPosteConnecte, alBottom, 28);
  CreerComposantDans(KzbsSkinButtonViderListeIPSuspendues1, PanelBas);
  KzbsSkinButtonViderListeIPSuspendues1->SetParent(PanelBas);
  KzbsSkinButtonViderListeIPSuspendues1->SetAlignWithMargins(true);
  KzbsSkinButtonViderListeIPSuspendues1->SetMargins({0, 3, 0, 3});
  KzbsSkinButtonViderListeIPSuspendues1->SetAlign(alLeft);
  KzbsSkinButtonViderListeIPSuspendues1->SetWidth(184);
  KzbsSkinButtonViderListeIPSuspendues1->SetCaption(
      ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_Debloquer));
  KzbsSkinButtonViderListeIPSuspendues1->OnClick = TNotifyEvent(
      this,
      &TFrameCP_PanneauControleSecuriteClientServeur::KzbsSkinButtonViderListeIPSuspendues1Click);

  CreerComposantDans(QovSortedStringListIPPosteConnecte, QovPanelIPPosteConnecte);
  TKzSkinListe& liste = *QovSortedStringListIPPosteConnecte;
  liste.SetParent(QovPanelIPPosteConnecte);
  liste.SetAlign(alClient);
  liste.SetFixedCols(0);
  // The fixed row holds the titles, so records start at row 1 and the row count is one more than
  // the number of records.
  liste.SetFixedRows(1);
  liste.SetDefaultMinColWidth(5);
  // A single sort level, which is why the code below always asks for sort column 1.
  liste.SetNombreTris(1);
  liste.SetScrollBars(ssVertical);
  liste.SetShowHintTitre(true);
  liste.GetLibelleExtraction()->SetVisible(false);
  liste.GetLibelleSelection()->SetVisible(false);
  liste.SetAvecBouton(bExport, false);
  liste.OnPostResize = TNotifyEvent(
      this,
      &TFrameCP_PanneauControleSecuriteClientServeur::QovSortedStringListIPPosteConnecteResize);
  liste.SurTrierColonnes =
      TTrisChangesEvent(this, &TFrameCP_PanneauControleSecuriteClientServeur::TrisChanges);
  // Gives the list its columns before the first load; with the table still empty, the title row is
  // the only one.
  ConfigurerListe();
}

void TFrameCP_PanneauControleSecuriteClientServeur::RemplirDepuisCache(
    const TGestionCacheParametresSecurite& ACache) {
  // LireParametresSecurite fills six outputs at once; the level is the one passed on to Charger,
  // and the others are there for the call.
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdictions;
  TypeBlocsIpBlacklistage blocs;
  bool consistant = false;
  ACache.LireParametresSecurite(niveau, filtrage, parInterdiction, interdictions, blocs,
                                consistant);
  Charger(niveau, ACache.GetPostesConnectes());
}

void TFrameCP_PanneauControleSecuriteClientServeur::Charger(int32_t ANiveauSecurite,
                                                            const TArrayIPsPosteConnecte& APostes) {
  FNiveauSecurite = ANiveauSecurite;
  // Must come before ConfigurerListe, which takes the row count from the table.
  ChargerPostes(APostes);
  ConfigurerListe();
}

void TFrameCP_PanneauControleSecuriteClientServeur::ChargerPostes(
    const TArrayIPsPosteConnecte& APostes) {
  // Each load replaces the previous one; nothing is merged with the records already there.
  FTablePostes->Vider();
  // The address view is unique: a record repeated by the server is shown once.
  for (const TypeIPPosteConnecte& poste : APostes)
    if (!FTablePostes->Chercher(poste.IP, poste.IdentifiantMachine))
      FTablePostes->AjouterArticle(poste);
  // An address seen with exactly one machine is shown once, as that machine's line.
  std::vector<uint32_t> nus;
  // The numbers are gathered first and removed after the loop, so the view does not change while
  // it is being walked.
  for (uint32_t numero : FTablePostes->GetVueTriee(2)->TousLesNumeros()) {
    const TypeIPPosteConnecte& poste = *FTablePostes->Contenu(numero);
    // Address and machine together are unique here, so a count of 2 means this record without a
    // machine plus one with a machine, and this one goes. With two machines the count is 3 and the
    // record stays as the line for the address; alone, the count is 1 and it stays too.
    if (poste.IdentifiantMachine.empty() &&
        NombreEnregistremenIPDansListeIPPosteConnecte(poste) == 2)
      nus.push_back(numero);
  }
  FTablePostes->SupprimerArticles(nus);
}

int32_t
TFrameCP_PanneauControleSecuriteClientServeur::NombreEnregistremenIPDansListeIPPosteConnecte(
    const TypeIPPosteConnecte& ARecord) const {
  // The comparison stops at the first key of view 2, the address, so records of different machines
  // count together. A record taken from the table counts itself and gives at least 1.
  return FTablePostes->GetVueTriee(2)->NbEgaux(&ARecord, 1);
}

// Finds the mode from the name of the sorted column: ColPosteconnecteEtat, third in the array,
// gives 3. A name not in the array, such as an empty one, gives 1, the order by time.
void TFrameCP_PanneauControleSecuriteClientServeur::LireModeTri() {
  const String colonne = QovSortedStringListIPPosteConnecte->GetNomColonneTri(1);
  for (uint8_t mode = 1; mode <= kNomsColonnesPostes.size(); ++mode)
    if (colonne == kNomsColonnesPostes[mode - 1]) {
      FModeTri = mode;
      return;
    }
  FModeTri = 1;
}

void TFrameCP_PanneauControleSecuriteClientServeur::ConfigurerListe() {
  switch (FNiveauSecurite) {
    case 1:
      LabelDerniereConnexion->SetCaption(
          ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_Minutes60));
      break;
    case 2:
    case 3:
      LabelDerniereConnexion->SetCaption(
          ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_Minutes30));
      break;
    case 4:
      LabelDerniereConnexion->SetCaption(
          ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_Minutes10));
      break;
    // Another level leaves the caption as it was.
    default:
      break;
  }
  TKzSkinListe& liste = *QovSortedStringListIPPosteConnecte;
  // Read before the columns are cleared, because the name is needed to tell a real sort by time
  // from the fallback. Both give mode 1, but only the real one has the time column's name;
  // otherwise connue is false and the time column is set as the sort below.
  const String triee = liste.GetNomColonneTri(1);
  LireModeTri();
  const bool connue = FModeTri != 1 || triee == kNomsColonnesPostes[ColPosteconnecteHeure];
  liste.SetRowCount(FTablePostes->NombreArticles() + 1);
  liste.ViderColonnes();
  const auto colonne = [this, &liste](TypeColListIPPosteConnecte AColonne, int32_t ALargeur,
                                      StringView AHint) {
    // The column gets this panel by reference and calls it at each painting, so it must not be
    // used after the panel is gone.
    new TInfoColonneQovSortedStringListIPPosteConnecte(
        *this, AColonne, liste, kNomsColonnesPostes[AColonne], ALargeur, AHint);
  };
  colonne(ColPosteconnecteHeure, 94, u"");
  // 240 is only a starting width: the resize call below gives this column the room the others
  // leave.
  colonne(ColPosteconnecteIP, 240,
          ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_HintIP));
  colonne(ColPosteconnecteEtat, 54,
          ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_HintEtat));
  colonne(ColPosteconnecteNbSusp, 68,
          ChargerChaine(FrameCP_PanneauControleSecuriteClientServeur_RS_HintNbSusp));
  // Done once the columns exist again, so that the name refers to a column of the list.
  if (!connue) liste.SetNomColonneTri(1, kNomsColonnesPostes[ColPosteconnecteHeure]);
  // Called by hand because the columns have just gone back to their starting widths, without the
  // list itself being resized.
  QovSortedStringListIPPosteConnecteResize(&liste);
  liste.Invalidate();
}

void TFrameCP_PanneauControleSecuriteClientServeur::TrisChanges(TObject*,
                                                                const std::vector<int32_t>&) {
  // A click on a title orders the rows at once, not at the next reload.
  LireModeTri();
  QovSortedStringListIPPosteConnecte->Invalidate();
}

void TFrameCP_PanneauControleSecuriteClientServeur::QovSortedStringListIPPosteConnecteResize(
    TObject*) {
  TKzSkinListe& liste = *QovSortedStringListIPPosteConnecte;
  const int32_t ligne = liste.GetListLineWidth();
  // Besides the scroll bar and one pixel, this takes off the separator line of the address column
  // itself. For a width of 700, a scroll bar of 17 and lines of 1, 681 remains; the other columns
  // take 95 + 55 + 69 = 219, and the address column gets 462.
  int32_t largeur = liste.GetWidth() - liste.GetLargeurAscenseurV() - 1 - ligne;
  for (int32_t numero = 1; numero <= liste.GetNombreColonnes(); ++numero) {
    const String nom = liste.GetNomColonne(numero);
    // A hidden column takes no room, and the address column is the one being computed.
    if (nom == kNomsColonnesPostes[ColPosteconnecteIP] || !liste.EstColonneVisible(nom)) continue;
    largeur -= liste.GetLargeurColonne(nom) + ligne;
  }
  liste.SetLargeurColonne(kNomsColonnesPostes[ColPosteconnecteIP], largeur);
}

void TFrameCP_PanneauControleSecuriteClientServeur::QovSpeedButtonRafraichirClick(TObject*) {
  // The list stays hidden while the handler runs, so it is not seen half rebuilt. With no handler
  // set, the list is simply hidden and shown again.
  QovSortedStringListIPPosteConnecte->SetVisible(false);
  if (SurRafraichir) SurRafraichir(this);
  QovSortedStringListIPPosteConnecte->SetVisible(true);
}

void TFrameCP_PanneauControleSecuriteClientServeur::KzbsSkinButtonViderListeIPSuspendues1Click(
    TObject*) {
  if (SurViderListeIPSuspendues) SurViderListeIPSuspendues(this);
  // Refreshes after the unblocking handler has returned, by the same path as the refresh button.
  QovSpeedButtonRafraichirClick(this);
}

// Turns a list row into a record of the current sort order. Row 0 is the title row and ranks start
// at 1, so row and rank are the same number: with three records, rows 1 to 3 answer true.
// Otherwise APoste is left untouched.
bool TFrameCP_PanneauControleSecuriteClientServeur::LirePoste(int32_t ARow,
                                                              TypeIPPosteConnecte& APoste) const {
  TIndexComparaison_* vue = FTablePostes->GetVueTriee(FModeTri);
  if (!vue || ARow < 1 || ARow > vue->Nombre()) return false;
  APoste = *FTablePostes->Contenu(vue->NumeroAuRang(ARow));
  return true;
}

// Gives a cell's text and its style. Both flags are reset first; only the address column sets one,
// and never both together.
String TFrameCP_PanneauControleSecuriteClientServeur::TexteCellule(
    int32_t AColonne, const TypeIPPosteConnecte& APoste, bool& AGras, bool& AItalique) const {
  AGras = AItalique = false;
  const bool debug = OptionsLibrairies().debug;
  switch (AColonne) {
    case ColPosteconnecteHeure:
      // The stored tick count is first converted to a date and time, of which only the time is
      // shown; nn stands for the minutes.
      return FormatDateTime(u"hh:nn:ss", TickEnDateTime(APoste.TickcountDernierEvenement, false));
    case ColPosteconnecteIP: {
      // Outside input: an address of another length shows empty rather than failing the cell.
      const String adresse = APoste.IP.size() == 4 || APoste.IP.size() == 16
                                 ? AdresseIpEnTexte(APoste.IP, fiCourt)
                                 : String();
      // A record without a machine shows the address alone. It is bold when sorting by address,
      // where it can head the lines of several machines.
      if (APoste.IdentifiantMachine.empty()) {
        AGras = FModeTri == 2;
        return adresse;
      }
      // Outside the sort by address, lines of one address need not be neighbours, so each carries
      // address and machine in full. The same goes for an address with a single record, which is
      // what ChargerPostes leaves for one machine.
      if (FModeTri != 2 || NombreEnregistremenIPDansListeIPPosteConnecte(APoste) == 1)
        return adresse + u" - " + APoste.IdentifiantMachine;
      // Several records share the address: the machine comes first, indented and in italics, with
      // the address in brackets.
      AItalique = true;
      return u"   " + APoste.IdentifiantMachine + u" (" + adresse + u")";
    }
    case ColPosteconnecteEtat:
      return APoste.EnBlackListe ? u"S" : u"";
    case ColPosteconnecteNbSusp:
      // With 3 suspensions and 12 points, the text is "3", or "3 (12)" in debug mode. With no
      // suspension it is empty, or "(12)" in debug mode.
      if (APoste.NombreSuspension > 0)
        return debug ? Format(u"%d (%d)", {APoste.NombreSuspension, APoste.PointBlackList})
                     : Format(u"%d", {APoste.NombreSuspension});
      return debug ? Format(u"(%d)", {APoste.PointBlackList}) : String();
    default:
      return {};
  }
}

void TFrameCP_PanneauControleSecuriteClientServeur::DessinerCellule(int32_t AColonne, int32_t ARow,
                                                                    const TRect& ARect,
                                                                    TListQovDrawState AState) {
  TVeskListe& grille = *QovSortedStringListIPPosteConnecte->GetListe();
  TProceduresPeinture& peinture = grille.GetProceduresPeinture();
  TypeIPPosteConnecte poste;
  // A row with no matching record is left unpainted, for instance when the table holds fewer
  // records than the list has rows.
  if (!LirePoste(ARow, poste)) return;
  bool gras = false;
  bool italique = false;
  const String texte = TexteCellule(AColonne, poste, gras, italique);
  TCanvas& canvas = *grille.GetCanvasDessin();
  TColor police = clBlack;
  TBrushStyle brosse = bsSolid;
  TAlignment alignement = taLeftJustify;
  // The red background is filled first, then the text is drawn with a clear brush so that it does
  // not paint over it.
  if (AColonne == ColPosteconnecteEtat && poste.EnBlackListe) {
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clRed);
    canvas.FillRect(ARect);
    brosse = bsClear;
  }
  if (AColonne == ColPosteconnecteEtat || AColonne == ColPosteconnecteNbSusp) alignement = taCenter;
  if (AColonne == ColPosteconnecteNbSusp && poste.NombreSuspension > 0) police = clRed;
  TFontStyles style = 0;
  if (gras) style = fsBold;
  if (italique) style = fsItalic;
  peinture.DrawStdCell(grille, ARect, texte, AState, alignement, style, police, brosse,
                       taVerticalCenter, 2);
  // The canvas is shared by the cells, so the colours go back to black on white and the red does
  // not carry over to the next drawing.
  canvas.GetFont()->SetColor(clBlack);
  canvas.GetBrush()->SetColor(clWhite);
}

void TFrameCP_PanneauControleSecuriteClientServeur::DessinerTitre(int32_t AColonne,
                                                                  const TRect& ARect) {
  // In the order of TypeColListIPPosteConnecte, since AColonne indexes it directly. It holds the
  // resources rather than their texts, so the title is loaded at each painting.
  static constexpr std::array<const TChaineRessource*, 4> kTitres = {
      &FrameCP_PanneauControleSecuriteClientServeur_RS_TitreHeure,
      &FrameCP_PanneauControleSecuriteClientServeur_RS_TitreIP,
      &FrameCP_PanneauControleSecuriteClientServeur_RS_TitreEtat,
      &FrameCP_PanneauControleSecuriteClientServeur_RS_TitreNbSusp};
  // Keeps the index inside the array; a column outside 0 to 3 gets no title.
  if (AColonne < 0 || AColonne >= static_cast<int32_t>(kTitres.size())) return;
  TVeskListe& grille = *QovSortedStringListIPPosteConnecte->GetListe();
  const String titre = ChargerChaine(*kTitres[AColonne]);
  grille.GetProceduresPeinture().DrawTitle(grille, ARect, titre, titre, false, clNone, clNone,
                                           clNone, fsBold);
}
