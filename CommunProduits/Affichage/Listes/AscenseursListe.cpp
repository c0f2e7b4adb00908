/*
 * Builds the two scroll-bar panels of the list's host and decides when they show. The base creates
 * the bar and keeps the application's buttons, while each derived panel adds its own children and
 * its own rule of visibility. A change on a panel goes through MettreAJourVisibilite, which places
 * the children again and asks the host for a new layout if the panel appears or disappears.
 */
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"

#include <tuple>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

// The host must already have its grid: the pointer is read once here and kept.
TKzAscenseurListe::TKzAscenseurListe(TCleComposant ACle, TComponent* AOwner,
                                     TKzCustomSkinListe& ASkinListe, TScrollBarKind AKind)
    : TKzCustomSkinPanel(ACle, AOwner), FSkinListe(ASkinListe), FListe(ASkinListe.GetListe()) {
  CreerComposantDans(FAscenseur, this);
  FAscenseur->SetKind(AKind);
  FAscenseur->SetParent(this);
  BrancherAscenseur();
}

void TKzAscenseurListe::MettreAJourVisibilite() {
  // When the host defers the update, nothing is done now, not even the placing.
  if (FSkinListe.DifererMiseAJour(TKzCustomSkinListe::maAscenseurs)) return;
  const bool visible = VisibiliteVoulue();
  // Runs even if the panel's visibility is unchanged, because a child may have come or gone.
  Disposer();
  if (visible == GetVisible()) return;
  SetVisible(visible);
  // Only a panel that appears or disappears changes the room left to the grid.
  FSkinListe.AjusterPositions();
}

void TKzAscenseurListe::AjouterBouton(TKzFlatBoutonImage* ABouton, int32_t APosition) {
  ABouton->SetTabStop(false);
  ABouton->SetParent(this);
  const auto position = static_cast<size_t>(APosition);
  // With three buttons, position 1 inserts before the second, while 3 or -1 appends.
  if (APosition < 0 || position >= FBoutons.size())
    FBoutons.push_back(ABouton);
  else
    FBoutons.insert(FBoutons.begin() + APosition, ABouton);
  MettreAJourVisibilite();
}

TKzAscenseurHListe::TKzAscenseurHListe(TCleComposant ACle, TComponent* AOwner,
                                       TKzCustomSkinListe& ASkinListe)
    : TKzAscenseurListe(ACle, AOwner, ASkinListe, sbHorizontal) {
  SetName(u"AscenseurH");
  FAscenseur->SetName(u"ScrollH");
  // Each entry carries the address of the member, so the loop stores the new label in the member
  // itself.
  for (auto [label, nom, fond, texte] :
       {std::tuple{&FLabelExtraction, u"Extraction", EchelleGrisTheme(5), clBlack},
        std::tuple{&FLabelSelection, u"Selection", clGray, clWhite}}) {
    CreerComposantDans(*label, this);
    (*label)->SetName(nom);
    (*label)->SetParent(this);
    // A box of its own colour, sized by the layout to its caption, the number in its middle.
    (*label)->SetAutoSize(false);
    (*label)->SetCaption(u"");
    (*label)->Alignment = taCenter;
    (*label)->Layout = tlCenter;
    (*label)->Transparent = false;
    (*label)->SetWidth(GetHeight());
    (*label)->SetColor(fond);
    (*label)->GetFont()->SetColor(texte);
  }
  const String hintZoom = MarquerTexteHtml(
      u"Zoom : maintenir la touche Ctrl enfoncée puis<ul><li>Molette souris</li><li>ou Touches "
      u"du clavier +/-</li><li>0 pour revenir à 100%</li></ul>",
      0);
  for (auto [bouton, nom, glyphe] :
       {std::tuple{&FBoutonZoomPlus, u"ZoomPlus", C_icon_zoom_in},
        std::tuple{&FBoutonZoomMoins, u"ZoomMoins", C_icon_zoom_out}}) {
    CreerComposantDans(*bouton, this);
    (*bouton)->SetName(nom);
    (*bouton)->SetParent(this);
    (*bouton)->SetGlyphe(glyphe, clNone);
    (*bouton)->SetAutosize(false);
    (*bouton)->SetDrawButtonFace(false);
    (*bouton)->SetTabStop(false);
    (*bouton)->SetShowHint(true);
    (*bouton)->SetHint(hintZoom);
    (*bouton)->SetVisible(false);
  }
  SetHeight(ASkinListe.GetHauteurAscenseurH());
}

// The zoom buttons and the application's buttons do not count: alone they do not make the panel
// show.
bool TKzAscenseurHListe::VisibiliteVoulue() const {
  return FAscenseur->GetVisible() || FLabelExtraction->GetVisible() ||
         FLabelSelection->GetVisible();
}

TKzAscenseurVListe::TKzAscenseurVListe(TCleComposant ACle, TComponent* AOwner,
                                       TKzCustomSkinListe& ASkinListe)
    : TKzAscenseurListe(ACle, AOwner, ASkinListe, sbVertical) {
  SetName(u"AscenseurV");
  FAscenseur->SetName(u"ScrollV");
  SetWidth(ASkinListe.GetLargeurAscenseurV());
}

// Unlike the horizontal panel, one visible child of whatever kind is enough.
bool TKzAscenseurVListe::VisibiliteVoulue() const {
  for (int32_t i = 0; i < GetControlCount(); ++i)
    if (GetControls(i)->GetVisible()) return true;
  return false;
}
