// The accelerators the layer gives menu items that have none (LegendeMenu, Menus.h).
#include <optional>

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

// Upper case of one unit, ICU only outside ASCII: menus of hundreds of items are labelled on
// every opening.
char16_t Majuscule(char16_t ACaractere) {
  if (ACaractere < 0x80)
    return ACaractere >= u'a' && ACaractere <= u'z' ? ACaractere - (u'a' - u'A') : ACaractere;
  const String majuscule = MajusculesInvariantes(StringView(&ACaractere, 1));
  return majuscule.size() == 1 ? majuscule[0] : ACaractere;
}

// A letter (one that has cases) or a digit.
bool Eligible(char16_t ACaractere) {
  if (ACaractere < 0x80)
    return (ACaractere >= u'0' && ACaractere <= u'9') ||
           (ACaractere >= u'a' && ACaractere <= u'z') || (ACaractere >= u'A' && ACaractere <= u'Z');
  return MajusculesInvariantes(StringView(&ACaractere, 1)) !=
         MinusculesInvariantes(StringView(&ACaractere, 1));
}

// The first free character of the caption, skipping the "&&" pairs; none when all are taken.
std::optional<size_t> Choix(StringView ACaption, StringView APris) {
  for (size_t i = 0; i < ACaption.size(); ++i) {
    if (ACaption[i] == u'&') {
      ++i;
      continue;
    }
    if (Eligible(ACaption[i]) && APris.find(Majuscule(ACaption[i])) == StringView::npos) return i;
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
  String pris;  // upper case
  for (int32_t i = 0; i < parent->GetCount(); ++i) {
    const TMenuItem* frere = parent->GetItems(i);
    if (!frere->Visible) continue;
    if (const auto position = Accelerateur(frere->Caption))
      pris += Majuscule(frere->Caption[*position]);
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
    if (choix) pris += Majuscule(frere->Caption[*choix]);
  }
  return AElement.Caption;
}
