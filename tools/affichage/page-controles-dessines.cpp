/*
 * Shows drawn controls that have no window of their own, all painted through one double-buffered
 * host. The host's constructor creates them on the buffer's canvas and gives them their contents;
 * Dessiner then places them again at each drawing, from coordinates written for 96 dpi. Mesurer
 * sizes the host when the page is created and whenever WM_DEMO_DPI arrives. Its two extents are
 * fixed numbers that follow from the layout in Dessiner, so moving a control there can require
 * changing them.
 */
#include "tools/affichage/page-controles-dessines.h"

#include <array>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonsGroupe.h"
#include "CommunProduits/Affichage/Controles/CasesDessinees.h"
#include "CommunProduits/Affichage/Controles/ComboDessine.h"
#include "CommunProduits/Affichage/Controles/ControlesPicto.h"
#include "CommunProduits/Affichage/Controles/EditionDessinee.h"
#include "CommunProduits/Affichage/Controles/InterrupteurDessine.h"
#include "CommunProduits/Affichage/Controles/ZoneClicTransparente.h"
#include "CommunProduits/Affichage/Controles/ZonesDessinees.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"
#include "tools/affichage/dpi-demo.h"

namespace {

// Places its draw controls at each drawing of its buffer, sizes written for 96 dpi.
class THoteControlesDessines final : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(THoteControlesDessines, TKzDoubleBufferedCtrl)
  THoteControlesDessines(TCleComposant ACle, TComponent* AOwner)
      : TKzDoubleBufferedCtrl(ACle, AOwner) {
    TCanvas* canvas = GetBuffer().GetCanvas();
    // The control's class is deduced from the list passed, so creer(FBoutons, 4) makes four
    // TDrawButton. All the classes used here must therefore accept the same constructor arguments.
    const auto creer = [&]<class T>(std::vector<T*>& AListe, int ANombre) {
      for (int i = 0; i < ANombre; ++i) {
        auto controle = CreerPossede<T>(this, canvas, canvas, false, crHandPoint);
        // The raw pointer is stored before the move, which leaves controle empty. AjouterControle
        // receives the ownership; the lists only refer to the controls.
        AListe.push_back(controle.get());
        AjouterControle(std::move(controle));
      }
    };
    creer(FBoutons, 4);
    FBoutons[0]->SetPicto(C_icon_envelope, 24, 0);
    FBoutons[1]->SetBandeEtats(false);
    FBoutons[1]->SetImageRessource(u"BouclierElevation");
    FBoutons[2]->SetPicto(C_icon_ok, 16, 0);
    FBoutons[2]->SetCaption(u"Valider");
    FBoutons[3]->SetPicto(C_icon_cog, 16, 0);
    FBoutons[3]->SetCaption(u"Actions");
    FBoutons[3]->SetMenuDeroulant(this);
    creer(FBarres, 4);
    // The index is the style itself, so the four bars show styles 0 to 3. The proportional one
    // selects a range, the others toggle zones.
    for (uint8_t style = 0; style < 4; ++style) {
      TDrawZoneRects& barre = *FBarres[style];
      barre.SetStyle(style);
      barre.SetModeSelection(style == kStyleProportionnel ? kSelectionPlage : kSelectionBascule);
      barre.SetTexteLargeur(u"00");
      barre.SetCouleursJours(0xD0F0D0, 0xF0E0C0, clSilver);
      barre.SetAfficherNumeros(true);
      // The fixed-width style gets 16 zones, the others 7. FValue cycles through 1, 2, 3, which
      // gives neighbouring zones different values.
      for (int i = 0; i < (style == kStyleLargeurFixe ? 16 : 7); ++i) {
        TZoneRect zone;
        zone.FValue = 1 + i % 3;
        zone.FColor = static_cast<TColor>(0x40A0E0 + i * 0x101008);
        zone.FNumeroAffiche = i + 1;
        // Indexes start at 0 and displayed numbers at 1: the holiday is the zone numbered 4, and
        // the hatched one the zone numbered 3.
        if (i == 3) zone.FStates.Inclure(zsFerie);
        if (i == 2) zone.FBrushStyle = bsBDiagonal;
        barre.GetZones().push_back(zone);
      }
    }
    creer(FGroupes, 4);
    for (uint8_t mode = 0; mode < 4; ++mode) {
      FGroupes[mode]->SetMode(mode);
      for (const char16_t* libelle : {u"Jour", u"Semaine", u"Mois"}) {
        TGroupButton bouton;
        bouton.FCaption = libelle;
        // The colours are picked two apart, values 0, 2, 4 and 6 of the enumeration, so each group
        // has a different one.
        bouton.FActiveClr = static_cast<TGroupButtonColor>(mode * 2);
        FGroupes[mode]->GetBoutons().push_back(bouton);
      }
      // Done after the buttons are added, since index 1, "Semaine", must exist to be checked.
      FGroupes[mode]->SetChecked(1, true);
    }
    creer(FZones, 1);
    FZones[0]->SetHint(u"Zone transparente");
    creer(FEditions, 7);
    // The same number is given under each of the seven value types, so the edits can be compared
    // side by side.
    for (int type = 0; type < 7; ++type) {
      FEditions[type]->SetTexte(u"kg");
      FEditions[type]->SetNbCaracteres(8);
      FEditions[type]->SetValeur(static_cast<TypeValeurEdition>(type), 45000.375, 2);
    }
    // Replaces the "kg" that the loop gave to every edit, so this must stay after it.
    FEditions[0]->SetTexte(u"Texte");
    FEditions[0]->SetPicto(TypeInfoChar::CreateBasic(C_icon_search, clNone, efsNormal, rNormal));
    creer(FCases, 2);
    FCases[0]->SetCaption(u"Case");
    FCases[1]->SetCaption(u"Cochée");
    FCases[1]->SetChecked(true);
    creer(FRadios, 2);
    FRadios[0]->SetCaption(u"Un");
    FRadios[1]->SetCaption(u"Deux");
    FRadios[1]->SetChecked(true);
    creer(FCombos, 1);
    for (const char16_t* item : {u"Lundi", u"Mardi", u"Mercredi"}) FCombos[0]->GetItems().Add(item);
    FCombos[0]->SetNumeroItem(2);
    creer(FInterrupteurs, 2);
    FInterrupteurs[0]->SetTextes(u"Non", u"Oui");
    FInterrupteurs[1]->SetTextes(u"Arrêt", u"Marche");
    FInterrupteurs[1]->SetActif(true);
  }

  // Its contents' size at the form's dpi, its corner kept: the farthest control and a margin.
  void Mesurer() {
    const int32_t dpi = PPIControle(this);
    // The rightmost controls end at 560 (the fourth edit at 10 + 3 x 140 + 130, the click zone at
    // 500 + 60), which leaves 10. The lowest, the combo box, ends at 256 + 20 = 276, which leaves
    // 14.
    SetBounds(GetLeft(), GetTop(), ValeurSelonDPI(570, dpi), ValeurSelonDPI(290, dpi));
  }

 protected:
  void Dessiner(int32_t AWidth, int32_t AHeight) override {
    const int32_t dpi = PPIControle(this);
    const auto v = [dpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, dpi); };
    TCanvas& canvas = *GetCanvasDessin();
    canvas.GetBrush()->SetColor(GetCouleurFond());
    canvas.FillRect({0, 0, AWidth, AHeight});
    // Each control takes the page's background as its client colour.
    const auto placer = [&](TDrawControl& AControle, int32_t AX, int32_t AY, int32_t ALargeur,
                            int32_t AHauteur) {
      // Set before each placing and not once for all, so that a colour or style left in the brush
      // by one control does not reach the next.
      canvas.GetBrush()->SetColor(GetCouleurFond());
      canvas.GetBrush()->SetStyle(bsSolid);
      AControle.SetVisible(true);
      AControle.SetBoundsRect(Bounds(v(AX), v(AY), v(ALargeur), v(AHauteur)));
    };
    int32_t x = 10;
    for (TDrawButton* bouton : FBoutons) {
      placer(*bouton, x, 10, 0, 28);
      // The buttons are placed with a width of 0 and their real width is read back. That width is
      // in device pixels while x counts at 96 dpi, so it is converted: at 144 dpi a button 42 wide
      // counts for 42 x 96 / 144 = 28, and the next starts at 10 + 28 + 10 = 48.
      x += bouton->GetWidth() * 96 / dpi + 10;
    }
    for (int i = 0; i < 4; ++i) {
      // Two columns 280 apart and rows 26 apart: bar 3 lies in column 1, row 1, at (290, 76).
      placer(*FBarres[i], 10 + (i % 2) * 280, 50 + (i / 2) * 26, 260, 20);
    }
    for (int i = 0; i < 4; ++i) {
      FGroupes[i]->SetLargeurAuto(false);
      placer(*FGroupes[i], 10 + (i % 2) * 280, 110 + (i / 2) * 26, 200, 20);
    }
    placer(*FZones[0], 500, 110, 60, 46);
    // Four edits per row: edit 5 falls in column 1 of the second row, at (150, 196).
    for (int i = 0; i < 7; ++i)
      placer(*FEditions[i], 10 + (i % 4) * 140, 170 + (i / 4) * 26, 130, 20);
    placer(*FCases[0], 10, 230, 90, 13);
    placer(*FCases[1], 110, 230, 90, 13);
    placer(*FRadios[0], 210, 230, 90, 13);
    placer(*FRadios[1], 300, 230, 90, 13);
    placer(*FCombos[0], 10, 256, 150, 20);
    placer(*FInterrupteurs[0], 180, 256, 120, 14);
    placer(*FInterrupteurs[1], 320, 256, 160, 14);
  }

  void WndProc(TMessage& AMessage) override {
    // The message ends here and is not passed to the base class.
    if (AMessage.Msg == WM_DEMO_DPI) return Mesurer();
    TKzDoubleBufferedCtrl::WndProc(AMessage);
  }

 private:
  // Each list keeps the order of creation. Dessiner reads them by fixed indexes, so lowering a
  // count in the constructor without changing Dessiner would read past the end.
  std::vector<TDrawButton*> FBoutons;
  std::vector<TDrawZoneRects*> FBarres;
  std::vector<TDrawGroupButtons*> FGroupes;
  std::vector<TTransparentZoneClick*> FZones;
  std::vector<TDrawEdit*> FEditions;
  std::vector<TDrawCheckbox*> FCases;
  std::vector<TDrawRadioButton*> FRadios;
  std::vector<TDrawCombobox*> FCombos;
  std::vector<TDrawToggleSwitch*> FInterrupteurs;
};

}  // namespace

TKzDoubleBufferedCtrl* CreerPageControlesDessines(TWinControl& AParent) {
  auto* page = CreerComposant<TScrollBox>(&AParent);
  page->SetBorderStyle(bsNone);
  page->SetAlign(alClient);
  page->SetParent(&AParent);
  auto* hote = CreerComposant<THoteControlesDessines>(page);
  hote->SetParent(page);
  // Only the corner counts here: Mesurer keeps it and replaces the empty size. It is called after
  // SetParent because the size depends on the form's dpi.
  hote->SetBounds(20, 20, 0, 0);
  hote->Mesurer();
  return hote;
}
