#include "console/coquille/StructureMenu.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Objets/Texte/Casse.h"

// Forgets the items and actions of the elements as they are freed elsewhere (a menu cleared, an
// action list freed), so that the structure never touches them again.
class TStructureMenu::TSuivi final : public TComponent {
 public:
  KZ_CLASSE(TSuivi, TComponent)
  TSuivi(TCleComposant ACle, TComponent* AOwner, std::vector<TypeElement>& AElements)
      : TComponent(ACle, AOwner), FElements(AElements) {}

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation != opRemove) return;
    for (TypeElement& element : FElements) {
      if (element.item == AComponent) element.item = nullptr;
      if (element.action == AComponent) element.action = nullptr;
    }
  }

 private:
  std::vector<TypeElement>& FElements;
};

TAction_RethinkLines::TAction_RethinkLines(TCleComposant ACle, TComponent* AOwner,
                                           TMenuItem* AMenuItem)
    : TAction(ACle, AOwner), FMenuItem(AMenuItem) {}

void TAction_RethinkLines::AfterConstruction() {
  TAction::AfterConstruction();
  // The item keeps its look: its caption, hint and image are the action's.
  SetCaption(FMenuItem->Caption);
  SetHint(FMenuItem->Hint);
  SetImageIndex(FMenuItem->ImageIndex);
  OnExecute = TNotifyEvent(this, &TAction_RethinkLines::SurExecution);
  OnUpdate = TNotifyEvent(this, &TAction_RethinkLines::SurMiseAJour);
  // One per item: a menu brought up to date again and again must not pile them up.
  auto* precedente = dynamic_cast<TAction_RethinkLines*>(FMenuItem->GetAction());
  FMenuItem->SetAction(this);
  if (precedente && precedente->GetOwner() == FMenuItem) Detruire(precedente);
}

void TAction_RethinkLines::SurExecution(TObject*) {}

void TAction_RethinkLines::SurMiseAJour(TObject*) {
  for (int32_t i = 0; i < FMenuItem->GetCount(); ++i)
    if (TCustomAction* action = FMenuItem->GetItems(i)->GetAction()) action->Update();
  FMenuItem->RethinkLines();
}

TStructureMenu::TStructureMenu() : FSuivi(CreerComposant<TSuivi>(nullptr, FElements)) {}

TStructureMenu::~TStructureMenu() { Detruire(FSuivi); }

int32_t TStructureMenu::Secteur(StringView ALibelle) const {
  const auto it = FLibelles.find(MajusculesInvariantes(ALibelle));
  return it == FLibelles.end() ? -1 : it->second;
}

bool TStructureMenu::EstDans(int32_t ASecteur, int32_t AConteneur) const {
  if (AConteneur < 0) return true;
  for (int32_t secteur = ASecteur; secteur >= 0; secteur = FSecteurs[secteur].pere)
    if (secteur == AConteneur) return true;
  return false;
}

void TStructureMenu::Suivre(TComponent* AComposant) {
  if (AComposant) AComposant->FreeNotification(FSuivi);
}

int32_t TStructureMenu::CreerSecteur(StringView ALibelle, int32_t APere) {
  const auto numero = static_cast<int32_t>(FSecteurs.size());
  FLibelles.emplace(MajusculesInvariantes(ALibelle), numero);
  FSecteurs.push_back({String(ALibelle), APere, !ALibelle.empty()});
  auto place = FRangSects.end();
  if (APere >= 0) {
    place = std::find(FRangSects.begin(), FRangSects.end(), APere) + 1;
    while (place != FRangSects.end() && EstDans(*place, APere)) ++place;
  }
  FRangSects.insert(place, numero);
  return numero;
}

void TStructureMenu::AjouterSecteurs(StringView AConteneur, const std::vector<String>& ASecteurs) {
  for (const String& libelle : ASecteurs) {
    int32_t conteneur = Secteur(AConteneur);
    if (conteneur < 0) conteneur = CreerSecteur(AConteneur, -1);
    const int32_t existant = Secteur(libelle);
    if (existant < 0) {
      CreerSecteur(libelle, conteneur);
      continue;
    }
    // A sector never goes inside itself: the parent chains must end at the top level.
    if (FSecteurs[existant].pere < 0 && !EstDans(conteneur, existant))
      FSecteurs[existant].pere = conteneur;
  }
}

int32_t TStructureMenu::AjouterActionMenu(StringView ASecteur, TCustomAction* AAction,
                                          TypePositionDansSecteur APosition) {
  const int32_t secteur = Secteur(ASecteur);
  if (secteur < 0) return -1;
  const auto numero = static_cast<int32_t>(FElements.size());
  FElements.push_back({String(), nullptr, AAction, secteur, APosition});
  Suivre(AAction);

  std::vector<int32_t> rangSecteur(FSecteurs.size());
  for (size_t i = 0; i < FRangSects.size(); ++i)
    rangSecteur[FRangSects[i]] = static_cast<int32_t>(i);
  auto place = FRangElems.size();
  const auto precedent = [&]() -> const TypeElement& { return FElements[FRangElems[place - 1]]; };
  // After everything of the sector and its sub-sectors, before the sectors shown later and
  // before the aLaFin elements of the sectors around it: those stay last of their sector
  // whatever is added later inside it.
  while (place > 0 && ((rangSecteur[precedent().secteur] > rangSecteur[secteur] &&
                        !EstDans(precedent().secteur, secteur)) ||
                       (precedent().position == aLaFin && precedent().secteur != secteur &&
                        EstDans(secteur, precedent().secteur))))
    --place;
  // Within the sector, the sub-sectors' elements count with its aLaFin ones: auDebut comes
  // before all of them, aLaSuite after the sector's auDebut and aLaSuite ones.
  if (APosition == auDebut)
    while (place > 0 && EstDans(precedent().secteur, secteur)) --place;
  else if (APosition == aLaSuite)
    while (place > 0 && EstDans(precedent().secteur, secteur) &&
           (precedent().secteur != secteur || precedent().position == aLaFin))
      --place;
  FRangElems.insert(FRangElems.begin() + static_cast<std::ptrdiff_t>(place), numero);
  return numero;
}

void TStructureMenu::SetSeparateur(StringView ASecteur, bool ASeparateur) {
  const int32_t secteur = Secteur(ASecteur);
  if (secteur >= 0) FSecteurs[secteur].separat = ASeparateur;
}

void TStructureMenu::ViderSecteur(int32_t ASecteur) {
  for (auto numero = static_cast<int32_t>(FElements.size()) - 1; numero >= 0; --numero) {
    if (FElements[numero].secteur != ASecteur) continue;
    if (TMenuItem* item = std::exchange(FElements[numero].item, nullptr)) Detruire(item);
    FElements.erase(FElements.begin() + numero);
    std::erase(FRangElems, numero);
    for (int32_t& rang : FRangElems)
      if (rang > numero) --rang;
  }
  for (auto secteur = ASecteur + 1; secteur < static_cast<int32_t>(FSecteurs.size()); ++secteur)
    if (FSecteurs[secteur].pere == ASecteur) ViderSecteur(secteur);
}

void TStructureMenu::ViderContenu(StringView ASecteur) {
  const int32_t secteur = Secteur(ASecteur);
  if (secteur >= 0) ViderSecteur(secteur);
}

void TStructureMenu::MettreAJourMenu(TMenuItem* AMenuItem, StringView ASecteur) {
  if (!AMenuItem) return;
  const int32_t montre = Secteur(ASecteur);
  std::vector<bool> dedans(FSecteurs.size());
  for (size_t secteur = 0; secteur < FSecteurs.size(); ++secteur)
    dedans[secteur] = EstDans(static_cast<int32_t>(secteur), montre);

  int32_t position = 0;
  int32_t courant = -1;
  bool premier = true;
  // Every element of the sector, wherever it stands: a sector given a parent after its
  // elements were added is not next to its parent's.
  for (const int32_t numero : FRangElems) {
    TypeElement& element = FElements[numero];
    if (!dedans[element.secteur] || !element.action) continue;
    if (premier) {
      courant = element.secteur;
      premier = false;
    } else if (element.secteur != courant && !EstDans(courant, element.secteur)) {
      courant = element.secteur;
      const bool voulue = FSecteurs[courant].separat;
      const bool ligne =
          position < AMenuItem->GetCount() && AMenuItem->GetItems(position)->IsLine();
      if (!ligne && voulue) {
        auto* separateur = CreerComposant<TMenuItem>(AMenuItem);
        separateur->Caption = u"-";
        AMenuItem->Insert(position++, separateur);
        AMenuItem->AutoLineReduction = maAutomatic;
      } else if (ligne && !voulue) {
        Detruire(AMenuItem->GetItems(position));
      } else if (ligne) {
        ++position;
      }
    }

    if (!element.item) {
      CreerComposantDans(element.item, AMenuItem);
      Suivre(element.item);
      AMenuItem->Insert(position, element.item);
      element.item->SetAction(element.action);
    } else if (position >= AMenuItem->GetCount() || AMenuItem->GetItems(position) != element.item) {
      int32_t trouve = -1;
      for (int32_t i = position + 1; i < AMenuItem->GetCount() && trouve < 0; ++i)
        if (AMenuItem->GetItems(i) == element.item) trouve = i;
      if (trouve >= 0) {
        // Freeing an element's item makes it forget it: it gets a new one where it shows next.
        for (; trouve > position; --trouve) Detruire(AMenuItem->GetItems(position));
      } else {
        // Shown in another menu until now.
        if (TMenuItem* parent = element.item->GetParent()) parent->Remove(element.item);
        AMenuItem->Insert(position, element.item);
      }
    }
    ++position;
  }
  while (AMenuItem->GetCount() > position) Detruire(AMenuItem->GetItems(position));
  CreerComposant<TAction_RethinkLines>(AMenuItem, AMenuItem);
}
