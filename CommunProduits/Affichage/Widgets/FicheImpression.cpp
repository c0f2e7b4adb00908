/*
 * Fits the form's height to the first direct child that implements IPanneauImpressionListe, after
 * each adjustment of the base form; without such a child, only the scroll bar is removed.
 */
#include "CommunProduits/Affichage/Widgets/FicheImpression.h"

TKzSkinFormImpression::TKzSkinFormImpression(TCleComposant ACle, TComponent* AOwner,
                                             const String& ATexte, IInterface* AInterface)
    : TKzSkinForm(ACle, AOwner, CreateNew, u"", 1), FTexte(ATexte), FInterface(AInterface) {}

void TKzSkinFormImpression::DemanderAjustement() {
  TKzSkinForm::DemanderAjustement();
  RetirerAscenseurVertical();
  AjusterAuPanneauImpression();
}

TControl* TKzSkinFormImpression::TrouverPanneauImpression() const {
  for (int32_t i = 0; i < GetControlCount(); ++i)
    if (Supports<IPanneauImpressionListe>(GetControls(i))) return GetControls(i);
  return nullptr;
}

void TKzSkinFormImpression::AjusterAuPanneauImpression() {
  TControl* panneau = TrouverPanneauImpression();
  if (!panneau) return;
  // Scrolling shifts the children's tops, so the form returns to 0 before the panel's top is read.
  GetVertScrollBar()->SetPosition(0);
  // A top of 10, a needed height of 300 and a bottom margin of 5 give 315.
  int32_t hauteur = panneau->GetTop() + Supports<IPanneauImpressionListe>(panneau)->HauteurUtile();
  if (panneau->GetAlignWithMargins()) hauteur += panneau->GetMargins().Bottom;
  panneau->SetAlign(alClient);
  SetClientHeight(hauteur);
}
