/*
 * Drives a client connection made for an update: one connection attempt, then the end of the
 * application. The disconnected state asks for the connection on its first pass, the connected
 * state asks to disconnect again, and the disconnecting state, or a second pass in the
 * disconnected one, ends the application. Beside the states, EvaluerCompatibilite turns the
 * server's description into a result code, and LancerMaj accepts or refuses such a code before it
 * calls the update client. Steps and failures are traced under kTraceMaj.
 */
#include "relay/application/MachineAEtatsClientPourMaj.h"

#include <string>

#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/DescriptionServeur.h"

KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, Tentative,
                    u"Tentative de connexion au Serveur : %s:%s");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, PortIncorrect, u"Port du serveur incorrect : %s");
// The second %s takes the detail text, which is empty when the applications are compatible.
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, ResultatTest,
                    u"Résultat du test de compatibilité : %s %s");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, Lancement, u"Lancement de la mise à jour.");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, LancementReussi,
                    u"Lancement de la mise à jour réussi.");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, EchecLancement,
                    u"Échec du lancement de la mise à jour.");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, ExceptionLancement,
                    u"Exception \"%s\" lors du lancement de la mise à jour.");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, MajInutile, u"Mise à jour inutile");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, MajPossible, u"Mise à jour possible");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, MajObligatoire, u"Mise à jour obligatoire");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, VersionsCompatibles, u"Versions compatibles");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, VersionsIncompatibles, u"Versions incompatibles");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, ApplicationsIncompatibles,
                    u"Applications incompatibles");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, DetailProduits, u"(Produits incompatibles)");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, DetailApplications,
                    u"(Applications incompatibles)");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, DetailDistributions,
                    u"(Distributions incompatibles)");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientPourMaj, DetailVersions, u"(Versions incompatibles)");

namespace {

constexpr int64_t kPeriodeTimerMs = 1000;

void Tracer(StringView ATexte) { TTraceSimple::Tracer(kTraceMaj, ATexte, 1); }

// The cast is unchecked: one of these states registered on another machine type would lead to
// undefined behaviour here.
TMachineAEtatsClientPourMaj& MachinePourMaj(TMachineAEtatsClientVesk& AMachine) {
  // Only that machine registers these states.
  return static_cast<TMachineAEtatsClientPourMaj&>(AMachine);
}

}  // namespace

String TexteResultatCompatibilite(uint8_t AResultat) {
  switch (AResultat) {
    case 0:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_MajInutile);
    case 1:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_MajPossible);
    case 2:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_MajObligatoire);
    case 4:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_VersionsCompatibles);
    case 5:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_VersionsIncompatibles);
    case 6:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_ApplicationsIncompatibles);
    default:
      return u"???";
  }
}

// The detail only explains an incompatibility, so a compatible result gives an empty text whatever
// ADetail holds. A detail without a text is shown as its number: 7 gives "(7)", and 0, the value
// EvaluerCompatibilite starts from, gives "(0)".
String TexteDetailCompatibilite(uint8_t AResultat, uint8_t ADetail) {
  if (ApplicationsCompatibles(AResultat)) return {};
  switch (ADetail) {
    case 1:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_DetailProduits);
    case 2:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_DetailApplications);
    case 3:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_DetailDistributions);
    case 4:
      return ChargerChaine(MachineAEtatsClientPourMaj_RS_DetailVersions);
    default:
      return u"(" + DepuisUtf8(std::to_string(ADetail)) + u")";
  }
}

// The collaborators come in one structure, and the timer's callback is empty, so a tick runs no
// code of this class. The period is set here, but the timer is switched on in Demarrer.
TMachineAEtatsClientPourMaj::TMachineAEtatsClientPourMaj(
    const TypeCollaborateursMachineClientPourMaj& ACollab)
    : TMachineAEtatsClientVesk(ACollab.Machine),
      FProduitsAutorises(ACollab.ProduitsAutorises),
      FGenresAutorises(ACollab.GenresAutorises),
      FStockage(ACollab.Stockage),
      FClientMaj(ACollab.ClientMaj),
      FTerminerApplication(ACollab.TerminerApplication),
      FTimer([] {}) {
  EnregistrerEtat<TEtatClientPourMaJDeconnecte>();
  EnregistrerEtat<TEtatClientPourMaJEnCoursDeConnexion>();
  EnregistrerEtat<TEtatInterlocuteurPret>();
  EnregistrerEtat<TEtatClientPourMaJConnecte>();
  EnregistrerEtat<TEtatClientPourMaJEnCoursDeDeconnexion>();
  FTimer.SetIntervalle(kPeriodeTimerMs);
}

// The base class starts first, so an exception from it skips the activation of the timer.
void TMachineAEtatsClientPourMaj::Demarrer() {
  TMachineAEtatsClientVesk::Demarrer();
  FTimer.SetActif(true);
}

void TMachineAEtatsClientPourMaj::Arreter() {
  TMachineAEtatsClientVesk::Arreter();
  FTimer.SetActif(false);
}

uint8_t TMachineAEtatsClientPourMaj::EvaluerCompatibilite(IInformationApplication& AServeur,
                                                          uint8_t& ADetail) {
  // Reset first, so that the caller does not get back a value left from an earlier evaluation.
  ADetail = 0;
  const auto resultat = static_cast<uint8_t>(EvaluerCompatibiliteApplications(
      AServeur.GetVersionApplication(), AServeur.GetPaysDistribution(), AServeur.GetProduit(),
      AServeur.GetGenreApplication(), 3, 0, 0, FProduitsAutorises, FGenresAutorises, ADetail));
  Tracer(
      Format(ChargerChaine(MachineAEtatsClientPourMaj_RS_ResultatTest),
             {TexteResultatCompatibilite(resultat), TexteDetailCompatibilite(resultat, ADetail)}));
  // Only "applications incompatible" records the date; result 5, incompatible versions, does not.
  // SurErreurInterlocuteur records it too, when the other side reports that reconnecting is
  // useless.
  if (resultat == 6) FStockage->NoterDateDetectionRetard();
  return resultat;
}

// Returns true only when the update client reports success. A refused call returns false without a
// trace, a failed launch returns false with one, and an exception is traced and passed on to the
// caller.
bool TMachineAEtatsClientPourMaj::LancerMaj(const TypeVersion& AVersion, uint8_t AResultat) {
  // Lets through 0, 1, 2, 4 and 5. FDansLancerMaj also refuses a call made while a launch is still
  // in progress.
  if (AResultat > 5 || AResultat == 3 || FDansLancerMaj) return false;
  FDansLancerMaj = true;
  // The destructor clears the flag on each way out, including the rethrow below; a flag left set
  // would refuse every later launch.
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FDansLancerMaj};
  Tracer(ChargerChaine(MachineAEtatsClientPourMaj_RS_Lancement));
  try {
    if (FClientMaj->MettreAJourVersVersion(AVersion, ApplicationsCompatibles(AResultat), true)) {
      Tracer(ChargerChaine(MachineAEtatsClientPourMaj_RS_LancementReussi));
      return true;
    }
  } catch (const std::exception& e) {
    Tracer(Format(ChargerChaine(MachineAEtatsClientPourMaj_RS_ExceptionLancement),
                  {MessageException(e)}));
    // Rethrown so that the caller can tell an exception from a plain refusal; the failure trace
    // further down is then not written.
    throw;
  }
  Tracer(ChargerChaine(MachineAEtatsClientPourMaj_RS_EchecLancement));
  return false;
}

void TMachineAEtatsClientPourMaj::SurErreurInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                         const String& AMessage,
                                                         TypeGenresErreurInterlocuteur AGenres) {
  // The base class handles the error first; the date and the trace are added to its reaction and
  // do not replace it.
  TMachineAEtatsClientVesk::SurErreurInterlocuteur(AInterlocuteur, AMessage, AGenres);
  if (AGenres.Contient(TypeGenreErreurInterlocuteur::gei_ReconnexionInutile))
    FStockage->NoterDateDetectionRetard();
  Tracer(AMessage);
}

void TMachineAEtatsClientPourMaj::ConnecterServeur() {
  const int32_t port = FInformations->GetPortServeur();
  // Accepts 1 to 65535. A port of 0 or 65536 throws before the base class tries to connect, with
  // the value in the message.
  if (port <= 0 || port > 65535)
    throw Exception(Format(ChargerChaine(MachineAEtatsClientPourMaj_RS_PortIncorrect),
                           {DepuisUtf8(std::to_string(port))}));
  TMachineAEtatsClientVesk::ConnecterServeur();
}

bool TEtatClientPourMaJDeconnecte::TraiterEtat(TMachineAEtatsClientVesk& AMachine) {
  // FTentatives is what limits the machine to one attempt: at 0 the state asks for a connection,
  // and on the next pass it ends the application.
  if (FTentatives > 0) {
    MachinePourMaj(AMachine).TerminerApplication();
    return true;
  }
  // Counted before the request, so an attempt that throws is used up too and is not repeated on
  // the next pass.
  ++FTentatives;
  const IPtr<IInformationsMachineAEtats> informations = AMachine.GetInformations();
  Tracer(Format(ChargerChaine(MachineAEtatsClientPourMaj_RS_Tentative),
                {informations->GetAdresseServeur(),
                 DepuisUtf8(std::to_string(informations->GetPortServeur()))}));
  AMachine.DemanderConnexion();
  return false;
}

// An exception raised while this state is processed is traced, then the machine moves to
// disconnecting instead of staying here.
void TEtatClientPourMaJDeconnecte::SurErreurTraiterEtat(TMachineAEtatsClientVesk& AMachine,
                                                        const std::exception& AErreur) {
  Tracer(MessageException(AErreur));
  AMachine.Aller<TEtatEnCoursDeDeconnexion>();
}

// Being connected is not a lasting state for this machine: it asks to disconnect as soon as the
// state is processed.
bool TEtatClientPourMaJConnecte::TraiterEtat(TMachineAEtatsClientVesk& AMachine) {
  AMachine.DemanderDeconnexion();
  return false;
}

// Ends the application from here without waiting for the disconnected state to be processed again.
bool TEtatClientPourMaJEnCoursDeDeconnexion::TraiterEtat(TMachineAEtatsClientVesk& AMachine) {
  MachinePourMaj(AMachine).TerminerApplication();
  return true;
}
