/*
 * Builds menu items from an action list, grouped in sub-menus named by the actions' categories.
 * ConstruireMenu merges the images first, since the items and sub-menus made afterwards need the
 * resulting number map, then places the separator, then the actions in list order. One
 * TypeConstruction carries the map, the insertion place and the count through the call. Each
 * sub-menu made gets a THackedAction that follows its content's visibility; these are updated
 * last, once the sub-menus are filled.
 */
#include "console/coquille/UtilAffichageListeActions.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Base/EntiersDecimaux.h"

namespace {

// An image of the action list's images -> its number in the parent's; -1 when it was not copied.
using TypeRenumerotation = std::unordered_map<int32_t, int32_t>;

int32_t Renumeroter(const TypeRenumerotation& ACarte, int32_t AImage) {
  const auto it = ACarte.find(AImage);
  return it == ACarte.end() ? AImage : it->second;
}

TComponent* ProprietaireElements(TMenuItem& AParent) {
  if (TMenu* menu = AParent.GetMenu()) return menu;
  return &AParent;
}

// Takes the first match at this level alone, whoever made it, so a later build adds to a sub-menu
// that an earlier one left.
TMenuItem* SousElementDeLegende(const TMenuItem& AElement, const String& ALegende) {
  for (int32_t i = 0; i < AElement.GetCount(); ++i)
    if (AElement.GetItems(i)->Caption == ALegende) return AElement.GetItems(i);
  return nullptr;
}

// One call of ConstruireMenu: the insertion place at the parent's level and what it made.
struct TypeConstruction {
  TypeConstruction(TCustomActionList& AActions, TMenuItem& AParent)
      : Actions(AActions),
        Parent(AParent),
        Proprietaire(ProprietaireElements(AParent)),
        Place(AParent.GetCount() - 1) {}

  TCustomActionList& Actions;
  TMenuItem& Parent;
  TComponent* Proprietaire;
  TypeRenumerotation Carte;
  // Index of the last item at the parent's level, -1 when there is none. ConstruireMenu advances
  // it after Receveur returns, so Receveur compares it with the count from before its own
  // insertion.
  int32_t Place = -1;
  int32_t Nombre = 0;
  std::vector<THackedAction*> Categories;  // in creation order

  // The category sub-menus of ACategorie, found or made; the item that takes the action.
  // ANouvellePlace: a sub-menu was made at the parent's level.
  TMenuItem* Receveur(StringView ACategorie, bool& ANouvellePlace) {
    ANouvellePlace = false;
    TMenuItem* courant = &Parent;
    for (const auto& partie : TUtilAffichageListeActions::DecouperCategorie(ACategorie)) {
      TMenuItem* trouve = SousElementDeLegende(*courant, partie.FTitre);
      // The image number counts only when the sub-menu is made: after "x/A<2>", a category
      // "x/A<5>" finds A and leaves its image alone.
      if (!trouve) {
        trouve = CreerComposant<TMenuItem>(Proprietaire);
        auto* action = CreerComposant<THackedAction>(&Actions);
        action->SetCaption(partie.FTitre);
        action->SetImageIndex(Renumeroter(Carte, partie.FIndiceImage));
        trouve->SetAction(action);
        action->SetMenuItem(trouve);
        // With no sub-item yet this hides the action; the closing updates of ConstruireMenu show
        // it if something inside is visible.
        action->Update();
        ANouvellePlace = ANouvellePlace || courant == &Parent;
        if (courant != &Parent)
          courant->Add(trouve);
        else if (Place >= Parent.GetCount() - 1)
          Parent.Add(trouve);
        else
          Parent.Insert(Place, trouve);
        Categories.push_back(action);
      }
      courant = trouve;
    }
    return courant;
  }

  void FusionnerImages() {
    TImageList* images = Actions.Images;
    if (!images) return;
    TImageList* cible = Parent.GetSubMenuImages();
    if (!cible) {
      // A full copy in the same order keeps the list's numbers, so Carte stays empty.
      auto copie = std::make_unique<TImageList>(images->GetWidth(), images->GetHeight());
      for (int32_t i = 0; i < images->GetCount(); ++i) copie->AddImage(*images, i);
      Parent.SetSubMenuImagesPossedees(std::move(copie));
      return;
    }
    // The list's own images given to the parent already carry its numbers: appending them to
    // themselves would only grow the list at each build.
    if (cible == images) return;
    for (int32_t i = 0; i < images->GetCount(); ++i) {
      const int32_t avant = cible->GetCount();
      const int32_t numero = cible->AddImage(*images, i);
      // With 10 images in the target and each copy added, image 2 becomes 12. A count that did not
      // grow means the image was not copied, and -1 avoids showing a wrong one.
      Carte[i] = cible->GetCount() > avant ? numero : -1;
    }
  }

  void AjouterSeparateur() {
    const bool derniere = Place == Parent.GetCount() - 1;
    const int32_t regard = derniere ? Place : Place - 1;
    // On an empty parent Place is -1, so no separator opens the menu. With 3 items, Place 2 looks
    // at the last one, and the line goes to index 3.
    if (regard < 0 || regard >= Parent.GetCount() || Parent.GetItems(regard)->IsLine()) return;
    auto* ligne = CreerComposant<TMenuItem>(Proprietaire);
    ligne->Caption = u"-";
    if (derniere)
      Parent.Add(ligne);
    else
      Parent.Insert(Place, ligne);
    ++Place;
    ++Nombre;
  }
};

}  // namespace

THackedAction::THackedAction(TCleComposant ACle, TComponent* AOwner) : TCustomAction(ACle, AOwner) {
  // A sub-menu runs nothing: it must not be greyed for want of a handler.
  DisableIfNoHandler = false;
}

void THackedAction::SetMenuItem(TMenuItem* AMenuItem) {
  if (FMenuItem) RemoveFreeNotification(FMenuItem);
  FMenuItem = AMenuItem;
  if (FMenuItem) FreeNotification(FMenuItem);
}

bool THackedAction::Update() {
  const bool resultat = TCustomAction::Update();
  if (!FMenuItem) return resultat;
  bool visible = false;
  // Each action is updated before its item's Visible is read, since the update may change it;
  // nested sub-menus settle from the inside out this way. The walk stops at the first visible
  // sub-item, so those after it are not updated here.
  for (int32_t i = 0; i < FMenuItem->GetCount() && !visible; ++i) {
    TMenuItem* element = FMenuItem->GetItems(i);
    if (TCustomAction* action = element->GetAction()) action->Update();
    visible = element->Visible && !element->IsLine();
  }
  if (visible != GetVisible()) SetVisible(visible);
  return resultat;
}

// Without this, Update would walk the sub-items of a freed item.
void THackedAction::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomAction::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FMenuItem) FMenuItem = nullptr;
}

// Each turn takes the text after one slash up to the next: in "x/A<2>/B", debut 1 and fin 6 give
// "A<2>", split into title A and image 2, then debut 6 gives "B" with image -1. Two slashes in a
// row give a part with an empty title.
std::vector<TUtilAffichageListeActions::TypeInfoCategorie>
TUtilAffichageListeActions::DecouperCategorie(StringView ACategorie) {
  std::vector<TypeInfoCategorie> parties;
  size_t debut = ACategorie.find(u'/');
  if (debut == StringView::npos) return parties;
  while (debut != StringView::npos) {
    const size_t fin = ACategorie.find(u'/', debut + 1);
    const StringView partie =
        ACategorie.substr(debut + 1, fin == StringView::npos ? StringView::npos : fin - debut - 1);
    TypeInfoCategorie info;
    const size_t chevron = partie.find(u'<');
    info.FTitre = String(partie.substr(0, chevron));
    if (chevron != StringView::npos) {
      StringView nombre = partie.substr(chevron + 1);
      // A missing ">" takes the rest of the part; text that does not read as a number in range
      // leaves -1.
      nombre = nombre.substr(0, nombre.find(u'>'));
      int64_t valeur = 0;
      if (LireEntierDecimal(nombre, int64_t{INT32_MAX} + 1, valeur) && valeur >= 0 &&
          valeur <= INT32_MAX)
        info.FIndiceImage = static_cast<int32_t>(valeur);
    }
    parties.push_back(std::move(info));
    debut = fin;
  }
  return parties;
}

void TUtilAffichageListeActions::AjouterListeImage(TImageList* AImages, TMenuItem* AMenuItem) {
  if (AImages && AMenuItem && !AMenuItem->GetSubMenuImages()) AMenuItem->SetSubMenuImages(AImages);
}

// With 2 items in the parent, a separator, and actions in "x/A", "x/A" and no category, the
// separator, sub-menu A and the last action go to indexes 2, 3 and 4, and the result is 3.
int32_t TUtilAffichageListeActions::ConstruireMenu(TCustomActionList* AActions, TMenuItem* AParent,
                                                   bool ASeparateur) {
  if (!AActions || !AParent || AActions->GetActionCount() == 0) return 0;
  TypeConstruction construction(*AActions, *AParent);
  if (AParent->GetCount() == 0) AParent->SetSubMenuImages(nullptr);
  construction.FusionnerImages();
  if (ASeparateur) construction.AjouterSeparateur();

  const int32_t total = AActions->GetActionCount();
  for (int32_t i = 0; i < total; ++i) {
    TCustomAction* action = AActions->GetActions(i);
    auto* element = CreerComposant<TMenuItem>(construction.Proprietaire);
    element->SetAction(action);
    element->Tag = action->Tag;
    if (element->ImageIndex >= 0 && !construction.Carte.empty())
      element->ImageIndex = Renumeroter(construction.Carte, element->ImageIndex);
    action->Update();
    // Only what went in at the parent's level takes a place: an action of a sub-menu made
    // earlier adds none.
    bool nouvellePlace = false;
    TMenuItem* receveur = construction.Receveur(action->Category, nouvellePlace);
    if (nouvellePlace) {
      ++construction.Place;
      ++construction.Nombre;
    }
    receveur->Add(element);
    if (receveur == AParent) {
      ++construction.Place;
      ++construction.Nombre;
    }
  }
  // Inner sub-menus settle before the ones around them.
  for (auto it = construction.Categories.rbegin(); it != construction.Categories.rend(); ++it)
    (*it)->Update();
  return construction.Nombre;
}
