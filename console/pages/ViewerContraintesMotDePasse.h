#pragma once

#include <cstdint>
#include <map>

#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"

// The rules a new password must follow, as they are listed under the password fields, in display
// order.
enum class TLigneAAfficher : uint8_t {
  Taille,
  Chiffre,
  Lettre,
  Special,
  MajMin,
  Login,
  NouveauMDP
};
// The lines listed, each with whether the password typed meets it.
using TLignesAAfficher = std::map<TLigneAAfficher, bool>;

// The view that shows them; its callers keep it by this type.
class TViewerContraintesMDP final : public TKzHTMLViewer {
 public:
  KZ_CLASSE(TViewerContraintesMDP, TKzHTMLViewer)
  using TKzHTMLViewer::TKzHTMLViewer;
};

// "Le mot de passe doit :" and a table of the lines in display order: with marks, a green tick
// ("CocheVerte") or a red cross ("CocheCroixRouge") before each; without, an empty cell as wide.
// ATailleMinMotDePasse fills the length line's text. Only resource texts go in, unescaped.
String HtmlContraintes(int32_t ATailleMinMotDePasse, const TLignesAAfficher& ALignes,
                       bool AAvecCoches);
// That HTML given to the view, laid out at its parent's width.
void AfficherContraintes(TViewerContraintesMDP& AViewer, int32_t ATailleMinMotDePasse,
                         const TLignesAAfficher& ALignes, bool AAvecCoches);
