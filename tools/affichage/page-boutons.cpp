/*
 * Builds a page of flat buttons, a popup menu and an integer edit with suggestions, and tells each
 * use of them as a line of text. One TPageBoutons component receives the clicks of the buttons and
 * menu items and the changes of the edit. A change in the focused edit opens the list under it;
 * validating a suggestion writes the value back into the edit and closes the list. ALigne must
 * hold a function, since the handlers call it without testing it.
 */
#include "tools/affichage/page-boutons.h"

#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/EditionEntier.h"
#include "CommunProduits/Affichage/Controles/ListeSuggestions.h"
#include "CommunProduits/Base/Format.h"

namespace {

// The page's handlers, owned by the page's parent.
class TPageBoutons final : public TComponent {
 public:
  KZ_CLASSE(TPageBoutons, TComponent)
  TPageBoutons(TCleComposant ACle, TComponent* AOwner,
               std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FLigne(std::move(ALigne)) {}

  void SurGroupe(TObject* ASender) {
    FLigne("groupe " + EnUtf8(static_cast<TKzFlatBoutonImage*>(ASender)->GetCaption()));
  }
  // The count lives in the page and the caption is rebuilt from it each time: the third click
  // gives "Ajouter (3)" and the line "repetition 3".
  void SurRepetition(TObject* ASender) {
    ++FRepetitions;
    static_cast<TKzFlatBoutonImage*>(ASender)->SetCaption(Format(u"Ajouter (%d)", {FRepetitions}));
    FLigne("repetition " + std::to_string(FRepetitions));
  }
  void SurMenu(TObject* ASender) {
    FLigne("menu " + EnUtf8(static_cast<TMenuItem*>(ASender)->Caption));
  }
  void SurEntree(TObject* ASender) {
    auto* edition = static_cast<TKzEditEntier*>(ASender);
    // A value set while the edit lacks the focus does not open the list.
    if (!FListe || !edition->Focused()) return;
    // The list is placed in screen coordinates, computed again at each change so that it opens
    // under the edit wherever the form has moved.
    const TPoint sous = edition->ClientToScreen({0, edition->GetHeight()});
    FListe->SetBounds(sous.X, sous.Y, edition->GetWidth(), 64);
    FListe->Afficher();
  }

  // Null until CreerPageBoutons sets it. The list is owned by the edit, not by this component.
  TSuggestListBox* FListe = nullptr;

 private:
  std::function<void(const std::string&)> FLigne;
  int FRepetitions = 0;
};

// Suggestions of round values; the chosen one goes into the edit.
class TSuggestionsEntier final : public TSuggestListBox {
 public:
  KZ_CLASSE(TSuggestionsEntier, TSuggestListBox)
  TSuggestionsEntier(TCleComposant ACle, TComponent* AOwner, TKzEditEntier& AEdition,
                     std::function<void(const std::string&)> ALigne)
      : TSuggestListBox(ACle, AOwner), FEdition(AEdition), FLigne(std::move(ALigne)) {}

 protected:
  void ValiderSuggestion() override {
    // A negative index means that no suggestion is selected; the edit then keeps its value.
    if (GetItemIndex() < 0) return;
    // std::stoi throws on text that is not a number, so the list may hold only whole numbers, as
    // the five added by CreerPageBoutons are.
    const int32_t valeur = std::stoi(EnUtf8(TexteElement(GetItemIndex())));
    FEdition.AffecterValeur(valeur);
    FLigne("suggestion " + std::to_string(valeur));
    // Hiding comes last: if setting the value raises OnChange while the edit has the focus,
    // SurEntree shows the list again, and this closes it.
    Masquer();
  }

 private:
  TKzEditEntier& FEdition;
  std::function<void(const std::string&)> FLigne;
};

}  // namespace

void CreerPageBoutons(TWinControl& AParent, std::function<void(const std::string&)> ALigne) {
  // ALigne is copied here, not moved, because the suggestion list needs it again below.
  auto* page = CreerComposant<TPageBoutons>(&AParent, ALigne);
  const auto bouton = [&](const char16_t* ACaption, TypeCodeChar AGlyphe, int32_t AX, int32_t AY) {
    auto* nouveau = CreerComposant<TKzFlatBoutonImage>(&AParent);
    nouveau->SetParent(&AParent);
    nouveau->SetCaptionLayout(ftlRight);
    nouveau->SetCaptionLineCount(1);
    nouveau->SetCaption(ACaption);
    nouveau->SetGlyphe(AGlyphe, clNone);
    nouveau->SetLeft(AX);
    nouveau->SetTop(AY);
    return nouveau;
  };
  int32_t x = 20;
  for (const char16_t* legende : {u"Jour", u"Semaine", u"Mois"}) {
    TKzFlatBoutonImage* membre = bouton(legende, C_icon_calendar, x, 20);
    membre->GroupIndex = 1;
    membre->OnClick = TNotifyEvent(page, &TPageBoutons::SurGroupe);
    // The legends differ in length, so each position comes from the previous button's actual
    // width: a first button 70 wide at 20 puts the second at 20 + 70 + 8 = 98.
    x = membre->GetLeft() + membre->GetWidth() + 8;
  }
  TKzFlatBoutonImage* repetition = bouton(u"Ajouter", C_icon_plus, 20, 60);
  repetition->SetAutoRepeat(true);
  repetition->OnClick = TNotifyEvent(page, &TPageBoutons::SurRepetition);

  auto* menu = CreerComposant<TKzPopupMenu>(&AParent);
  const TypeCodeChar glyphes[] = {C_icon_print, C_icon_envelope, C_icon_cog, C_icon_trash};
  // Numbering starts at 1, so the glyphs start at the second one: item 1 gets the envelope, 2 the
  // cog, 3 the trash, 4 the print glyph, then the cycle repeats.
  for (int i = 1; i <= 16; ++i)
    menu->AjouterItemPicto(Format(u"Action %d", {i}),
                           TypeInfoChar::CreateBasic(glyphes[i % 4], clNone, efsNormal, rNormal),
                           TNotifyEvent(page, &TPageBoutons::SurMenu));
  TKzFlatBoutonImage* deroulant = bouton(u"Actions", 0, 20, 100);
  deroulant->SetMenuDeroulant(menu);

  auto* edition = CreerComposant<TKzEditEntier>(&AParent);
  edition->SetParent(&AParent);
  edition->SetBounds(20, 150, 80, 20);
  edition->DefinirLimites(true, -50, 100);
  edition->AffecterValeur(0);
  auto* liste = CreerComposant<TSuggestionsEntier>(edition, *edition, ALigne);
  for (const char16_t* valeur : {u"-50", u"0", u"25", u"50", u"100"}) liste->GetItems()->Add(valeur);
  page->FListe = liste;
  // Connected last, once the starting value is set and FListe is known, so building the page does
  // not run SurEntree.
  edition->OnChange = TNotifyEvent(page, &TPageBoutons::SurEntree);
}
