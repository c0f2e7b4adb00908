/*
 * Shows two lists with a column of buttons between them and moves numbered elements from one to
 * the other. The elements live in two collections, the origin in ascending order and the
 * destination in an order of its own, and list row n shows the element at index n - 1. Buttons,
 * double-clicks and drops all end in the same transfer methods, which ask about each element, then
 * about the whole batch, and only then change the collections. Selections are row numbers, so they
 * are worked out again after a change, and Actualiser then brings rows, column widths and button
 * states into line.
 */
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"

namespace {

constexpr char16_t kLibelleSelectionVersDestination[] = u">>";
constexpr char16_t kLibelleSelectionVersOrigine[] = u"<<";
constexpr char16_t kLibelleToutVersDestination[] = u"Tous >";
constexpr char16_t kLibelleToutVersOrigine[] = u"< Aucun";
constexpr char16_t kHintAjouter[] = u"Ajouter les lignes sélectionnées de la liste de gauche";
constexpr char16_t kHintAjoutRefuse[] = u"Ces lignes ne peuvent pas être ajoutées";
constexpr char16_t kHintRetirer[] = u"Retirer les lignes sélectionnées de la liste de droite";
constexpr char16_t kHintRetraitRefuse[] =
    u"Ces lignes ne peuvent pas être retirées de la liste de droite";
constexpr char16_t kHintLigneFixe[] = u"Cette ligne ne peut pas être déplacée";
constexpr char16_t kHintLigneRefusee[] = u"Cette ligne ne peut pas être déposée ici";
constexpr char16_t kHintLignesRefusees[] = u"Ces lignes ne peuvent pas être déposées ici";
constexpr int32_t kLargeurPanneauTransfert = 314;
constexpr int32_t kHauteurPanneauTransfert = 174;
// Arranger adds this gap after each button, the last one included, both when it totals the heights
// and when it places the buttons; the two sums must agree for the column to stay centred.
constexpr int32_t kEcartBoutonsTransfert = 2;

// A list of the panel: its title rows keep the grid's row height whatever their titles measure.
class TKzSkinListeTransfert final : public TKzSkinListe {
 public:
  KZ_CLASSE(TKzSkinListeTransfert, TKzSkinListe)
  using TKzSkinListe::TKzSkinListe;
  bool HauteursTitresInterdites() const override { return true; }
};

// The rows a list shows follow its collection; the selected rows that remain stay selected and in
// view (a grid without adapter would otherwise drop its selection with the row count).
void InitialiserLignesTransfert(TKzSkinListe& AListe, int32_t ANombre) {
  std::vector<uint32_t> lignes = AListe.GetLignesSelectionnees();
  // Rows count from 1: with ANombre 3, rows 1 to 3 stay and row 4 goes, and with ANombre 0 nothing
  // stays selected.
  std::erase_if(lignes, [ANombre](uint32_t ALigne) { return ALigne > uint32_t(ANombre); });
  AListe.SetNombreLignes(ANombre);
  AListe.GetListe()->SetSelection(lignes);
  AListe.RendreSelectionVisible();
  AListe.MettreAJourBoutons();
}

// Row ALigne leaves the selection and the selected rows below it move up one.
void RetirerLigneSelectionTransfert(TKzSkinListe& AListe, uint32_t ALigne) {
  // With rows 2, 4 and 5 selected, removing row 4 leaves rows 2 and 4: row 4 itself is dropped and
  // the former row 5 becomes 4.
  std::vector<uint32_t> lignes;
  for (const uint32_t ligne : AListe.GetLignesSelectionnees())
    if (ligne != ALigne) lignes.push_back(ligne > ALigne ? ligne - 1 : ligne);
  AListe.GetListe()->SetSelection(lignes);
}

}  // namespace

TKzSkinTransfert::TKzSkinTransfert(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {}

void TKzSkinTransfert::AfterConstruction() {
  TImplemente::AfterConstruction();
  SetCaption(u"");
  SetBounds(GetLeft(), GetTop(), kLargeurPanneauTransfert, kHauteurPanneauTransfert);
  BevelOuter = bvNone;

  CreerComposantDans(FPanelBoutons, this);
  FPanelBoutons->SetParent(this);
  FPanelBoutons->SetAlign(alClient);
  FPanelBoutons->BevelOuter = bvNone;

  // CreerListe wires the handlers common to both sides; the drag and drop handlers differ by side
  // and are set below.
  FListeOrigine = CreerListe(u"SkinListeOrigine", alLeft);
  FListeDestination = CreerListe(u"SkinListeDestination", alRight);
  FListeOrigine->OnDragInfos = TDragInfosEvent(this, &TKzSkinTransfert::GlisserSurOrigine);
  FListeOrigine->OnDropInfos = TDropInfosEvent(this, &TKzSkinTransfert::DeposerSurOrigine);
  FListeDestination->OnDragInfos = TDragInfosEvent(this, &TKzSkinTransfert::GlisserSurDestination);
  FListeDestination->OnDropInfos = TDropInfosEvent(this, &TKzSkinTransfert::DeposerSurDestination);
  FListeDestination->SurUpdateEtatBoutonsFleches =
      TFlechesEvent(this, &TKzSkinTransfert::EtatBoutonsFleches);
  // The arrows are on from the start; SetOnMoveItem later turns them on or off according to the
  // event it is given.
  FListeDestination->SetAvecBoutonsFleches(true);
  FListeDestination->OnBoutonFlecheClick =
      TNotifyEventTag(this, &TKzSkinTransfert::BoutonFlecheClick);

  // Each pair holds the address of the member to fill, so a single loop creates and wires the four
  // buttons. They share one click handler, which tells them apart by sender.
  const std::pair<TKzButton**, const char16_t*> boutons[] = {
      {&FBoutonSelectionVersDestination, kLibelleSelectionVersDestination},
      {&FBoutonSelectionVersOrigine, kLibelleSelectionVersOrigine},
      {&FBoutonToutVersDestination, kLibelleToutVersDestination},
      {&FBoutonToutVersOrigine, kLibelleToutVersOrigine}};
  for (const auto& [bouton, libelle] : boutons) {
    CreerComposantDans(*bouton, this);
    (*bouton)->SetParent(FPanelBoutons);
    (*bouton)->SetAutoSize(true);
    (*bouton)->SetCaption(libelle);
    (*bouton)->OnClick = TNotifyEvent(this, &TKzSkinTransfert::BoutonClick);
  }
}

TKzSkinListe* TKzSkinTransfert::CreerListe(StringView ANom, TAlign AAlign) {
  TKzSkinListeTransfert* liste = nullptr;
  CreerComposantDans(liste, this);
  liste->SetName(ANom);
  liste->SetParent(this);
  liste->SetAlign(AAlign);
  liste->SetQovOptions(TQovOptions{AvecMultiSelec, AvecDragMulti, AvecDragDrop});
  // The one starting row is the title row, fixed just below; data rows come later, from
  // InitialiserLignesTransfert.
  liste->SetRowCount(1);
  liste->SetColCount(1);
  liste->SetFixedCols(0);
  liste->SetFixedRows(1);
  liste->SetShowHint(true);
  liste->GetLibelleExtraction()->SetVisible(false);
  liste->GetLibelleSelection()->SetVisible(false);
  liste->SetAvecBouton(bExport, false);
  liste->SetAvecBouton(bRecherche, true);
  liste->SetScrollBars(ssVertical);
  liste->ViderColonnes();

  // Both lists get the same handlers from here on. Each handler that depends on the side finds it
  // by comparing its sender with FListeOrigine.
  liste->SurSelection = TNotifyEvent(this, &TKzSkinTransfert::SelectionListe);
  liste->SurAvancer = TRequeteEvent(this, &TKzSkinTransfert::RelaisAvancer);
  liste->SurAccederAuPremier = TRequeteEvent(this, &TKzSkinTransfert::RelaisAccederAuPremier);
  liste->SurSauverPointeurs = TNotifyEvent(this, &TKzSkinTransfert::RelaisSauver);
  liste->SurRestaurerPointeurs = TNotifyEvent(this, &TKzSkinTransfert::RelaisRestaurer);
  liste->SurSuppression = TNotifyEvent(this, &TKzSkinTransfert::RelaisSuppression);
  liste->OnDragTitle = TChaineEvent(this, &TKzSkinTransfert::TitreGlisser);
  liste->OnBeforeMouseDown = TMouseEvent(this, &TKzSkinTransfert::AvantMouseDown);
  liste->OnDblClick = TNotifyEvent(this, &TKzSkinTransfert::DoubleClic);
  liste->OnMouseUp = TMouseEvent(this, &TKzSkinTransfert::MouseUp);
  liste->SurAccederHint = TSurAccederHintEvent(this, &TKzSkinTransfert::AccederHint);
  liste->SurForcerHint = TSurForcerHintEvent(this, &TKzSkinTransfert::ForcerHint);
  return liste;
}

// --- Collections ---

TypeEnsemble<uint32_t> TKzSkinTransfert::GetLignesSelectionneesDestination() {
  // These are row numbers from 1, not elements: row 1 stands for index 0 of FElementsDestination.
  TypeEnsemble<uint32_t> lignes;
  for (const uint32_t ligne : FListeDestination->GetLignesSelectionnees()) lignes.Ajouter(ligne);
  return lignes;
}

// Moves one element and shifts those in between by one place. Only the collection changes here;
// the rows on screen follow at the next Actualiser.
void TKzSkinTransfert::DeplacerElementDestination(int32_t ADe, int32_t AVers) {
  const int32_t nombre = FElementsDestination.Nombre;
  // A negative index counts from the end: with 4 elements, -1 becomes 3 and -4 becomes 0, while -5
  // is still negative after the addition and raises the range error before anything has moved.
  if (ADe < 0) ADe += nombre;
  if (AVers < 0) AVers += nombre;
  if (ADe < 0 || ADe >= nombre || AVers < 0 || AVers >= nombre) throw ERangeError(KMessageEtendue);
  if (ADe == AVers) return;
  std::vector<uint32_t> elements(FElementsDestination.begin(), FElementsDestination.end());
  // In 10, 20, 30, 40, moving index 0 to 2 gives 20, 30, 10, 40; moving index 3 to 1 gives 10, 40,
  // 20, 30. The direction decides which end of the range the rotation starts from.
  if (ADe < AVers)
    std::rotate(elements.begin() + ADe, elements.begin() + ADe + 1, elements.begin() + AVers + 1);
  else
    std::rotate(elements.begin() + AVers, elements.begin() + ADe, elements.begin() + ADe + 1);
  RemplacerDestination(elements);
}

void TKzSkinTransfert::TrierDestination(TypeComparateur<uint32_t> AComparateur) {
  std::vector<uint32_t> elements(FElementsDestination.begin(), FElementsDestination.end());
  // The comparator returns a negative number when A goes before B; without one the elements sort
  // by ascending number. The sort is stable, so elements that compare equal keep their present
  // order.
  if (AComparateur)
    std::stable_sort(elements.begin(), elements.end(),
                     [AComparateur](uint32_t A, uint32_t B) { return AComparateur(A, B) < 0; });
  else
    std::stable_sort(elements.begin(), elements.end());
  RemplacerDestination(elements);
}

// The list counts as sorted again when its new order is ascending.
void TKzSkinTransfert::RemplacerDestination(const std::vector<uint32_t>& AElements) {
  FElementsDestination.Vider();
  FElementsDestination.AjouterTableau(AElements);
}

// Makes no duplicate check of its own, unlike AjouterElement. RetirerDeDestination and
// LignesDestination are written to cope with an element present more than once.
void TKzSkinTransfert::AjouterElementDestination(uint32_t AElement) {
  FElementsDestination.Ajouter(AElement);
}

bool TKzSkinTransfert::AjouterElementOrigine(uint32_t AElement) {
  return FElementsOrigine.Ajouter(AElement);
}

// The columns go too, so they must be added again before the lists are next filled. Hints stay
// until ViderHints, and no row count is set here; Actualiser does that.
void TKzSkinTransfert::Vider() {
  FElementsOrigine.Vider();
  FElementsDestination.Vider();
  FListeOrigine->ViderSelection();
  FListeDestination->ViderSelection();
  ViderColonnes();
}

// Returns true only when the element went in. To load many elements, pass AActualiser false and
// call Actualiser once at the end, which avoids a full refresh for each.
bool TKzSkinTransfert::AjouterElement(uint32_t AElement, bool AVersDestination, bool AActualiser) {
  bool ajoute = false;
  if (!AVersDestination) {
    ajoute = FElementsOrigine.Ajouter(AElement);
  } else if (!FElementsDestination.Contient(AElement)) {
    FElementsDestination.Ajouter(AElement);
    ajoute = true;
  }
  if (ajoute && AActualiser) Actualiser();
  return ajoute;
}

// The destination is searched first, so an element present on both sides leaves the destination
// only. An unknown element changes nothing. The selection is corrected here, but the row count
// waits for Actualiser.
void TKzSkinTransfert::RetirerElement(uint32_t AElement) {
  if (const int32_t index = FElementsDestination.IndexOf(AElement); index >= 0) {
    // Index 2 is row 3. Selected rows below it move up by one, so the same elements stay selected
    // once this one is gone.
    RetirerLigneSelectionTransfert(*FListeDestination, uint32_t(index) + 1);
    FElementsDestination.Supprimer(index, 1);
    return;
  }
  int32_t position = 0;
  if (FElementsOrigine.Nombre == 0 || !FElementsOrigine.Chercher(AElement, position)) return;
  RetirerLigneSelectionTransfert(*FListeOrigine, uint32_t(position) + 1);
  EnleverDeOrigine({AElement});
}

void TKzSkinTransfert::AjouterHint(uint32_t AElement, StringView ATexte) {
  // The first text given for an element wins; a second one is ignored until ViderHints has run.
  FHints.try_emplace(AElement, ATexte);
}

void TKzSkinTransfert::ViderHints() { FHints.clear(); }

// --- Columns and refresh ---

void TKzSkinTransfert::SetOnMoveItem(const TTriEvent& AEvent) {
  FOnMoveItem = AEvent;
  // DeplacerSelection leaves the reordering to this event, so the arrows are offered only when it
  // is set.
  FListeDestination->SetAvecBoutonsFleches(static_cast<bool>(AEvent));
}

void TKzSkinTransfert::SetLibellesBoutonsTout(StringView ALibelleTout, StringView ALibelleAucun) {
  FBoutonToutVersDestination->SetCaption(ALibelleTout);
  FBoutonToutVersOrigine->SetCaption(ALibelleAucun);
}

void TKzSkinTransfert::AjouterColonne(bool AVersDestination, TObject* AColonne) {
  // Null and objects that are not column descriptions are ignored silently. The class test is also
  // what makes the static_cast below valid.
  if (!AColonne || !AColonne->ClasseType().HeriteDe(TAbstractInfoColonne::Classe())) return;
  TKzSkinListe* liste = AVersDestination ? FListeDestination : FListeOrigine;
  liste->AjouterColonne(static_cast<TAbstractInfoColonne*>(AColonne));
}

void TKzSkinTransfert::ViderColonnes() {
  FListeDestination->ViderColonnes();
  FListeOrigine->ViderColonnes();
}

void TKzSkinTransfert::GrouperTitresColonnes() {
  for (TKzSkinListe* liste : {FListeDestination, FListeOrigine}) {
    TVeskListe* grille = liste->GetListe();
    const TTableInfoColonne& colonnes = grille->GetColonnesAffichees();
    if (colonnes.Count() <= 1) continue;
    // The group takes the long title of the first displayed column; ranks count from 1. A list
    // with no column or a single one was skipped above.
    const String titre = colonnes.GetColonneParRang(1)->TitreLong;
    // The names are collected before the first grouping call, so the column table is not being
    // read while the grid changes.
    std::vector<String> noms;
    for (int32_t rang = 1; rang <= colonnes.Count(); ++rang)
      noms.push_back(colonnes.GetColonneParRang(rang)->Nom);
    for (const String& nom : noms) grille->AjouterColonneAuGroupe(nom, 1, 0, titre);
    grille->SetTitreGroupe(1, titre, 0);
  }
}

// Must follow any change made to the collections alone, such as RetirerElement, TrierDestination
// or AjouterElement without refresh. The button states are computed before the selections are
// trimmed to the new row counts.
void TKzSkinTransfert::Actualiser() {
  MettreAJourEtatBoutons();
  InitialiserLignesTransfert(*FListeOrigine, FElementsOrigine.Nombre);
  InitialiserLignesTransfert(*FListeDestination, FElementsDestination.Nombre);
  AjusterColonnes();
}

void TKzSkinTransfert::AjusterColonnes() {
  for (TKzSkinListe* liste : {FListeOrigine, FListeDestination}) {
    liste->SetScrollBars(ssVertical);
    TVeskListe* grille = liste->GetListe();
    const int32_t nombre = grille->GetColonnesAffichees().Count();
    if (nombre <= 0) continue;
    // Clamped at 0 because a list narrower than its own borders and bars would otherwise give
    // negative column widths.
    const int32_t libre = std::max(0, liste->GetWidth() - liste->GetLargeurHorsColonnes());
    // The last column takes the remainder, so the widths fill the space exactly: 100 pixels over 3
    // columns give 33, 33 and 34.
    for (int32_t col = 0; col < nombre; ++col)
      grille->SetColWidths(col, libre / nombre + (col == nombre - 1 ? libre % nombre : 0));
  }
}

void TKzSkinTransfert::DoPostResize() {
  TImplemente::DoPostResize();
  Arranger();
}

void TKzSkinTransfert::Arranger() {
  int32_t largeurBoutons = 0;
  int32_t hauteurBoutons = 0;
  // The button column becomes as wide as its widest control, and its height is the sum of all of
  // them with their gaps.
  for (int32_t i = 0; i < FPanelBoutons->GetControlCount(); ++i) {
    const TControl* controle = FPanelBoutons->GetControls(i);
    largeurBoutons = std::max(largeurBoutons, controle->GetWidth());
    hauteurBoutons += controle->GetHeight() + kEcartBoutonsTransfert;
  }
  const int32_t largeur = GetClientWidth();
  const int32_t hauteur = GetClientHeight();
  // For a client width of 314 and buttons 61 wide, 253 remain: the origin gets 126 and the
  // destination 127.
  const int32_t moitie = (largeur - largeurBoutons) / 2;
  FListeOrigine->SetBounds(0, 0, moitie, hauteur);
  FPanelBoutons->SetBounds(moitie, 0, largeurBoutons, hauteur);
  // The odd pixel goes to the right.
  FListeDestination->SetBounds(moitie + largeurBoutons, 0, moitie + (largeur - largeurBoutons) % 2,
                               hauteur);
  // Centres the buttons vertically. In a panel shorter than the column y is negative, so the
  // buttons overflow at the top as well as at the bottom.
  int32_t y = (FPanelBoutons->GetHeight() - hauteurBoutons) / 2;
  for (TKzButton* bouton : {FBoutonSelectionVersDestination, FBoutonSelectionVersOrigine,
                            FBoutonToutVersDestination, FBoutonToutVersOrigine}) {
    bouton->SetBounds(0, y, largeurBoutons, bouton->GetHeight());
    y += bouton->GetHeight() + kEcartBoutonsTransfert;
  }
  // Column widths derive from the list widths just set, so this comes last.
  AjusterColonnes();
}

// --- Requests and button states ---

bool TKzSkinTransfert::Passe(uint32_t AElement, TypeRequete ARequete) {
  // Without a handler the element passes; a handler refuses it by setting the result to false. It
  // is asked for button states as well as for transfers, so the same element can come up many
  // times without being moved.
  bool resultat = true;
  if (SurRequetePassage) SurRequetePassage(this, AElement, ARequete, resultat);
  return resultat;
}

// Asked once per transfer, after the elements were sorted into accepted and refused, and even when
// none was accepted. A refusal means the transfer leaves both collections alone.
bool TKzSkinTransfert::TransfertAccorde(uint32_t ADemandes, uint32_t AAccordes) {
  bool resultat = true;
  if (SurRequeteTransfert) SurRequeteTransfert(this, ADemandes, AAccordes, resultat);
  return resultat;
}

void TKzSkinTransfert::NotifierListeChange() {
  if (OnListeChange) OnListeChange(this);
}

bool TKzSkinTransfert::RechercheDestinationOuverte() const {
  return FListeDestination->RechercheAffichee();
}

void TKzSkinTransfert::MettreAJourEtatBoutons() {
  const std::vector<uint32_t>& lignesOrigine = FListeOrigine->GetLignesSelectionnees();
  const std::vector<uint32_t>& lignesDestination = FListeDestination->GetLignesSelectionnees();
  // An open search in the destination rules out returning everything to the origin, here for the
  // button and in TransfererToutVersOrigine for the action.
  const bool rechercheFermee = !RechercheDestinationOuverte();
  // Without SurRequetePassage these four values are final: a selection or a non-empty collection
  // is enough to enable a button.
  bool selectionVersDestination = !lignesOrigine.empty();
  bool selectionVersOrigine = !lignesDestination.empty();
  bool toutVersDestination = FElementsOrigine.Nombre > 0;
  bool toutVersOrigine = FElementsDestination.Nombre > 0 && rechercheFermee;
  if (SurRequetePassage) {
    // Each button is enabled by the first candidate that passes; a selected row past the
    // collection ends its scan.
    auto passeUne = [this](const auto& ACandidats, TypeRequete ARequete) {
      return std::any_of(ACandidats.begin(), ACandidats.end(),
                         [&](uint32_t AElement) { return Passe(AElement, ARequete); });
    };
    auto elementsLignes = [](const std::vector<uint32_t>& ALignes, const auto& ACollection) {
      std::vector<uint32_t> elements;
      for (const uint32_t ligne : ALignes) {
        if (ligne < 1 || ligne > uint32_t(ACollection.Nombre)) break;
        elements.push_back(ACollection.GetItem(int32_t(ligne) - 1));
      }
      return elements;
    };
    selectionVersDestination =
        passeUne(elementsLignes(lignesOrigine, FElementsOrigine), TypeRequete::SelecVersDest);
    selectionVersOrigine = passeUne(elementsLignes(lignesDestination, FElementsDestination),
                                    TypeRequete::SelecVersOrig);
    toutVersDestination = passeUne(FElementsOrigine, TypeRequete::ToutVersDest);
    // The test on the search comes first, so the handler is not questioned about the destination
    // while the search is open.
    toutVersOrigine = rechercheFermee && passeUne(FElementsDestination, TypeRequete::ToutVersOrig);
  }
  FBoutonSelectionVersDestination->SetEnabled(selectionVersDestination);
  FBoutonSelectionVersOrigine->SetEnabled(selectionVersOrigine);
  FBoutonToutVersDestination->SetEnabled(toutVersDestination);
  FBoutonToutVersOrigine->SetEnabled(toutVersOrigine);
}

void TKzSkinTransfert::SelectionnerLignes(TKzSkinListe& AListe,
                                          const std::vector<uint32_t>& ALignes) {
  // Adds to the selection already there. Callers that want these rows alone empty it first.
  std::vector<uint32_t> lignes = AListe.GetLignesSelectionnees();
  lignes.insert(lignes.end(), ALignes.begin(), ALignes.end());
  AListe.GetListe()->SetSelection(lignes);
}

// Gives the row of each element in the order of AElements, not in row order. Elements no longer in
// the origin are left out, so the result may be shorter than the input.
std::vector<uint32_t> TKzSkinTransfert::LignesOrigine(std::span<const uint32_t> AElements) const {
  std::vector<uint32_t> lignes;
  for (const uint32_t element : AElements)
    if (int32_t position = 0;
        FElementsOrigine.Nombre > 0 && FElementsOrigine.Chercher(element, position))
      lignes.push_back(uint32_t(position) + 1);
  return lignes;
}

std::vector<uint32_t> TKzSkinTransfert::LignesDestination(
    std::span<const uint32_t> AElements) const {
  std::unordered_map<uint32_t, uint32_t> premieres;
  uint32_t ligne = 0;
  // try_emplace keeps the first row of a repeated element: for 7, 5, 7 the map holds row 1 for 7
  // and row 2 for 5. The row number still advances on the repeat.
  for (const uint32_t element : FElementsDestination) premieres.try_emplace(element, ++ligne);
  std::vector<uint32_t> lignes;
  for (const uint32_t element : AElements)
    if (const auto trouve = premieres.find(element); trouve != premieres.end())
      lignes.push_back(trouve->second);
  return lignes;
}

// The collections change by whole transfers in one pass each: moving all of a long list stays
// linear rather than shifting the items once per element.

void TKzSkinTransfert::EnleverDeOrigine(const std::vector<uint32_t>& AElements) {
  // set_difference needs both inputs ascending. The origin already is, but the elements to remove
  // may come in selection order, hence the sorted copy. Removing 9 and 2 from 2, 5, 9 leaves 5.
  std::vector<uint32_t> enleves = AElements;
  std::sort(enleves.begin(), enleves.end());
  std::vector<uint32_t> restants;
  std::set_difference(FElementsOrigine.begin(), FElementsOrigine.end(), enleves.begin(),
                      enleves.end(), std::back_inserter(restants));
  FElementsOrigine.CreerDepuisTableau(restants);
}

void TKzSkinTransfert::AjouterAOrigine(const std::vector<uint32_t>& AElements) {
  // The arrivals are simply appended, so the array need not be ascending. The collection built
  // from it has to be, because EnleverDeOrigine relies on that order.
  std::vector<uint32_t> tous(FElementsOrigine.begin(), FElementsOrigine.end());
  tous.insert(tous.end(), AElements.begin(), AElements.end());
  FElementsOrigine.CreerDepuisTableau(tous);
}

// Each element leaves the destination at its first occurrence still there.
void TKzSkinTransfert::RetirerDeDestination(const std::vector<uint32_t>& AElements) {
  // Counts how many copies of each element to remove. Removing one 7 from 7, 5, 7 leaves 5, 7;
  // removing two leaves 5. Those that stay keep their order.
  std::unordered_map<uint32_t, int32_t> aRetirer;
  for (const uint32_t element : AElements) ++aRetirer[element];
  std::vector<uint32_t> restants;
  for (const uint32_t element : FElementsDestination)
    if (auto trouve = aRetirer.find(element); trouve != aRetirer.end() && trouve->second > 0)
      --trouve->second;
    else
      restants.push_back(element);
  RemplacerDestination(restants);
}

// --- Transfers ---

void TKzSkinTransfert::TransfererVersDestination(const std::vector<uint32_t>& ALignes,
                                                 TypeRequete ARequete) {
  // ALignes holds origin rows, which must lie between 1 and the number of elements. They are all
  // turned into elements before anything moves, since a removal shifts the rows after it.
  std::vector<uint32_t> acceptes;
  std::vector<uint32_t> refuses;
  for (const uint32_t ligne : ALignes) {
    const uint32_t element = FElementsOrigine.GetItem(int32_t(ligne) - 1);
    (Passe(element, ARequete) ? acceptes : refuses).push_back(element);
  }
  std::vector<uint32_t> arrivees;
  if (TransfertAccorde(uint32_t(ALignes.size()), uint32_t(acceptes.size()))) {
    // A transfer of the selection leaves only the arrivals selected in the destination. A transfer
    // of everything keeps the rows already selected there, which stay valid because arrivals go at
    // the end.
    if (ARequete == TypeRequete::SelecVersDest) FListeDestination->ViderSelection();
    EnleverDeOrigine(acceptes);
    for (const uint32_t element : acceptes) {
      FElementsDestination.Ajouter(element);
      // The count just after the addition is the new element's row: arriving after 4 elements, the
      // first gets row 5.
      arrivees.push_back(uint32_t(FElementsDestination.Nombre));
    }
    // The handler runs with both collections already changed and receives the accepted elements
    // only.
    if (SurPassageVersDestination) SurPassageVersDestination(this, acceptes);
    FListeOrigine->ViderSelection();
    // Refused elements stay selected at their new rows: if 20 alone is refused out of 10, 20, 30,
    // it moves from row 2 to row 1.
    SelectionnerLignes(*FListeOrigine, LignesOrigine(refuses));
  }
  // Raised even when the transfer was refused. Both lists get their new row counts first, so the
  // handler finds them in step with the collections.
  if (OnListeChange) {
    InitialiserLignesTransfert(*FListeOrigine, FElementsOrigine.Nombre);
    InitialiserLignesTransfert(*FListeDestination, FElementsDestination.Nombre);
    OnListeChange(this);
  }
  // Comes before Actualiser, which reads the selection for the button states and scrolls it into
  // view. After a refused transfer there are no arrivals and the selection stays as it was.
  SelectionnerLignes(*FListeDestination, arrivees);
  Actualiser();
}

void TKzSkinTransfert::TransfererSelectionVersDestination() {
  const std::vector<uint32_t> lignes = FListeOrigine->GetLignesSelectionnees();
  TransfererVersDestination(lignes, TypeRequete::SelecVersDest);
}

void TKzSkinTransfert::TransfererToutVersDestination() {
  if (FElementsOrigine.Nombre == 0) return;
  // Counted from the grid rather than from the collection, so the rows must have been refreshed
  // since the origin last changed.
  const int32_t nombre = FListeOrigine->GetRowCount() - FListeOrigine->GetFixedRows();
  std::vector<uint32_t> lignes;
  for (int32_t ligne = 1; ligne <= nombre; ++ligne) lignes.push_back(uint32_t(ligne));
  if (ToutSelectionnerSurToutTransferer) FListeOrigine->GetListe()->SetSelection(lignes);
  TransfererVersDestination(lignes, TypeRequete::ToutVersDest);
}

void TKzSkinTransfert::TransfererSelectionVersOrigine() {
  std::vector<uint32_t> acceptes;
  std::vector<uint32_t> refuses;
  const std::vector<uint32_t> lignes = FListeDestination->GetLignesSelectionnees();
  for (const uint32_t ligne : lignes) {
    const uint32_t element = FElementsDestination.GetItem(int32_t(ligne) - 1);
    (Passe(element, TypeRequete::SelecVersOrig) ? acceptes : refuses).push_back(element);
  }
  const bool accorde = TransfertAccorde(uint32_t(lignes.size()), uint32_t(acceptes.size()));
  if (accorde) {
    // Both selections are emptied before the collections change, because the row numbers they hold
    // would then point to other elements.
    FListeOrigine->ViderSelection();
    FListeDestination->ViderSelection();
    RetirerDeDestination(acceptes);
    AjouterAOrigine(acceptes);
    if (SurPassageVersOrigine) SurPassageVersOrigine(this, acceptes);
    SelectionnerLignes(*FListeDestination, LignesDestination(refuses));
  }
  // Raised whether or not the transfer was granted, and before the rows are refreshed: the handler
  // sees the new collections but must not count on the grids' row counts.
  NotifierListeChange();
  Actualiser();
  // The arrivals are selected only after Actualiser has given the origin its new row count. That
  // selection comes too late for the button states computed there, hence the second update below.
  if (accorde) SelectionnerLignes(*FListeOrigine, LignesOrigine(acceptes));
  MettreAJourEtatBoutons();
}

void TKzSkinTransfert::TransfererToutVersOrigine() {
  // The button is disabled in this state; the test also covers a direct call.
  if (RechercheDestinationOuverte()) return;
  const int32_t nombre = FListeDestination->GetRowCount() - FListeDestination->GetFixedRows();
  if (ToutSelectionnerSurToutTransferer) {
    std::vector<uint32_t> lignes;
    for (int32_t ligne = 1; ligne <= nombre; ++ligne) lignes.push_back(uint32_t(ligne));
    FListeDestination->GetListe()->SetSelection(lignes);
  }
  std::vector<uint32_t> acceptes;
  std::vector<uint32_t> refuses;
  for (const uint32_t element : FElementsDestination)
    (Passe(element, TypeRequete::ToutVersOrig) ? acceptes : refuses).push_back(element);
  if (TransfertAccorde(uint32_t(nombre), uint32_t(acceptes.size()))) {
    // The origin's selected elements keep their selection wherever the arrivals move them.
    std::vector<uint32_t> selectionnes;
    for (const uint32_t ligne : FListeOrigine->GetLignesSelectionnees())
      if (ligne >= 1 && ligne <= uint32_t(FElementsOrigine.Nombre))
        selectionnes.push_back(FElementsOrigine.GetItem(int32_t(ligne) - 1));
    RetirerDeDestination(acceptes);
    AjouterAOrigine(acceptes);
    // With 10 and 30 in the origin, row 2 selected and 20 arriving, elements 30 and 20 are looked
    // up again and give rows 3 and 2.
    selectionnes.insert(selectionnes.end(), acceptes.begin(), acceptes.end());
    FListeOrigine->GetListe()->SetSelection(LignesOrigine(selectionnes));
    if (SurPassageVersOrigine) SurPassageVersOrigine(this, acceptes);
    FListeDestination->ViderSelection();
    SelectionnerLignes(*FListeDestination, LignesDestination(refuses));
  }
  // The rows, widths and button states are brought up to date before OnListeChange is raised,
  // unlike in TransfererSelectionVersOrigine.
  Actualiser();
  NotifierListeChange();
}

// Moves the selected destination rows by ADelta, down when positive. The collection is reordered
// by FOnMoveItem, which receives the element to move and the one standing at its target row; this
// method works out the rows and then moves the selection along.
void TKzSkinTransfert::DeplacerSelection(int32_t ADelta) {
  const std::vector<uint32_t> lignes = FListeDestination->GetLignesSelectionnees();
  // 64 bits, so that a row plus a large delta cannot wrap around in the range test. One row that
  // would leave the list cancels the whole move: with 5 rows, 2 and 5 selected cannot go down by
  // 1.
  const int64_t nombre = FElementsDestination.Nombre;
  for (const uint32_t ligne : lignes)
    if (ligne < 1 || ligne > nombre || ligne + int64_t(ADelta) < 1 ||
        ligne + int64_t(ADelta) > nombre)
      return;
  FListeDestination->ViderSelection();
  std::vector<uint32_t> ordre = lignes;
  // Going down starts with the last row, so that a move does not disturb a selected row still
  // waiting. In a, b, c, d with rows 2 and 3 going down by 1, moving c then b gives a, d, b, c.
  // This counts on an ascending selection.
  if (ADelta >= 0) std::reverse(ordre.begin(), ordre.end());
  for (const uint32_t ligne : ordre)
    if (FOnMoveItem) {
      // Read at each call: the handler moved the previous one.
      const int32_t ancienne = int32_t(ligne) - 1;
      FOnMoveItem(this, FElementsDestination.GetItem(ancienne),
                  FElementsDestination.GetItem(ancienne + ADelta));
    }
  std::vector<uint32_t> arrivees;
  for (const uint32_t ligne : lignes) arrivees.push_back(uint32_t(int32_t(ligne) + ADelta));
  SelectionnerLignes(*FListeDestination, arrivees);
  Actualiser();
  NotifierListeChange();
}

// --- The lists' events ---

bool TKzSkinTransfert::EstOrigine(const TObject* AListe) const { return AListe == FListeOrigine; }

// Any sender other than the origin is taken for the destination, so the argument must be one of
// the two lists.
TKzSkinListe* TKzSkinTransfert::AutreListe(const TObject* AListe) const {
  return EstOrigine(AListe) ? FListeDestination : FListeOrigine;
}

bool TKzSkinTransfert::EnDestruction() const { return (GetComponentState() & csDestroying) != 0; }

void TKzSkinTransfert::SelectionListe(TObject* ASender) {
  // A double-click starts a transfer that sets the selections itself, and emptying the other list
  // here would undo them. During destruction the other list may no longer be usable.
  if (FDoubleClicEnCours || EnDestruction()) return;
  TKzSkinListe* autre = AutreListe(ASender);
  // Selecting on one side empties the other, so a user's choice leaves rows for one transfer
  // direction only.
  autre->ViderSelection();
  MettreAJourEtatBoutons();
  const TNotifyEvent& evenement =
      EstOrigine(ASender) ? SurSelectionOrigine : SurSelectionDestination;
  if (evenement) evenement(this);
  autre->Invalidate();
}

void TKzSkinTransfert::RelaisAvancer(TObject* ASender, TListCoord ACellule, bool& AResultat) {
  const TRequeteEvent& evenement = EstOrigine(ASender) ? SurAvancerOrigine : SurAvancerDestination;
  // The answer is false unless a handler says otherwise. The owner receives the panel as sender,
  // not the list, because it has a separate event for each side.
  AResultat = false;
  if (evenement) evenement(this, ACellule, AResultat);
}

void TKzSkinTransfert::RelaisAccederAuPremier(TObject* ASender, TListCoord ACellule,
                                              bool& AResultat) {
  const TRequeteEvent& evenement =
      EstOrigine(ASender) ? SurAccederAuPremierOrigine : SurAccederAuPremierDestination;
  AResultat = false;
  if (evenement) evenement(this, ACellule, AResultat);
}

void TKzSkinTransfert::RelaisSauver(TObject* ASender) {
  const TNotifyEvent& evenement = EstOrigine(ASender) ? SurSauverOrigine : SurSauverDestination;
  if (evenement) evenement(this);
}

void TKzSkinTransfert::RelaisRestaurer(TObject* ASender) {
  const TNotifyEvent& evenement =
      EstOrigine(ASender) ? SurRestaurerOrigine : SurRestaurerDestination;
  if (evenement) evenement(this);
}

void TKzSkinTransfert::RelaisSuppression(TObject* ASender) {
  const TNotifyEvent& evenement =
      EstOrigine(ASender) ? SurSuppressionOrigine : SurSuppressionDestination;
  if (evenement) evenement(this);
}

void TKzSkinTransfert::TitreGlisser(TObject* ASender, int32_t ACol, int32_t ARow,
                                    String& AResultat) {
  const TChaineEvent& evenement = EstOrigine(ASender) ? SurInfoDragOrigine : SurInfoDragDestination;
  // The row is passed as an index from 0: with one fixed row, grid row 3 becomes 2. Here the
  // sender stays the list itself, and without a handler AResultat keeps the text it came with.
  if (evenement)
    evenement(ASender, ACol, ARow - static_cast<TKzSkinListe*>(ASender)->GetFixedRows(), AResultat);
}

void TKzSkinTransfert::AvantMouseDown(TObject*, TMouseButton, TShiftState AShift, int32_t,
                                      int32_t) {
  // Set or cleared at each press, so it stays true from the second press of a double-click until
  // the next single press. SelectionListe and MouseUp rely on it in between.
  FDoubleClicEnCours = (AShift & ssDouble) != 0;
}

void TKzSkinTransfert::DoubleClic(TObject* ASender) {
  if (EstOrigine(ASender))
    TransfererSelectionVersDestination();
  else
    TransfererSelectionVersOrigine();
}

void TKzSkinTransfert::MouseUp(TObject* ASender, TMouseButton, TShiftState, int32_t, int32_t) {
  // Whatever the transfer left selected in the clicked list, such as refused elements, is cleared
  // at the release.
  if (FDoubleClicEnCours) static_cast<TKzSkinListe*>(ASender)->ViderSelection();
}

void TKzSkinTransfert::AccederHint(TObject* ASender, int32_t, int32_t ALigne, const String&,
                                   int32_t&, String& AResultat) {
  AResultat.clear();
  // A title row, or an owner's creation row, shows no element.
  if (ALigne < 1) return;
  const auto* liste = static_cast<const TKzSkinListe*>(ASender);
  int32_t index = ALigne - liste->GetFixedRows();
  uint32_t element = 0;
  if (EstOrigine(ASender)) {
    if (index < 0 || index >= FElementsOrigine.Nombre) return;
    element = FElementsOrigine.GetItem(index);
  } else {
    // An owner's creation row is one of the fixed rows.
    if (liste->GetQovOptions().Contient(AvecCreation)) ++index;
    if (index < 0 || index >= FElementsDestination.Nombre) return;
    element = FElementsDestination.GetItem(index);
  }
  if (const auto trouve = FHints.find(element); trouve != FHints.end()) AResultat = trouve->second;
}

void TKzSkinTransfert::ForcerHint(TObject*, int32_t, const String&, bool& AResultat) {
  AResultat = true;
}

// --- Drags ---

void TKzSkinTransfert::GlisserSurOrigine(TObject*, TDragControlVesk* ADragInfos, TDragState,
                                         TListCoord, TListCoord) {
  if (!ADragInfos) return;
  // The origin takes only rows dragged from the destination's grid; any other source, its own grid
  // included, is refused.
  if (ADragInfos->GetControl() != FListeDestination->GetListe()) {
    ADragInfos->SetAcceptDrag(false);
    ADragInfos->SetLookDragAction(dlaAucun);
    return;
  }
  // Reuses the state of the matching button, so acceptance follows the last MettreAJourEtatBoutons
  // and the elements are not checked again at each mouse move.
  const bool accepte = FBoutonSelectionVersOrigine->GetEnabled();
  ADragInfos->SetAcceptDrag(accepte);
  ADragInfos->SetLookDragAction(dlaDeplacement);
  ADragInfos->Hint = accepte ? kHintRetirer : kHintRetraitRefuse;
}

void TKzSkinTransfert::GlisserSurDestination(TObject*, TDragControlVesk* ADragInfos,
                                             TDragState AState, TListCoord AOrigin,
                                             TListCoord ADestination) {
  if (!ADragInfos) return;
  if (ADragInfos->GetControl() == FListeOrigine->GetListe()) {
    const bool accepte = FBoutonSelectionVersDestination->GetEnabled();
    ADragInfos->SetAcceptDrag(accepte);
    ADragInfos->SetLookDragAction(dlaDeplacement);
    ADragInfos->Hint = accepte ? kHintAjouter : kHintAjoutRefuse;
    return;
  }
  if (AState == dsDragLeave) return;
  // A reorder inside the destination.
  ADragInfos->SetLookDragAction(dlaChangerPosition);
  const int32_t fixes = FListeDestination->GetFixedRows();
  // Indexes into FElementsDestination, from 0: with one fixed row, grid row 3 is index 2.
  const int32_t origine = AOrigin.Y - fixes;
  const int32_t cible = ADestination.Y - fixes;
  if (AOrigin.Y < 0 || ADestination.Y < 0 || origine >= FElementsDestination.Nombre ||
      cible >= FElementsDestination.Nombre) {
    ADragInfos->SetLookDragAction(dlaAucun);
    ADragInfos->Hint.clear();
    return;
  }
  bool mobile = true;
  bool deposable = true;
  if (OnAcceptMove) {
    // The first question, with the same index twice, asks whether the row may move at all; the
    // second asks about the target. Keeping the two answers apart lets the hint say which one
    // failed. Without a handler both are yes.
    OnAcceptMove(this, origine, origine, mobile);
    if (mobile) OnAcceptMove(this, origine, cible, deposable);
  }
  ADragInfos->SetAcceptDrag(mobile && deposable);
  if (!mobile) {
    ADragInfos->Hint = kHintLigneFixe;
  } else if (!deposable) {
    ADragInfos->Hint = FListeDestination->GetNombreLignesSelectionnees() == 1 ? kHintLigneRefusee
                                                                              : kHintLignesRefusees;
  } else {
    // The line marks where the row will land: dragged up from row 4 to row 2 it goes above row 2,
    // dragged down it goes below the target.
    ADragInfos->OverlayLine =
        ADestination.Y < AOrigin.Y ? TDragControlVesk::dlpTop : TDragControlVesk::dlpBottom;
    ADragInfos->HintParDefaut();
  }
}

// Carries out both directions of a drag between the lists: rows received from the destination, and
// the origin's own rows dropped outside it. DeposerSurDestination therefore handles only the
// reorder.
void TKzSkinTransfert::DeposerSurOrigine(TObject*, TDragControlVesk*, TDropTargetInfo ATargetInfo,
                                         TListCoord, TListCoord) {
  if (ATargetInfo == dtiReceiveDrop)
    TransfererSelectionVersOrigine();
  else if (ATargetInfo == dtiOuterDrop)
    TransfererSelectionVersDestination();
}

void TKzSkinTransfert::DeposerSurDestination(TObject*, TDragControlVesk*,
                                             TDropTargetInfo ATargetInfo, TListCoord AOrigin,
                                             TListCoord ADestination) {
  // Row 0 is a title, and an unchanged row is no move. The distance applies to the whole
  // selection: a drag from row 5 to row 3 gives -2, so selected rows 5 and 6 go to 3 and 4.
  if (ATargetInfo == dtiExchangePos && ADestination.Y > 0 && ADestination.Y != AOrigin.Y)
    DeplacerSelection(ADestination.Y - AOrigin.Y);
}

// --- Buttons ---

void TKzSkinTransfert::EtatBoutonsFleches(TObject*, bool& ABasEnabled, bool& AHautEnabled) {
  // Reads the first and last entries as the topmost and lowest selected rows, so the selection
  // must be ascending. The owner's handlers are asked only when the move is possible, so they can
  // withdraw a button but not enable one.
  const std::vector<uint32_t>& lignes = FListeDestination->GetLignesSelectionnees();
  AHautEnabled = !lignes.empty() && lignes.front() != 1;
  if (AHautEnabled && SurAutoriserBoutonHaut) SurAutoriserBoutonHaut(this, AHautEnabled);
  ABasEnabled = !lignes.empty() && lignes.back() < uint32_t(FElementsDestination.Nombre);
  if (ABasEnabled && SurAutoriserBoutonBas) SurAutoriserBoutonBas(this, ABasEnabled);
}

void TKzSkinTransfert::BoutonFlecheClick(TObject*, intptr_t ATag) {
  // The tag is the signed number of rows to move, negative for up and positive for down.
  DeplacerSelection(static_cast<int32_t>(ATag));
}

void TKzSkinTransfert::BoutonClick(TObject* ASender) {
  if (ASender == FBoutonSelectionVersDestination)
    TransfererSelectionVersDestination();
  else if (ASender == FBoutonSelectionVersOrigine)
    TransfererSelectionVersOrigine();
  else if (ASender == FBoutonToutVersDestination)
    TransfererToutVersDestination();
  else if (ASender == FBoutonToutVersOrigine)
    TransfererToutVersOrigine();
}
