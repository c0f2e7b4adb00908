// The accelerators the layer gives menu items that have none (LegendeMenu, Menus.h).
#include <array>
#include <bitset>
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

// Upper case of one unit, and whether it is a letter (one that has cases) or a digit: ICU once
// per unit outside ASCII, since menus of hundreds of items are labelled at each opening. Main
// thread.
struct TCaractere {
  char16_t Majuscule = 0;
  bool Eligible = false;
};

const TCaractere& Caractere(char16_t ACaractere) {
  static std::array<TCaractere, 0x10000> table;
  static std::bitset<0x10000> connus;
  TCaractere& caractere = table[ACaractere];
  if (connus[ACaractere]) return caractere;
  connus[ACaractere] = true;
  const StringView seul(&ACaractere, 1);
  const String majuscule = MajusculesInvariantes(seul);
  caractere.Majuscule = majuscule.size() == 1 ? majuscule[0] : ACaractere;
  caractere.Eligible =
      (ACaractere >= u'0' && ACaractere <= u'9') || majuscule != MinusculesInvariantes(seul);
  return caractere;
}

using TPris = std::bitset<0x10000>;

// The first free character of the caption, skipping the "&&" pairs; none when all are taken.
std::optional<size_t> Choix(StringView ACaption, const TPris& APris) {
  for (size_t i = 0; i < ACaption.size(); ++i) {
    if (ACaption[i] == u'&') {
      ++i;
      continue;
    }
    const TCaractere& caractere = Caractere(ACaption[i]);
    if (caractere.Eligible && !APris[caractere.Majuscule]) return i;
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
  TPris pris;  // upper case
  for (int32_t i = 0; i < parent->GetCount(); ++i) {
    const TMenuItem* frere = parent->GetItems(i);
    if (!frere->Visible) continue;
    if (const auto position = Accelerateur(frere->Caption))
      pris[Caractere(frere->Caption[*position]).Majuscule] = true;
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
    if (choix) pris[Caractere(frere->Caption[*choix]).Majuscule] = true;
  }
  return AElement.Caption;
}
