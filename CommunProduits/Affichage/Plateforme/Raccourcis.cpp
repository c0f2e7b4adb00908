/*
 * Packs a virtual key and its modifiers into one 16-bit shortcut, unpacks it, and turns it into
 * French text and back. NomTouche names the keys for both directions: ShortCutToText prints its
 * result, and TextToShortCut tries the name of each key code until one matches. A key added to the
 * table is therefore written and read at once.
 */
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

struct TNomTouche {
  uint16_t Touche;
  const char16_t* Nom;
};

constexpr TNomTouche kNomsTouches[] = {
    {VK_BACK, u"Retour arrière"},
    {VK_TAB, u"Tab"},
    {VK_RETURN, u"Entrée"},
    {VK_ESCAPE, u"Échap"},
    {VK_SPACE, u"Espace"},
    {VK_PRIOR, u"Pg. préc."},
    {VK_NEXT, u"Pg. suiv."},
    {VK_END, u"Fin"},
    {VK_HOME, u"Début"},
    {VK_LEFT, u"Gauche"},
    {VK_UP, u"Haut"},
    {VK_RIGHT, u"Droite"},
    {VK_DOWN, u"Bas"},
    {VK_INSERT, u"Inser"},
    {VK_DELETE, u"Suppr"},
};

// In the order the text writes them.
constexpr TNomTouche kNomsModificateurs[] = {
    {scShift, u"Maj+"}, {scCtrl, u"Ctrl+"}, {scAlt, u"Alt+"}};

constexpr uint16_t kNombreFonctions = 12;

// Letters and digits have key codes equal to their characters, so they name themselves; function
// keys are numbered from VK_F1, so VK_F1 + 4 gives "F5". An empty result means the key has no
// name.
String NomTouche(uint16_t ATouche) {
  if ((ATouche >= u'A' && ATouche <= u'Z') || (ATouche >= u'0' && ATouche <= u'9'))
    return String(1, static_cast<char16_t>(ATouche));
  if (ATouche >= VK_F1 && ATouche < VK_F1 + kNombreFonctions)
    return u"F" + DepuisUtf8(std::to_string(ATouche - VK_F1 + 1));
  for (const TNomTouche& nom : kNomsTouches)
    if (nom.Touche == ATouche) return nom.Nom;
  return {};
}

}  // namespace

TShiftState EtatModificateurs() {
  TShiftState etat = 0;
  // GetKeyState sets the high bit while a key is down, which makes the result negative.
  if (GetKeyState(VK_SHIFT) < 0) etat |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) etat |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) etat |= ssAlt;
  return etat;
}

TShortCut ShortCut(uint16_t AKey, TShiftState AShift) {
  // A larger code would spill into the modifier bits.
  if (AKey > 0xFF) return scNone;
  TShortCut raccourci = AKey;
  if (AShift & ssShift) raccourci |= scShift;
  if (AShift & ssCtrl) raccourci |= scCtrl;
  if (AShift & ssAlt) raccourci |= scAlt;
  return raccourci;
}

void ShortCutToKey(TShortCut AShortCut, uint16_t& AKey, TShiftState& AShift) {
  AKey = AShortCut & 0xFF;
  AShift = 0;
  if (AShortCut & scShift) AShift |= ssShift;
  if (AShortCut & scCtrl) AShift |= ssCtrl;
  if (AShortCut & scAlt) AShift |= ssAlt;
}

String ShortCutToText(TShortCut AShortCut) {
  const String touche = NomTouche(AShortCut & 0xFF);
  if (touche.empty()) return {};
  String texte;
  for (const TNomTouche& modificateur : kNomsModificateurs)
    if (AShortCut & modificateur.Touche) texte += modificateur.Nom;
  return texte + touche;
}

TShortCut TextToShortCut(StringView AText) {
  const String texte = MajusculesInvariantes(AText);
  StringView reste = texte;
  TShortCut modificateurs = 0;
  // Passes repeat until one strips nothing, so prefixes may come in any order: "Alt+Ctrl+N" loses
  // Alt+, then Ctrl+, and gives 0xC04E.
  for (bool trouve = true; trouve;) {
    trouve = false;
    for (const TNomTouche& modificateur : kNomsModificateurs) {
      const String prefixe = MajusculesInvariantes(modificateur.Nom);
      // Strictly longer, so that something is left to name the key.
      if (reste.size() > prefixe.size() && reste.starts_with(prefixe)) {
        modificateurs |= modificateur.Touche;
        reste.remove_prefix(prefixe.size());
        trouve = true;
      }
    }
  }
  for (uint16_t touche = 1; touche <= 0xFF; ++touche) {
    const String nom = NomTouche(touche);
    if (!nom.empty() && MajusculesInvariantes(nom) == reste) return modificateurs | touche;
  }
  return scNone;
}
