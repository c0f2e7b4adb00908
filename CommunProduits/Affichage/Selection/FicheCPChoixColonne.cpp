/*
 * Lets the user choose which columns a list displays, in what order, and how many of them are
 * cumulated. Descriptors are kept by name; FOrdreAffichage holds the display order, and FNoms the
 * order sorted by label, whose positions plus one are the element numbers exchanged with the
 * two-sided transfer panel. The panel's events ask the rule methods whether a passage or a move is
 * allowed, then carry the change into visibility, display order and cumulated columns.
 * Super-columns must be defined after creation and before Initialiser, which loads the
 * descriptors, builds the panel and then applies the number of cumuls. The description registered
 * at the end creates the controls that the other methods reach through the form's fields.
 */
#include "CommunProduits/Affichage/Selection/FicheCPChoixColonne.h"

#include <algorithm>
#include <unordered_set>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/PanneauxSkinnes.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Selection/InfoColChoixColonne.h"
#include "CommunProduits/Affichage/Widgets/AjustementGridPanel.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

namespace {

bool ContientNom(const std::vector<String>& ANoms, StringView ANom) {
  return std::find(ANoms.begin(), ANoms.end(), ANom) != ANoms.end();
}

// Gives -1 when the name is absent; ElementDe relies on that value to turn an unknown name into
// element 0.
int32_t PositionNom(const std::vector<String>& ANoms, StringView ANom) {
  const auto it = std::find(ANoms.begin(), ANoms.end(), ANom);
  return it == ANoms.end() ? -1 : static_cast<int32_t>(it - ANoms.begin());
}

// The destination may not count as sorted after moves: never searched by halving.
bool ListeContient(const TypeListe<uint32_t>& AListe, uint32_t AElement) {
  return std::find(AListe.begin(), AListe.end(), AElement) != AListe.end();
}

int32_t PositionDans(const TypeListe<uint32_t>& AListe, uint32_t AElement) {
  const auto it = std::find(AListe.begin(), AListe.end(), AElement);
  return it == AListe.end() ? -1 : static_cast<int32_t>(it - AListe.begin());
}

}  // namespace

TFicheCPChoixColonne::TFicheCPChoixColonne(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {}

// Makes the form destroy itself when its last reference goes. The free notification lets
// Notification clear PopupParent if AFiche dies first, so that no dangling parent is kept.
void TFicheCPChoixColonne::LibererALaDerniereReference(TCustomForm* AFiche) {
  FLibererALaDerniereReference = true;
  PopupParent = AFiche;
  if (AFiche) AFiche->FreeNotification(this);
}

int32_t TFicheCPChoixColonne::_Release() {
  const int32_t compteur = TImplemente::_Release();
  // Destroying the form can release references to it again: the csDestroying test prevents a
  // second destruction. The count is held in a local because the object may be gone by the time it
  // is returned.
  if (compteur == 0 && FLibererALaDerniereReference && !(GetComponentState() & csDestroying))
    Detruire(this);
  return compteur;
}

void TFicheCPChoixColonne::Notification(TComponent* AComponent, TOperation AOperation) {
  TImplemente::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == PopupParent) PopupParent = nullptr;
}

// Puts the form in its empty state and sets its texts. The super-columns are reset here too, so
// DefinirSurcolonnes has an effect only when called after creation.
void TFicheCPChoixColonne::DoCreate() {
  TImplemente::DoCreate();
  FNoms.clear();
  FOrdreAffichage.clear();
  FColonnesCumulees.clear();
  FDescripteurs.clear();
  FNombreCumuls = 0;
  FAvecZeroCumul = true;
  GB_DefinitionCumul->SetCaption(u"Définition des cumuls");
  LabelNombreCumuls->SetCaption(u"Nombre de rubriques à cumuler :");
  BtnFermer->SetCaption(u"Valider");
  BtnAnnuler->SetCaption(u"Annuler");
  BtnLargeursParDefaut->SetCaption(u"Largeur par défaut des colonnes");
  // Stays hidden until AfficherBoutonLargeursParDefaut gives it a click handler.
  BtnLargeursParDefaut->SetVisible(false);
  HTMLViewerDefinitionCumuls->Document().Reglages().DocMargin = 0;
  // The Sigma image is markup and goes in as it is, whereas the sentence is plain text and is
  // escaped before it joins the HTML.
  HTMLViewerDefinitionCumuls->SetHtml(Format(
      u"<div style=\"text-overflow:clip;\"> %s %s </div>",
      {GetBaliseImgDepuisCache(u"Sigma", TRect{}, u"", u""),
       EchapperHtml(u": seules les colonnes marquées de ce symbole sont cumulables, leur ordre "
                    u"détermine leur niveau de cumul.")}));
  FCumulsLibres = false;
  FAvecSurcolonnes = false;
  FSurcolonnes.clear();
}

void TFicheCPChoixColonne::SurAffichage() {
  TImplemente::SurAffichage();
  // The footer controls are all aligned on the same side, so their order is set explicitly at
  // display.
  TControl* pied[] = {BtnFermer, BtnAnnuler, BtnLargeursParDefaut, BtnFicheAide};
  EmpilerControlesAlignes(pied);
}

// --- Loading

void TFicheCPChoixColonne::Initialiser(const std::vector<TypeDescriptifColonne>& ADescripteurs,
                                       int32_t ANombreCumulsProposes, StringView ATitre,
                                       bool AAvecZeroCumul, int32_t ANombreCumuls,
                                       int32_t ANombreCumulsMax, bool ADeuxColonnes) {
  // The cumul settings come first because the combo, the panel and the cumulated columns are all
  // computed from them.
  FAvecZeroCumul = AAvecZeroCumul;
  FNombreCumuls = ANombreCumuls;
  FNombreCumulsMax = ANombreCumulsMax;
  // A maximum of 0 means no cumul at all: the group is hidden and the requested number is dropped.
  if (FNombreCumulsMax != 0) {
    // Without a zero choice, the smallest number the combo can show is 1.
    if (FNombreCumuls == 0 && !FAvecZeroCumul) FNombreCumuls = 1;
    RemplirNombresCumuls(ANombreCumulsProposes);
    CBNombresCumuls->SetLeft(LabelNombreCumuls->GetLeft() + LabelNombreCumuls->GetWidth() +
                             LabelNombreCumuls->GetMargins().Left);
  } else {
    GB_DefinitionCumul->SetVisible(false);
    FNombreCumuls = 0;
  }
  // Loading fills FDescripteurs and FOrdreAffichage, which the sort below and ConstruireAffichage
  // both read. Names already loaded raise an error, so Vider must come before a second load.
  ChargerDescripteurs(ADescripteurs);
  FDeuxColonnes = ADeuxColonnes;
  // The display order names every key once: the sort starts from a fixed order, so that equal
  // labels keep the order the caller gave.
  FNoms = FOrdreAffichage;
  // Element numbers are positions in FNoms plus one. Once the panel has received its elements,
  // sorting or changing FNoms again would make them designate other columns.
  std::stable_sort(FNoms.begin(), FNoms.end(), [this](const String& A, const String& B) {
    int resultat = 0;
    ComparerChainesSansCasse(FDescripteurs.at(A).LibelleLong, FDescripteurs.at(B).LibelleLong,
                             resultat);
    return resultat < 0;
  });
  ConstruireAffichage();
  AppelerSurModification();
  // Comes after ConstruireAffichage because PeutCumuler looks at the columns on the displayed
  // side. A refusal leaves the number and the cumulated columns as they were.
  SetNombreCumuls(FNombreCumuls);
  SetCaption(ATitre);
  DefinirCleAide(FSaufOrdre ? u"MFichePersoListeSaufOrdre" : u"MFichePersonnaliserLaListe",
                 BtnFicheAide);
}

// Offers the numbers from 0 or 1 up to the smallest of ANombre, 8 and FNombreCumulsMax; an ANombre
// outside 1 to 8 counts as 8. With no zero choice, ANombre 5 and a maximum of 3, the items are 1,
// 2 and 3.
void TFicheCPChoixColonne::RemplirNombresCumuls(int32_t ANombre) {
  if (ANombre <= 0 || ANombre > 8) ANombre = 8;
  TStrings& items = *CBNombresCumuls->GetItems();
  for (int32_t i = FAvecZeroCumul ? 0 : 1; i <= ANombre; ++i)
    if (i < 9 && i < FNombreCumulsMax + 1) items.Add(Format(u"%d", {i}));
  CBNombresCumuls->SetItemIndex(PositionComboCumuls());
}

// The inverse of the computation in CBNombresCumulsChange. Without a zero choice the first item is
// 1, so 2 cumuls are at index 1; with it, 2 cumuls are at index 2. Zero or less is returned
// unchanged, which avoids going down to -1 from 0.
int32_t TFicheCPChoixColonne::PositionComboCumuls() const {
  return FNombreCumuls <= 0 || FAvecZeroCumul ? FNombreCumuls : FNombreCumuls - 1;
}

void TFicheCPChoixColonne::ChargerDescripteurs(
    const std::vector<TypeDescriptifColonne>& ADescripteurs) {
  // Columns sharing a positive IndexSurcolonne become a single entry, placed where the first of
  // them appears. For A (index 0), B (1), C (1) and D (0), the order holds A, the super-column of
  // index 1, then D: three entries for four descriptors. With FAvecSurcolonnes off, each named
  // column stands alone.
  std::vector<int32_t> indexSurcolonnes;
  int32_t fixes = 0;
  const auto ajouter = [this](const TypeDescriptifColonne& ADescripteur) {
    // The name is the key of the whole form, so two columns with the same name cannot be told
    // apart and the load stops with an exception.
    if (!FDescripteurs.emplace(ADescripteur.Nom, ADescripteur).second)
      throw EListError(u"Doublons non autorisés");
  };
  for (const TypeDescriptifColonne& d : ADescripteurs) {
    // A column without a name could not be found again by any lookup, so it is left out.
    if (d.Nom.empty()) continue;
    if (!FAvecSurcolonnes || d.IndexSurcolonne <= 0) {
      ajouter(d);
      FOrdreAffichage.push_back(d.Nom);
      if (d.Fixe) ++fixes;
      continue;
    }
    const int32_t k = d.IndexSurcolonne;
    const auto existante = FSurcolonnes.find(k);
    if (existante == FSurcolonnes.end()) {
      // No super-column was supplied for this index: one is made from its first sub-column, taking
      // that column's short label, and marked as generated so that the next ones join it.
      TypeDescriptifColonne surcolonne = TypeDescriptifColonne::CreateSurcol(d.LibelleCourt, d);
      surcolonne.EstAutogen = true;
      FOrdreAffichage.push_back(surcolonne.Nom);
      FSurcolonnes.emplace(k, std::move(surcolonne));
    } else if (existante->second.EstAutogen) {
      // The key stays "Surcol_<index>", the one every lookup asks: only the labels join.
      const String nom = existante->second.Nom;
      existante->second.AjouterSouscolonne(d);
      existante->second.Nom = nom;
    } else if (!ContientNom(FOrdreAffichage, existante->second.Nom)) {
      FOrdreAffichage.push_back(existante->second.Nom);
    }
    // Each index is noted once, since the descriptors of the super-columns are added only after
    // all their sub-columns have joined.
    if (std::find(indexSurcolonnes.begin(), indexSurcolonnes.end(), k) == indexSurcolonnes.end())
      indexSurcolonnes.push_back(k);
  }
  std::sort(indexSurcolonnes.begin(), indexSurcolonnes.end());
  // FDescripteurs receives copies: a sub-column joined to FSurcolonnes after this loop would not
  // appear in them.
  for (const int32_t k : indexSurcolonnes) {
    const TypeDescriptifColonne& surcolonne = FSurcolonnes.at(k);
    ajouter(surcolonne);
    if (surcolonne.Fixe) ++fixes;
  }
  // When every entry is fixed there is nothing to reorder: DeplacerColonne then ignores moves and
  // the help page differs. This is also true of an empty load, 0 being equal to 0.
  FSaufOrdre = fixes == static_cast<int32_t>(FDescripteurs.size());
}

void TFicheCPChoixColonne::Vider() {
  FDescripteurs.clear();
  FOrdreAffichage.clear();
  if (FTransfert)
    FTransfert->SetOnMoveItem(TTriEvent(this, &TFicheCPChoixColonne::DeplacerColonne));
  FSaufOrdre = false;
}

void TFicheCPChoixColonne::DefinirSurcolonnes(const TSurcolonnes& ASurcolonnes,
                                              bool AAvecSurcolonnes) {
  // ChargerDescripteurs reads both values, so they must be set before Initialiser.
  FSurcolonnes = ASurcolonnes;
  FAvecSurcolonnes = AAvecSurcolonnes;
}

// --- Display

TKzSkinTransfert* TFicheCPChoixColonne::GetPanneauTransfert() const {
  return FTransfert ? FTransfert->GetControle() : nullptr;
}

// Element numbers start at 1, and an unknown name gives -1 + 1 = 0. Zero therefore means no
// column, and NomDe refuses it.
uint32_t TFicheCPChoixColonne::ElementDe(StringView ANom) const {
  return static_cast<uint32_t>(PositionNom(FNoms, ANom) + 1);
}

// The inverse of ElementDe. The range test precedes the subtraction because element 0 would
// otherwise wrap to a huge index.
const String& TFicheCPChoixColonne::NomDe(uint32_t AElement) const {
  if (AElement == 0 || AElement > FNoms.size()) throw ERangeError(KMessageEtendue);
  return FNoms[AElement - 1];
}

// Returns the stored descriptor itself, not a copy, and throws on an unknown name: callers pass
// names taken from FNoms or FOrdreAffichage.
TypeDescriptifColonne& TFicheCPChoixColonne::Descripteur(const String& ANom) {
  const auto it = FDescripteurs.find(ANom);
  if (it == FDescripteurs.end()) throw EListError(u"Élément non trouvé");
  return it->second;
}

bool TFicheCPChoixColonne::EstVisible(const String& ANom) { return Descripteur(ANom).Visible; }

bool TFicheCPChoixColonne::EstCumulee(const String& ANom) const {
  return ContientNom(FColonnesCumulees, ANom);
}

// The panel is created once and then refilled, so this can run again on the same form. The zones
// receive their columns before the elements are added, and the handlers are in place by then.
void TFicheCPChoixColonne::ConstruireAffichage() {
  if (!FTransfert) {
    auto* panneau = CreerComposant<TKzSkinTransfert>(this);
    FTransfert = panneau;
    panneau->ToutSelectionnerSurToutTransferer = true;
  }
  FTransfert->Vider();
  AjouterColonnesZone(u"Colonnes affichées", TypeListeSelection::Destination);
  AjouterColonnesZone(u"Colonnes cachées", TypeListeSelection::Origine);
  FTransfert->GrouperTitresColonnes();
  TKzSkinTransfert* panneau = FTransfert->GetControle();
  panneau->SetAlignWithMargins(true);
  panneau->SetAlign(alClient);
  panneau->SetParent(this);
  panneau->SetTabOrder(1);
  FTransfert->SetLibellesBoutonsTout(u"Toutes", u"Aucune");
  FTransfert->SetOnListeChange(TNotifyEvent(this, &TFicheCPChoixColonne::SurListeModifiee));
  FTransfert->SetSurRequetePassage(TRequetePassage(this, &TFicheCPChoixColonne::SurRequetePassage));
  FTransfert->SetSurRequeteTransfert(
      TRequeteTransfert(this, &TFicheCPChoixColonne::SurRequeteTransfert));
  FTransfert->SetOnAcceptMove(TTriAcceptEvent(this, &TFicheCPChoixColonne::SurAcceptMove));
  FTransfert->SetSurInfoDragDestination(
      TChaineEvent(this, &TFicheCPChoixColonne::SurInfoDragDestination));
  FTransfert->SetSurInfoDragOrigine(TChaineEvent(this, &TFicheCPChoixColonne::SurInfoDragOrigine));
  FTransfert->SetSurPassageVersOrigine(
      TPassageEvent(this, &TFicheCPChoixColonne::SurPassageVersOrigine));
  FTransfert->SetSurPassageVersDestination(
      TPassageEvent(this, &TFicheCPChoixColonne::SurPassageVersDestination));
  FTransfert->SetSurAutoriserBoutonHaut(
      TRequeteAutoriser(this, &TFicheCPChoixColonne::SurAutoriserBoutonHaut));
  FTransfert->SetSurAutoriserBoutonBas(
      TRequeteAutoriser(this, &TFicheCPChoixColonne::SurAutoriserBoutonBas));
  FTransfert->SetOnMoveItem(TTriEvent(this, &TFicheCPChoixColonne::DeplacerColonne));
  panneau->ViderHints();
  for (const String& nom : FOrdreAffichage) {
    const uint32_t element = ElementDe(nom);
    const TypeDescriptifColonne& d = Descripteur(nom);
    // A column fixed at the right goes to the displayed side even if its descriptor says it is not
    // visible; AccepterPassage then keeps it there.
    FTransfert->AjouterElement(element, d.Visible || d.FixedRight, false);
    panneau->AjouterHint(element, d.Hint.empty() ? d.LibelleLong : d.Hint);
  }
  // The cumulated columns are computed before the refresh, so that the panel is redrawn with the
  // current levels.
  CalculerColonnesCumulees();
  FTransfert->Actualiser();
}

// Both layouts fill the same width: 50 + 130 with two columns, 180 with one.
void TFicheCPChoixColonne::AjouterColonnesZone(StringView ATitre, TypeListeSelection AZone) {
  const bool versDestination = AZone == TypeListeSelection::Destination;
  if (FDeuxColonnes)
    FTransfert->AjouterColonne(versDestination,
                               new TInfoColonneChoixColonne(this, AZone, u"1", ATitre, 50));
  FTransfert->AjouterColonne(
      versDestination,
      new TInfoColonneChoixColonne(this, AZone, u"2", ATitre, FDeuxColonnes ? 130 : 180));
}

// --- Cumuls

void TFicheCPChoixColonne::CalculerColonnesCumulees() {
  // Rebuilds the cumulated columns from the display order, skipping hidden ones. By position, they
  // are the leading displayed columns, and the first that cannot be cumulated ends them. With free
  // cumuls, the columns flagged Cumulee come first, then other cumulable ones fill the remaining
  // levels: for A, B and C all cumulable, C flagged and 2 cumuls, the result is C then A.
  FColonnesCumulees.clear();
  const auto complet = [this] {
    return static_cast<int32_t>(FColonnesCumulees.size()) >= FNombreCumuls;
  };
  for (const String& nom : FOrdreAffichage) {
    if (complet()) break;
    const TypeDescriptifColonne& d = Descripteur(nom);
    if (!d.Visible) continue;
    if (FCumulsLibres) {
      if (d.Cumulee) FColonnesCumulees.push_back(nom);
    } else if (d.Cumulable) {
      FColonnesCumulees.push_back(nom);
    } else {
      // A column that cannot be cumulated ends the levels by position.
      FNombreCumuls = static_cast<int32_t>(FColonnesCumulees.size());
      // The combo must follow the lowered number. With 3 cumuls asked and the displayed order A, B
      // cumulable then C not, the list is A and B and the number becomes 2.
      CBNombresCumuls->SetItemIndex(PositionComboCumuls());
      break;
    }
  }
  // By position the work is done; only free cumuls need the second pass, in which EstCumulee
  // prevents taking a flagged column twice.
  if (!FCumulsLibres) return;
  for (const String& nom : FOrdreAffichage) {
    if (complet()) break;
    const TypeDescriptifColonne& d = Descripteur(nom);
    if (d.Visible && d.Cumulable && !EstCumulee(nom)) FColonnesCumulees.push_back(nom);
  }
}

// Tells whether the displayed columns allow ANombre levels. By position, the first ANombre of them
// must all be cumulable; with free cumuls, it is enough that ANombre of them are, wherever they
// stand. An empty displayed side refuses every number, even 0.
bool TFicheCPChoixColonne::PeutCumuler(int32_t ANombre) {
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  if (affichees.Nombre == 0) return false;
  if (!FCumulsLibres) {
    if (affichees.Nombre < ANombre) return false;
    for (int32_t i = 0; i < ANombre; ++i)
      if (!Descripteur(NomDe(affichees.GetItem(i))).Cumulable) return false;
    return true;
  }
  if (ANombre > affichees.Nombre) return false;
  int32_t cumulables = 0;
  for (const uint32_t element : affichees) {
    if (cumulables >= ANombre) break;
    if (Descripteur(NomDe(element)).Cumulable) ++cumulables;
  }
  return cumulables >= ANombre;
}

// Changes nothing when it returns false, which lets CBNombresCumulsChange restore the combo from
// the old number.
bool TFicheCPChoixColonne::SetNombreCumuls(int32_t ANombre) {
  if (!PeutCumuler(ANombre)) return false;
  FNombreCumuls = ANombre;
  CalculerColonnesCumulees();
  FTransfert->Actualiser();
  return true;
}

void TFicheCPChoixColonne::CBNombresCumulsChange(TObject*) {
  // Without a zero choice, index 0 stands for 1 cumul, hence the added 1.
  const int32_t nombre = CBNombresCumuls->GetItemIndex() + (FAvecZeroCumul ? 0 : 1);
  if (SetNombreCumuls(nombre)) return;
  // The combo already shows the refused number: it is put back before the message, so that it
  // agrees with FNombreCumuls while the user reads.
  CBNombresCumuls->SetItemIndex(PositionComboCumuls());
  InformationSimple(u"Seules les colonnes marquées de (Σ) peuvent être cumulables",
                    u"Modification impossible");
}

// --- Rules

bool TFicheCPChoixColonne::AccepterPassage(uint32_t AElement, TypeRequete ATypeRequete) {
  const String& nom = NomDe(AElement);
  const TypeDescriptifColonne& d = Descripteur(nom);
  // These columns never change sides, whatever the cumuls.
  if (d.ToujoursVisible || d.FixedRight) return false;
  // Leaving does not disturb the levels when the column holds none. Hidden columns also pass here,
  // since CalculerColonnesCumulees takes only visible ones.
  if (FNombreCumuls == 0 || !EstCumulee(nom)) return true;
  // A cumulated column leaves only when a displayed cumulable column, not selected, can take its
  // level: the columns after it are scanned up to the first one that cannot.
  std::vector<String> selection;
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  // Selected lines count from 1 while the list of elements counts from 0. The whole selection
  // matters because its columns leave together, so none of them can replace another.
  for (const uint32_t ligne : FTransfert->GetLignesSelectionneesDestination())
    selection.push_back(NomDe(affichees.GetItem(static_cast<int32_t>(ligne) - 1)));
  const auto selectionnee = [&](const String& ANom) { return ContientNom(selection, ANom); };
  const auto total = static_cast<int32_t>(FOrdreAffichage.size());
  int32_t i = PositionNom(FOrdreAffichage, nom);
  // cumulees counts this column and the cumulated ones after it; remplacantes counts the
  // unselected cumulable ones after it, cumulated or not, because each may move up one level. With
  // A and B cumulated, C cumulable and only A leaving, both reach 2: B takes the level of A, and C
  // that of B.
  int32_t cumulees = 1;
  int32_t remplacantes = 0;
  String derniere;
  for (;;) {
    if (!derniere.empty() && EstVisible(derniere) && !EstCumulee(derniere) &&
        !selectionnee(derniere) && remplacantes >= cumulees)
      break;
    if (i + 1 >= total) break;
    derniere = FOrdreAffichage[i + 1];
    const TypeDescriptifColonne& c = Descripteur(derniere);
    if (c.Visible && EstCumulee(derniere)) ++cumulees;
    if (c.Visible && c.Cumulable && !selectionnee(derniere)) ++remplacantes;
    // A displayed column that cannot be cumulated stops the scan and stays in derniere, which
    // makes the test after the loop refuse. With A cumulated and B next but not cumulable, A
    // cannot leave. Hidden columns are passed over.
    if (c.Visible && !c.Cumulable) break;
    ++i;
  }
  // derniere is still empty when the column is the last in the display order: nothing follows that
  // could take its level.
  if (derniere.empty() || !Descripteur(derniere).Cumulable) return false;
  // A cumulable derniere before the end of the order means that the loop stopped on a valid
  // replacement.
  if (i + 1 < static_cast<int32_t>(FDescripteurs.size())) return true;
  const bool tout =
      ATypeRequete == TypeRequete::ToutVersOrig || ATypeRequete == TypeRequete::ToutVersDest;
  // At the end of the order the loop may have stopped for lack of columns, so the last one is
  // checked again. When everything is transferred at once, its being selected does not count
  // against it.
  return cumulees >= remplacantes && EstVisible(derniere) && !EstCumulee(derniere) &&
         (tout || !selectionnee(derniere));
}

bool TFicheCPChoixColonne::AccepterDeplacement(int32_t AOldPos, int32_t ANewPos) {
  if (FCumulsLibres) return true;
  const int32_t delta = ANewPos - AOldPos;
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  const int32_t nombre = affichees.Nombre;
  const auto colonne = [&](int32_t AIndex) -> const String& {
    return NomDe(affichees.GetItem(AIndex));
  };
  for (const uint32_t selectionnee : FTransfert->GetLignesSelectionneesDestination()) {
    const auto ligne = static_cast<int32_t>(selectionnee);
    const int32_t cible = ligne + delta - 1;
    if (ligne <= 0 || ligne > nombre) return false;
    const String& nomDeplace = colonne(ligne - 1);
    const TypeDescriptifColonne& deplacee = Descripteur(nomDeplace);
    if (deplacee.Fixe || deplacee.FixedRight) return false;
    if (cible < 0 || cible >= nombre) return false;
    if (ANewPos == AOldPos) continue;
    const String& nomCible = colonne(cible);
    const TypeDescriptifColonne& remplacee = Descripteur(nomCible);
    // A fixed column must not be pushed away by another, any more than it may be moved itself.
    if (remplacee.Fixe || remplacee.FixedRight) return false;
    // Without a zero choice at least one level must remain, so a column that cannot be cumulated
    // may not take the place of a cumulated one.
    if (!FAvecZeroCumul && !deplacee.Cumulable && EstCumulee(nomCible)) return false;
    // A cumulated column leaving the zone: the first column after it takes its level.
    if (FNombreCumuls >= 1 && ANewPos > FNombreCumuls && EstCumulee(nomDeplace) &&
        FNombreCumuls < nombre && !Descripteur(colonne(FNombreCumuls)).Cumulable)
      return false;
  }
  return true;
}

// --- The panel's events

void TFicheCPChoixColonne::SurListeModifiee(TObject*) {
  // The levels are recomputed before the notification, because the decorator receives
  // FNombreCumuls, which this computation may lower.
  CalculerColonnesCumulees();
  AppelerSurModification();
}

void TFicheCPChoixColonne::SurRequetePassage(TObject*, uint32_t AElement, TypeRequete ATypeRequete,
                                             bool& AResultat) {
  AResultat = AccepterPassage(AElement, ATypeRequete);
}

void TFicheCPChoixColonne::SurRequeteTransfert(TObject*, uint32_t, uint32_t, bool& AResultat) {
  // Every exchange is accepted here; the refusals are made element by element in
  // SurRequetePassage.
  AResultat = true;
}

void TFicheCPChoixColonne::SurAcceptMove(TObject*, int32_t AOldPos, int32_t ANewPos,
                                         bool& AResultat) {
  AResultat = AccepterDeplacement(AOldPos, ANewPos);
}

void TFicheCPChoixColonne::SurAutoriserBoutonHaut(TObject*, bool& AResultat) {
  const TypeEnsemble<uint32_t> lignes = FTransfert->GetLignesSelectionneesDestination();
  if (lignes.Nombre == 0) {
    AResultat = false;
    return;
  }
  const auto ligne = static_cast<int32_t>(lignes.GetItem(0));
  AResultat = AccepterDeplacement(ligne, ligne - 1);
}

void TFicheCPChoixColonne::SurAutoriserBoutonBas(TObject*, bool& AResultat) {
  const TypeEnsemble<uint32_t> lignes = FTransfert->GetLignesSelectionneesDestination();
  if (lignes.Nombre == 0) {
    AResultat = false;
    return;
  }
  const auto ligne = static_cast<int32_t>(lignes.GetItem(0));
  // By position, the last line aims at an index equal to the number of columns and is refused,
  // which disables the button at the bottom.
  AResultat = AccepterDeplacement(ligne, ligne + 1);
}

void TFicheCPChoixColonne::DeplacerColonne(TObject*, uint32_t ANouvelElementInf,
                                           uint32_t ANouvelElementSup) {
  if (FSaufOrdre) return;
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  // ANouvelElementInf is the column that moves and ANouvelElementSup the one whose place it takes.
  // An element absent from the displayed side gives -1, and the move is ignored.
  const int32_t de = PositionDans(affichees, ANouvelElementInf);
  const int32_t vers = PositionDans(affichees, ANouvelElementSup);
  if (de < 0 || vers < 0 || !AccepterDeplacement(de, vers)) return;
  FTransfert->DeplacerElementDestination(de, vers);
  // The panel's list and FOrdreAffichage must change together: the results and the cumulated
  // columns are read from the latter, which also holds the hidden columns.
  DeplacerDansOrdreAffichage(ANouvelElementInf, ANouvelElementSup);
  if (Descripteur(NomDe(ANouvelElementSup)).Cumulable) CalculerColonnesCumulees();
}

void TFicheCPChoixColonne::DeplacerDansOrdreAffichage(uint32_t AElementInf, uint32_t AElementSup) {
  const int32_t de = PositionNom(FOrdreAffichage, NomDe(AElementInf));
  const int32_t vers = PositionNom(FOrdreAffichage, NomDe(AElementSup));
  if (de >= 0 && vers >= 0 && de != vers) {
    String nom = std::move(FOrdreAffichage[de]);
    FOrdreAffichage.erase(FOrdreAffichage.begin() + de);
    // Inserting at vers after the removal gives the column exactly the target's former index, in
    // both directions. In A B C D, moving A onto C gives B C A D; moving D onto B gives A D B C.
    FOrdreAffichage.insert(FOrdreAffichage.begin() + vers, std::move(nom));
  }
  AppelerSurModification();
}

void TFicheCPChoixColonne::SurPassageVersOrigine(TObject*, std::span<const uint32_t> AElements) {
  MettreAJourVisibilite(AElements);
}

void TFicheCPChoixColonne::SurPassageVersDestination(TObject*,
                                                     std::span<const uint32_t> AElements) {
  MettreAJourVisibilite(AElements);
  // Visibility is updated first, then the shown columns go back to their place. Hiding needs no
  // such sort, since the remaining columns keep their order.
  TrierDestinationParOrdreAffichage();
}

void TFicheCPChoixColonne::MettreAJourVisibilite(std::span<const uint32_t> AElements) {
  // Visibility is read from the displayed side itself, not deduced from the direction of the
  // passage, so both events can share this method. Unknown elements are skipped instead of raising
  // the exception of NomDe.
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  for (const uint32_t element : AElements) {
    if (element == 0 || element > FNoms.size()) continue;
    const auto it = FDescripteurs.find(FNoms[element - 1]);
    if (it != FDescripteurs.end()) it->second.Visible = ListeContient(affichees, element);
  }
}

// A column shown again comes back to its former place: the displayed side follows the display
// order. Done by moves, each placing the next element, since the panel's comparer carries no
// state.
void TFicheCPChoixColonne::TrierDestinationParOrdreAffichage() {
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  std::vector<uint32_t> courant(affichees.begin(), affichees.end());
  // Indexed by element, which starts at 1, hence the extra slot. An element without a position
  // keeps -1 and sorts to the front.
  std::vector<int32_t> positions(FNoms.size() + 1, -1);
  for (size_t i = 0; i < FOrdreAffichage.size(); ++i)
    if (const uint32_t element = ElementDe(FOrdreAffichage[i]); element > 0)
      positions[element] = static_cast<int32_t>(i);
  std::vector<uint32_t> voulu = courant;
  std::stable_sort(voulu.begin(), voulu.end(), [&](uint32_t A, uint32_t B) {
    int resultat = 0;
    ComparerEntiers(A < positions.size() ? positions[A] : -1,
                    B < positions.size() ? positions[B] : -1, resultat);
    return resultat < 0;
  });
  for (size_t i = 0; i < voulu.size(); ++i) {
    // The places before i are already right, so the search starts at i. It always succeeds, voulu
    // holding the same elements as courant.
    const auto it = std::find(courant.begin() + static_cast<ptrdiff_t>(i), courant.end(), voulu[i]);
    const auto de = static_cast<int32_t>(it - courant.begin());
    if (de == static_cast<int32_t>(i)) continue;
    FTransfert->DeplacerElementDestination(de, static_cast<int32_t>(i));
    // Repeats in courant the move just made in the panel, so that the next index is right. From 3
    // 1 2 towards 1 2 3, moving index 1 to 0 gives 1 3 2, then moving index 2 to 1 gives 1 2 3.
    std::rotate(courant.begin() + static_cast<ptrdiff_t>(i), it, it + 1);
  }
}

void TFicheCPChoixColonne::SurInfoDragDestination(TObject*, int32_t, int32_t ARow,
                                                  String& AResultat) {
  // ARow counts from 0 here, unlike in GetNomColonne. Outside the rows, AResultat is left
  // untouched.
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  if (ARow >= 0 && ARow < affichees.Nombre)
    AResultat = TexteInfoDrag(Descripteur(NomDe(affichees.GetItem(ARow))));
}

void TFicheCPChoixColonne::SurInfoDragOrigine(TObject*, int32_t, int32_t ARow, String& AResultat) {
  const TypeEnsemble<uint32_t> cachees = FTransfert->GetElementsOrigine();
  if (ARow >= 0 && ARow < cachees.Nombre)
    AResultat = TexteInfoDrag(Descripteur(NomDe(cachees.GetItem(ARow))));
}

// The label is plain text inside the marked HTML: escaped, so that "A > B" stays as written.
String TFicheCPChoixColonne::TexteInfoDrag(const TypeDescriptifColonne& ADescripteur) const {
  // The long label is preferred, then the short one, then the hint. A glyph takes precedence over
  // an image.
  String texte = ADescripteur.LibelleLong;
  if (texte.empty()) texte = ADescripteur.LibelleCourt;
  if (texte.empty()) texte = ADescripteur.Hint;
  if (ADescripteur.InfoPlimFont.Initialized())
    return MarquerTexteHtml(PictoVersBaliseHtml(ADescripteur.InfoPlimFont, u"", 0, u"", u"") +
                                u" " + EchapperHtml(texte),
                            0);
  if (ADescripteur.Image)
    return MarquerTexteHtml(
        PngVersBaliseImg(ADescripteur.Image, 0, TRect{}, u"", u"") + u" " + EchapperHtml(texte), 0);
  // Without a picture the text is returned unmarked and unescaped, as it is not HTML.
  return texte;
}

// --- Results

String TFicheCPChoixColonne::GetNomColonne(TypeListeSelection AZone, int32_t ARow) {
  // A row before the first would count from the end of the collections.
  if (ARow < 1 || !FTransfert) throw ERangeError(KMessageEtendue);
  // ARow counts from 1 and the collections from 0.
  if (AZone == TypeListeSelection::Destination)
    return NomDe(FTransfert->GetElementsDestination().GetItem(ARow - 1));
  return NomDe(FTransfert->GetElementsOrigine().GetItem(ARow - 1));
}

// Lists the columns of both sides in display order, true marking the displayed ones, and returns
// how many are displayed. A column found on neither side is left out; without a panel the list is
// empty.
int32_t TFicheCPChoixColonne::GetResultat(std::vector<std::pair<String, bool>>& AListe) {
  AListe.clear();
  if (!FTransfert) return 0;
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  const TypeEnsemble<uint32_t> cachees = FTransfert->GetElementsOrigine();
  int32_t nombreAffichees = 0;
  for (const String& nom : FOrdreAffichage) {
    const uint32_t element = ElementDe(nom);
    if (ListeContient(affichees, element)) {
      AListe.emplace_back(nom, true);
      ++nombreAffichees;
    } else if (cachees.Contient(element)) {
      AListe.emplace_back(nom, false);
    }
  }
  return nombreAffichees;
}

// Follows the order of the displayed side of the panel rather than FOrdreAffichage, and leaves the
// hidden columns out.
std::vector<String> TFicheCPChoixColonne::GetColonnesAffichees() {
  std::vector<String> noms;
  if (!FTransfert) return noms;
  for (const uint32_t element : FTransfert->GetElementsDestination())
    noms.push_back(NomDe(element));
  return noms;
}

// One descriptor per name: a sub-column already given by another entry is not repeated.
std::vector<TypeDescriptifColonne> TFicheCPChoixColonne::GetDescripteursResultat() {
  std::vector<TypeDescriptifColonne> resultat;
  if (!FTransfert) return resultat;
  std::unordered_set<String> noms;
  const auto ajouter = [&](TypeDescriptifColonne ADescripteur) {
    // The result tells the caller whether the column was added, so that a refused duplicate uses
    // up neither a rank nor the cumul.
    if (!noms.insert(ADescripteur.Nom).second) return false;
    resultat.push_back(std::move(ADescripteur));
    return true;
  };
  const TypeListe<uint32_t> affichees = FTransfert->GetElementsDestination();
  // The extra ranks taken so far by super-columns opened into several sub-columns. For A, a
  // super-column of b and c, then D, the ranks are A 1, b 2, c 3, and D 2 + 1 + 1 = 4.
  int32_t decalage = 0;
  for (size_t i = 0; i < FOrdreAffichage.size(); ++i) {
    const String& nom = FOrdreAffichage[i];
    const auto it = FDescripteurs.find(nom);
    if (it == FDescripteurs.end()) continue;
    const auto position = static_cast<int32_t>(i);
    const bool affichee = ListeContient(affichees, ElementDe(nom));
    // Works on a copy: rank, visibility and cumul are set in the result, not in the stored
    // descriptor.
    TypeDescriptifColonne d = it->second;
    if (!FAvecSurcolonnes || d.IndexSurcolonne < 1 || d.Souscolonnes.empty()) {
      d.Rang = position + decalage + 1;
      d.Visible = affichee;
      d.Cumulee = EstCumulee(nom);
      ajouter(std::move(d));
      continue;
    }
    // Only the first cumulable sub-column of a cumulated super-column is cumulated.
    int32_t ajoutees = 0;
    // Starts as already done when the super-column is not cumulated, so that none of its
    // sub-columns is marked.
    bool cumulFait = !EstCumulee(nom);
    for (TypeDescriptifColonne souscolonne : d.Souscolonnes) {
      souscolonne.Rang = position + decalage + ajoutees + 1;
      souscolonne.Visible = affichee;
      souscolonne.Cumulee = souscolonne.Cumulable && !cumulFait;
      // Read before the descriptor is moved into the result, after which its fields should no
      // longer be relied on.
      const bool cumulee = souscolonne.Cumulee;
      if (ajouter(std::move(souscolonne))) {
        ++ajoutees;
        cumulFait = cumulFait || cumulee;
      }
    }
    // The entry's own position already accounts for one rank, so only the sub-columns beyond the
    // first shift what follows.
    if (ajoutees > 1) decalage += ajoutees - 1;
  }
  return resultat;
}

// --- Buttons, decorator, form events

TControl* TFicheCPChoixColonne::AfficherBoutonLargeursParDefaut(const TNotifyEvent& AOnClick) {
  BtnLargeursParDefaut->SetVisible(true);
  BtnLargeursParDefaut->OnClick = AOnClick;
  return BtnLargeursParDefaut;
}

// The decorator's control becomes a child of the form and is stacked with the footer or the cumul
// group, according to its alignment. A null decorator is ignored and leaves the current one in
// place.
void TFicheCPChoixColonne::DefinirDecorateur(IPtr<IDecorateurChoixColonne> ADecorateur) {
  if (!ADecorateur) return;
  FDecorateur = std::move(ADecorateur);
  if (TControl* controle = FDecorateur->GetControle()) {
    controle->SetParent(this);
    if (controle->GetAlign() == alBottom) {
      TControl* pile[] = {PanelPiedDePage, controle};
      EmpilerControlesAlignes(pile);
    } else if (controle->GetAlign() == alTop) {
      TControl* pile[] = {GB_DefinitionCumul, controle};
      EmpilerControlesAlignes(pile);
    }
  }
  if (FDecorateur->AvecNotification())
    FSurModification = TDelegue<void()>(this, &TFicheCPChoixColonne::NotifierDecorateur);
}

// The control is detached only if this form is still its parent, so one placed elsewhere meanwhile
// is not disturbed. FSurModification stays set, but NotifierDecorateur does nothing once
// FDecorateur is null.
void TFicheCPChoixColonne::LibererDecorateur() {
  if (!FDecorateur) return;
  if (TControl* controle = FDecorateur->GetControle(); controle && controle->GetParent() == this)
    controle->SetParent(nullptr);
  FDecorateur = nullptr;
}

void TFicheCPChoixColonne::NotifierDecorateur() {
  if (FDecorateur && FDecorateur->AvecNotification())
    FDecorateur->Notifier(GetColonnesAffichees(), FNombreCumuls);
}

void TFicheCPChoixColonne::AppelerSurModification() {
  if (FSurModification) FSurModification();
}

void TFicheCPChoixColonne::KzSkinFormClose(TObject*, TCloseAction&) {
  // The column objects go with the window; the results stay readable from the collections.
  if (FTransfert) FTransfert->ViderColonnes();
}

void TFicheCPChoixColonne::KzSkinFormPostResize(TObject*) {
  TRect contenu;
  // The height of the text depends on its width, so it is measured again after each resize. The
  // order counts: the viewer first, then the grid that holds it, then the group box that takes the
  // grid's height.
  HTMLViewerDefinitionCumuls->CalculerRectContenu(contenu, HTMLViewerDefinitionCumuls->GetWidth(),
                                                  nullptr, false);
  HTMLViewerDefinitionCumuls->SetHeight(contenu.Height());
  AjusterGridPanel(PanelDefinitionCumuls);
  GB_DefinitionCumul->SetHauteurClient(PanelDefinitionCumuls->GetClientHeight());
}

// --- Description

void EnregistrerDescriptionFicheCPChoixColonne() {
  // Builds the form's controls and stores them in its fields. DoCreate, Initialiser and the events
  // use these pointers without testing them, so a control removed here must be removed there too.
  // Most texts are not set here but in DoCreate.
  EnregistrerDescription<TFicheCPChoixColonne>([](TFicheCPChoixColonne& AFiche) {
    AFiche.SetClientWidth(467);
    AFiche.SetClientHeight(424);
    AFiche.SetResizeable(true);
    AFiche.SetBorderWidth(1);
    AFiche.KeyPreview = true;
    AFiche.Position = poMainFormCenter;
    AFiche.DefaultMonitor = dmMainForm;
    AFiche.SetMaximiser(false);
    AFiche.SetCaption(u"Personnalisation des listes");
    AFiche.OnClose = TCloseEvent(&AFiche, &TFicheCPChoixColonne::KzSkinFormClose);
    AFiche.OnPostResize = TNotifyEvent(&AFiche, &TFicheCPChoixColonne::KzSkinFormPostResize);

    auto* pied = CreerComposant<TKzSkinPanel>(&AFiche);
    pied->SetName(u"PanelPiedDePage");
    pied->SetParent(&AFiche);
    pied->SetAlign(alBottom);
    pied->SetAlignWithMargins(true);
    pied->SetHeight(25);
    AFiche.PanelPiedDePage = pied;
    // The footer buttons differ only in name and width, so they share this creation.
    const auto bouton = [&](StringView ANom, int32_t ALargeur) {
      auto* b = CreerComposant<TKzButton>(&AFiche);
      b->SetName(ANom);
      b->SetParent(pied);
      b->SetAutoSize(false);
      b->SetAlign(alRight);
      b->SetWidth(ALargeur);
      return b;
    };
    AFiche.BtnAnnuler = bouton(u"BtnAnnuler", 75);
    // The Escape key acts as this button. Its mrCancel and the mrOk of BtnFermer are what tell the
    // caller whether to keep the choices.
    AFiche.BtnAnnuler->Cancel = true;
    AFiche.BtnAnnuler->ModalResult = mrCancel;
    AFiche.BtnFermer = bouton(u"BtnFermer", 71);
    AFiche.BtnFermer->ModalResult = mrOk;
    AFiche.BtnLargeursParDefaut = bouton(u"BtnLargeursParDefaut", 195);
    auto* aide = CreerComposant<TKzFlatBoutonImage>(&AFiche);
    aide->SetName(u"BtnFicheAide");
    aide->SetParent(pied);
    aide->SetAlign(alRight);
    aide->SetAlignWithMargins(true);
    aide->SetBounds(0, 0, 20, 19);
    aide->Cursor = crCurseurClic;
    AFiche.BtnFicheAide = aide;

    auto* groupe = CreerComposant<TKzGroupBox>(&AFiche);
    groupe->SetName(u"GB_DefinitionCumul");
    groupe->SetParent(&AFiche);
    groupe->SetAlign(alTop);
    groupe->SetHeight(73);
    AFiche.GB_DefinitionCumul = groupe;
    auto* grille = CreerComposant<TKzGridPanel>(&AFiche);
    grille->SetName(u"PanelDefinitionCumuls");
    grille->SetParent(groupe);
    grille->SetAlign(alTop);
    // Two columns and two rows: the explanatory text spans the first row, and the label and the
    // combo share the second. Automatic rows let the height follow the text when it wraps.
    grille->ColumnCollection = {TCellItem{}, TCellItem{}};
    grille->RowCollection.assign(2, TCellItem{});
    for (TCellItem& ligne : grille->RowCollection) ligne.SizeStyle = ssAuto;
    AFiche.PanelDefinitionCumuls = grille;
    auto* visionneuse = CreerComposant<TKzHTMLViewer>(&AFiche);
    visionneuse->SetName(u"HTMLViewerDefinitionCumuls");
    visionneuse->SetParent(grille);
    // The width of its two cells; its height is its content's (KzSkinFormPostResize).
    visionneuse->SetAlign(alClient);
    visionneuse->AutoScroll = false;
    visionneuse->RemoveScroll = true;
    visionneuse->SetEditable(false);
    visionneuse->SelectText = false;
    grille->SetControlCell(visionneuse, 0, 0, 2, 1);
    AFiche.HTMLViewerDefinitionCumuls = visionneuse;
    auto* libelle = CreerComposant<TKzLabel>(&AFiche);
    libelle->SetName(u"LabelNombreCumuls");
    libelle->SetParent(grille);
    libelle->SetAlign(alLeft);
    libelle->Layout = tlCenter;
    grille->SetControlCell(libelle, 0, 1);
    AFiche.LabelNombreCumuls = libelle;
    auto* combo = CreerComposant<TKzComboBox>(&AFiche);
    combo->SetName(u"CBNombresCumuls");
    combo->SetParent(grille);
    // A list without free typing: the number of cumuls is deduced from the item index alone, so
    // typed text would have no meaning.
    combo->SetStyle(csDropDownList);
    combo->SetAlign(alLeft);
    combo->SetWidth(60);
    combo->SetAlignWithMargins(true);
    combo->SetMargins({3, 0, 0, 0});
    combo->OnChange = TNotifyEvent(&AFiche, &TFicheCPChoixColonne::CBNombresCumulsChange);
    grille->SetControlCell(combo, 1, 1);
    AFiche.CBNombresCumuls = combo;
  });
}

void RetirerDescriptionFicheCPChoixColonne() { RetirerDescription(TFicheCPChoixColonne::Classe()); }
