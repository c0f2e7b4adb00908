/*
 * Rebuilds a popup menu's items from a list of registered entries each time the popup is about to
 * open. The constructor hooks Construire to the popup's OnInitBeforePopup. Construire then clears
 * the root, sorts the entries and fills the menu with copies, so the source items stay in the
 * menus they came from. The copies belong to the popup, while the entries and their sub-lists
 * belong to FElements.
 */
#include "CommunProduits/Affichage/Controles/MenuContextuel.h"

#include <algorithm>

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

TMenuContextuelItem::TMenuContextuelItem(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang,
                                         int32_t AImageInd, int32_t AImageEna, StringView ACaption)
    : FMenuItem(AMenuItem),
      FGroupe(AGroupe),
      FCaption(ACaption),
      FImageInd(AImageInd),
      FImageEna(AImageEna),
      FRang(ARang) {}

TMenuContextuelItem::~TMenuContextuelItem() = default;

TListeMenuContextuelItem& TMenuContextuelItem::ListeSousMenus() {
  if (!FListeSousMenusAssocies)
    FListeSousMenusAssocies = std::make_unique<TListeMenuContextuelItem>();
  return *FListeSousMenusAssocies;
}

String TMenuContextuelItem::GetCaption() const {
  // Setting an empty caption brings the source item's caption back; an entry with neither reads as
  // empty.
  if (!FCaption.empty()) return FCaption;
  return FMenuItem ? FMenuItem->Caption : String();
}

bool TMenuContextuelItem::GetVisible() const {
  return EstSousMenu() || (FMenuItem && FMenuItem->Visible);
}

void TMenuContextuelItem::SetVisible(bool AValeur) {
  if (FMenuItem) FMenuItem->Visible = AValeur;
}

bool TMenuContextuelItem::GetEnabled() const {
  return EstSousMenu() || (FMenuItem && FMenuItem->Enabled);
}

void TMenuContextuelItem::SetEnabled(bool AValeur) {
  if (FMenuItem) FMenuItem->Enabled = AValeur;
}

TMenuContextuelItem* TListeMenuContextuelItem::Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe,
                                                       uint32_t ARang, StringView ACaption,
                                                       int32_t AImageInd, int32_t AImageEna) {
  FElements.push_back(std::make_unique<TMenuContextuelItem>(AMenuItem, AGroupe, ARang, AImageInd,
                                                            AImageEna, ACaption));
  return FElements.back().get();
}

void TListeMenuContextuelItem::Trier() {
  // Captions are read during the sort, so a changed source caption can move its entry at the next
  // opening. Group 1 rank 5 goes before group 2 rank 1.
  std::stable_sort(FElements.begin(), FElements.end(), [](const auto& A, const auto& B) {
    if (A->Groupe() != B->Groupe()) return A->Groupe() < B->Groupe();
    if (A->Rang() != B->Rang()) return A->Rang() < B->Rang();
    return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A->GetCaption(),
                                 B->GetCaption()) == CSTR_LESS_THAN;
  });
}

namespace {

// The entry's image, its disabled one while the entry cannot be used.
int32_t NumeroImage(const TMenuContextuelItem& AEntree, bool AUtilisable) {
  // An index of -1 means no image. With ImageInd 4 and ImageEna 9, a usable entry gives 4 and an
  // unusable one 9. An entry without any image stays at -1 even when ImageEna is set.
  int32_t numero = AEntree.ImageInd();
  if (numero == -1 && AEntree.MenuItem()) numero = AEntree.MenuItem()->ImageIndex;
  if (numero != -1 && !AUtilisable) numero = AEntree.ImageEna();
  return numero;
}

}  // namespace

TMenuContextuel::TMenuContextuel(TKzPopupMenu* AMenu)
    : TObjetInterfacable(false), FPopupMenu(AMenu) {
  FPopupMenu->OnInitBeforePopup = TNotifyEvent(this, &TMenuContextuel::Construire);
}

TMenuContextuel::~TMenuContextuel() {
  // Unhooked only while the handler is still this object's, so one installed later by other code
  // survives.
  if (FPopupMenu->OnInitBeforePopup == TNotifyEvent(this, &TMenuContextuel::Construire))
    FPopupMenu->OnInitBeforePopup = {};
}

TMenuContextuelItem* TMenuContextuel::Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe,
                                              uint32_t ARang) {
  // The count is taken before the addition: the first entry gets 0, the fourth 3.
  const uint32_t rang = ARang == 0 ? static_cast<uint32_t>(FElements.GetCount()) : ARang;
  return FElements.Ajouter(AMenuItem, AGroupe, rang, u"", -1, -1);
}

TMenuItem* TMenuContextuel::NouvelItem(TComponent* AOwner) {
  return CreerComposant<TMenuItem>(AOwner ? AOwner : FPopupMenu);
}

bool TMenuContextuel::EstVisibleDansMenu(const TMenuItem* AItem) const {
  if (!AItem->Visible) return false;
  // The copy leaves its original parents behind, so their state has to be folded into its own
  // Visible flag.
  for (const TMenuItem* parent = AItem->GetParent(); parent; parent = parent->GetParent())
    if (!parent->Visible || !parent->Enabled) return false;
  return true;
}

void TMenuContextuel::CopierItem(TMenuItem* ASource, TMenuItem* ATarget) {
  ATarget->Caption = ASource->Caption;
  ATarget->OnClick = ASource->OnClick;
  ATarget->Visible = EstVisibleDansMenu(ASource);
  ATarget->Enabled = ASource->Enabled;
  ATarget->ShortCut = ASource->ShortCut;
  ATarget->ImageIndex = ASource->ImageIndex;
  ATarget->Tag = ASource->Tag;
  // Sub-items of a hidden or disabled source are copied as hidden, because EstVisibleDansMenu
  // looks at the source as their parent.
  for (int32_t i = 0; i < ASource->GetCount(); ++i) {
    TMenuItem* copie = NouvelItem(FPopupMenu);
    ATarget->Add(copie);
    CopierItem(ASource->GetItems(i), copie);
  }
}

void TMenuContextuel::AjouterSeparateur(TMenuItem& AParent) {
  TMenuItem* ligne = NouvelItem(FPopupMenu);
  ligne->Caption = u"-";
  AParent.Add(ligne);
}

void TMenuContextuel::Construire(TObject* ASender) {
  (void)ASender;
  TMenuItem& racine = *FPopupMenu->GetItems();
  racine.Clear();
  // Sorted before OnAvantConstruction, so top-level entries added by that handler stay last for
  // this showing; sub-lists are sorted afterwards, in the loop.
  FElements.Trier();
  if (OnAvantConstruction) OnAvantConstruction(this);
  if (!FPopupMenu->Images) FPopupMenu->Images = FElements.ImageList;
  for (int32_t i = 0; i < FElements.GetCount(); ++i) {
    TMenuContextuelItem& entree = *FElements.GetElements(i);
    // Sorting has brought each group together, so groups 1, 1, 3 give a single line, before the
    // third entry.
    if (i > 0 && entree.Groupe() != FElements.GetElements(i - 1)->Groupe())
      AjouterSeparateur(racine);
    TMenuItem* item = NouvelItem(FPopupMenu);
    racine.Add(item);
    bool utilisable = entree.GetEnabled();
    if (entree.EstSousMenu()) {
      TListeMenuContextuelItem& sousListe = entree.ListeSousMenus();
      sousListe.Trier();
      bool visible = false;
      // GetEnabled reads true for a sub-menu entry, so the flag is worked out again from the
      // sub-entries. It serves only to choose the image.
      utilisable = false;
      for (int32_t j = 0; j < sousListe.GetCount(); ++j) {
        TMenuContextuelItem& sousEntree = *sousListe.GetElements(j);
        if (!sousEntree.MenuItem()) continue;
        if (j > 0 && sousEntree.Groupe() != sousListe.GetElements(j - 1)->Groupe())
          AjouterSeparateur(*item);
        TMenuItem* sousItem = NouvelItem(FPopupMenu);
        item->Add(sousItem);
        CopierItem(sousEntree.MenuItem(), sousItem);
        visible = visible || sousEntree.MenuItem()->Visible;
        utilisable = utilisable || sousEntree.MenuItem()->Enabled;
        // Set after CopierItem, which has just written the source's own ImageIndex.
        sousItem->ImageIndex = NumeroImage(sousEntree, sousEntree.MenuItem()->Enabled);
      }
      // Hidden when none of its items shows.
      item->Visible = visible;
    } else {
      // An entry without a source item must have had its sub-list made before the menu opens,
      // since CopierItem reads its source unconditionally.
      CopierItem(entree.MenuItem(), item);
    }
    item->Caption = entree.GetCaption();
    item->ImageIndex = NumeroImage(entree, utilisable);
  }
  if (OnApresConstruction) OnApresConstruction(FPopupMenu);
}
