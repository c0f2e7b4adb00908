/*
 * Shows a text and an icon on a ground coloured by kind, placed against an anchor control, and
 * hides them on a click or when a timer ends. Afficher stores the caption and colour that Peindre
 * reads back at each painting. TInstanciateurToast creates the form, whose registered description
 * gives it its size, padding and icon, and marks it so that _Release destroys it with its last
 * reference.
 */
#include "CommunProduits/Affichage/Controles/FicheToast.h"

#include <array>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

namespace {

struct TGenreToast {
  TypeCodeChar Glyphe;
  TColor Couleur;
};
constexpr std::array<TGenreToast, 4> kGenres{{
    {0xF00C, 0x00345700},
    {0xE931, 0x00A85900},
    {0xF12A, 0x00B40091},
    {0xF071, 0x000000B5},
}};

}  // namespace

TKzToastForm::TKzToastForm(TCleComposant ACle, TComponent* AOwner, TControl* AControle)
    : TImplemente(ACle, AOwner),
      FAncre(AControle ? AControle : dynamic_cast<TControl*>(AOwner)) {}

void TKzToastForm::DoCreate() {
  // Read before the inherited call, so that a height changed there can be put back below.
  const int32_t hauteur = GetHeight();
  TKzSkinForm::DoCreate();
  // Cleared before the height is restored, since a minimum height would stop the form from
  // returning to a lower one.
  SetConstraints({});
  SetHeight(hauteur);
  SetSansBordure(true);
  SetStyleElements(0);
}

void TKzToastForm::Afficher(uint8_t AGenre, const String& ATexte, uint8_t APosition) {
  // at() throws for a kind of 4 or more, before anything on the form has changed.
  const TGenreToast& genre = kGenres.at(AGenre);
  SetShowCaption(ATexte);
  if (PlimFontImage) {
    PlimFontImage->SetInfoChar(
        TypeInfoChar::CreateBasic(genre.Glyphe, clWhite, efsNormal, rNormal));
    PlimFontImage->SetColor(genre.Couleur);
  }
  FCouleurGenre = genre.Couleur;
  SetColor(clWhite);
  Show();
  // Without an anchor (no main form) the toast is not placed, as with position 3.
  if (APosition != 3 && FAncre) {
    const TPoint origine = FAncre->GetClientOrigin();
    // The client rectangle starts at (0, 0), so the anchor's origin turns it into screen
    // coordinates.
    const TRect r = OffsetRect(FAncre->GetClientRect(), origine.X, origine.Y);
    const int32_t barreV = GetSystemMetrics(SM_CXVSCROLL);
    const int32_t barreH = GetSystemMetrics(SM_CYHSCROLL);
    TPoint point;
    // For a 240 x 50 toast, an anchor client area of 800 x 600 at (100, 50) and scroll bars of 17,
    // position 0 gives (380, 325), position 2 gives (626, 650), just below the area, and the
    // others give (626, 566), inside its bottom right corner.
    if (APosition == 0)
      point = {r.Left + r.Width() / 2 - GetWidth() / 2, r.Top + r.Height() / 2 - GetHeight() / 2};
    else if (APosition == 2)
      point = {r.Right - GetWidth() - 2 * barreV, r.Bottom};
    else
      point = {r.Right - GetWidth() - 2 * barreV, r.Bottom - GetHeight() - 2 * barreH};
    AppliquerPositionDemandee(point);
  }
  // A toast that is already visible must also show its new text and colour.
  Repaint();
}

void TKzToastForm::AfficherTemporaire(uint8_t AGenre, const String& ATexte, uint8_t APosition,
                                      uint32_t ADuree) {
  Afficher(AGenre, ATexte, APosition);
  FExpiration.Demarrer(ADuree);
}

void TKzToastForm::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_TIMER && AMessage.WParam == kTimerToast) {
    // A window timer repeats until stopped. Returning afterwards keeps the message from the base
    // form, which declares a timer of the same number.
    FExpiration.Arreter();
    Masquer();
    return;
  }
  TKzSkinForm::WndProc(AMessage);
}

void TKzToastForm::KzSkinFormClick(TObject*) { Masquer(); }

int32_t TKzToastForm::_Release() {
  const int32_t compteur = TImplemente::_Release();
  // Unmarked forms are left to their owner. The csDestroying test prevents a second destruction
  // when references taken and dropped during the first bring the count back to zero. The count is
  // a local, so it can still be returned once the object is gone.
  if (compteur == 0 && FLibererALaDerniereReference &&
      !(GetComponentState() & csDestroying))
    Detruire(this);
  return compteur;
}

void TKzToastForm::Peindre(TCanvas& ACanvas) {
  InitialiserPolice(ACanvas.GetFont(), fsBold, 10, clWhite);
  const TRect tout{0, 0, GetWidth(), GetHeight()};
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(clWhite);
  ACanvas.FillRect(tout);
  ACanvas.GetBrush()->SetColor(FCouleurGenre);
  ACanvas.FillRect(tout);
  TRect texte = tout;
  // The text is centred in the space right of a visible icon, not across the whole form.
  if (PlimFontImage && PlimFontImage->GetVisible()) texte.Left = PlimFontImage->GetBoundsRect().Right;
  const TPadding& remplissage = GetPadding();
  texte = {texte.Left + remplissage.Left, texte.Top + remplissage.Top,
           texte.Right - remplissage.Left, texte.Bottom - remplissage.Top};
  // A clear brush lets the coloured ground show behind the letters.
  ACanvas.GetBrush()->SetStyle(bsClear);
  DessinerTexteCentreVerticalement(ACanvas, texte, GetShowCaption(), taCenter, 0, clNone);
}

IPtr<IToast> TInstanciateurToast::Creer(TControl* AControle) {
  if (!AControle) return nullptr;
  TComponent* proprietaire = dynamic_cast<TCustomForm*>(AControle);
  if (!proprietaire) proprietaire = GetParentForm(AControle);
  auto* toast = CreerComposant<TKzToastForm>(proprietaire, AControle);
  // Marked before the first interface reference is taken, so that even a caller who drops it at
  // once frees the form.
  toast->LibererALaDerniereReference();
  return IPtr<IToast>(toast);
}

void EnregistrerDescriptionToast() {
  EnregistrerDescription<TKzToastForm>([](TKzToastForm& AFiche) {
    AFiche.SetSansBordure(true);
    // A client area of 240 x 50 inside the border (the client rectangle reads the border only
    // once the window exists).
    const int32_t bords = 2 * AFiche.GetBorderWidth();
    // A border of 2 gives bords = 4 and an outer size of 244 x 54.
    AFiche.SetBounds(AFiche.GetLeft(), AFiche.GetTop(), 240 + bords, 50 + bords);
    AFiche.DefaultMonitor = dmDesktop;
    AFiche.KeyPreview = true;
    AFiche.SetPadding({8, 5, 8, 5});
    AFiche.SetPosition(poDesigned);
    AFiche.SetMaximiser(false);
    AFiche.OnClick = TNotifyEvent(&AFiche, &TKzToastForm::KzSkinFormClick);
    auto* image = CreerComposant<TKzPlimFontImage>(&AFiche);
    image->SetName(u"PlimFontImage");
    image->SetParent(&AFiche);
    image->SetBounds(0, 0, 20, 24);
    image->SetAlign(alLeft);
    image->SetAlignWithMargins(true);
    image->SetMargins({0, 8, 5, 8});
    AFiche.PlimFontImage = image;
  });
}

void RetirerDescriptionToast() { RetirerDescription(TKzToastForm::Classe()); }
