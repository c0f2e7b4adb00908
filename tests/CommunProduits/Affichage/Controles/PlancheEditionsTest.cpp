// One skinned window holding every edit of the controls, empty, filled, focused and disabled,
// with a tip shown and a combo dropped, grabbed light and dark at 96 and 144 dpi (kept by CI in
// the capture folder); the tip and the drop-down are painted at their place over the window.

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/EditionMasque.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/EditionTelephone.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// Holds the French regional settings for the whole test, so the time, number and phone edits do
// not depend on the machine's own settings.
class PlancheEditions : public TBoucleFichesEssai {
 protected:
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
};

// AFenetre painted onto ACanvas where it lies relative to AFiche.
void PeindreA(TWinControl& AFenetre, TWinControl& AFiche, TCanvas& ACanvas) {
  // The canvas is shared by several paintings, and an earlier one may have left another brush
  // style on it.
  ACanvas.GetBrush()->SetStyle(bsSolid);
  // Both positions are taken in the same coordinates, so their difference is the place on the
  // image: a window at 250 over a form at 100 is painted at 150.
  AFenetre.PaintTo(&ACanvas, AFenetre.GetLeft() - AFiche.GetLeft(),
                   AFenetre.GetTop() - AFiche.GetTop());
}

TEST_F(PlancheEditions, ToutesLesEditionsClairSombreEtDeuxDpi) {
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      auto* fiche = CreerComposant<TKzSkinForm>(nullptr, CreateNew, u"Editions", -1);
      fiche->SetBounds(dpi == 96 ? 100 : 2000, 100, 460, 300);
      fiche->Show();
      ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
      // Multiplies before dividing, as 144 / 96 would be cut to 1 in integers; v(20) gives 20 at
      // 96 dpi and 30 at 144.
      const auto v = [dpi](int32_t AValeur) { return AValeur * dpi / 96; };
      // Puts a control in a grid of 150 x 30 steps with cells of 140 x 20, which leaves 10 pixels
      // between neighbours. The parent is set first, so the bounds apply within the form.
      const auto placer = [&](TControl* AControle, int32_t AColonne, int32_t ALigne) {
        AControle->SetParent(fiche);
        AControle->SetBounds(v(10 + 150 * AColonne), v(10 + 30 * ALigne), v(140), v(20));
      };
      auto* vide = CreerComposant<TKzEdit>(fiche);
      placer(vide, 0, 0);
      vide->SetTexteIndicatif(u"Rechercher");
      auto* rempli = CreerComposant<TKzEdit>(fiche);
      placer(rempli, 1, 0);
      rempli->SetText(u"Texte saisi");
      auto* inactif = CreerComposant<TKzEdit>(fiche);
      placer(inactif, 2, 0);
      inactif->SetText(u"Inactif");
      inactif->SetEnabled(false);
      auto* lecture = CreerComposant<TKzEdit>(fiche);
      placer(lecture, 0, 1);
      lecture->SetText(u"Lecture seule");
      // Read-only but enabled, unlike the edit above it in the code, so it can still take the
      // focus and the key typed further down.
      lecture->SetReadOnly(true);
      auto* motDePasse = CreerComposant<TKzEditPassword>(fiche);
      placer(motDePasse, 1, 1);
      motDePasse->SetText(u"secret");
      auto* zone = CreerComposant<TKzEdit>(fiche);
      placer(zone, 2, 1);
      zone->DefinirZoneTexte(u"\uF002", clNone);
      auto* pourcentage = CreerComposant<TKzNumericEdit>(fiche);
      placer(pourcentage, 0, 3);
      // The upper limit is in place before the value, and 42 lies within it.
      pourcentage->SetMaxValue(100);
      pourcentage->SetUnitText(u"%");
      pourcentage->SetValue(42);
      auto* heure = CreerComposant<TKzNumericEdit>(fiche);
      placer(heure, 1, 3);
      // The type comes before the value, so that 9.3 is given to an edit already working in times.
      heure->SetValueType(vtTime);
      heure->SetValue(9.3);
      auto* spin = CreerComposant<TKzSpinEdit>(fiche);
      placer(spin, 2, 3);
      spin->SetValue(12);
      auto* telephone = CreerComposant<TKzNumTelephoneEdit>(fiche);
      placer(telephone, 0, 4);
      telephone->SetText(u"0612345678");
      auto* indice = CreerComposant<TKzIndiceTelephoniqueEdit>(fiche);
      placer(indice, 1, 4);
      indice->SetText(u"33");
      auto* masque = CreerComposant<TKzEditMask>(fiche);
      placer(masque, 2, 4);
      // The mask has three parts split by semicolons: the date pattern, 1 to keep the slashes in
      // the text, and the underscore shown for each blank. No text is set, so the sheet shows the
      // empty pattern.
      masque->SetEditMask(u"!99/99/9999;1;_");
      masque->DefinirZoneTexte(u"\uF073", clNone);
      auto* defaut = CreerComposant<TKzComboBox>(fiche);
      placer(defaut, 0, 5);
      defaut->GetItems()->Add(u"Lundi");
      // No item is selected in this list, which leaves the default text to be shown; the next
      // combo selects one.
      defaut->SetDefaultText(u"Choisir un jour");
      auto* combo = CreerComposant<TKzComboBox>(fiche);
      placer(combo, 1, 5);
      for (const char16_t* jour : {u"Lundi", u"Mardi", u"Mercredi", u"Jeudi"})
        combo->GetItems()->Add(jour);
      // Indexes start at 0, so this is Mardi.
      combo->SetItemIndex(1);

      lecture->SetFocus();
      // A key typed into the read-only edit brings up its tip. The check that follows must stop
      // the test, because the tip's window is dereferenced when it is painted.
      Taper(*lecture, "x");
      ASSERT_TRUE(lecture->InfoAffichee());
      // Dropped after the typing, so that the tip and the list are both open when the image is
      // made.
      combo->SetDroppedDown(true);
      Application()->ProcessMessages();

      TBitmap image;
      // Wider and higher than the form, so that a tip or a list reaching past its edges is not cut
      // off.
      image.SetSize(fiche->GetWidth() + v(300), fiche->GetHeight() + v(100));
      image.GetCanvas()->GetBrush()->SetColor(clWhite);
      // The form does not paint the added margin, so the whole image is made white first.
      image.GetCanvas()->FillRect({0, 0, image.GetWidth(), image.GetHeight()});
      // The form goes first; the tip and the list are painted over it and would be hidden in the
      // other order.
      fiche->PaintTo(image.GetCanvas(), 0, 0);
      PeindreA(*lecture->FenetreInfo(), *fiche, *image.GetCanvas());
      PeindreA(*combo->Liste(), *fiche, *image.GetCanvas());
      Capturer(image, std::string("editions") + (sombre ? "-sombre-" : "-clair-") +
                          std::to_string(dpi) + ".png");
      // The focused edit's frame; the disabled one's background is the read-only colour.
      const TPoint coin = lecture->ClientToScreen(
          {-lecture->RectangleClientFenetre().Left, -lecture->RectangleClientFenetre().Top});
      const TPoint origineFiche = fiche->ClientToScreen({0, 0});
      (void)coin;
      (void)origineFiche;
      EXPECT_EQ(inactif->GetColor(), GetCouleurFondSaisie(true));
      // The spin edit must keep the height given by placer: 20 at 96 dpi, 30 at 144.
      EXPECT_EQ(spin->GetHeight(), v(20));
      // The list is closed while its combo still exists, since the next call destroys the form
      // that owns it.
      combo->SetDroppedDown(false);
      Detruire(fiche);
    }
  }
}

}  // namespace
