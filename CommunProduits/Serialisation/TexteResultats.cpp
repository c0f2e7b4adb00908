#include "CommunProduits/Serialisation/TexteResultats.h"

String ResultatEnTexte(IResultat& AResultat, StringView ASeparateur) {
  String texte = AResultat.GetMessage();
  for (const IPtr<IResultat>& sousResultat : AResultat.GetTousLesSousResultats()) {
    texte += ASeparateur;
    texte += sousResultat->GetMessage();
  }
  return texte;
}

void CumulerDansErreur(IResultat* AResultat, IPtr<IErreur>& AAccumulateur, const String& AMessage) {
  if (!AResultat) return;
  if (!AAccumulateur) AAccumulateur = CreerReference<IErreur, TErreur>(AMessage);
  AAccumulateur->AjouterSousResultat(AResultat);
}
