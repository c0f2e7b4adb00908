#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Base/String.h"

class TMenuItem;

// Where an action goes among its sector's.
enum TypePositionDansSecteur : uint8_t { auDebut, aLaSuite, aLaFin };

// The action of a menu item whose update updates its sub-items' actions, then hides the
// separator lines left redundant. Owned by the item, and its action from creation on; it frees
// the TAction_RethinkLines it replaces there.
//
// Thread: main thread.
class TAction_RethinkLines final : public TAction {
 public:
  KZ_CLASSE(TAction_RethinkLines, TAction)
  TAction_RethinkLines(TCleComposant ACle, TComponent* AOwner, TMenuItem* AMenuItem);

 protected:
  void AfterConstruction() override;

 private:
  void SurExecution(TObject* ASender);
  void SurMiseAJour(TObject* ASender);

  TMenuItem* FMenuItem;  // the owner
};

// A menu described as a tree of named sectors, each holding actions in an order, and brought
// into a menu item's sub-items: known actions keep their items, new ones get items, a separator
// line comes before each sector that wants one, and what is no longer described goes.
//
// Sector names are compared case ignored. Sectors are never removed; elements only by
// ViderContenu. The items made belong to the menu item they went into; an item or an action freed
// elsewhere is forgotten by free notification.
//
// Thread: main thread.
class TStructureMenu {
 public:
  struct TypeSecteur {
    String libelle;
    int32_t pere = -1;  // -1: top level
    bool separat = false;
  };
  struct TypeElement {
    String libelle;                   // empty for an action
    TMenuItem* item = nullptr;        // not owned
    TCustomAction* action = nullptr;  // not owned
    int32_t secteur = -1;
    TypePositionDansSecteur position = aLaFin;
  };

  TStructureMenu();
  ~TStructureMenu();
  TStructureMenu(const TStructureMenu&) = delete;
  TStructureMenu& operator=(const TStructureMenu&) = delete;

  // Each named sector inside AConteneur (made at the top level when no sector has that name): a
  // sector that exists already only gets AConteneur as parent when it has none.
  void AjouterSecteurs(StringView AConteneur, const std::vector<String>& ASecteurs);
  // The new element's number; -1 when no sector has that name.
  int32_t AjouterActionMenu(StringView ASecteur, TCustomAction* AAction,
                            TypePositionDansSecteur APosition);
  void SetSeparateur(StringView ASecteur, bool ASeparateur);
  // Removes the actions of the sector and of its sub-sectors made after it, freeing their items.
  void ViderContenu(StringView ASecteur);
  // AMenuItem's sub-items show the sector, or the whole structure for a name no sector has.
  void MettreAJourMenu(TMenuItem* AMenuItem, StringView ASecteur);

  const std::vector<TypeElement>& GetElements() const { return FElements; }
  const std::vector<TypeSecteur>& GetSecteurs() const { return FSecteurs; }
  // Element numbers in display order.
  const std::vector<int32_t>& GetRangElems() const { return FRangElems; }
  // Sector numbers in display order.
  const std::vector<int32_t>& GetRangSects() const { return FRangSects; }

 private:
  class TSuivi;

  int32_t Secteur(StringView ALibelle) const;
  // ASecteur is AConteneur or lies inside it; every sector lies inside -1.
  bool EstDans(int32_t ASecteur, int32_t AConteneur) const;
  int32_t CreerSecteur(StringView ALibelle, int32_t APere);
  void ViderSecteur(int32_t ASecteur);
  void Suivre(TComponent* AComposant);

  std::vector<TypeElement> FElements;
  std::vector<TypeSecteur> FSecteurs;
  std::vector<int32_t> FRangSects;
  std::vector<int32_t> FRangElems;
  std::map<String, int32_t> FLibelles;  // by invariant upper case
  TSuivi* FSuivi = nullptr;             // owned
};
