/*
 * Walks the node tree depth first and resolves each node's styles just before writing its line, so
 * a parent is settled before its children are visited.
 */
#include "CommunProduits/Affichage/Dessin/Html/VidageHtml.h"

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"

String ArbreHtmlEnTexte(THtmlDocument& ADocument) {
  String texte;
  // The lambda receives itself as ASuite, because it cannot name itself while its own type is
  // still being deduced.
  const auto vider = [&texte](THtmlContent& ANoeud, int32_t ANiveau, const auto& ASuite) -> void {
    ANoeud.ResolveStyles();
    texte += String(static_cast<size_t>(ANiveau) * 3, u' ') + u"<" + ANoeud.TypeToString() +
             u"> " + ANoeud.InfosToString() + u" |" + ANoeud.DebugLine(false) + u"\n";
    for (const auto& enfant : ANoeud.GetChildNodes()) ASuite(*enfant, ANiveau + 1, ASuite);
  };
  vider(ADocument, 0, vider);
  return texte;
}
