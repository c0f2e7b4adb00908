/*
 * Turns the events of a session's life into lines of a journal, each built by FormatterEtTracer,
 * which is not defined here. The methods keep no state of their own: identifiers, counts and the
 * number of pending fillers come from the caller, and the rest is read from the session or its
 * user at the moment of the call. Creation, local session and the two filling events run inside
 * SansErreur, so a failed line is lost; in the others an exception reaches the caller.
 * Reconnection tokens pass through EmpreinteJeton before they are written.
 */
#include "CommunProduits/ServicesServeur/TraceurSessionsUtilisateurs.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"

KZ_CHAINE_RESSOURCE(TraceurSessionsUtilisateurs, SessionInvalide, u"Session invalide");

namespace {

constexpr int32_t kTailleMaxMo = 10;

// "null", the identifier of a valid session, else "Session invalide".
String NomSession(ISessionUtilisateur* ASession) {
  if (!ASession) return u"null";
  // EstValide is true only in the state kValide, so a session that Marquer has moved to kMarquee
  // also appears as "Session invalide", without its identifier.
  if (ASession->EstValide()) return ASession->GetIdSession().Texte();
  return ChargerChaine(TraceurSessionsUtilisateurs_RS_SessionInvalide);
}

// Hashes the token, then writes the first 8 bytes of the hash as two hexadecimal digits each, high
// half first: byte 0x3A gives 0x3A >> 4 = 3 and 0x3A & 0xF = 10, so "3A". The result is 17
// characters with the "#". Equal tokens give equal fingerprints, which lets a creation line be
// matched with a later revalidation line.
String EmpreinteJeton(const TGUID& AJeton) {
  static constexpr char16_t kChiffres[] = u"0123456789ABCDEF";
  const TypeHachageJeton cle = HachageJeton(AJeton);
  String texte = u"#";
  for (size_t i = 0; i < 8; ++i) {
    texte += kChiffres[cle[i] >> 4];
    texte += kChiffres[cle[i] & 0xF];
  }
  return texte;
}

// The lines that must never raise: a failure to build one drops it.
template <class F>
void SansErreur(F&& ALigne) {
  // The lambda runs at once, so its captures by reference stay valid. Only C++ exceptions are
  // absorbed: a null pointer dereferenced inside remains undefined behaviour, and callers must
  // still pass the objects a line reads.
  try {
    ALigne();
  } catch (...) {
  }
}

}  // namespace

// The configuration is asked for its folder once, here, and only the resulting path goes to the
// base class; a later change of base folder does not move the journal.
TTraceurSessionsUtilisateurs::TTraceurSessionsUtilisateurs(
    IConfigurationTraceSessions& AConfiguration)
    : TImplemente(u"SessionsUtilisateurs",
                  CombinerChemin(CombinerChemin(CombinerChemin(AConfiguration.GetDossierBase(),
                                                               u"Journaux", false),
                                                u"SessionsUtilisateurs", false),
                                 u"*.log", false),
                  true, true, kHorodatageIso8601, true, kTailleMaxMo, false, u"") {}

void TTraceurSessionsUtilisateurs::TracerCreation(ISessionUtilisateur* ASession) {
  SansErreur([&] {
    // The session and its user must both exist at this point, since both are dereferenced. The
    // user is written as category and number; GetNom is not called.
    TQui* qui = ASession->GetQui();
    FormatterEtTracer(
        u"Création de la session %s de genre %s (utilisateur : genre=%d, ident=%d) avec le "
        u"token de reconnexion %s",
        {ASession->GetIdSession().Texte(), NomGenreSession(ASession->GetGenre()),
         static_cast<int32_t>(qui->GetCategorie()), static_cast<int64_t>(qui->GetIdent()),
         EmpreinteJeton(ASession->GetJetonReconnexion())});
  });
}

void TTraceurSessionsUtilisateurs::TracerSessionLocale(const TypeIdSession& AIdSession) {
  SansErreur([&] {
    FormatterEtTracer(u"La session %s est affectée à la session locale", {AIdSession.Texte()});
  });
}

void TTraceurSessionsUtilisateurs::TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                                     int32_t ANbRestants) {
  SansErreur([&] {
    // AQui is read only when no filler remains, so it may be null while ANbRestants is not 0.
    if (ANbRestants != 0)
      FormatterEtTracer(u"Remplissage de la session %s (reste %d remplisseurs à appeler)",
                        {NomSession(ASession), ANbRestants});
    else
      FormatterEtTracer(u"Remplissage de la session %s (utilisateur : %s)",
                        {NomSession(ASession), AQui->GetNom(5)});
  });
}

void TTraceurSessionsUtilisateurs::TracerRelanceRemplissage(ISessionUtilisateur* ASession,
                                                            TQui* AQui, int32_t ANbRestants) {
  SansErreur([&] {
    // Unlike TracerRemplissage, both cases read AQui, so it must never be null. With 3 fillers
    // left the line starts with "Suite", shows category and number and ends with "(il reste 3
    // remplisseurs à appeler)"; with 0 it starts with "Fin" and shows the name. The conditional
    // operator evaluates just the chosen side, so GetNom is not called before the filling ends.
    const bool fin = ANbRestants == 0;
    FormatterEtTracer(
        u"%s du remplissage de la session %s de l'utilisateur %s%s",
        {StringView(fin ? u"Fin" : u"Suite"), NomSession(ASession),
         fin ? AQui->GetNom(5)
             : Format(u"genre=%d, ident=%d", {static_cast<int32_t>(AQui->GetCategorie()),
                                              static_cast<int64_t>(AQui->GetIdent())}),
         fin ? String() : Format(u" (il reste %d remplisseurs à appeler)", {ANbRestants})});
  });
}

void TTraceurSessionsUtilisateurs::TracerSessionMemorisee(const TypeIdSession& AIdSession,
                                                          int32_t ANbOuvertes, int32_t ANbGelees) {
  FormatterEtTracer(
      u"Nouvelle session mémorisée : %s (nb sessions ouvertes : %d; nb sessions gelées : %d)",
      {AIdSession.Texte(), ANbOuvertes, ANbGelees});
}

void TTraceurSessionsUtilisateurs::TracerPurge(int32_t ANbOuvertes, int32_t ANbGelees) {
  FormatterEtTracer(
      u"Purge vieilles sessions gelées (nb sessions ouvertes : %d; nb sessions gelées : %d)",
      {ANbOuvertes, ANbGelees});
}

void TTraceurSessionsUtilisateurs::TracerInvalidation(const TypeIdSession& AIdSession) {
  // Receives the identifier, not the session, so the line can still name it: NomSession would give
  // the generic text for a session no longer valid.
  FormatterEtTracer(u"La session %s est invalide", {AIdSession.Texte()});
}

void TTraceurSessionsUtilisateurs::TracerRevalidation(ISessionUtilisateur* ASession,
                                                      bool AJetonChange) {
  // The token is read from the session during the call, so a new one must already be stored there;
  // otherwise the old fingerprint would be shown as "nouveau". With AJetonChange false the same
  // sentence drops that word and ends with "(inchangé)".
  FormatterEtTracer(u"La session %s est à nouveau valide. Le %stoken de reconnexion est %s%s",
                    {ASession->GetIdSession().Texte(), StringView(AJetonChange ? u"nouveau " : u""),
                     EmpreinteJeton(ASession->GetJetonReconnexion()),
                     StringView(AJetonChange ? u"" : u" (inchangé)")});
}

void TTraceurSessionsUtilisateurs::TracerDegel(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                                               int32_t ANbGelees) {
  FormatterEtTracer(
      u"La session %s est dégelée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
      {AIdSession.Texte(), ANbOuvertes, ANbGelees});
}

void TTraceurSessionsUtilisateurs::TracerGel(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                                             int32_t ANbGelees) {
  FormatterEtTracer(u"La session %s est gelée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                    {AIdSession.Texte(), ANbOuvertes, ANbGelees});
}

void TTraceurSessionsUtilisateurs::TracerDesenregistrement(const TypeIdSession& AIdSession,
                                                           int32_t ANbOuvertes, int32_t ANbGelees) {
  FormatterEtTracer(
      u"La session %s n'est plus enregistrée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
      {AIdSession.Texte(), ANbOuvertes, ANbGelees});
}

void TTraceurSessionsUtilisateurs::TracerSuppression(const TypeIdSession& AIdSession) {
  FormatterEtTracer(u"Suppression de la session %s", {AIdSession.Texte()});
}

void TTraceurSessionsUtilisateurs::TracerAccesSessionInvalide(const TypeIdSession& AIdSession) {
  // This text is a literal, separate from the SessionInvalide resource that NomSession loads, and
  // here the identifier follows it.
  FormatterEtTracer(u"Session invalide : %s", {AIdSession.Texte()});
}
