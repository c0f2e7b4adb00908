/*
 * Makes the HTML viewer's two debugging windows and hands each back through its interface, so that
 * callers need not know the concrete classes.
 */
#include "console/outils/InstanciateurHtmlDebug.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "console/outils/KzHTMLMemoDebug.h"
#include "console/outils/KzHTMLTVDebugger.h"

IPtr<IHtmlTVDebugger> TInstanciateurTVDebugger::CreerDebugger(TKzCustomHTMLViewer* AViewer) {
  // A null AViewer is accepted: the main form then becomes the owner.
  TComponent* proprietaire = AViewer ? GetParentForm(AViewer) : nullptr;
  if (!proprietaire) proprietaire = Application()->GetMainForm();
  auto* debogueur = CreerComposant<TKzHtmlDebugger>(proprietaire, AViewer);
  return IPtr<IHtmlTVDebugger>(debogueur);
}

IPtr<IHTMLMemoDebug> TInstanciateurMemoDebugger::CreerMemo(TComponent* AOwner) {
  return IPtr<IHTMLMemoDebug>(CreerComposant<TKzHTMLMemoDebug>(AOwner));
}
