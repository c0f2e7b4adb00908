/*
 * Builds two lists of contacts side by side, each drawing its cells from its own table in memory,
 * and copies rows from one to the other by drag and drop. One component owned by the parent holds
 * both lists in two slots and answers their events, finding the slot from the sender. A drop reads
 * the selected rows of the source table, inserts copies in the target table, then gives the target
 * list its new row count. A click on a room notes the row and opens that list's combo box, and the
 * choice comes back later through its change event. Row order rests on the positions kept in the
 * rows.
 */
#include "tools/affichage/page-listes.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Base/Format.h"
#include "tools/affichage/porteur-liste.h"

namespace {

constexpr int32_t kLignesParListe = 300;
// A row stores its room as an index in this array, and the combo box is filled in the same order,
// so the rank chosen there can be stored as it is.
constexpr const char16_t* kSalles[] = {u"A01", u"A02", u"B12", u"CDI", u"Gymnase"};
constexpr int32_t kNombreSalles = std::size(kSalles);
// Follows from the order in which Ajouter adds the columns: name 0, mail 1, room 2. Moving the
// room column means changing this value too, or clicks would be tested against another column.
constexpr int32_t kColonneSalle = 2;

// Positions count from 1 and give the display order, while salle must stay a valid index in
// kSalles because the room column reads the array without a test.
struct TypeLigneContact {
  String nom;
  String courriel;
  int32_t salle = 0;
  int32_t position = 0;
  uint32_t parent = 0;
  bool visible = true;
  int32_t rang = 0;
};
// The table's constructor refers to parent, rang and visible by name, so a field renamed here has
// to be renamed there as well.
KZ_DECRIRE_ENREGISTREMENT(TypeLigneContact, KZ_CHAMP(nom), KZ_CHAMP(courriel), KZ_CHAMP(salle),
                          KZ_CHAMP(position), KZ_CHAMP(parent), KZ_CHAMP(visible), KZ_CHAMP(rang))

// A flat table in the order of its positions.
class TTableContacts final : public TXiTableAffListe<TypeLigneContact> {
 public:
  TTableContacts() { DeclarerChampsArborescence(u"parent", u"", u"", u"", u"rang", u"visible"); }
  // Answers for column -2 alone; for another column it returns false and leaves AResult untouched.
  // The difference of the two tests gives -1, 0 or 1: positions 3 and 5 give 0 - 1 = -1.
  bool ComparerColonneT(const TypeLigneContact& A, const TypeLigneContact& B, int32_t ACol,
                        int& AResult) override {
    if (ACol != -2) return false;
    AResult = (A.position > B.position) - (A.position < B.position);
    return true;
  }
  // Appends at the end without sorting, so the caller runs Afficher once after its last row
  // instead of paying for a sort at each one.
  void Ajouter(TypeLigneContact ALigne) {
    ALigne.position = NombreArticles() + 1;
    AjouterArticle(ALigne);
  }
  // Adds the rows after the row of rank AApres (0: at the top); the rows that follow move down.
  void Inserer(int32_t AApres, std::vector<TypeLigneContact> ALignes) {
    // The arithmetic needs positions equal to ranks on entry. With five rows, AApres 2 and three
    // new rows, ranks 3, 4 and 5 move to positions 6, 7 and 8, and the new rows take 3, 4 and 5.
    const int32_t nombre = static_cast<int32_t>(ALignes.size());
    std::vector<uint32_t> suivants;
    // Article numbers are gathered before a position changes, so the search by rank does not
    // depend on what ModifierArticle does to the order.
    for (int32_t rang = AApres + 1; rang <= GetNombreLignes(); ++rang)
      suivants.push_back(GetNumeroDuRang(rang));
    for (const uint32_t numero : suivants) {
      // Contenu gives read access only, so the row is copied, changed and written back under the
      // same article number.
      TypeLigneContact ligne = *Contenu(numero);
      ligne.position += nombre;
      ModifierArticle(numero, ligne);
    }
    for (int32_t i = 0; i < nombre; ++i) {
      ALignes[i].position = AApres + 1 + i;
      AjouterArticle(ALignes[i]);
    }
    Afficher();
  }
  void Afficher() {
    RecalculerVisibles();
    Retrier();
  }

 protected:
  // Protected, so page code holding a plain pointer cannot delete the table; it is made with Creer
  // and handed to its list through an IPtr.
  ~TTableContacts() override = default;
};

// The modulo keeps each room index between 0 and 4: row 1 gets A02, row 4 Gymnase and row 5 A01.
TTableContacts* TableContacts(StringView APrefixe, StringView ACourriel) {
  auto* table = Creer<TTableContacts>();
  for (int32_t i = 1; i <= kLignesParListe; ++i)
    table->Ajouter({.nom = Format(u"%s %d", {String(APrefixe), i}),
                    .courriel = Format(u"%s.%d@exemple.fr", {String(ACourriel), i}),
                    .salle = i % kNombreSalles});
  table->Afficher();
  return table;
}

// The name, the mail address (a click opens it) or the room.
class TColonneContact final : public TInfoColonne {
 public:
  enum TypeContenu : uint8_t { ccNom, ccCourriel, ccSalle };
  TColonneContact(StringView ATitre, int32_t ALargeur, TypeContenu AContenu, TTableContacts& ATable)
      : TInfoColonne(ATitre, ALargeur, u""), FContenu(AContenu), FTable(ATable) {
    SetTitres(ATitre, ATitre);
  }
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    const TypeLigneContact* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    switch (FContenu) {
      case ccNom:
        AInfo.CreateStd(ligne->nom, taLeftJustify, u"");
        break;
      case ccCourriel:
        AInfo.CreateStd(ligne->courriel, taLeftJustify, u"");
        AInfo.FDrawCell = dwMail;
        break;
      case ccSalle:
        // The index is in range because TableContacts takes a modulo, SalleChoisie checks its rank
        // and a drop copies rows that already follow the rule.
        AInfo.CreateStd(kSalles[ligne->salle], taCenter, u"");
        break;
    }
    return true;
  }

 private:
  TypeContenu FContenu;
  // A plain reference that does not keep the table alive: the table must last as long as its
  // columns.
  TTableContacts& FTable;
};

// One list of the page and what belongs to it: its table and the combo box its room cells open.
struct TListeContacts {
  TKzSkinListe* Liste = nullptr;
  TTableContacts* Table = nullptr;
  TPossede<TCellComboBox> Combo;
  // Article number of the row whose room is being chosen, noted at the click and read when the
  // choice arrives. Unlike a rank, it still names the same row after Inserer has moved rows down.
  uint32_t ArticleCombo = 0;
};

// Answers both lists' events: drags between them, drops, clicks on a room.
class TPageListesDemo final : public TComponent {
 public:
  KZ_CLASSE(TPageListesDemo, TComponent)
  TPageListesDemo(TCleComposant ACle, TComponent* AOwner,
                  std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FLigne(std::move(ALigne)) {}

  TKzSkinListe* Ajouter(TWinControl& AParent, StringView APrefixe, StringView ACourriel,
                        const TRect& ARect) {
    // The first call takes slot 0 and the next one slot 1, so the page has room for two calls,
    // left list first: SurDepot writes "gauche" for slot 0.
    TListeContacts& contacts = FListes[FListes[0].Liste ? 1 : 0];
    contacts.Table = TableContacts(APrefixe, ACourriel);
    auto* liste = CreerComposant<TKzSkinListe>(&AParent);
    contacts.Liste = liste;
    liste->SetParent(&AParent);
    liste->SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
    TVeskListe& grille = *liste->GetListe();
    const bool ouvert = liste->BeginUpdate();
    grille.AjouterColonne(new TColonneContact(u"Nom", 90, TColonneContact::ccNom, *contacts.Table));
    grille.AjouterColonne(
        new TColonneContact(u"Courriel", 120, TColonneContact::ccCourriel, *contacts.Table));
    grille.AjouterColonne(
        new TColonneContact(u"Salle", 70, TColonneContact::ccSalle, *contacts.Table));
    CreerComposant<TPorteurListe>(&AParent)->Porter(&grille, contacts.Table);
    grille.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(contacts.Table)));
    // TableContacts has already filled and sorted the table, so this count holds until a drop adds
    // rows.
    liste->InitialiserNombreLignes(contacts.Table->GetNombreLignes());
    // Every column can start a drag.
    liste->SetFixedCols(0);
    liste->SetQovOptions({AvecMultiSelec, AvecDragMulti, AvecDragDrop});
    liste->SetAvecZoom(true);
    liste->OnDragInfos = TDragInfosEvent(this, &TPageListesDemo::SurInfosGlisser);
    liste->OnDropInfos = TDropInfosEvent(this, &TPageListesDemo::SurDepot);
    liste->OnMouseUp = TMouseEvent(this, &TPageListesDemo::SurSourisRelachee);
    contacts.Combo = CreerPossede<TCellComboBox>(&grille, grille.GetTrame().GetCanvas(),
                                                 grille.GetCanvas(), false, crDefault);
    contacts.Combo->SetListeDeroulante(grille.ListeDeroulanteCombos());
    for (const char16_t* salle : kSalles) contacts.Combo->GetItems().Add(salle);
    // Capturing the slot by reference works because FListes is a fixed array inside this
    // component; in a container that moves its elements the reference would dangle.
    contacts.Combo->OnChange = [this, &contacts](TObject*, int32_t ARang) {
      SalleChoisie(contacts, ARang);
    };
    // The list belongs to AParent and not to this component, so its removal has to be asked for;
    // Notification then empties the slot.
    liste->FreeNotification(this);
    // Called only when BeginUpdate returned true, which keeps the two calls paired.
    if (ouvert) liste->EndUpdate();
    return liste;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation != opRemove) return;
    // The combo box is the grid's draw control: it goes before the grid.
    for (TListeContacts& contacts : FListes)
      if (contacts.Liste == AComponent) contacts = {};
  }

 private:
  TListeContacts* Contacts(TObject* AListe) {
    for (TListeContacts& contacts : FListes)
      if (contacts.Liste == AListe) return &contacts;
    return nullptr;
  }

  // Rows are taken only from the other list, dropped under the target row.
  void SurInfosGlisser(TObject* ASender, TDragControlVesk* AObjet, TDragState, TListCoord,
                       TListCoord ADestination) {
    if (ADestination.X == -1) return;
    const TListeContacts* cible = Contacts(ASender);
    // The drag object names the inner grid as its control, not the skinned list, hence the
    // comparison with GetListe; SurDepot searches for the source in the same way. An unknown
    // sender gives false and the drop is refused.
    const bool autre = cible && AObjet->GetControl() != cible->Liste->GetListe();
    AObjet->SetLookDragAction(dlaChangerPosition);
    AObjet->SetAcceptDrag(autre);
    AObjet->OverlayLine = TDragControlVesk::dlpBottom;
  }

  // The target copies the source's selected rows under its target row.
  void SurDepot(TObject* ASender, TDragControlVesk* AObjet, TDropTargetInfo AGenre, TListCoord,
                TListCoord ADestination) {
    TListeContacts* cible = Contacts(ASender);
    if (AGenre != dtiReceiveDrop || !cible) return;
    const TListeContacts* source = nullptr;
    for (const TListeContacts& contacts : FListes)
      if (contacts.Liste && contacts.Liste->GetListe() == AObjet->GetControl()) source = &contacts;
    if (!source || source == cible) return;
    // Rows are copied by value and the source table is left as it was. The copies keep name, mail
    // and room, while Inserer gives them new positions.
    std::vector<TypeLigneContact> lignes;
    for (const uint32_t rang : source->Liste->GetLignesSelectionnees())
      if (const TypeLigneContact* ligne =
              source->Table->Contenu(source->Table->GetNumeroDuRang(static_cast<int32_t>(rang))))
        lignes.push_back(*ligne);
    // Grid rows count from 0 with the fixed rows first, ranks from 1. With one fixed row, a drop
    // on grid row 3 gives 3 - 1 + 1 = 3, after the third contact; a drop on the title row gives 0,
    // the top. The clamp also brings a row past the end back to the last rank.
    const int32_t apres = std::clamp(ADestination.Y - cible->Liste->GetFixedRows() + 1, 0,
                                     cible->Table->GetNombreLignes());
    // Written before the insertion, because the count must be read before std::move hands the
    // vector over.
    FLigne("depose " + std::to_string(lignes.size()) + " " + std::to_string(apres) +
           (cible == &FListes[0] ? " gauche" : " droite"));
    cible->Table->Inserer(apres, std::move(lignes));
    cible->Liste->SetNombreLignes(cible->Table->GetNombreLignes());
  }

  // A click on a room drops the grid's list of rooms under the cell.
  void SurSourisRelachee(TObject* ASender, TMouseButton AButton, TShiftState, int32_t AX,
                         int32_t AY) {
    TListeContacts* contacts = Contacts(ASender);
    if (!contacts || !contacts->Combo || AButton != mbLeft) return;
    TVeskListe& grille = *contacts->Liste->GetListe();
    const TListCoord cellule = grille.MouseCoord(AX, AY);
    if (cellule.X != kColonneSalle || cellule.Y < grille.GetFixedRows()) return;
    uint32_t article = 0;
    if (!grille.GetNumeroArticle(cellule.Y, article, false)) return;
    const TypeLigneContact* ligne = contacts->Table->Contenu(article);
    if (!ligne) return;
    // Set before the box is touched, so that a change event raised from here on applies to this
    // row.
    contacts->ArticleCombo = article;
    contacts->Combo->SetBoundsRect(grille.CellRect(cellule.X, cellule.Y));
    contacts->Combo->SetNumeroItem(ligne->salle);
    contacts->Combo->Derouler();
  }

  // The row is looked up again because the choice comes after the click. A rank outside kSalles,
  // such as -1, changes nothing and writes no line.
  void SalleChoisie(TListeContacts& AContacts, int32_t ARang) {
    const TypeLigneContact* ligne = AContacts.Table->Contenu(AContacts.ArticleCombo);
    if (!ligne || ARang < 0 || ARang >= kNombreSalles) return;
    TypeLigneContact modifiee = *ligne;
    modifiee.salle = ARang;
    AContacts.Table->ModifierArticle(AContacts.ArticleCombo, modifiee);
    // A repaint is enough: the order depends on the position alone, so a new room needs no sort.
    AContacts.Liste->GetListe()->Invalidate();
    FLigne("salle " + EnUtf8(modifiee.nom) + " " + EnUtf8(kSalles[ARang]));
  }

  // Called without a test for an empty function, so the page must be given a callable one.
  std::function<void(const std::string&)> FLigne;
  TListeContacts FListes[2];
};

}  // namespace

TPageListes CreerPageListes(TWinControl& AParent, std::function<void(const std::string&)> ALigne) {
  auto* page = CreerComposant<TPageListesDemo>(&AParent, std::move(ALigne));
  // The 24 pixels are three margins of 8: left, middle and right. A client width of 1024 gives
  // lists 500 wide, from 8 to 508 and from 516 to 1016. An odd width leaves one more pixel on the
  // right.
  const int32_t largeur = (AParent.GetClientWidth() - 24) / 2;
  const int32_t hauteur = AParent.GetClientHeight() - 16;
  TPageListes listes;
  listes.Gauche = page->Ajouter(AParent, u"Élève", u"eleve", {8, 8, 8 + largeur, 8 + hauteur});
  listes.Droite =
      page->Ajouter(AParent, u"Prof", u"prof", {16 + largeur, 8, 16 + 2 * largeur, 8 + hauteur});
  return listes;
}
