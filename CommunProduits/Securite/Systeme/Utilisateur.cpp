#include "CommunProduits/Securite/Systeme/Utilisateur.h"

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/IdentiteSysteme.h"

String NomUtilisateur(TypeFormatNomUtilisateur AFormat) {
  (void)AFormat;
  return NomConnexionUtilisateur();
}

uint32_t SessionWindowsCourante() {
  uint32_t session = 0;
  if (const uint32_t erreur = LireSessionAudit(session))
    RaiserErreurSysteme(u"ProcessIdToSessionId", erreur);
  return session;
}

void ParametresReseau(String& ANomHote, String& ANomDomaine) {
  if (const uint32_t erreur = LireNomsReseau(ANomHote, ANomDomaine))
    throw CreerExceptionErreurWindows(u"Impossible d'accéder aux paramètres réseau (0x%.8x) : %s",
                                      erreur, u"");
}

String NomCompletMachine() {
  String hote, domaine;
  ParametresReseau(hote, domaine);
  return domaine.empty() ? hote : hote + u"." + domaine;
}

String AvertissementControleurDomaineLectureSeule() { return {}; }
