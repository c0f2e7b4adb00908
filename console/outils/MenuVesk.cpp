/*
 * Decides whether a set of internal menu entries may appear, then builds them at the top of an
 * existing menu item. Configurer asks EstVisible first and touches nothing when the answer is no.
 * The marker's answer is kept in one static record, so the machine hive is not read again until
 * that record is reset. Insertions go to index 0, so the groups are built in the reverse of their
 * order on screen.
 */
#include "console/outils/MenuVesk.h"

#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "console/outils/MarqueurUsageInterne.h"

namespace {

struct TypeVisibiliteMenuVesk {
  // While this is false, Visible holds no answer yet.
  bool Calculee = false;
  bool Visible = false;
};

TypeVisibiliteMenuVesk& VisibiliteMenuVesk() {
  static TypeVisibiliteMenuVesk visibilite;
  return visibilite;
}

// By the environment's ordinal.
constexpr const char16_t* kLegendesEnvironnement[] = {
    u"Environnement Production", u"Environnement PréProduction", u"Environnement Développement"};

// Both store calls answer 0 on success; a key or value that cannot be read counts as no marker.
bool LireMarqueurUsageInterne() {
  TValeurCles valeur;
  if (TMagasinCles::OuvrirCle(TypeRucheCles::HKLM, kCleUsageInterne) != 0) return false;
  if (TMagasinCles::LireValeur(TypeRucheCles::HKLM, kCleUsageInterne, kValeurUsageInterne,
                               valeur) != 0)
    return false;
  // A value of another type reads as its bytes, as the registry hands them out.
  return EstValeurUsageInterne(valeur.Type == TypeValeurCles::REG_BINARY ? valeur.Octets
                                                                         : valeur.ImageOctets());
}

}  // namespace

// The size test comes first because it protects the two indexed reads. The two marker bytes alone
// are refused; 0x55 0x49 followed by at least one more byte passes, and what follows is not
// checked.
bool EstValeurUsageInterne(const std::vector<uint8_t>& AValeur) {
  TBytes clair;
  if (!EssayerDesoffusquer(AValeur, clair)) return false;
  return clair.size() > 2 && clair[0] == kMarqueurUsageInterne[0] &&
         clair[1] == kMarqueurUsageInterne[1];
}

TActionMenuVesk::TActionMenuVesk(TCleComposant ACle, TComponent* AOwner, StringView ACaption)
    : TAction(ACle, AOwner) {
  SetCaption(ACaption);
}

// The caption is looked up by the enum's ordinal, so kLegendesEnvironnement must keep the enum's
// order and gain an entry with each new value.
TActionMenuVeskEnvironnement::TActionMenuVeskEnvironnement(
    TCleComposant ACle, TComponent* AOwner, TypeEnvironnementDeploiement AEnvironnement,
    IPtr<IInformationApplication> AInformation)
    : TActionMenuVesk(ACle, AOwner, kLegendesEnvironnement[static_cast<uint8_t>(AEnvironnement)]),
      FEnvironnement(AEnvironnement),
      FInformation(std::move(AInformation)) {
  OnUpdate = TNotifyEvent(this, &TActionMenuVeskEnvironnement::MettreAJour);
  OnExecute = TNotifyEvent(this, &TActionMenuVeskEnvironnement::Executer);
}

void TActionMenuVeskEnvironnement::MettreAJour(TObject*) {
  SetChecked(FInformation && FInformation->GetEnvironnementDeploiement() == FEnvironnement);
}

void TActionMenuVeskEnvironnement::Executer(TObject*) {
  if (FInformation) FInformation->SetEnvironnementDeploiement(FEnvironnement);
}

void TMenuItemVesk::AvantDestruction() {
  // Read before the inherited teardown, after which the item may no longer give its action.
  TCustomAction* action = GetAction();
  TMenuItem::AvantDestruction();
  if (action) Detruire(action);
}

bool TMenuVesk::EstVisible() {
  // Tested before the cache, so a call made with the option off neither reads nor fills it.
  if (!OptionsCommunProduits().VerifRegistreMenuVesk) return true;
  TypeVisibiliteMenuVesk& visibilite = VisibiliteMenuVesk();
  if (visibilite.Calculee) return visibilite.Visible;
  // Marked first: a failure below is not tried again.
  visibilite.Calculee = true;
  visibilite.Visible = LireMarqueurUsageInterne();
  return visibilite.Visible;
}

void TMenuVesk::ReinitialiserVisibilite() { VisibiliteMenuVesk() = {}; }

void TMenuVesk::AjouterSeparateur(TMenuItem* AItem) {
  auto* separateur = CreerComposant<TMenuItem>(AItem);
  separateur->Caption = u"-";
  AItem->Insert(0, separateur);
}

void TMenuVesk::AjouterMenuAction(TMenuItem* AItem, TActionMenuVesk* AAction) {
  auto* element = CreerComposant<TMenuItemVesk>(AItem);
  element->Caption = AAction->GetCaption();
  AItem->Insert(0, element);
  element->SetAction(AAction);
}

bool TMenuVesk::Configurer(TMenuItem* AItem, IPtr<IInformationApplication> AInformation,
                           std::span<TActionMenuVesk* const> AActions) {
  if (!EstVisible()) return false;
  if (AItem->GetCount() > 0) AjouterSeparateur(AItem);
  // Walked backwards because each insertion goes on top: for A, B the loop inserts B, then A, and
  // the menu reads A, B.
  for (auto action = AActions.rbegin(); action != AActions.rend(); ++action)
    AjouterMenuAction(AItem, *action);
  if (!AActions.empty()) AjouterSeparateur(AItem);
  if (AInformation && AInformation->GetAvecEnvironnementDeploiement())
    for (const TypeEnvironnementDeploiement environnement :
         {TypeEnvironnementDeploiement::ED_Production,
          TypeEnvironnementDeploiement::ED_PreProduction,
          TypeEnvironnementDeploiement::ED_Developpement})
      AjouterMenuAction(
          AItem, CreerComposant<TActionMenuVeskEnvironnement>(AItem, environnement, AInformation));
  return true;
}
