/*
 * Displays the rows of the table behind a list in a separate window, where they can be sorted,
 * grouped and filtered by column. CreerFicheVisuTableAff obtains the table from the calling list's
 * interface and hands it to Ouvrir, which loads it into a TTableAffDebug and creates the columns.
 * Each article row carries FNumeroDistant, the calling list's number for it, and selection passes
 * between the two lists through that number. The column menu sets FColonneCourante, then
 * FOperateur; the handlers that follow change FTable and finish with Rafraichir, without which the
 * list would keep showing the old rows.
 */
#include "console/outils/KzXiOverview.h"

#include <algorithm>
#include <set>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

constexpr int32_t KLargeurFiche = 622;
constexpr int32_t KHauteurFiche = 458;
constexpr int32_t KLargeurMax = 900;
constexpr int32_t KHauteurMax = 700;
// Stands for "no position remembered yet" and is recognised by equality in Ouvrir.
constexpr TPoint KPositionInconnue{-65535, -65535};

// Texts of a developer's window: fixed literals.
constexpr StringView KPasDInterfaceur =
    u"La table d'affichage de cette liste n'implémente pas IInterfaceurListe";
constexpr StringView KPasDeGetCustomXi =
    u"La table d'affichage de cette liste n'implemente pas IGetCustomXi";
constexpr StringView KXiNonAssigne = u"Attention ! FXi de l'interfaceur n'est pas assigné !";
constexpr StringView KRechercher = u"Rechercher et trouver dans liste appelante";
constexpr StringView KPasVisible = u"L'article n'est pas visible dans la liste";
constexpr StringView KPasDIndex =
    u"L'interfaceur de la liste appelante ne déclare pas d'ordre d'affichage : sans lui les "
    u"numéros d'articles ne se retrouvent pas en lignes, la sélection ne suit pas les tris et "
    u"reste incertaine pendant les statistiques, l'export et la recherche, et les commandes "
    u"clavier sont imprécises.";

// Shared by all the windows: written when one is destroyed, and read by the next one that opens.
TPoint GDernierePosition = KPositionInconnue;

// Equality follows the user's locale, whereas Contient lowers case by invariant rules.
bool EgauxSansCasse(StringView A, StringView B) {
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A, B) == CSTR_EQUAL;
}

// Without case, both sides are lowered first: "Total HT" contains "total" when ACasse is false,
// but not when it is true. An empty AValeur is found in any text.
bool Contient(StringView ATexte, StringView AValeur, bool ACasse) {
  if (ACasse) return ATexte.find(AValeur) != StringView::npos;
  return MinusculesInvariantes(ATexte).find(MinusculesInvariantes(AValeur)) != String::npos;
}

}  // namespace

// The source interface is kept beside the loaded rows because the columns still query it for
// subtotal levels while painting.
TTableAffDebug::TTableAffDebug(TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur)
    : TAffichageTableXi(nullptr), FInterfaceurSource(std::move(AInterfaceur)) {
  Charger(ATable);
}

// Translates a number of the calling list into one of this table by a linear search. Group rows
// are passed over, since they stand for no article; 0 means that no row matches.
uint32_t TTableAffDebug::NumeroDeDistant(uint32_t ANumeroDistant) {
  for (uint32_t numero : GetNumerosArticles())
    if (const TypeLigneTable* ligne = Ligne(numero);
        !ligne->FEstUnPere && ligne->FNumeroDistant == ANumeroDistant)
      return numero;
  return 0;
}

// GetInfosCell uses both pointers without testing them, so a column has to be set up here before
// it is painted. AChamp is null for the Numero column, which has no field behind it.
void TInfoColonneDebug::CreateColDbg(TKzSkinListe& AListe, TTableAffDebug* AAffichageXi,
                                     StringView ALong, const TInfoChamp* AChamp) {
  FAffichageDebug = AAffichageXi;
  FListe = &AListe;
  CreateCol(AListe, AAffichageXi, -1, ALong, AChamp, nullptr, nullptr);
}

// The base class fills the cell, then the calling list's subtotal colour is laid over it. A cell
// the base refuses is refused here too.
bool TInfoColonneDebug::GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                                     TypeInfosCell& AInfosCell) {
  if (!TInfoColXi::GetInfosCell(ANumero, AState, AInfosCell)) return false;
  IInterfaceurListe* source = FAffichageDebug->GetInterfaceurSource();
  const TypeLigneTable* ligne = FAffichageDebug->Ligne(ANumero);
  TypeInfoCumul cumul;
  // The source knows the row by its own number, not by ANumero. A row at the deepest level keeps
  // its ordinary background: level 1 of 3 is coloured, 3 of 3 is not.
  if (source && ligne && source->GetInfosCumul(ligne->FNumeroDistant, cumul) &&
      cumul.FLevel != cumul.FLevelMax) {
    TVeskListe& grille = *FListe->GetListe();
    AInfosCell.SetCustomBkgColor(grille.GetProceduresPeinture().GetCouleurFondCumul(
        grille, AState, cumul.FLevel, cumul.FLevelMax));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

TXiOverview::TXiOverview(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner, CreateNew, u"Contenu de la table xi", 1) {}

void TXiOverview::AvantDestruction() {
  // The calling list keeps the window as its viewer until told that it closes.
  if (OnClose) {
    // The event is copied and cleared before the call, so it cannot fire a second time if the
    // handler leads back here. The action it returns is not read, as the window is already being
    // destroyed.
    const TCloseEvent fermeture = OnClose;
    OnClose = TCloseEvent();
    TCloseAction action = caFree;
    fermeture(this, action);
  }
  GDernierePosition = {GetLeft(), GetTop()};
  // The list displays FTable through its interface, so it must let go before the table is
  // destroyed.
  if (ListeValeurs) ListeValeurs->SetInterfaceur(nullptr);
  if (FTable) Detruire(FTable);
  FTable = nullptr;
  TImplemente::AvantDestruction();
}

TPoint TXiOverview::DernierePosition() { return GDernierePosition; }
void TXiOverview::ReinitialiserDernierePosition() { GDernierePosition = KPositionInconnue; }

void TXiOverview::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetResizeable(true);
  SetMaximiser(true);
  SetBorderWidth(1);
  SetClientWidth(KLargeurFiche);
  SetClientHeight(KHauteurFiche);
  SetConstraints({100, 100, 0, 0});
  KeyPreview = true;

  CreerComposantDans(PanelSearch, this);
  PanelSearch->SetParent(this);
  PanelSearch->SetAlign(alTop);
  PanelSearch->SetHeight(25);
  // Hidden until an operator is chosen in a column's menu.
  PanelSearch->SetVisible(false);
  CreerComposantDans(BtnCancelFilter, this);
  BtnCancelFilter->SetParent(PanelSearch);
  BtnCancelFilter->SetAlign(alRight);
  BtnCancelFilter->SetWidth(104);
  BtnCancelFilter->SetCaption(u"Annuler filtrage");
  BtnCancelFilter->OnClick = TNotifyEvent(this, &TXiOverview::BtnCancelFilterClick);
  CreerComposantDans(EdFilter, this);
  EdFilter->SetParent(PanelSearch);
  EdFilter->SetAlign(alClient);
  EdFilter->MaxResults = 8;
  EdFilter->OnItemSelected = TNotifyEvent(this, &TXiOverview::EdFilterItemSelected);

  CreerComposantDans(LBlPasDIndex, this);
  LBlPasDIndex->SetParent(this);
  LBlPasDIndex->SetAlign(alBottom);
  LBlPasDIndex->SetWordWrap(true);
  LBlPasDIndex->SetCaption(KPasDIndex);
  LBlPasDIndex->SetVisible(false);

  CreerComposantDans(ListeValeurs, this);
  ListeValeurs->SetParent(this);
  ListeValeurs->SetAlign(alClient);
  // One sort level only: ListeValeursSurTrierColonnes reads just the first.
  ListeValeurs->SetNombreTris(1);
  ListeValeurs->SurTrierColonnes =
      TTrisChangesEvent(this, &TXiOverview::ListeValeursSurTrierColonnes);

  // A single menu serves all the field columns, so OuvrirMenuColonne has to record which one it
  // was opened from.
  CreerComposantDans(PopupMenuCols, this);
  // All the operators share this handler. The chosen item is kept as FOperateur, and PasseFiltre
  // recognises it by comparing pointers with the Mnu members.
  const TNotifyEvent operateur(this, &TXiOverview::MnuOperatorClick);
  MnuGroupBy =
      PopupMenuCols->AjouterItem(u"GroupBy", TNotifyEvent(this, &TXiOverview::MnuGroupByClick));
  PopupMenuCols->AjouterItem(u"-", TNotifyEvent());
  MnuEqual = PopupMenuCols->AjouterItem(u"=", operateur);
  MnuMoreThan = PopupMenuCols->AjouterItem(u">", operateur);
  MnuMoreThanOrEqual = PopupMenuCols->AjouterItem(u">=", operateur);
  MnuNotEqual = PopupMenuCols->AjouterItem(u"<>", operateur);
  MnuLessThanOrEqual = PopupMenuCols->AjouterItem(u"<=", operateur);
  MnuLessThan = PopupMenuCols->AjouterItem(u"<", operateur);
  MnuContains = PopupMenuCols->AjouterItem(u"Contains", operateur);
  MnuNotContains = PopupMenuCols->AjouterItem(u"NOT Contains", operateur);
  MnuContainsStrict = PopupMenuCols->AjouterItem(u"Contains (Case sensitive)", operateur);
  MnuNotContainsStrict = PopupMenuCols->AjouterItem(u"NOT Contains (Case sensitive)", operateur);
}

void TXiOverview::Ouvrir(TPoint APosition, TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur,
                         IPtr<IHandlerEventFicheVisuTableAff> AHandler, TKzSkinData* ASkinData,
                         bool AAvecRecherche) {
  if (ASkinData) SetKzSkinData(ASkinData);
  // The caller's point counts only while no position is remembered; afterwards windows reopen
  // where the last one was destroyed.
  if (GDernierePosition == KPositionInconnue) GDernierePosition = APosition;
  DefinirRectangleAffichage(
      Bounds(GDernierePosition.X, GDernierePosition.Y, GetWidth(), GetHeight()));

  // Worked out before AInterfaceur is moved into the table, after which it can no longer be
  // tested.
  const bool avecOrdre = AInterfaceur && AInterfaceur->GetOrdreAffichage() != nullptr;
  FTable = Creer<TTableAffDebug>(ATable, std::move(AInterfaceur));
  ListeValeurs->SetInterfaceur(IPtr<IInterfaceurListe>(FTable));
  ListeValeurs->SetAvecBouton(bVisuTableAff, false);
  ListeValeurs->GetLibelleExtraction()->SetCaption(
      DepuisLatin1(std::to_string(ATable->NombreArticles())));
  LBlPasDIndex->SetVisible(!avecOrdre);

  ListeValeurs->ViderColonnes();
  // This column has no field and gets no title menu, so it can be sorted but neither grouped nor
  // filtered.
  auto* numero = new TInfoColonneDebug;
  numero->CreateColDbg(*ListeValeurs, FTable, u"Numero", nullptr);
  const std::vector<String> noms = NomsChampsTable(ATable);
  // Starts at 1, so the first name gets no column; a name for which the table has no field
  // information is skipped as well.
  for (size_t p = 1; p < noms.size(); ++p) {
    const TInfoChamp* champ = ATable->InfosChamps()->GetInfoChamp(noms[p]);
    if (!champ) continue;
    auto* colonne = new TInfoColonneDebug;
    colonne->CreateColDbg(*ListeValeurs, FTable, noms[p], champ);
    colonne->DeclarerBtnTitrePopup(PopupMenuCols, u"",
                                   TNotifyEvent(this, &TXiOverview::OuvrirMenuColonne));
  }
  // Chosen before Rafraichir, so that the list names its sort column from the first display.
  ListeValeurs->SetNomColonneTri(1, numero->Nom);
  Rafraichir();
  // Titles hold two lines: the field's name and its type.
  TVeskListe& grille = *ListeValeurs->GetListe();
  grille.SetRowHeights(0, 2 * grille.GetRowHeights(0));

  // With the search, the window is not modal, because the calling list must stay usable to show
  // the article found. Without it, Ouvrir returns only once the window has closed, and the handler
  // is not kept.
  if (AAvecRecherche) {
    FMenuRecherche = ListeValeurs->GetPopupMenu()->AjouterItem(
        KRechercher, TNotifyEvent(this, &TXiOverview::MenuItemListeOrigineClick), 0);
    ListeValeurs->GetPopupMenu()->OnInitBeforePopup =
        TNotifyEvent(this, &TXiOverview::ListeValeursInitBeforePopup);
    FHandler = std::move(AHandler);
    Show();
  } else {
    ShowModal();
  }
}

void TXiOverview::SurAffichage() {
  TKzSkinForm::SurAffichage();
  AjusterTaille();
}

void TXiOverview::DoPostResize() {
  TImplemente::DoPostResize();
  // A resize can arrive while InitialiserFiche is still setting sizes, before the list exists.
  if (ListeValeurs) ListeValeurs->RepartirLargeursColonnes();
}

// Fits the window to its content, up to the maximum size. The label takes its height from the
// list, so it is added when visible: an ideal height of 500 with a label of 60 gives 560, while
// 680 with the same label is held at 700.
void TXiOverview::AjusterTaille() {
  ListeValeurs->RepartirLargeursColonnes();
  const int32_t libelle = LBlPasDIndex->GetVisible() ? LBlPasDIndex->GetHeight() : 0;
  SetClientHeight(std::min(KHauteurMax, ListeValeurs->GetHauteurIdeale() + libelle));
  SetClientWidth(std::min(KLargeurMax, ListeValeurs->GetLargeurIdeale()));
}

// To be called after any change of sort, grouping or filter. The order matters: rows are sorted,
// then the visible ones are worked out, and only then is their number given to the list.
void TXiOverview::Rafraichir() {
  FTable->Retrier();
  FTable->RecalculerVisibles();
  ListeValeurs->SetNombreLignes(FTable->GetNombreLignes());
  // One level per grouping field plus one for the articles: two fields make three levels.
  ListeValeurs->SetNombreNiveaux(static_cast<int32_t>(FTable->GetGroupBy().size()) + 1);
}

// ANumero belongs to the calling list, so it is translated to this table's number and then to a
// rank in the current sort. The selection is emptied first, so an article that is unknown or has
// no rank leaves nothing selected.
void TXiOverview::SetArticleCourant(uint32_t ANumero) {
  ListeValeurs->ViderSelection();
  const uint32_t numero = FTable->NumeroDeDistant(ANumero);
  if (numero == 0) return;
  const int32_t rang = FTable->RangDansTriCourant(numero);
  if (rang <= 0) return;
  ListeValeurs->SelectionnerLigne(static_cast<uint32_t>(rang));
  ListeValeurs->RendreSelectionVisible();
}

// Adapts the shared menu to the column: a tick if its field is among the groupings, order
// operators for numbers, Contains operators for the rest. Equal and not equal stay for both.
// PasseFiltre makes the same sFloat/sInt split, and the two must change together.
void TXiOverview::SetColonneCourante(TInfoColonneDebug* AColonne) {
  FColonneCourante = AColonne;
  if (!AColonne) return;
  const auto& groupes = FTable->GetGroupBy();
  MnuGroupBy->SetChecked(std::find(groupes.begin(), groupes.end(), AColonne->GetChamp()) !=
                         groupes.end());
  const bool numerique = AColonne->GetTypeAff() == sFloat || AColonne->GetTypeAff() == sInt;
  for (TMenuItem* item : {MnuMoreThan, MnuMoreThanOrEqual, MnuLessThanOrEqual, MnuLessThan})
    item->Visible = numerique;
  for (TMenuItem* item : {MnuContains, MnuNotContains, MnuContainsStrict, MnuNotContainsStrict})
    item->Visible = !numerique;
}

void TXiOverview::OuvrirMenuColonne(TObject* ASender) {
  for (int32_t numero = 1; numero <= ListeValeurs->GetNombreColonnes(); ++numero) {
    auto* colonne = dynamic_cast<TInfoColonneDebug*>(ListeValeurs->GetInfoColonne(numero));
    // The sender is the title button, so the column is found by comparing it with each column's
    // own button, both as TObject pointers.
    if (colonne && static_cast<TObject*>(colonne->GetBtnTitlePopupMenu()) == ASender) {
      SetColonneCourante(colonne);
      return;
    }
  }
}

void TXiOverview::MnuGroupByClick(TObject*) {
  // The Numero column has no field to group by.
  if (!FColonneCourante || !FColonneCourante->GetChamp()) return;
  FTable->Grouper(FColonneCourante->GetChamp(), FColonneCourante->GetIndexChamp());
  Rafraichir();
}

// Keeps the operator and prepares the filter box; nothing is filtered until a value is selected
// there.
void TXiOverview::MnuOperatorClick(TObject* ASender) {
  FOperateur = dynamic_cast<TMenuItem*>(ASender);
  if (!FOperateur || !FColonneCourante) return;
  // The set sorts the suggestions and drops duplicates. Rows already filtered out contribute
  // theirs too; group rows do not.
  std::set<String> textes;
  for (uint32_t numero : FTable->GetNumerosArticles())
    if (const TypeLigneTable* ligne = FTable->Ligne(numero); !ligne->FEstUnPere)
      textes.insert(TTableXiData::TexteValeur(*ligne, FColonneCourante->GetIndexChamp()));
  EdFilter->BeginUpdate();
  EdFilter->Clear();
  for (const String& texte : textes) EdFilter->AddItem(texte, nullptr);
  EdFilter->EndUpdate();
  EdFilter->SetTextSilently(u"");
  EdFilter->SetTextHint(SansPremiereEsperluette(FOperateur->Caption));
  // The panel is shown before the focus is requested, since a control inside a hidden panel cannot
  // take it.
  PanelSearch->SetVisible(true);
  if (EdFilter->CanFocus()) EdFilter->SetFocus();
}

// Tells whether a row is kept. Only the argument matching the column's type is used: AReel for
// sFloat, AEntier for sInt, AValeur for the others. FColonneCourante must be set, which
// EdFilterItemSelected checks.
bool TXiOverview::PasseFiltre(const TypeLigneTable& ALigne, double AReel, int32_t AEntier,
                              StringView AValeur) const {
  const int32_t colonne = FColonneCourante->GetIndexChamp();
  const TypeAffichable genre = FColonneCourante->GetTypeAff();
  if (genre == sFloat || genre == sInt) {
    const TChampInfo* valeur = TTableXiData::Valeur(ALigne, colonne);
    // Sign of the row's value against the filter's. With "> 10", a value of 12 gives 1 and is
    // kept, while 10 gives 0 and is dropped. A row without a value stays at 0, hence ranks as
    // equal.
    int c = 0;
    if (valeur && genre == sFloat)
      c = valeur->Value < AReel ? -1 : (valeur->Value > AReel ? 1 : 0);
    else if (valeur)
      c = valeur->IntValue < AEntier ? -1 : (valeur->IntValue > AEntier ? 1 : 0);
    if (FOperateur == MnuMoreThanOrEqual) return c >= 0;
    if (FOperateur == MnuMoreThan) return c == 1;
    if (FOperateur == MnuEqual) return c == 0;
    if (FOperateur == MnuNotEqual) return c != 0;
    if (FOperateur == MnuLessThanOrEqual) return c <= 0;
    if (FOperateur == MnuLessThan) return c == -1;
    // An operator that does not belong to this type of column filters nothing.
    return true;
  }
  const String texte = TTableXiData::TexteValeur(ALigne, colonne);
  if (FOperateur == MnuEqual) return EgauxSansCasse(texte, AValeur);
  if (FOperateur == MnuNotEqual) return !EgauxSansCasse(texte, AValeur);
  if (FOperateur == MnuContains) return Contient(texte, AValeur, false);
  if (FOperateur == MnuNotContains) return !Contient(texte, AValeur, false);
  if (FOperateur == MnuContainsStrict) return Contient(texte, AValeur, true);
  if (FOperateur == MnuNotContainsStrict) return !Contient(texte, AValeur, true);
  return true;
}

void TXiOverview::EdFilterItemSelected(TObject*) {
  if (!FOperateur || !FColonneCourante) return;
  String valeur = EdFilter->GetText();
  // A blank entry is ignored and leaves the rows as they are.
  if (valeur.find_first_not_of(u" \t") == String::npos) return;
  double reel = 0;
  int32_t entier = 0;
  if (FColonneCourante->GetTypeAff() == sFloat) {
    // A point is turned into the regional separator before parsing, so where that is a comma both
    // 3.5 and 3,5 are read as the same number. Text that is not a number changes nothing.
    const char16_t separateur = ParametresRegionaux().SeparateurDecimal;
    std::replace(valeur.begin(), valeur.end(), u'.', separateur);
    if (!TryTexteEnFlottant(valeur, separateur, reel)) return;
  } else if (FColonneCourante->GetTypeAff() == sInt) {
    double lu = 0;
    // Read as a floating-point number, then refused unless it is whole: 12 passes, while 12.5
    // differs from its truncation 12 and is ignored.
    if (!TryTexteEnFlottant(valeur, u'\0', lu) || lu != static_cast<int32_t>(lu)) return;
    entier = static_cast<int32_t>(lu);
  }
  for (uint32_t numero : FTable->GetNumerosArticles()) {
    const TypeLigneTable* ligne = FTable->Ligne(numero);
    // Rows already filtered are left out, so successive filters add up: a row must pass all of
    // them to stay.
    if (ligne->FEstUnPere || ligne->FFiltre) continue;
    if (!PasseFiltre(*ligne, reel, entier, valeur)) FTable->Filtrer(numero, true);
  }
  Rafraichir();
}

void TXiOverview::BtnCancelFilterClick(TObject*) {
  // Lifts all the accumulated filters at once, not just the last.
  FTable->EffacerFiltre();
  Rafraichir();
  PanelSearch->SetVisible(false);
}

void TXiOverview::ListeValeursSurTrierColonnes(TObject*, const std::vector<int32_t>&) {
  // The list knows its sort column by name, while FTable sorts by field index, so the column is
  // looked up to pass from one to the other.
  const String nom = ListeValeurs->GetNomColonneTri(1);
  for (int32_t numero = 1; numero <= ListeValeurs->GetNombreColonnes(); ++numero)
    if (auto* colonne = dynamic_cast<TInfoColonneDebug*>(ListeValeurs->GetInfoColonne(numero));
        colonne && colonne->Nom == nom) {
      FTable->SetColonneTri(colonne->GetIndexChamp());
      Rafraichir();
      return;
    }
}

void TXiOverview::ListeValeursInitBeforePopup(TObject*) {
  // Reset each time the menu opens, so a number from an earlier selection cannot be sent to the
  // calling list.
  FNumeroSelection = 0;
  const TypeLigneTable* ligne = nullptr;
  if (ListeValeurs->GetNombreLignesSelectionnees() > 0)
    ligne = FTable->Ligne(
        FTable->GetNumeroDuRang(static_cast<int32_t>(ListeValeurs->GetLigneSelectionnee(1))));
  // A group row has no counterpart in the calling list, so the search is offered on articles only.
  const bool article = ligne && !ligne->FEstUnPere;
  if (article) FNumeroSelection = ligne->FNumeroDistant;
  if (FMenuRecherche) FMenuRecherche->Visible = article;
}

void TXiOverview::MenuItemListeOrigineClick(TObject*) {
  // The label is visible exactly when Ouvrir found no display order. Its text is then shown
  // instead of starting a search that could not turn article numbers into lines.
  if (LBlPasDIndex->GetVisible()) {
    InformationSimple(KPasDIndex, u"");
    return;
  }
  if (FHandler && !FHandler->SurChoixArticle(FNumeroSelection)) InformationSimple(KPasVisible, u"");
}

// ---------------------------------------------------------------------------------------------

IPtr<IFicheVisuTableAff> TInstanciateurVisualisateurTableAffXi::CreerFicheVisuTableAff(
    TKzCustomSkinListe* AHote, TPoint APoint, IPtr<IInterfaceurListe> AInterfaceur,
    IPtr<IHandlerEventFicheVisuTableAff> AHandler, TKzSkinData* ASkinData, bool AAvecOptions) {
  // Three conditions are checked in turn: an interface, its access to the table, and the table
  // itself. Each failure shows its own message and returns null before any window is created.
  if (!AInterfaceur) {
    InformationSimple(KPasDInterfaceur, u"");
    return nullptr;
  }
  const IPtr<IGetCustomXi> getXi = Supports<IGetCustomXi>(AInterfaceur);
  if (!getXi) {
    InformationSimple(KPasDeGetCustomXi, u"");
    return nullptr;
  }
  TCustomXi* table = getXi->GetCustomXi();
  if (!table) {
    InformationSimple(KXiNonAssigne, u"");
    return nullptr;
  }
  // The window is owned by the host's form, or by the main form when there is no host or it sits
  // on none.
  TComponent* proprietaire = AHote ? GetParentForm(AHote) : nullptr;
  if (!proprietaire) proprietaire = Application()->GetMainForm();
  auto* fiche = CreerComposant<TXiOverview>(proprietaire);
  fiche->Ouvrir(APoint, table, std::move(AInterfaceur), std::move(AHandler), ASkinData,
                AAvecOptions);
  return IPtr<IFicheVisuTableAff>(fiche);
}
