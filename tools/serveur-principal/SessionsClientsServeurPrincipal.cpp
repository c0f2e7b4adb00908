/*
 * Keeps the lines of connected clients in two maps, relays by gateway and sessions by their own
 * identifier, and copies them into one list on request. Both kinds of line are stamped with the
 * time of the call that writes them.
 */
#include "tools/serveur-principal/SessionsClientsServeurPrincipal.h"

#include "CommunProduits/Systeme/Versions.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

TDateTime HeureLocale() { return UTCMsEnDateTime(MaintenantUTCMs(), false); }

}  // namespace

void TSessionsClientsServeurPrincipal::AjouterRelais(const TGUID& APasserelle) {
  // Adding the same gateway again rewrites its single line and renews its connection time. The
  // gateway also serves as the session identifier.
  TypeAffUtilisateurConnecte& relais = FRelais[APasserelle];
  relais.IdentifiantPasserelle = APasserelle;
  relais.IdSession = APasserelle;
  relais.ConnexionDirecte = true;
  relais.GenreClient = TypeGenreApplicationVesk::GAI_Vevezo;
  relais.Statut = TypeStatutConnexion::AutoriseModif;
  relais.Produit = TypeProduitMorvane::PKW_QOV;
  relais.Poste = u"relais";
  relais.StrVersion = VersionExecutable().EnChaine();
  relais.HeureConnexion = HeureLocale();
}

void TSessionsClientsServeurPrincipal::Ouvrir(const TGUID& APasserelle, const TGUID& ASession,
                                              uint32_t AIdentifiant, StringView ALogin,
                                              uint8_t AGenreUtilisateur,
                                              TypeGenreApplicationVesk AGenre) {
  // A known session is overwritten, not doubled. APasserelle is not checked against FRelais.
  TypeAffUtilisateurConnecte& session = FSessions[ASession];
  session.IdentifiantPasserelle = APasserelle;
  session.IdSession = ASession;
  session.ConnexionDirecte = false;
  session.IdentUtilisateur = AIdentifiant;
  session.GenreClient = AGenre;
  session.Statut = TypeStatutConnexion::AutoriseModif;
  session.Produit = TypeProduitMorvane::PKW_QOV;
  // A workstation text of the product's form, its port after the colon.
  session.Poste = u"poste-" + String(ALogin) + u" :" + ASession.Texte().substr(1, 4);
  session.StrVersion = VersionExecutable().EnChaine();
  session.StrIdentite = ALogin;
  session.GenreBaseDemandee = GBD_BasePubliee;
  session.StrBase = u"Base principale";
  session.GenreUtilisateur = AGenreUtilisateur;
  session.HeureConnexion = HeureLocale();
}

// Closing an unknown session does nothing, so a logout followed by a disconnection is harmless.
// Relay lines stay.
void TSessionsClientsServeurPrincipal::Fermer(const TGUID& ASession) { FSessions.erase(ASession); }

// The lines are copies, so later openings and closings do not alter a list already returned. With
// two relays and three sessions it holds five lines, the relays at indexes 0 and 1.
TAffUtilisateurConnecteDynArray TSessionsClientsServeurPrincipal::Lister() const {
  TAffUtilisateurConnecteDynArray lignes;
  for (const auto& [passerelle, relais] : FRelais) lignes.push_back(relais);
  for (const auto& [id, session] : FSessions) lignes.push_back(session);
  return lignes;
}
