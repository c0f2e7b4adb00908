/*
 * Flattens a result and its sub-results into one error text, whose layout depends on an option
 * bit.
 */
#include "CommunProduits/Application/Diagnostics/AidesDeveloppeur.h"

String TexteErreurAvecDetail(IResultat& AResultat, uint32_t AOptions) {
  String texte = AResultat.GetMessage();
  const std::vector<IPtr<IResultat>> sousResultats = AResultat.GetTousLesSousResultats();
  if (sousResultats.empty()) return texte;
  const bool surUneLigne = (AOptions & kDetailSurUneLigne) != 0;
  // For E with sub-results a and b, the multi-line form is E, an empty line, "Détail :", then a
  // and b on their own lines.
  texte += surUneLigne ? u" (Détail : " : u"\r\n\r\nDétail :";
  for (size_t i = 0; i < sousResultats.size(); ++i) {
    if (surUneLigne)
      texte += (i == 0 ? u"" : u" - ") + sousResultats[i]->GetMessage();
    else
      texte += u"\r\n" + sousResultats[i]->GetMessage();
  }
  if (surUneLigne) texte += u")";
  return texte;
}
