/*
 * Holds the session the running code works in, with a switch that forbids reading it. Reads, the
 * identifier's included, go through GetSessionCourante and raise while forbidden;
 * SetSessionCourante works in either state.
 */
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"

#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(GestionSessionCourante, SessionInterdite,
                    u"Impossible d'utiliser cette session");

// ASession is copied into FSessionCourante before it is moved into FSessionInitiale; this relies
// on their order of declaration.
TGestionSessionCourante::TGestionSessionCourante(
    IPtr<IAccesseurLectureEcritureSessionCourante> AParent, IPtr<ISessionUtilisateur> ASession)
    : TImplemente(true),
      FSessionCourante(ASession),
      FParent(std::move(AParent)),
      FSessionInitiale(std::move(ASession)) {}

TGestionSessionCourante::~TGestionSessionCourante() {
  // A holder that still has its first session leaves the parent's state as it is.
  if (FParent && FSessionCourante != FSessionInitiale) FParent->Autoriser();
}

TypeIdSession TGestionSessionCourante::GetIdSessionCourante() {
  const IPtr<ISessionUtilisateur> session = GetSessionCourante();
  return session ? session->GetIdSession() : TypeIdSession();
}

IPtr<ISessionUtilisateur> TGestionSessionCourante::GetSessionCourante() {
  if (FInterdite) throw Exception(ChargerChaine(GestionSessionCourante_RS_SessionInterdite));
  return FSessionCourante;
}

void TGestionSessionCourante::SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession) {
  FSessionCourante = ASession;
}

IPtr<IAccesseurLectureEcritureSessionCourante> CreerGestionSessionCourante() {
  return CreerReference<IAccesseurLectureEcritureSessionCourante, TGestionSessionCourante>(nullptr,
                                                                                           nullptr);
}
