/*
 * Shows a modal skinned message box and returns the identifier of the button pressed. The style
 * selects one list of button and identifier pairs, which then drives the button set, the captions
 * and the translation of the answer.
 */
#include "console/coquille/BoiteAssertions.h"

#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"

namespace {

// The message box's button identifiers.
constexpr int32_t kIdBoiteOk = 1;
constexpr int32_t kIdBoiteAnnuler = 2;
constexpr int32_t kIdBoiteReessayer = 4;
constexpr int32_t kIdBoiteOui = 6;
constexpr int32_t kIdBoiteNon = 7;

constexpr uint32_t kMasqueBoutonsBoite = 0xF;

using TypeBoutonsBoite = std::vector<std::pair<TKzBDBouton, int32_t>>;

// Only the low four bits count: 0x34 & 0xF is 4, so Yes and No. Zero and any unlisted group fall
// back to OK alone.
TypeBoutonsBoite BoutonsBoiteSelonStyle(uint32_t AStyle) {
  switch (AStyle & kMasqueBoutonsBoite) {
    case 1:
      return {{KzBOK, kIdBoiteOk}, {KzBCancel, kIdBoiteAnnuler}};
    case 3:
      return {{KzBYes, kIdBoiteOui}, {KzBNo, kIdBoiteNon}, {KzBCancel, kIdBoiteAnnuler}};
    case 4:
      return {{KzBYes, kIdBoiteOui}, {KzBNo, kIdBoiteNon}};
    case 5:
      return {{KzBRetry, kIdBoiteReessayer}, {KzBCancel, kIdBoiteAnnuler}};
    default:
      return {{KzBOK, kIdBoiteOk}};
  }
}

}  // namespace

int32_t BoiteMessageSkinnee(StringView ATitre, StringView ATexte, uint32_t AStyle,
                            const TypeNomsBoutons& ANoms) {
  const TypeBoutonsBoite boutons = BoutonsBoiteSelonStyle(AStyle);
  TKzBDBoutons ensemble;
  for (const auto& [bouton, id] : boutons) ensemble.Inclure(bouton);
  // Without owner, as the task-modal box it stands for.
  auto* boite = CreerComposant<TKzSkinBoiteDeDialogueNCheckBox>(nullptr, ensemble, ATitre);
  int32_t resultat = 0;
  try {
    boite->GetNCheckBox()->SetTexteMessage(String(ATexte));
    // Names are indexed by identifier less one: Yes, identifier 6, reads ANoms.at(5). An empty
    // name leaves the button's caption as it is.
    for (const auto& [bouton, id] : boutons)
      if (const String& nom = ANoms.at(id - 1); !nom.empty())
        boite->GetBouton(bouton)->SetCaption(nom);
    boite->ShowModal();
    for (const auto& [bouton, id] : boutons)
      if (boite->BoutonPresse == bouton) resultat = id;
  } catch (...) {
    // The box has no owner to free it, so this path must destroy it too before the error goes on.
    Detruire(boite);
    throw;
  }
  Detruire(boite);
  return resultat;
}
