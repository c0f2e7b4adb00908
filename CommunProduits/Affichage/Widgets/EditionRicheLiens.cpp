/*
 * Finds web and mail addresses in the control's text, underlines them and makes them react to the
 * mouse. ActualiserLiens rescans the whole text with TrouverLiens, clears the old formatting,
 * stores the result in FLiens and has MarquerLiens paint it. SourisLien turns the mouse point into
 * a text position and looks it up in FLiens through LienA. FLiens holds plain positions that do
 * not move with the text, so it has to be rebuilt after an edit.
 */
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Widgets/OuvreurLiens.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

bool EstBlanc(char16_t ACaractere) { return ACaractere <= u' ' || ACaractere == 0xA0; }

// APosition must not exceed the text's length, because the subtraction is unsigned. APrefixe must
// be lower case, since only the text is folded.
bool CommencePar(StringView ATexte, size_t APosition, StringView APrefixe) {
  if (ATexte.size() - APosition < APrefixe.size()) return false;
  return MinusculesInvariantes(ATexte.substr(APosition, APrefixe.size())) == APrefixe;
}

}  // namespace

std::vector<TLienTexte> TrouverLiens(StringView ATexte) {
  static constexpr StringView kPrefixes[] = {u"http://", u"https://", u"mailto:", u"www."};
  std::vector<TLienTexte> liens;
  int32_t position = 0;  // in the control's positions: CR LF is one
  for (size_t i = 0; i < ATexte.size();) {
    // A link starts a word.
    const bool debutMot = i == 0 || EstBlanc(ATexte[i - 1]);
    bool lien = false;
    if (debutMot)
      for (const StringView prefixe : kPrefixes)
        if (CommencePar(ATexte, i, prefixe) && ATexte.size() - i > prefixe.size() &&
            !EstBlanc(ATexte[i + prefixe.size()]))
          lien = true;
    if (!lien) {
      i += (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ? 2 : 1;
      ++position;
      continue;
    }
    size_t fin = i;
    while (fin < ATexte.size() && !EstBlanc(ATexte[fin])) ++fin;
    const auto longueur = static_cast<int32_t>(fin - i);
    liens.push_back({position, position + longueur, String(ATexte.substr(i, fin - i))});
    position += longueur;
    i = fin;
  }
  return liens;
}

void TKzSpellRichEdit::ActualiserLiens() {
  std::vector<TLienTexte> liens = EnableURLs ? TrouverLiens(GetText()) : std::vector<TLienTexte>();
  if (liens.empty() && FLiens.empty()) return;
  // The format of the former links goes (what was typed after one took it too), the new ones
  // get theirs; the spelling marks come back with the next check.
  CHARRANGE selection{};
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // While FMarquage is set, ProgrammerVerification does nothing, so formatting cannot schedule a
  // check. The former value is put back, not false, in case a marking was already under way.
  const bool marquage = std::exchange(FMarquage, true);
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_UNDERLINE | CFM_UNDERLINETYPE | CFM_COLOR;
  format.dwEffects = CFE_AUTOCOLOR;
  Perform(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
  FLiens = std::move(liens);
  MarquerLiens();
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  FMarquage = marquage;
}

// Each link underlined in the link colour; the selection moves.
void TKzSpellRichEdit::MarquerLiens() {
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_UNDERLINE | CFM_UNDERLINETYPE | CFM_COLOR;
  format.dwEffects = CFE_UNDERLINE;
  format.bUnderlineType = CFU_UNDERLINE;
  format.crTextColor = static_cast<uint32_t>(ColorToRGB(GetCouleurBleue(false)));
  for (const TLienTexte& lien : FLiens) {
    CHARRANGE plage{lien.Debut, lien.Fin};
    Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
    Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }
}

// The pointer aims into FLiens and dies with the next ActualiserLiens.
const TLienTexte* TKzSpellRichEdit::LienA(int32_t APosition) const {
  for (const TLienTexte& lien : FLiens)
    if (APosition >= lien.Debut && APosition < lien.Fin) return &lien;
  return nullptr;
}

// Over a link its address is the hint; a click on it without a selection opens it.
void TKzSpellRichEdit::SourisLien(TMessage& AMessage) {
  if (!EnableURLs || FLiens.empty()) return;
  TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  const auto position =
      static_cast<int32_t>(Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
  const TLienTexte* lien = LienA(position);
  if (AMessage.Msg == WM_MOUSEMOVE && ShowURLHint) {
    // The control's own hint is saved only on entering from outside a link; passing straight from
    // one link to another must not save the first address as that hint.
    if (lien && !FSurLien) FHintHorsLien = GetHint();
    if (lien) SetHint(lien->Adresse);
    if (!lien && FSurLien) SetHint(FHintHorsLien);
    FSurLien = lien;
  }
  if (AMessage.Msg == WM_LBUTTONUP && lien && GetSelLength() == 0) OuvrirLienWidget(lien->Adresse);
}
