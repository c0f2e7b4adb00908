/*
 * Shows, resolves and serialises the errors that stop a server from starting or stopping. Each
 * Serialiser writes its base class's fields before its own, and the matching Deserialiser reads
 * them in the same order. GererErreur then decides what follows: where it returns true, it has
 * first cleared one check in the caller's context, so that a new attempt gets past it; false ends
 * the attempt, in some start errors with the name of a display to open. The text listing connected
 * clients is composed when the error is built, not when it is shown.
 */
#include "CommunProduits/ServicesServeur/ErreursServeur.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/ModeService.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

KZ_CHAINE_RESSOURCE(ErreursServeur, UnUtilisateurConnecte, u"Un utilisateur est connecté.");
KZ_CHAINE_RESSOURCE(ErreursServeur, UtilisateursConnectes, u"%d utilisateurs sont connectés.");
KZ_CHAINE_RESSOURCE(ErreursServeur, BasePublieeAvec, u"La base est publiée sur Internet avec %s.");
KZ_CHAINE_RESSOURCE(ErreursServeur, UnConnecte, u"Un %s est connecté.");
// The arguments are numbered, 0 for the count and 1 for the name, so a translation can place them
// in another order.
KZ_CHAINE_RESSOURCE(ErreursServeur, PlusieursConnectes, u"%0:d %1:s sont connectés.");
KZ_CHAINE_RESSOURCE(ErreursServeur, ConfirmerArretRelais, u"Confirmez-vous l'arrêt du relais ?");
KZ_CHAINE_RESSOURCE(ErreursServeur, ConfirmerArretServeur, u"Confirmez-vous l'arrêt du serveur ?");

namespace {

// In milliseconds, that is 10 s.
constexpr int32_t kDelaiMessageService = 10000;

// Who is connected, then the question; each line but the last ends with "\r\n".
String MessageClientsConnectes(const TypeDecompteSessions& ADecompte,
                               TypeGenreApplicationVesk AGenreApplication) {
  // Fetched before any count is looked at, so the application information has to be registered
  // even when nobody is connected.
  const IPtr<IInformationApplication> information =
      TSingletonDictionnaireExtensions::Get<IInformationApplication>();
  // Only the kind varies: product and version are this application's own, not values read from the
  // connected clients.
  auto nom = [&](TypeGenreApplicationVesk AGenre) {
    return information->NomProduitEtVersion(information->GetVersionApplication(), 0,
                                            kOptionNomLibelleGenre, information->GetProduit(),
                                            AGenre);
  };
  String message;
  auto ajouter = [&](const String& ALigne) { message += ALigne + u"\r\n"; };
  // A count of 0 adds no line, here and in the loop below.
  if (ADecompte.NbClientsLourd == 1)
    ajouter(ChargerChaine(ErreursServeur_RS_UnUtilisateurConnecte));
  else if (ADecompte.NbClientsLourd > 1)
    ajouter(
        Format(ChargerChaine(ErreursServeur_RS_UtilisateursConnectes), {ADecompte.NbClientsLourd}));
  // Un is the text for exactly one; the text for several is common to all the kinds.
  struct TLigne {
    int32_t Nombre;
    TypeGenreApplicationVesk Genre;
    const TChaineRessource& Un;
  };
  // With 3 in NbClientsLourd, 1 in NbVevezo and 0 elsewhere, the message has "3 utilisateurs sont
  // connectés.", then "Un ... est connecté." with the product's name, then the question.
  // NbServeurs has no line of its own.
  for (const TLigne& ligne :
       {TLigne{ADecompte.NbServeursHttp, TypeGenreApplicationVesk::GAI_ServeurHttp,
               ErreursServeur_RS_BasePublieeAvec},
        TLigne{ADecompte.NbServicesWeb, TypeGenreApplicationVesk::GAI_ServiceWeb,
               ErreursServeur_RS_BasePublieeAvec},
        TLigne{ADecompte.NbVevezo, TypeGenreApplicationVesk::GAI_Vevezo,
               ErreursServeur_RS_UnConnecte}}) {
    if (ligne.Nombre == 1)
      ajouter(Format(ChargerChaine(ligne.Un), {nom(ligne.Genre)}));
    else if (ligne.Nombre > 1)
      ajouter(Format(ChargerChaine(ErreursServeur_RS_PlusieursConnectes),
                     {ligne.Nombre, nom(ligne.Genre)}));
  }
  // Only GAI_Vevezo is asked about stopping the relay; the other kinds are asked about stopping
  // the server.
  message += ChargerChaine(AGenreApplication == TypeGenreApplicationVesk::GAI_Vevezo
                               ? ErreursServeur_RS_ConfirmerArretRelais
                               : ErreursServeur_RS_ConfirmerArretServeur);
  return message;
}

}  // namespace

void EErreurActivationDesactivationServeur::AfficherMessageDErreur() const {
  // A service may have nobody at the screen to press the button, so its message has a time limit
  // instead of holding up the caller.
  if (EstLanceCommeService())
    AfficherMessageSimpleAvecDelai(Message(), FTitre, kDelaiMessageService, kGenreMessageErreur,
                                   kBoutonFermer, 1, 0, 0);
  else
    ErreurSimpleAvecTitre(Message(), FTitre);
  // Called after either kind of message; without a title the " : " separator is left out as well.
  EcrireSansServiceMessage(FTitre.empty() ? Message() : FTitre + u" : " + Message());
}

void EErreurActivationDesactivationServeur::Serialiser(IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation AFormat) {
  // The base class goes first because the reader does the same; changing this order breaks the
  // exchange with a side that keeps the former one.
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FTitre);
  AFormateur.EcrireBooleen(FRecuperable);
}

void EErreurActivationDesactivationServeur::Deserialiser(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur.LireChaine();
  FRecuperable = AFormateur.LireBooleen();
}

// A recoverable error is not displayed here and still gives false: a subclass that can resolve it
// overrides this method. Both arguments are left as the caller passed them.
bool EErreurActivationServeur::GererErreur(TypeContextePublication&, String&) const {
  if (!Recuperable()) AfficherMessageDErreur();
  return false;
}

// Asks nothing: the user sees the message and the retry is granted in any case. Clearing the flag
// is what keeps the next attempt from failing on the same check.
bool EErreurMiseEnServiceEmplacementBaseInaproprie::GererErreur(TypeContextePublication& AContexte,
                                                                String&) const {
  AfficherMessageDErreur();
  AContexte.VerifierEmplacementBase = false;
  return true;
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Serialiser(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableActivationServeur::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FNomBase);
  AFormateur.EcrireBooleen(FDisqueReseau);
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Deserialiser(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // Reads the title and the recoverable flag too, which leaves the stream at this class's own
  // fields.
  EErreurRecuperableActivationServeur::Deserialiser(AFormateur, AFormat);
  FNomBase = AFormateur.LireChaine();
  FDisqueReseau = AFormateur.LireBooleen();
}

bool EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage::GererErreur(
    TypeContextePublication& AContexte, String& AIDAffichage) const {
  // The base version handles the display and always gives false; the identifier is set whatever
  // the result, so the caller has to read it after a false too.
  const bool resultat = EErreurActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = u"SAUVEGARDEETARCHIVAGE";
  return resultat;
}

bool EErreurMiseEnServiceParametresDelegationsIncorrects::GererErreur(
    TypeContextePublication& AContexte, String& AIDAffichage) const {
  // Same steps as for the backup settings, with another display to open.
  const bool resultat = EErreurActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = u"DELEGUERAUTHENTIFICATION";
  return resultat;
}

// The stop errors' counterpart of the start version, without a display to open.
bool EErreurDesactivationServeur::GererErreur(TypeContexteDepublication&) const {
  if (!Recuperable()) AfficherMessageDErreur();
  return false;
}

bool EErreurArretMiseEnServiceClientsConnectes::GererErreur(
    TypeContexteDepublication& AContexte) const {
  // Any answer but Yes leaves the context as it was, so the check on clients still applies to a
  // later attempt.
  if (ConfirmationSimple(Message(), Titre()) != mrOui) return false;
  AContexte.VerifierClients = false;
  return true;
}

void EErreurArretMiseEnServiceClientsConnectes::Serialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableDesactivationServeur::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FNomServeurDonnees);
  // The counts are written bare, with nothing to tell them apart: the list in Deserialiser has to
  // keep the same fields in the same order. A new count has to be added to both.
  for (const int32_t nombre :
       {FDecompteSessions.NbClientsLourd, FDecompteSessions.NbServeursHttp,
        FDecompteSessions.NbServicesWeb, FDecompteSessions.NbVevezo, FDecompteSessions.NbServeurs})
    AFormateur.EcrireEntier32(nombre);
}

void EErreurArretMiseEnServiceClientsConnectes::Deserialiser(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableDesactivationServeur::Deserialiser(AFormateur, AFormat);
  FNomServeurDonnees = AFormateur.LireChaine();
  // Starts again from a fresh count, so that a field not in the stream keeps no value from before
  // the reading.
  FDecompteSessions = TypeDecompteSessions();
  // Pointers let the loop fill the fields themselves, one read for each in the order of the list.
  for (int32_t* nombre : {&FDecompteSessions.NbClientsLourd, &FDecompteSessions.NbServeursHttp,
                          &FDecompteSessions.NbServicesWeb, &FDecompteSessions.NbVevezo,
                          &FDecompteSessions.NbServeurs})
    *nombre = AFormateur.LireEntier32();
}

// The message is composed by a free function because it is needed before the base class exists. It
// travels as finished text, so the side that shows it needs neither the kind nor the application
// information. The server name and the title stay empty.
EErreurArretMiseEnServiceClientsConnectesBrx::EErreurArretMiseEnServiceClientsConnectesBrx(
    const TypeDecompteSessions& ADecompte, TypeGenreApplicationVesk AGenreApplication)
    : EErreurArretMiseEnServiceClientsConnectes(
          String(), ADecompte, String(), MessageClientsConnectes(ADecompte, AGenreApplication)),
      FGenreApplication(AGenreApplication) {}

// Intermediate classes, such as the recoverable and non-recoverable ones, are not declared here. A
// new error that has to travel under its own class needs its line in this list.
void EnregistrerErreursServeur() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceEmplacementBaseInaproprie>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<
      EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<
      EErreurMiseEnServiceEmplacementArchivageEnLectureSeule>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceBaseNonChargee>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceFichierInaccessible>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceBaseNonSauvee>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceFichiersBaseInvalides>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceFormatFichierInconnu>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceArchiveOuverte>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceServiceNTPresent>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurMiseEnServiceServeurDonneesSansNomPublie>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<
      EErreurMiseEnServiceParametresSecuriteIncorrects>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<
      EErreurMiseEnServiceParametresDelegationsIncorrects>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientEnModeExclusif>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectes>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectesBrx>();
}
