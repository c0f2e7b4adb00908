/*
 * Holds one user session: its identity, its rights, and the permanent and temporary extensions
 * that fillers attach to it. Construction runs the fillers; those that accept the session but are
 * not active yet wait for RelancerRemplisseurs. Invalider marks the session without destroying it,
 * after which most accessors raise through VerifierValidite until Revalider gives it a new
 * interlocutor and fills it again. A tracer shared by all sessions, which may be null, is told of
 * these steps.
 */
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/ServicesServeur/InformationsSessionApplicative.h"

KZ_CHAINE_RESSOURCE(SessionUtilisateur, SessionInvalide, u"Session invalide");

IPtr<ITraceurSessionsUtilisateurs> TSessionUtilisateur::FTraceur;

String NomGenreSession(TypeGenreSession AGenre) {
  switch (AGenre) {
    case gsApplicative:
      return u"Applicative";
    case gsClientExecutable:
      return u"ClientExecutable";
    case gsClientHttp:
      return u"ClientHttp";
    case gsApi:
      return u"ApiRest";
  }
  return u"???";
}

TSessionUtilisateur::TSessionUtilisateur(
    TypeGenreSession AGenre, const TypeIdSession& AIdSession, const TGUID& AJetonReconnexion,
    std::vector<IPtr<IInterface>> ADroits, const TGUID& AIdInterlocuteur, TPossede<TQui> AQui,
    const TypeDescripteurSession& ADescripteur,
    std::vector<IPtr<IRemplisseurSessionUtilisateur>> ARemplisseurs, int32_t AValeurAssociee,
    uint8_t ADrapeaux)
    : TImplemente(true),
      FGenre(AGenre),
      FIdSession(AIdSession),
      FDroits(std::move(ADroits)),
      FIdInterlocuteur(AIdInterlocuteur),
      FHeureCreation(MaintenantUTCMs()),
      FValeurAssociee(AValeurAssociee),
      FJetonReconnexion(AJetonReconnexion.EstVide() ? NouveauGuid() : AJetonReconnexion),
      FQui(std::move(AQui)),
      FDrapeaux(ADrapeaux),
      FDescripteur(ADescripteur),
      FRemplisseurs(std::move(ARemplisseurs)) {
  // The creation is traced before the fillers run, so it comes ahead of the filling trace that
  // AppliquerRemplisseurs emits.
  if (FTraceur) FTraceur->TracerCreation(this);
  FRemplisseursEnAttente = AppliquerRemplisseurs(FRemplisseurs);
}

TSessionUtilisateur::~TSessionUtilisateur() {
  if (FTraceur) FTraceur->TracerSuppression(FIdSession);
  FAbonnesChargementBase.clear();
  FExtensions.Vider();
  FExtensionsTemporaires.Vider();
}

void TSessionUtilisateur::DefinirTraceur(IPtr<ITraceurSessionsUtilisateurs> ATraceur) {
  // The static's initialiser runs once, so the class is registered for finalisation a single time
  // however often the tracer is replaced.
  static const bool enregistre = [] {
    TClasseFinalisable::EnregistrerPourFinalisation<TSessionUtilisateur>(cfFinalisationPrecoce);
    return true;
  }();
  (void)enregistre;
  FTraceur = std::move(ATraceur);
}

void TSessionUtilisateur::Finaliser() {
  // The tracer moves into a local, which releases it on return; sessions that outlive this call
  // then go without traces.
  const IPtr<ITraceurSessionsUtilisateurs> traceur = std::move(FTraceur);
}

// Returns the fillers to try again later. One that refuses the session is dropped, not kept
// waiting: of three fillers, one refusing, one active and one inactive, one fills, and the list
// returned and the count traced are both 1.
std::vector<IPtr<IRemplisseurSessionUtilisateur>> TSessionUtilisateur::AppliquerRemplisseurs(
    const std::vector<IPtr<IRemplisseurSessionUtilisateur>>& AListe) {
  std::vector<IPtr<IRemplisseurSessionUtilisateur>> enAttente;
  for (const auto& remplisseur : AListe) {
    if (!remplisseur->Accepte(*this)) continue;
    if (remplisseur->EstActif())
      remplisseur->Remplir(*this);
    else
      enAttente.push_back(remplisseur);
  }
  if (FTraceur)
    FTraceur->TracerRemplissage(this, FQui.get(), static_cast<int32_t>(enAttente.size()));
  return enAttente;
}

// Raises for an invalidated session, after tracing the attempt. Methods that must still work on
// such a session read the fields directly instead.
void TSessionUtilisateur::VerifierValidite() {
  if (FEtat != kInvalide) return;
  if (FTraceur) FTraceur->TracerAccesSessionInvalide(FIdSession);
  throw Exception(ChargerChaine(SessionUtilisateur_RS_SessionInvalide));
}

TQui* TSessionUtilisateur::GetQui() {
  VerifierValidite();
  return FQui.get();
}

void TSessionUtilisateur::AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) {
  VerifierValidite();
  FExtensions.AjouterExtension(AGuid, AExtension);
  // An extension that supports this interface is also kept in a list of its own, which
  // RelancerRemplisseurs calls. Temporary extensions are not enrolled this way.
  if (IPtr<IDroitAbonneChargementBase> abonne = Supports<IDroitAbonneChargementBase>(AExtension))
    FAbonnesChargementBase.push_back(std::move(abonne));
}

void TSessionUtilisateur::NotifierExtensions() {
  if (FQui) FQui->Reinitialiser();
  for (TDictExtensionsParcourable* dictionnaire : {&FExtensions, &FExtensionsTemporaires})
    for (const IPtr<IInterface>& extension : dictionnaire->Values())
      if (IPtr<IExtensionSessionNotifiable> notifiable =
              Supports<IExtensionSessionNotifiable>(extension))
        notifiable->Notifier();
}

void TSessionUtilisateur::Invalider() {
  // Comes before the change of state: an extension that reads the session while being notified
  // would otherwise meet the "Session invalide" exception.
  NotifierExtensions();
  FEtat = kInvalide;
  FInvalideDepuis = MaintenantTick();
  if (FTraceur) FTraceur->TracerInvalidation(FIdSession);
}

void TSessionUtilisateur::Revalider(const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
                                    const TypeDescripteurSession& ADescripteur) {
  // Compared before the token is overwritten below, since the trace needs to know whether it
  // changed.
  const bool jetonChange = AJetonReconnexion != FJetonReconnexion;
  FIdInterlocuteur = AIdInterlocuteur;
  // Must precede the fillers, because AjouterExtension raises while the state is kInvalide.
  FEtat = kValide;
  FDescripteur = ADescripteur;
  FJetonReconnexion = AJetonReconnexion;
  FInvalideDepuis = 0;
  if (FQui) FQui->Reinitialiser();
  FExtensions.Vider();
  FExtensionsTemporaires.Vider();
  if (FTraceur) FTraceur->TracerRevalidation(this, jetonChange);
  // The whole list is applied again, not just the waiting fillers, since the extensions were
  // emptied. The kind, identifier, rights and creation time stay as they were.
  FRemplisseursEnAttente = AppliquerRemplisseurs(FRemplisseurs);
}

void TSessionUtilisateur::RelancerRemplisseurs() {
  if (!FRemplisseursEnAttente.empty()) {
    std::vector<IPtr<IRemplisseurSessionUtilisateur>> enAttente;
    // These fillers accepted the session earlier, so only their activity is tested again; those
    // still inactive form the new waiting list.
    for (const auto& remplisseur : FRemplisseursEnAttente) {
      if (remplisseur->EstActif())
        remplisseur->Remplir(*this);
      else
        enAttente.push_back(remplisseur);
    }
    FRemplisseursEnAttente = std::move(enAttente);
    if (FTraceur)
      FTraceur->TracerRelanceRemplissage(this, FQui.get(),
                                         static_cast<int32_t>(FRemplisseursEnAttente.size()));
  }
  // A copy: a subscriber may add extensions.
  const auto abonnes = FAbonnesChargementBase;
  for (const auto& abonne : abonnes) abonne->SurChargementBase();
}

TypeGenreSession TSessionUtilisateur::GetGenre() {
  VerifierValidite();
  return FGenre;
}

TGUID TSessionUtilisateur::GetIdInterlocuteur() {
  VerifierValidite();
  return FIdInterlocuteur;
}

void TSessionUtilisateur::SetIdInterlocuteur(const TGUID& AId) {
  VerifierValidite();
  FIdInterlocuteur = AId;
}

TDateTime TSessionUtilisateur::GetHeureCreation() {
  VerifierValidite();
  return UTCMsEnDateTime(FHeureCreation, false);
}

bool TSessionUtilisateur::EstInvalideeAvant(int64_t ATick) {
  // Strictly before: a session invalidated at tick 5000 gives true for 5001 and false for 5000. A
  // valid session gives false for any tick.
  return FEtat == kInvalide && FInvalideDepuis < ATick;
}

int32_t TSessionUtilisateur::GetValeurAssociee() {
  VerifierValidite();
  return FValeurAssociee;
}

void TSessionUtilisateur::AjouterDrapeau(uint8_t ADrapeau) {
  // ADrapeau is a bit position, not a mask: 3 turns 0x01 into 0x09. Positions above 7 do not fit
  // the byte and are ignored.
  if (ADrapeau <= 7) FDrapeaux = static_cast<uint8_t>(FDrapeaux | (1u << ADrapeau));
}

void TSessionUtilisateur::AjouterExtensionTemporaire(const TGUID& AGuid,
                                                     const IPtr<IInterface>& AExtension) {
  VerifierValidite();
  FExtensionsTemporaires.AjouterExtension(AGuid, AExtension);
}

void TSessionUtilisateur::SupprimerExtensionTemporaire(IInterface* AExtension) {
  VerifierValidite();
  FExtensionsTemporaires.SupprimerExtensionsDe(AExtension);
}

TDictExtensionsParcourable& TSessionUtilisateur::GetExtensions() {
  VerifierValidite();
  return FExtensions;
}

TDictExtensionsParcourable& TSessionUtilisateur::GetExtensionsTemporaires() {
  VerifierValidite();
  return FExtensionsTemporaires;
}

void TSessionUtilisateur::ViderExtensionsTemporaires() {
  // Does not check validity, so temporary extensions can be dropped from an invalidated session
  // too.
  if (!FExtensionsTemporaires.EstVide()) FExtensionsTemporaires.Vider();
}

// Finds the information extension that matches the session's kind, among the permanent ones only.
// It works on an invalidated session as well. AGuid receives the identifier sought even when the
// result is false because the extension is absent; for an unknown kind it is an empty GUID.
bool TSessionUtilisateur::GetInformations(TGUID& AGuid, IPtr<IInterface>& AInformations) {
  AInformations = nullptr;
  switch (FGenre) {
    case gsApplicative:
      AGuid = IInformationsSessionApplicative::IID;
      break;
    case gsClientExecutable:
      AGuid = IInformationsSessionClientExecutable::IID;
      break;
    case gsClientHttp:
      AGuid = IInformationsSessionClientHttp::IID;
      break;
    case gsApi:
      AGuid = IInformationsSessionApi::IID;
      break;
    default:
      AGuid = TGUID();
      return false;
  }
  AInformations = FExtensions.GetNonType(AGuid, false);
  return static_cast<bool>(AInformations);
}

TypeDescripteurSession TSessionUtilisateur::GetDescripteur() {
  VerifierValidite();
  return FDescripteur;
}

std::vector<IPtr<IInterface>> TSessionUtilisateur::GetDroits() {
  VerifierValidite();
  // Returned by value: changes to the caller's vector do not reach the session's own list.
  return FDroits;
}

// Last in, first out, with null when the stack is empty; neither this nor EmpilerSession checks
// validity.
IPtr<ISessionUtilisateur> TSessionUtilisateur::DepilerSession() {
  if (FPileSessions.empty()) return nullptr;
  IPtr<ISessionUtilisateur> session = std::move(FPileSessions.back());
  FPileSessions.pop_back();
  return session;
}

void TSessionUtilisateur::EmpilerSession(const IPtr<ISessionUtilisateur>& ASession) {
  FPileSessions.push_back(ASession);
}

void TSessionUtilisateur::ReinitialiserHeureCreation() {
  VerifierValidite();
  FHeureCreation = MaintenantUTCMs();
}

bool TSessionUtilisateur::ConnaitExtension(const TGUID& AGuid) {
  VerifierValidite();
  return FExtensionsTemporaires.Connait(AGuid) || FExtensions.Connait(AGuid);
}

bool TSessionUtilisateur::TryGetExtension(const TGUID& AGuid, IPtr<IInterface>& AExtension) {
  VerifierValidite();
  // The temporary extension wins when both dictionaries know the same GUID, so it can stand in for
  // a permanent one until it is removed.
  return FExtensionsTemporaires.TryGetNonType(AGuid, AExtension) ||
         FExtensions.TryGetNonType(AGuid, AExtension);
}
