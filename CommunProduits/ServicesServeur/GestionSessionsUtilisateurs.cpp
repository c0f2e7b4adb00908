/*
 * Keeps the open sessions by identifier and, once closed, the frozen ones by a hash of their
 * reconnection token, so that a client that returns in time finds its session again. Opening goes
 * through CreerSession, which finds the Qui, then Enregistrer; closing goes through Fermer, which
 * freezes or drops. Changes of the registry's current session go through DefinirSessionCourante,
 * which also finishes a close that had to wait because the session was current. The applicative
 * session is the one open under the null identifier.
 */
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"

#include <climits>
#include <cstring>

#include "CommunProduits/Application/TachePlanifiee.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Securite/Droits/DroitsApi.h"
#include "CommunProduits/Securite/Droits/Qui.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"

KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, SessionApplicativeUsurpee,
                    u"Erreur interne ! Session applicative usurpée ?");
KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, AucunQui,
                    u"Aucun Qui trouvé pour cette session !");
KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, SessionUtilisateurInvalide,
                    u"Erreur. Session utilisateur %s invalide");
KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, SessionApplicativeInvalide,
                    u"Erreur. Session applicative invalide");
KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, SurveillanceCreation,
                    u"pour TGestionSessionsUtilisateurs (suite à une création de la session %s)");
KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, SurveillanceFermeture,
                    u"pour TGestionSessionsUtilisateurs suite à la fermeture de la session %s");
KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, SurveillancePartage,
                    u"pour TGestionSessionsUtilisateurs (suite au partage du jeton %s)");
KZ_CHAINE_RESSOURCE(GestionSessionsUtilisateurs, SurveillanceDegel, u"Dégel de la session");

namespace {

// Set on applicative sessions and on the sessions ActiverSessionDerivee creates; CopierSession
// hands on the flags of its source.
constexpr uint8_t kDrapeauApplicatif = 1u << 0;
constexpr TypeDescripteurSession kDescripteurApplicatif{3, 0, 0, 0, 0};
// 30 seconds expressed in days: 30 / 86400 is about 0.000347.
constexpr double kPeriodePurge = 30.0 / 86400;

}  // namespace

// Holds the registry uncounted: the registry frees it in Arreter or at its end.
class TTacheAutoPurgeVieillesSessionsGelees final : public TTachePlanifiee {
 public:
  KZ_CLASSE(TTacheAutoPurgeVieillesSessionsGelees, TTachePlanifiee)
  explicit TTacheAutoPurgeVieillesSessionsGelees(TGestionSessionsUtilisateurs& AGestion)
      : TTachePlanifiee(true, true, dsiBouclePrincApp), FGestion(AGestion) {
    // Period and start are set before SetActif, so that the task becomes active with its final
    // schedule.
    SetPeriode(kPeriodePurge);
    SetDebut(UTCMsEnDateTime(MaintenantUTCMs(), false));
    SetActif(true);
  }

 protected:
  // Only the expired ones: the others must remain available to DegelerSession.
  void Executer() override { FGestion.PurgerSessionsGelees(true); }

 private:
  TGestionSessionsUtilisateurs& FGestion;
};

namespace {

// Both subscribers hold the registry uncounted: it unsubscribes them before it goes.
class TAbonneEventImpactantSession final
    : public TImplemente<TObjetInterfacable, INotifImpactSessionsUtilisateur> {
 public:
  KZ_CLASSE(TAbonneEventImpactantSession, TObjetInterfacable)
  explicit TAbonneEventImpactantSession(TGestionSessionsUtilisateurs& AGestion)
      : TImplemente(true), FGestion(AGestion) {}

  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) override {
    // Other events leave the sessions as they are.
    if (AEvenement == EIS_ChargementBase) FGestion.RelancerRemplisseursSessions();
  }
  void EntrerSectionImpersonnalisationEnTantQueApp(
      TypeContexteImpersonnalisation& AContexte) override {
    // The level travels in the caller's context until SortirSectionImpersonnalisation hands it
    // back, where it becomes the level of the return switch.
    AContexte.NiveauImpersonnalisation = FGestion.EntrerEnTantQueApplicative();
  }
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(
      TypeContexteImpersonnalisation& AContexte, bool ATolererAbsenceSession) override {
    // INT32_MAX here means that no switch took place, and makes the matching exit do nothing.
    AContexte.NiveauImpersonnalisation =
        FGestion.EntrerEnTantQueClientLocale(ATolererAbsenceSession);
  }
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) override {
    FGestion.SortirSectionImpersonnalisation(AContexte.NiveauImpersonnalisation);
  }
  void BasculerSurLaSessionApplicative() override { FGestion.BasculerSurLaSessionApplicative(); }

 private:
  TGestionSessionsUtilisateurs& FGestion;
};

class TAbonneDeconnexions final : public TImplemente<TObjetInterfacable, IAbonneDeconnexions> {
 public:
  KZ_CLASSE(TAbonneDeconnexions, TObjetInterfacable)
  explicit TAbonneDeconnexions(TGestionSessionsUtilisateurs& AGestion)
      : TImplemente(true), FGestion(AGestion) {}

  // ADefinitif is false: the sessions of a lost interlocutor are frozen, not ended, so that a
  // client that reconnects with its token gets its session back through DegelerSession. With a
  // retention of 0 they are dropped at once.
  void SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur,
                                            const IPtr<IInterlocuteur>& AInterlocuteur) override {
    FGestion.FermerSessionsInterlocuteur(AIdInterlocuteur, AInterlocuteur, {}, false);
  }

 private:
  TGestionSessionsUtilisateurs& FGestion;
};

// Gives the extension stored under I::IID, or null. The cast holds only if what was added under
// that identifier really is an I, as in the AjouterExtension calls below. Detacher and Adopter
// hand over the reference TryGetNonType gave, without counting it a second time.
template <Interface I>
IPtr<I> Information(const IPtr<ISessionUtilisateur>& ASession) {
  IPtr<IInterface> extension;
  if (!ASession->GetExtensions().TryGetNonType(I::IID, extension)) return nullptr;
  return IPtr<I>::Adopter(static_cast<I*>(extension.Detacher()));
}

}  // namespace

TBytes JetonClient(const TGUID& AJetonReconnexion) {
  return Sha256Chaine(AJetonReconnexion.Texte());
}

// The key of FSessionsGelees: SHA-256 of JetonClient's digest, cut to the size of
// TypeHachageJeton, which must not exceed the digest's 32 bytes. GetSessionGeleeParJeton repeats
// the second half of this computation; the two must change together, or frozen sessions are no
// longer found by their client token.
TypeHachageJeton HachageJeton(const TGUID& AJetonReconnexion) {
  const TBytes cle = Sha256Octets(JetonClient(AJetonReconnexion));
  TypeHachageJeton resultat;
  std::memcpy(resultat.data(), cle.data(), resultat.size());
  return resultat;
}

size_t TGestionSessionsUtilisateurs::HachageCleJeton::operator()(
    const TypeHachageJeton& ACle) const noexcept {
  size_t valeur;
  std::memcpy(&valeur, ACle.data(), sizeof valeur);  // a digest is evenly spread already
  return valeur;
}

// The deconnection manager, the event notifier and the trace configuration may be null, and the
// matching service is then left out. The session-change notifier may not: FDiffuseur is taken from
// it in the initialiser list. Members initialise in their order of declaration, so
// FNotifieurChangementSession must stay declared before FDiffuseur.
TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs(
    IPtr<IInformationApplication> AInformationApplication,
    IPtr<IAccesseurLectureEcritureSessionCourante> AAccesseurSessionCourante,
    IPtr<INotifieurChangementSession> ANotifieurChangementSession,
    IPtr<INotifieurEventImpactantSession> ANotifieurEventImpactantSession,
    int64_t ADureeConservationGelees, IPtr<IGestionDeconnexions> AGestionDeconnexions,
    IPtr<IConfigurationTraceSessions> AConfigurationTrace)
    : TImplemente(true),
      FInformationApplication(std::move(AInformationApplication)),
      FAccesseur(std::move(AAccesseurSessionCourante)),
      FNotifieurChangementSession(std::move(ANotifieurChangementSession)),
      FDiffuseur(FNotifieurChangementSession->GetInvocateur()->GetInvocateurDe<INotifSession>()),
      FNotifieurEventImpactantSession(std::move(ANotifieurEventImpactantSession)),
      FGestionDeconnexions(std::move(AGestionDeconnexions)),
      FNomMachine(NomCompletMachine()),
      FDureeConservationGelees(ADureeConservationGelees) {
  // Without a configuration FTraceur stays null, hence the test before each trace. The tracer is
  // set for the whole class TSessionUtilisateur, not for this registry's sessions alone.
  if (AConfigurationTrace) {
    FTraceur = CreerReference<TTraceurSessionsUtilisateurs>(*AConfigurationTrace);
    TSessionUtilisateur::DefinirTraceur(FTraceur);
    FTraceur->SetActif(OptionsCommunProduits().TracesSessionsUtilisateurs);
  }
  if (FGestionDeconnexions) {
    FAbonneDeconnexions = CreerReference<IAbonneDeconnexions, TAbonneDeconnexions>(*this);
    FGestionDeconnexions->GetAbonnesDeconnexions()->Ajouter(FAbonneDeconnexions);
  }
  if (FNotifieurEventImpactantSession) {
    FAbonneEventImpactant =
        CreerReference<INotifImpactSessionsUtilisateur, TAbonneEventImpactantSession>(*this);
    FNotifieurEventImpactantSession->GetInvocateur()->Ajouter(FAbonneEventImpactant);
  }
  // With a retention of 0 Fermer freezes nothing, so there is nothing to purge.
  if (FDureeConservationGelees > 0)
    FTachePurge = CreerReference<TTacheAutoPurgeVieillesSessionsGelees>(*this);
}

// The subscribers and the task refer to this registry without counting it, so they go first; an
// event that came later would reach a registry being destroyed. The sessions are then released
// without passing through Fermer: listeners hear of the closes only if Arreter ran before.
TGestionSessionsUtilisateurs::~TGestionSessionsUtilisateurs() {
  if (FAbonneDeconnexions)
    FGestionDeconnexions->GetAbonnesDeconnexions()->Retirer(FAbonneDeconnexions);
  if (FAbonneEventImpactant)
    FNotifieurEventImpactantSession->GetInvocateur()->Retirer(FAbonneEventImpactant);
  FTachePurge = nullptr;
  FSessionAFermer = nullptr;
  FSessionsOuvertes.Vider();
  FSessionsGelees.Vider();
}

// Reads the table directly, because GetSession raises on the null identifier. Null before
// OuvrirSessionApplicative and once the applicative session is closed.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::SessionApplicative() const {
  const IPtr<ISessionUtilisateur>* session = FSessionsOuvertes.Chercher(TypeIdSession());
  return session ? *session : nullptr;
}

// Returns a separate list, so that callers can close sessions, or run code that does, while they
// walk it. Its references keep the sessions alive meanwhile.
template <class F>
TGestionSessionsUtilisateurs::TypeSessions TGestionSessionsUtilisateurs::SessionsOuvertes(
    F&& AFiltre) const {
  TypeSessions sessions;
  for (const auto& [id, session] : FSessionsOuvertes)
    if (AFiltre(session)) sessions.push_back(session);
  return sessions;
}

// Builds a session without opening it; a caller that wants it in the table passes it to
// Enregistrer. Expired frozen sessions are purged first, so that purging also follows activity and
// not the timer alone. Listeners receive NouvelleSession before the session is registered and
// before its callers add the information extension.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSession(
    TypeGenreSession AGenre, const TypeIdSession& AIdSession, const TGUID& AJetonReconnexion,
    const TGUID& AIdInterlocuteur, const TypeDescripteurSession& ADescripteur,
    std::vector<IPtr<IInterface>> ADroits, int32_t AValeurAssociee, uint8_t ADrapeaux) {
  PurgerSessionsGelees(true);
  TPossede<TQui> qui;
  // The first instantiator that accepts decides, so their order matters. The later ones are not
  // asked even if it returns nothing; the test after the loop then raises.
  for (const auto& instanciateur : FInstanciateursQui) {
    if (!instanciateur->Accepte(AGenre, AIdSession, nullptr, ADescripteur.CodeInstanciation,
                                ADescripteur.IdentUtilisateur))
      continue;
    qui = instanciateur->Instancier(AGenre, AIdSession, nullptr, ADescripteur.CodeInstanciation,
                                    ADescripteur.IdentUtilisateur, AValeurAssociee);
    break;
  }
  if (!qui) throw Exception(ChargerChaine(GestionSessionsUtilisateurs_RS_AucunQui));
  IPtr<ISessionUtilisateur> session = CreerReference<ISessionUtilisateur, TSessionUtilisateur>(
      AGenre, AIdSession, AJetonReconnexion, std::move(ADroits), AIdInterlocuteur, std::move(qui),
      ADescripteur, FRemplisseurs, AValeurAssociee, ADrapeaux);
  FDiffuseur->NouvelleSession(session);
  return session;
}

// Makes room before the session goes in: an open one with the same identifier is closed, and a
// frozen one with the same token is forgotten, so that the token cannot bring back an older
// session. If the one to replace is current, Fermer only notes it; the new session takes its entry
// at once, and the later close leaves that entry alone.
void TGestionSessionsUtilisateurs::Enregistrer(const IPtr<ISessionUtilisateur>& ASession) {
  const TypeIdSession id = ASession->GetIdSession();
  if (const IPtr<ISessionUtilisateur>* ancienne = FSessionsOuvertes.Chercher(id)) {
    // A counted copy: the close removes the table entry that ancienne points to.
    const IPtr<ISessionUtilisateur> tenue = *ancienne;
    Fermer(tenue, true);
  }
  // The hash costs two digests: not when nothing is frozen.
  if (!FSessionsGelees.EstVide())
    FSessionsGelees.Retirer(HachageJeton(ASession->GetJetonReconnexion()));
  FSessionsOuvertes.Definir(id, ASession);
  if (FTraceur) FTraceur->TracerSessionMemorisee(id, NbOuvertes(), NbGelees());
}

// The common path of the two client kinds. The watch starts once the session is in the table, so
// that a disconnection reported from then on finds it; without an interlocutor nothing is watched.
// With ACourante the session becomes current at level 0, which empties the temporary extensions of
// the one it replaces.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerEtEnregistrer(
    TypeGenreSession AGenre, const TypeIdSession& AIdSession, const TGUID& AJetonReconnexion,
    const TGUID& AIdInterlocuteur, const IPtr<IInterlocuteur>& AInterlocuteur,
    const TypeDescripteurSession& ADescripteur, int32_t AValeurAssociee, bool ALocale,
    bool ACourante) {
  IPtr<ISessionUtilisateur> session =
      CreerSession(AGenre, AIdSession, AJetonReconnexion, AIdInterlocuteur, ADescripteur, {},
                   AValeurAssociee, 0);
  if (ALocale) {
    if (FTraceur) FTraceur->TracerSessionLocale(AIdSession);
    FIdSessionLocale = AIdSession;
  }
  Enregistrer(session);
  if (AInterlocuteur)
    Surveiller(AIdInterlocuteur, AInterlocuteur,
               Format(ChargerChaine(GestionSessionsUtilisateurs_RS_SurveillanceCreation),
                      {AIdSession.Texte()}));
  if (ACourante) DefinirSessionCourante(session, 0);
  return session;
}

// Does nothing without a disconnection manager or an interlocutor, so callers need not test for
// them.
void TGestionSessionsUtilisateurs::Surveiller(const TGUID& AIdSource,
                                              const IPtr<IInterlocuteur>& AInterlocuteur,
                                              StringView AContexte) {
  if (FGestionDeconnexions && AInterlocuteur)
    FGestionDeconnexions->DemarrerSurveillance(AIdSource, AInterlocuteur, AContexte);
}

// Makes an applicative session without registering it: null identifier, new token, no
// interlocutor. OuvrirSessionApplicative registers its own; those of
// CreerAccesseurSessionApplicativePrivee stay out of the table, where the shared null identifier
// would make them replace it.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionApplicative(
    int32_t AValeurAssociee) {
  IPtr<ISessionUtilisateur> session =
      CreerSession(gsApplicative, TypeIdSession(), NouveauGuid(), TGUID(), kDescripteurApplicatif,
                   {}, AValeurAssociee, kDrapeauApplicatif);
  session->AjouterExtension(
      IInformationsSessionApplicative::IID,
      CreerReference<IInformationsSessionApplicative, TInformationsSessionApplicative>(
          FInformationApplication->GetProduit(), FInformationApplication->GetGenreApplication(),
          FInformationApplication->GetVersionApplication()));
  return session;
}

// Registers the session under the null identifier, where SessionApplicative looks for it. On a
// second call Enregistrer closes the earlier one; if that one was current, DefinirSessionCourante
// finishes the close.
void TGestionSessionsUtilisateurs::OuvrirSessionApplicative() {
  const IPtr<ISessionUtilisateur> session = CreerSessionApplicative(0);
  Enregistrer(session);
  DefinirSessionCourante(session, 0);
}

// Switching sessions in the returned holder does not touch the registry's current session.
// FAccesseur is its parent: the holder calls Autoriser on it when it is destroyed with a session
// other than the one created here.
IPtr<IAccesseurLectureEcritureSessionCourante>
TGestionSessionsUtilisateurs::CreerAccesseurSessionApplicativePrivee(int32_t AValeurAssociee) {
  return CreerReference<IAccesseurLectureEcritureSessionCourante, TGestionSessionCourante>(
      FAccesseur, CreerSessionApplicative(AValeurAssociee));
}

// Tries first to thaw the session kept for this token. If there is one, it is returned under its
// own identifier and nothing below runs: AIdSession is not used, so the caller must read the
// identifier from the result. Otherwise a new session is opened, and its information is added once
// it is registered.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::OuvrirSessionClientExecutable(
    TypeProduitMorvane AGenreProduit, TypeGenreApplicationVesk AGenreApplication,
    const TypeVersion& AVersion, StringView ANomPoste, bool AConnexionDirecte,
    const TGUID& AIdentifiantPasserelle, bool AEstSessionLocale, const TypeIdSession& AIdSession,
    const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
    const IPtr<IInterlocuteur>& AInterlocuteur, uint8_t ACode, uint8_t AStatut,
    uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, uint8_t ACodeListage,
    TypeModeDeLogin AModeDeLogin, bool ADevenirCourante, int32_t AValeurAssociee) {
  const TypeDescripteurSession descripteur =
      CreerDescripteurSession(ACode, AStatut, ACodeInstanciation, AIdentUtilisateur, ACodeListage);
  if (IPtr<ISessionUtilisateur> revecue = DegelerSession(
          AJetonReconnexion, AIdInterlocuteur, AInterlocuteur, AJetonReconnexion, descripteur))
    return revecue;
  IPtr<ISessionUtilisateur> session = CreerEtEnregistrer(
      gsClientExecutable, AIdSession, AJetonReconnexion, AIdInterlocuteur, AInterlocuteur,
      descripteur, AValeurAssociee, AEstSessionLocale, ADevenirCourante);
  // A client on this machine is recorded as localhost: if FNomMachine is "poste1", then "poste1"
  // becomes "localhost" and "poste2" stays as it is.
  const String nomPoste = ANomPoste == FNomMachine ? String(u"localhost") : String(ANomPoste);
  session->AjouterExtension(
      IInformationsSessionClientExecutable::IID,
      CreerReference<IInformationsSessionClientExecutable, TInformationsSessionClientExecutable>(
          AGenreProduit, AGenreApplication, AVersion, AModeDeLogin, nomPoste, AConnexionDirecte,
          AIdentifiantPasserelle));
  return session;
}

// Unlike the opening of an executable client, this one does not look for a frozen session: the
// token is generated here, so no earlier session can be waiting for it.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::OuvrirSessionClientHttp(
    const TypeIdSession& AIdSession, const TGUID& AIdInterlocuteur,
    const IPtr<IInterlocuteur>& AInterlocuteur, uint8_t ACode, uint8_t AStatut,
    uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, uint8_t ACodeListage,
    bool ADevenirCourante, StringView ANomEspace) {
  IPtr<ISessionUtilisateur> session = CreerEtEnregistrer(
      gsClientHttp, AIdSession, NouveauGuid(), AIdInterlocuteur, AInterlocuteur,
      CreerDescripteurSession(ACode, AStatut, ACodeInstanciation, AIdentUtilisateur, ACodeListage),
      0, false, ADevenirCourante);
  session->AjouterExtension(
      IInformationsSessionClientHttp::IID,
      CreerReference<IInformationsSessionClientHttp, TInformationsSessionClientHttp>(
          String(ANomEspace)));
  return session;
}

// An API session has no interlocutor: no watch starts, and FermerSessionsInterlocuteur passes it
// over. It is registered without becoming current, and its information is added before that, so it
// is complete once it can be found in the table.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::OuvrirSessionApi(
    const TypeIdSession& AIdSession, uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur,
    const TypeEnsemble<String>& ADroitsApi) {
  IPtr<ISessionUtilisateur> session =
      CreerSession(gsApi, AIdSession, NouveauGuid(), TGUID(),
                   CreerDescripteurSession(3, 0, ACodeInstanciation, AIdentUtilisateur, 0),
                   {IPtr<IInterface>(CreerDroitsApi(ADroitsApi))}, 0, 0);
  // The product is kept as a uint8_t; ChercherSession applies the same conversion before it
  // compares.
  session->AjouterExtension(IInformationsSessionApi::IID,
                            CreerReference<IInformationsSessionApi, TInformationsSessionApi>(
                                static_cast<uint8_t>(FInformationApplication->GetProduit())));
  Enregistrer(session);
  return session;
}

// The result has the kind and the rights of its source but a null identifier, a new token and no
// interlocutor. It must not go through Enregistrer, where the null identifier would make it
// displace the applicative session.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionDerivee(
    const IPtr<ISessionUtilisateur>& ASource, const TypeDescripteurSession& ADescripteur,
    int32_t AValeurAssociee, uint8_t ADrapeaux) {
  return CreerSession(ASource->GetGenre(), TypeIdSession(), NouveauGuid(), TGUID(), ADescripteur,
                      ASource->GetDroits(), AValeurAssociee, ADrapeaux);
}

// Puts a session derived for another user into AAccesseur and returns the previous one, which the
// caller needs in order to go back. The switch goes straight to the accessor: unlike
// DefinirSessionCourante, it sends no ChangementSessionCourante and finishes no pending close.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::ActiverSessionDerivee(
    const IPtr<IAccesseurLectureEcritureSessionCourante>& AAccesseur,
    const IPtr<ISessionUtilisateur>& ASessionSource, int32_t AValeurAssociee,
    uint32_t AIdentUtilisateur) {
  IPtr<ISessionUtilisateur> precedente = AAccesseur->GetSessionCourante();
  TypeDescripteurSession descripteur = ASessionSource->GetDescripteur();
  descripteur.IdentUtilisateur = AIdentUtilisateur;
  AAccesseur->SetSessionCourante(
      CreerSessionDerivee(ASessionSource, descripteur, AValeurAssociee, kDrapeauApplicatif));
  return precedente;
}

// CreerSessionDerivee takes no extensions from the source, so the information object of its kind
// is rebuilt here from the same values; a source without one gives a copy without one. The flags
// are kept, while the associated value starts again at 0. A new kind of session needs its case
// here.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CopierSession(
    const IPtr<ISessionUtilisateur>& ASession) {
  IPtr<ISessionUtilisateur> copie =
      CreerSessionDerivee(ASession, ASession->GetDescripteur(), 0, ASession->GetDrapeaux());
  switch (ASession->GetGenre()) {
    case gsApplicative:
      if (auto info = Information<IInformationsSessionApplicative>(ASession))
        copie->AjouterExtension(
            IInformationsSessionApplicative::IID,
            CreerReference<IInformationsSessionApplicative, TInformationsSessionApplicative>(
                info->GetGenreProduit(), info->GetGenreApplication(), info->GetVersion()));
      break;
    case gsClientExecutable:
      if (auto info = Information<IInformationsSessionClientExecutable>(ASession))
        copie->AjouterExtension(IInformationsSessionClientExecutable::IID,
                                CreerReference<IInformationsSessionClientExecutable,
                                               TInformationsSessionClientExecutable>(
                                    info->GetGenreProduit(), info->GetGenreApplication(),
                                    info->GetVersion(), info->GetModeDeLogin(), info->GetNomPoste(),
                                    info->GetConnexionDirecte(), info->GetIdentifiantPasserelle()));
      break;
    case gsClientHttp:
      if (auto info = Information<IInformationsSessionClientHttp>(ASession))
        copie->AjouterExtension(
            IInformationsSessionClientHttp::IID,
            CreerReference<IInformationsSessionClientHttp, TInformationsSessionClientHttp>(
                info->GetValeur()));
      break;
    case gsApi:
      if (auto info = Information<IInformationsSessionApi>(ASession))
        copie->AjouterExtension(
            IInformationsSessionApi::IID,
            CreerReference<IInformationsSessionApi, TInformationsSessionApi>(info->GetValeur()));
      break;
  }
  return copie;
}

// Needs a current session: CopierSession reads from it at once.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CopierSessionCourante() {
  return CopierSession(SessionCourante());
}

TypeIdSession TGestionSessionsUtilisateurs::GetIdSessionCourante() {
  const IPtr<ISessionUtilisateur> session = SessionCourante();
  return session ? session->GetIdSession() : TypeIdSession();
}

// The null identifier is the applicative session's key. It raises here, so that code that works
// from a given identifier cannot obtain that session. An unknown identifier gives null, and so
// does that of a frozen session.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSession(
    const TypeIdSession& AIdSession) {
  if (AIdSession.EstVide())
    throw Exception(ChargerChaine(GestionSessionsUtilisateurs_RS_SessionApplicativeUsurpee));
  const IPtr<ISessionUtilisateur>* session = FSessionsOuvertes.Chercher(AIdSession);
  return session ? *session : nullptr;
}

// Accepts the null identifier, which tells whether the applicative session is open. Frozen
// sessions are keyed by token hash, so finding one by identifier takes a walk through their table.
bool TGestionSessionsUtilisateurs::SessionExiste(const TypeIdSession& AIdSession,
                                                 bool AInclureGelees) {
  if (FSessionsOuvertes.Chercher(AIdSession)) return true;
  if (!AInclureGelees) return false;
  for (const auto& [cle, session] : FSessionsGelees)
    if (session->GetIdSession() == AIdSession) return true;
  return false;
}

// Drops the tables without the steps of Fermer: no FermetureSession is sent and no session is
// invalidated. After this CreerSession raises until an instantiator is added again.
void TGestionSessionsUtilisateurs::Vider() {
  FSessionsOuvertes.Vider();
  FSessionsGelees.Vider();
  FInstanciateursQui.clear();
  FRemplisseurs.clear();
}

// Tells the listeners, takes the session out of the table, invalidates it, then freezes or drops
// it. The current session is not closed at once: it is noted in FSessionAFermer and closed by
// DefinirSessionCourante at the next change, so that the running code keeps a valid session until
// then. FermetureSession goes out first, while the session is still open and valid.
void TGestionSessionsUtilisateurs::Fermer(const IPtr<ISessionUtilisateur>& ASession,
                                          bool ADefinitif) {
  if (ASession == SessionCourante()) {
    FSessionAFermer = ASession;
    return;
  }
  if (ASession == FSessionAFermer) FSessionAFermer = nullptr;
  FDiffuseur->FermetureSession(ASession);
  const TypeIdSession id = ASession->GetIdSession();
  // With the identifier cleared, tolerant calls of EntrerEnTantQueClientLocale do nothing instead
  // of looking for a closed session.
  if (ASession->GetGenre() == gsClientExecutable && id == FIdSessionLocale)
    FIdSessionLocale = TypeIdSession();
  // Only this very session: a newer one may already hold its identifier.
  if (const IPtr<ISessionUtilisateur>* ouverte = FSessionsOuvertes.Chercher(id);
      ouverte && *ouverte == ASession)
    FSessionsOuvertes.Retirer(id);
  // Needed before the freeze: PurgerSessionsGelees picks the expired sessions by when they were
  // invalidated.
  ASession->Invalider();
  // A retention of 0 makes each close final, whatever the caller asked.
  if (ADefinitif || FDureeConservationGelees == 0) {
    if (FTraceur) FTraceur->TracerDesenregistrement(id, NbOuvertes(), NbGelees());
  } else {
    // Filed by token, the only thing DegelerSession looks for. The trace comes after the change,
    // so that its counts include it.
    FSessionsGelees.Definir(HachageJeton(ASession->GetJetonReconnexion()), ASession);
    if (FTraceur) FTraceur->TracerGel(id, NbOuvertes(), NbGelees());
  }
}

// Without AInterlocuteur the session is closed but its watch is left as it is, since stopping it
// needs the interlocutor's identifier.
void TGestionSessionsUtilisateurs::FermerEtNePlusSurveiller(
    const IPtr<ISessionUtilisateur>& ASession, const TGUID& AIdInterlocuteur,
    const IPtr<IInterlocuteur>& AInterlocuteur, bool ADefinitif) {
  const TypeIdSession id = ASession->GetIdSession();
  Fermer(ASession, ADefinitif);
  if (FGestionDeconnexions && AInterlocuteur)
    FGestionDeconnexions->ArreterSurveillance(
        AIdInterlocuteur, AInterlocuteur->GetIdentifiant(),
        Format(ChargerChaine(GestionSessionsUtilisateurs_RS_SurveillanceFermeture), {id.Texte()}));
}

// Does nothing when there is no current session or when it is the applicative one. The applicative
// session, or null if it is not open, becomes current first; otherwise Fermer would only note the
// close for later. The close is not final, so the session can still be thawed while it is kept.
void TGestionSessionsUtilisateurs::FermerSessionCourante() {
  const IPtr<ISessionUtilisateur> session = SessionCourante();
  if (!session) return;
  const TypeGenreSession genre = session->GetGenre();
  if (genre != gsClientExecutable && genre != gsClientHttp && genre != gsApi) return;
  DefinirSessionCourante(SessionApplicative(), 0);
  Fermer(session, false);
}

// Covers the two client kinds bound to this interlocutor; API sessions are passed over. The
// actions run on a session before its close, while it is still valid. The identifiers returned
// include a session that is current, although its close then waits for the next change.
std::vector<TypeIdSession> TGestionSessionsUtilisateurs::FermerSessionsInterlocuteur(
    const TGUID& AIdInterlocuteur, const IPtr<IInterlocuteur>& AInterlocuteur,
    const std::vector<IPtr<IActionSurSession>>& AActions, bool ADefinitif) {
  const TypeSessions sessions = SessionsOuvertes([&](const IPtr<ISessionUtilisateur>& ASession) {
    const TypeGenreSession genre = ASession->GetGenre();
    return (genre == gsClientExecutable || genre == gsClientHttp) &&
           ASession->GetIdInterlocuteur() == AIdInterlocuteur;
  });
  std::vector<TypeIdSession> ids;
  for (const auto& session : sessions) ids.push_back(session->GetIdSession());
  for (const auto& session : sessions) {
    for (const auto& action : AActions) action->Executer(session);
    FermerEtNePlusSurveiller(session, AIdInterlocuteur, AInterlocuteur, ADefinitif);
  }
  return ids;
}

// Final closes, so no session opened over HTTP stays frozen by this call.
void TGestionSessionsUtilisateurs::FermerSessionsClientsHttp() {
  for (const auto& session : SessionsOuvertes([](const IPtr<ISessionUtilisateur>& ASession) {
         return ASession->GetGenre() == gsClientHttp;
       }))
    Fermer(session, true);
}

// An unknown identifier is ignored, and so is that of an applicative or API session; the null
// identifier finds the applicative session and stops at the kind test. The session's own
// interlocutor identifier is used to end the watch.
void TGestionSessionsUtilisateurs::FermerSessionClient(const TypeIdSession& AIdSession,
                                                       const IPtr<IInterlocuteur>& AInterlocuteur) {
  const IPtr<ISessionUtilisateur>* ouverte = FSessionsOuvertes.Chercher(AIdSession);
  if (!ouverte) return;
  // A counted copy, since the close removes the entry that ouverte points to.
  const IPtr<ISessionUtilisateur> session = *ouverte;
  const TypeGenreSession genre = session->GetGenre();
  if (genre == gsClientExecutable || genre == gsClientHttp)
    FermerEtNePlusSurveiller(session, session->GetIdInterlocuteur(), AInterlocuteur, true);
}

// Ignores unknown identifiers and other kinds. There is no watch to stop, because OuvrirSessionApi
// starts none.
void TGestionSessionsUtilisateurs::FermerSessionApi(const TypeIdSession& AIdSession) {
  const IPtr<ISessionUtilisateur>* ouverte = FSessionsOuvertes.Chercher(AIdSession);
  if (!ouverte) return;
  const IPtr<ISessionUtilisateur> session = *ouverte;
  if (session->GetGenre() == gsApi) Fermer(session, true);
}

// Enters at level -1, so that the session left behind keeps its temporary extensions for the
// return. AExigerSession decides between an exception and null for an unknown identifier; the null
// identifier raises in both cases, from GetSession.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::ActiverSession(
    const TypeIdSession& AIdSession, bool AExigerSession) {
  IPtr<ISessionUtilisateur> session = GetSession(AIdSession);
  if (session)
    DefinirSessionCourante(session, -1);
  else if (AExigerSession)
    throw Exception(Format(ChargerChaine(GestionSessionsUtilisateurs_RS_SessionUtilisateurInvalide),
                           {AIdSession.Texte()}));
  return session;
}

// Level -1 marks an entry that will be left again: the previous session keeps its temporary
// extensions. Level 0 or more, an ordinary change or a return, empties them. The accessor is set
// first; otherwise Fermer would find the waiting session still current and put it off again. That
// close runs with ADefinitif false, so with a retention the session is frozen.
void TGestionSessionsUtilisateurs::DefinirSessionCourante(const IPtr<ISessionUtilisateur>& ASession,
                                                          int32_t ANiveauImpersonnalisation) {
  const IPtr<ISessionUtilisateur> avant = SessionCourante();
  FAccesseur->SetSessionCourante(ASession);
  if (FSessionAFermer) {
    // Fermer clears FSessionAFermer while it still uses its argument, so it gets a separate
    // reference and not the field itself.
    const IPtr<ISessionUtilisateur> aFermer = FSessionAFermer;
    Fermer(aFermer, false);
  }
  FDiffuseur->ChangementSessionCourante(ASession, ANiveauImpersonnalisation);
  if (ANiveauImpersonnalisation >= 0 && avant) avant->ViderExtensionsTemporaires();
}

// Moves a session from one interlocutor to another and starts watching the new one. Nothing
// happens if the session is unknown or no longer bound to the old interlocutor. After the move a
// disconnection of the old one does not close it, because FermerSessionsInterlocuteur compares the
// identifier set here.
void TGestionSessionsUtilisateurs::PartagerJeton(const TGUID& AAncienIdInterlocuteur,
                                                 const TGUID& ANouvelIdInterlocuteur,
                                                 const IPtr<IInterlocuteur>& AInterlocuteur,
                                                 const TypeIdSession& AIdSession) {
  const IPtr<ISessionUtilisateur> session = GetSession(AIdSession);
  if (!session || session->GetIdInterlocuteur() != AAncienIdInterlocuteur) return;
  session->SetIdInterlocuteur(ANouvelIdInterlocuteur);
  Surveiller(ANouvelIdInterlocuteur, AInterlocuteur,
             Format(ChargerChaine(GestionSessionsUtilisateurs_RS_SurveillancePartage),
                    {AIdSession.Texte()}));
}

// The level is the number of sessions stacked on the current one. With none stacked it is 0, so
// the restore empties the temporary extensions of the session being left; with no current session
// it is -1, which leaves them.
TypeSauvegardeSessionCourante TGestionSessionsUtilisateurs::GetSauvegardeSessionCourante() {
  const IPtr<ISessionUtilisateur> session = SessionCourante();
  if (!session) return {TypeIdSession(), -1};
  return {session->GetIdSession(), session->NombreSessionsEmpilees()};
}

// Searches the table directly, so that the null identifier finds the applicative session instead
// of raising in GetSession. A session closed since it was saved is no longer there, and null
// becomes current.
void TGestionSessionsUtilisateurs::RestaurerSessionCourante(
    const TypeSauvegardeSessionCourante& ASauvegarde) {
  const IPtr<ISessionUtilisateur>* session = FSessionsOuvertes.Chercher(ASauvegarde.IdSession);
  DefinirSessionCourante(session ? *session : nullptr, ASauvegarde.Niveau);
}

// Frozen sessions are not refilled.
void TGestionSessionsUtilisateurs::RelancerRemplisseursSessions() {
  for (const auto& session : SessionsOuvertes([](const auto&) { return true; }))
    session->RelancerRemplisseurs();
}

void TGestionSessionsUtilisateurs::NotifierExtensionsSessions() {
  for (const auto& session : SessionsOuvertes([](const auto&) { return true; }))
    session->NotifierExtensions();
}

void TGestionSessionsUtilisateurs::ReinitialiserCachesSessions() {
  for (const auto& session : SessionsOuvertes([](const auto&) { return true; }))
    if (TQui* qui = session->GetQui()) qui->Reinitialiser();
}

// With ASeulementExpirees false the whole frozen table is emptied, as Arreter needs. For listeners
// SuppressionSession is the end of a frozen session; FermetureSession was sent when it was closed.
void TGestionSessionsUtilisateurs::PurgerSessionsGelees(bool ASeulementExpirees) {
  if (FSessionsGelees.EstVide()) return;
  // The +1 lets a strict comparison include a session kept for exactly the full retention: with a
  // retention of 1000 and a tick of 5000 the limit is 4001, so one invalidated at 4000 goes and
  // one invalidated at 4001 stays.
  const int64_t limite = MaintenantTick() - FDureeConservationGelees + 1;
  // Collected first, because the table must not change while it is being walked.
  std::vector<std::pair<TypeHachageJeton, IPtr<ISessionUtilisateur>>> parties;
  for (const auto& [cle, session] : FSessionsGelees)
    if (!ASeulementExpirees || session->EstInvalideeAvant(limite))
      parties.emplace_back(cle, session);
  for (const auto& [cle, session] : parties) {
    FSessionsGelees.Retirer(cle);
    FDiffuseur->SuppressionSession(session);
  }
  if (!parties.empty() && FTraceur) FTraceur->TracerPurge(NbOuvertes(), NbGelees());
}

// The order matters. The task goes first, so that no purge starts during the stop. The applicative
// session is made current, so its Fermer only notes it, and setting null finishes that close. With
// a retention this freezes it, which is why the purge of the frozen sessions comes after. With no
// current session left, the remaining closes take effect at once. The fillers and instantiators go
// last.
void TGestionSessionsUtilisateurs::Arreter() {
  FTachePurge = nullptr;
  const IPtr<ISessionUtilisateur> applicative = SessionApplicative();
  DefinirSessionCourante(applicative, -1);
  if (applicative) Fermer(applicative, true);
  DefinirSessionCourante(nullptr, 0);
  PurgerSessionsGelees(false);
  for (const auto& session : SessionsOuvertes([](const auto&) { return true; }))
    Fermer(session, true);
  FRemplisseurs.clear();
  FInstanciateursQui.clear();
}

// Returns the first open session that matches in kind, user and, depending on the kind, product
// and application. HTTP clients match on the user alone, and API sessions have no application to
// compare. A session without its information object does not match, except an HTTP one.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::ChercherSession(
    TypeGenreSession AGenre, TypeProduitMorvane AGenreProduit,
    TypeGenreApplicationVesk AGenreApplication, uint8_t AGenreIndividu,
    uint32_t AIdentUtilisateur) {
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (session->GetGenre() != AGenre) continue;
    // Used without a null test: CreerSession lets no session through without a Qui.
    TQui* qui = session->GetQui();
    if (qui->GetCategorie() != AGenreIndividu || qui->GetIdent() != AIdentUtilisateur) continue;
    bool correspond = false;
    switch (AGenre) {
      case gsApplicative:
        if (auto info = Information<IInformationsSessionApplicative>(session))
          correspond = info->GetGenreProduit() == AGenreProduit &&
                       info->GetGenreApplication() == AGenreApplication;
        break;
      case gsClientExecutable:
        if (auto info = Information<IInformationsSessionClientExecutable>(session))
          correspond = info->GetGenreProduit() == AGenreProduit &&
                       info->GetGenreApplication() == AGenreApplication;
        break;
      case gsClientHttp:
        correspond = true;
        break;
      case gsApi:
        if (auto info = Information<IInformationsSessionApi>(session))
          correspond = info->GetValeur() == static_cast<uint8_t>(AGenreProduit);
        break;
    }
    if (correspond) return session;
  }
  return nullptr;
}

// The local client is excluded by its identifier. An executable client is remote when it is bound
// to an interlocutor, an HTTP client when its CodeListage is 4; applicative and API sessions are
// not counted as remote. The counts and the display below rely on this test.
bool TGestionSessionsUtilisateurs::EstClientDistant(const IPtr<ISessionUtilisateur>& ASession) {
  if (ASession->GetIdSession() == FIdSessionLocale) return false;
  switch (ASession->GetGenre()) {
    case gsClientExecutable:
      return !ASession->GetIdInterlocuteur().EstVide();
    case gsClientHttp:
      return ASession->GetDescripteur().CodeListage == 4;
    default:
      return false;
  }
}

// Counts remote executable clients by application. HTTP and API sessions are left out, as are
// applications without a counter here.
TypeDecompteSessions TGestionSessionsUtilisateurs::GetDecompteSessions() {
  TypeDecompteSessions decompte;
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (session->GetGenre() != gsClientExecutable || !EstClientDistant(session)) continue;
    const auto info = Information<IInformationsSessionClientExecutable>(session);
    if (!info) continue;
    switch (info->GetGenreApplication()) {
      case TypeGenreApplicationVesk::GAI_Client:
        ++decompte.NbClientsLourd;
        break;
      case TypeGenreApplicationVesk::GAI_ServeurDonnees:
        ++decompte.NbServeurs;
        break;
      case TypeGenreApplicationVesk::GAI_Vevezo:
        ++decompte.NbVevezo;
        break;
      case TypeGenreApplicationVesk::GAI_ServeurHttp:
        ++decompte.NbServeursHttp;
        break;
      case TypeGenreApplicationVesk::GAI_ServiceWeb:
        ++decompte.NbServicesWeb;
        break;
      case TypeGenreApplicationVesk::GAI_ClientEchangeData:
        ++decompte.NbClientsEchangeData;
        break;
      default:
        break;
    }
  }
  return decompte;
}

std::vector<IPtr<ISessionUtilisateur>> TGestionSessionsUtilisateurs::GetSessions(
    TypeGenresSession AGenres) {
  return SessionsOuvertes([&](const IPtr<ISessionUtilisateur>& ASession) {
    return AGenres.Contient(ASession->GetGenre());
  });
}

// One line for each remote client whose kind the filter asks for. An executable client without
// information is left out, whereas an HTTP one is listed with its NomEspace left as it was
// initialised.
std::vector<TypeAffichageSession> TGestionSessionsUtilisateurs::GetAffichageSessions(
    TypeFiltresAffSession AFiltre) {
  std::vector<TypeAffichageSession> lignes;
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (!EstClientDistant(session)) continue;
    const TypeGenreSession genre = session->GetGenre();
    TypeAffichageSession ligne;
    if (genre == gsClientExecutable && AFiltre.Contient(FAS_ClientExecutable)) {
      const auto info = Information<IInformationsSessionClientExecutable>(session);
      if (!info) continue;
      switch (info->GetGenreApplication()) {
        case TypeGenreApplicationVesk::GAI_Client:
        case TypeGenreApplicationVesk::GAI_ServeurDonnees:
        case TypeGenreApplicationVesk::GAI_Vevezo:
        case TypeGenreApplicationVesk::GAI_ServeurHttp:
        case TypeGenreApplicationVesk::GAI_ServiceWeb:
        case TypeGenreApplicationVesk::GAI_ClientEchangeData:
          break;
        default:
          // Goes on with the next session, not just out of the switch: applications outside the
          // list above are not shown. The list is the one GetDecompteSessions counts.
          continue;
      }
      ligne.GenreProduit = info->GetGenreProduit();
      ligne.GenreApplication = info->GetGenreApplication();
      ligne.StrVersion = FInformationApplication->NomProduitEtVersion(
          info->GetVersion(), 4, 2, info->GetGenreProduit(), info->GetGenreApplication());
      ligne.NomPoste = info->GetNomPoste();
      ligne.ConnexionDirecte = info->GetConnexionDirecte();
      ligne.IdentifiantPasserelle = info->GetIdentifiantPasserelle();
    } else if (genre == gsClientHttp && AFiltre.Contient(FAS_ClientHttp)) {
      if (const auto info = Information<IInformationsSessionClientHttp>(session))
        ligne.NomEspace = info->GetValeur();
    } else {
      continue;
    }
    TQui* qui = session->GetQui();
    ligne.IdSession = session->GetIdSession();
    ligne.IdInterlocuteur = session->GetIdInterlocuteur();
    ligne.IdentUtilisateur = qui->GetIdent();
    ligne.StrIdentite = qui->GetNom(3);
    ligne.GetGenreIndividuGUC = qui->GetCategorie();
    ligne.HeureCreation = session->GetHeureCreation();
    ligne.Statut = static_cast<TypeStatutConnexion>(session->GetDescripteur().Statut);
    lignes.push_back(std::move(ligne));
  }
  return lignes;
}

// Groups the remote clients by product and, for executables, login mode, or, for HTTP, the space
// they use. Two clients of one product and mode and a third in another mode give two entries, with
// Nombre 2 and 1. Among executables only GAI_Client counts.
std::vector<TypeDecompteSurveillanceSessions>
TGestionSessionsUtilisateurs::GetDecompteSurveillanceSessions() {
  TDictionnaireOrdonne<String, TypeDecompteSurveillanceSessions, std::hash<String>> groupes;
  auto compter = [&](String AProduit, String AEspace, bool AClientLourd) {
    const String cle = AProduit + AEspace;
    if (const TypeDecompteSurveillanceSessions* groupe = groupes.Chercher(cle)) {
      // The entry is read-only through Chercher, so a copy is raised by one and put back under the
      // same key.
      TypeDecompteSurveillanceSessions suite = *groupe;
      ++suite.Nombre;
      groupes.Definir(cle, std::move(suite));
    } else {
      // The strings can be moved because the key was built from them before.
      groupes.Definir(cle, {std::move(AProduit), std::move(AEspace), AClientLourd, 1});
    }
  };
  for (const auto& [id, session] : FSessionsOuvertes) {
    if (!EstClientDistant(session)) continue;
    if (session->GetGenre() == gsClientExecutable) {
      const auto info = Information<IInformationsSessionClientExecutable>(session);
      if (!info || info->GetGenreApplication() != TypeGenreApplicationVesk::GAI_Client) continue;
      compter(CodeProduit(info->GetGenreProduit()), TexteModeDeLogin(info->GetModeDeLogin()), true);
    } else if (session->GetGenre() == gsClientHttp) {
      const auto info = Information<IInformationsSessionClientHttp>(session);
      compter(CodeProduit(FInformationApplication->GetProduit()),
              info ? info->GetValeur() : String(), false);
    }
  }
  std::vector<TypeDecompteSurveillanceSessions> resultat;
  for (const auto& [cle, groupe] : groupes) resultat.push_back(groupe);
  return resultat;
}

// Finds a frozen session without thawing it; it stays in the table. Expired ones are purged first,
// so that they are not returned. A token that cannot be decoded gives null, like an unknown one.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSessionGeleeParJeton(
    const TBytes& AJetonOffusque) {
  PurgerSessionsGelees(true);
  TBytes jeton;
  if (!EssayerDesoffusquer(AJetonOffusque, jeton)) return nullptr;
  // The decoded token is expected to be JetonClient's digest, so one more digest gives the key
  // that HachageJeton computes.
  const TBytes cle = Sha256Octets(jeton);
  TypeHachageJeton hachage;
  std::memcpy(hachage.data(), cle.data(), hachage.size());
  const IPtr<ISessionUtilisateur>* session = FSessionsGelees.Chercher(hachage);
  return session ? *session : nullptr;
}

// Takes the session out of the frozen table, gives it the new token, interlocutor and descriptor,
// and opens it again under the identifier it already had. Null when no session is kept for the
// token. It does not become current here.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::DegelerSession(
    const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
    const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& ANouveauJeton,
    const TypeDescripteurSession& ADescripteur) {
  const TypeHachageJeton cle = HachageJeton(AJetonReconnexion);
  IPtr<ISessionUtilisateur> session = FSessionsGelees.Retirer(cle);
  if (!session) return nullptr;
  TGUID guidInformations;
  IPtr<IInterface> informations;
  // Read before Revalider and added again after it, so that the information does not depend on
  // what Revalider does with the extensions.
  session->GetInformations(guidInformations, informations);
  session->Revalider(ANouveauJeton, AIdInterlocuteur, ADescripteur);
  FSessionsOuvertes.Definir(session->GetIdSession(), session);
  Surveiller(AIdInterlocuteur, AInterlocuteur,
             ChargerChaine(GestionSessionsUtilisateurs_RS_SurveillanceDegel));
  if (FTraceur) FTraceur->TracerDegel(session->GetIdSession(), NbOuvertes(), NbGelees());
  if (informations) session->AjouterExtension(guidInformations, informations);
  return session;
}

// The count is read before the push, and SortirSectionImpersonnalisation uses it as its level: a
// first entry into a session with nothing stacked returns 0, a second one nested in it returns 1.
// The previous session is stacked on the one entered, where the exit will look for it.
int32_t TGestionSessionsUtilisateurs::EntrerEnTantQue(const IPtr<ISessionUtilisateur>& ASession) {
  const IPtr<ISessionUtilisateur> courante = SessionCourante();
  const int32_t niveau = ASession->NombreSessionsEmpilees();
  DefinirSessionCourante(ASession, -1);
  ASession->EmpilerSession(courante);
  return niveau;
}

int32_t TGestionSessionsUtilisateurs::EntrerEnTantQueApplicative() {
  const IPtr<ISessionUtilisateur> applicative = SessionApplicative();
  if (!applicative)
    throw Exception(ChargerChaine(GestionSessionsUtilisateurs_RS_SessionApplicativeInvalide));
  return EntrerEnTantQue(applicative);
}

// INT32_MAX means that nothing was switched: the local session is missing and that is tolerated,
// or it is current already. If absence is not tolerated, a null local identifier raises in
// GetSession, and one that is not open raises here.
int32_t TGestionSessionsUtilisateurs::EntrerEnTantQueClientLocale(bool ATolererAbsenceSession) {
  if (ATolererAbsenceSession && FIdSessionLocale.EstVide()) return INT32_MAX;
  const IPtr<ISessionUtilisateur> locale = GetSession(FIdSessionLocale);
  if (!locale) {
    if (ATolererAbsenceSession) return INT32_MAX;
    throw Exception(Format(ChargerChaine(GestionSessionsUtilisateurs_RS_SessionUtilisateurInvalide),
                           {FIdSessionLocale.Texte()}));
  }
  if (locale == SessionCourante()) return INT32_MAX;
  return EntrerEnTantQue(locale);
}

// Undoes an EntrerEnTantQue. An entry that switched nothing must pop nothing, hence the test on
// INT32_MAX. The previous session is taken from the stack of the current one, so the session
// entered must be current again when the section ends.
void TGestionSessionsUtilisateurs::SortirSectionImpersonnalisation(int32_t ANiveau) {
  if (ANiveau == INT32_MAX) return;
  const IPtr<ISessionUtilisateur> courante = SessionCourante();
  if (!courante) return;
  if (IPtr<ISessionUtilisateur> precedente = courante->DepilerSession())
    DefinirSessionCourante(precedente, ANiveau);
}

// Unlike EntrerEnTantQueApplicative, this stacks nothing: no exit brings the previous session
// back. At level -1 that session keeps its temporary extensions.
void TGestionSessionsUtilisateurs::BasculerSurLaSessionApplicative() {
  const IPtr<ISessionUtilisateur> applicative = SessionApplicative();
  if (!applicative)
    throw Exception(ChargerChaine(GestionSessionsUtilisateurs_RS_SessionApplicativeInvalide));
  DefinirSessionCourante(applicative, -1);
}
