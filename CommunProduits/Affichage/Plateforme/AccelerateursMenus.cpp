// The accelerators the layer gives menu items that have none (LegendeMenu, Menus.h).
#include <optional>
#include <set>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

// The index of the character after the caption's "&", "&&" being a plain "&"; none without.
std::optional<size_t> Accelerateur(StringView ACaption) {
  for (size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != u'&') continue;
    if (ACaption[i + 1] != u'&') return i + 1;
    ++i;
  }
  return std::nullopt;
}

String Majuscule(char16_t ACaractere) { return MajusculesInvariantes(StringView(&ACaractere, 1)); }

// A letter (one that has cases) or a digit.
bool Eligible(char16_t ACaractere) {
  return (ACaractere >= u'0' && ACaractere <= u'9') ||
         Majuscule(ACaractere) != MinusculesInvariantes(StringView(&ACaractere, 1));
}

// The first free character of the caption, skipping the "&&" pairs; none when all are taken.
std::optional<size_t> Choix(StringView ACaption, const std::set<String>& APris) {
  for (size_t i = 0; i < ACaption.size(); ++i) {
    if (ACaption[i] == u'&') {
      ++i;
      continue;
    }
    if (Eligible(ACaption[i]) && !APris.contains(Majuscule(ACaption[i]))) return i;
  }
  return std::nullopt;
}

bool AChoisir(const TMenuItem& AElement) {
  return !AElement.IsLine() && !Accelerateur(AElement.Caption) &&
         AElement.AccelerateursAutomatiques();
}

}  // namespace

String LegendeMenu(const TMenuItem& AElement) {
  const TMenuItem* parent = AElement.GetParent();
  if (!parent || !AChoisir(AElement)) return AElement.Caption;
  std::set<String> pris;
  for (int32_t i = 0; i < parent->GetCount(); ++i) {
    const TMenuItem* frere = parent->GetItems(i);
    if (!frere->Visible) continue;
    if (const auto position = Accelerateur(frere->Caption))
      pris.insert(Majuscule(frere->Caption[*position]));
  }
  // The siblings before the item choose first, in their order.
  for (int32_t i = 0; i < parent->GetCount(); ++i) {
    const TMenuItem* frere = parent->GetItems(i);
    if (frere != &AElement && (!frere->Visible || !AChoisir(*frere))) continue;
    const auto choix = Choix(frere->Caption, pris);
    if (frere == &AElement) {
      if (!choix) return AElement.Caption;
      String legende = AElement.Caption;
      legende.insert(*choix, 1, u'&');
      return legende;
    }
    if (choix) pris.insert(Majuscule(frere->Caption[*choix]));
  }
  return AElement.Caption;
}
