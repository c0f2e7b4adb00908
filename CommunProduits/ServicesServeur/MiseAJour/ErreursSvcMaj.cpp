/*
 * Gives the update service's errors their text and their form on the wire. An error carries raw
 * values, and its sentence is formatted from them when GetMessage is called, so an error rebuilt
 * from an answer reads as it did at its sender. Each Serialiser that adds fields has a
 * Deserialiser that reads them back in the same order after the inherited part.
 * RecenserErreursSvcMaj must have run before an answer can be turned back into one of these
 * classes by its meta-information.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EvenementsSvcMaj.h"

KZ_CHAINE_RESSOURCE(ErreursSvcMaj, VersionInexistante, u"La version %s n'est pas disponible.");
KZ_CHAINE_RESSOURCE(ErreursSvcMaj, TypeMimeNonValide, u"Le Type Mime n'est pas valide : %s");
KZ_CHAINE_RESSOURCE(ErreursSvcMaj, VersionEnCours,
                    u"La version %s est déjà en cours de téléchargement.");
// Takes the drive first and the remaining megabytes second; GetMessage must pass its arguments in
// that order and with those types.
KZ_CHAINE_RESSOURCE(ErreursSvcMaj, PlaceDisqueInsuffisante,
                    u"Le téléchargement a été annulé. La place disponible sur le lecteur %s est "
                    u"insuffisante (%d Mo restants).");
KZ_CHAINE_RESSOURCE(ErreursSvcMaj, FichierNonSigne,
                    u"Le fichier reçu n'est pas correctement signé. Code Erreur : %s");
// The sentence is complete before the last "%s", which appends the detail as it stands; an empty
// detail leaves just the trailing space.
KZ_CHAINE_RESSOURCE(ErreursSvcMaj, Installation,
                    u"Au moins un processus en exécution empêche le lancement de l'installation. "
                    u"%s");
KZ_CHAINE_RESSOURCE(ErreursSvcMaj, Signature,
                    u"Le service de mise à jour ne peut pas vérifier les signatures numériques des "
                    u"exécutables qu'il télécharge sur ce poste. Veuillez effectuer les mises à "
                    u"jour Windows.");

String TSvcMajErreurVersionInexistante::GetMessage() {
  return Format(ChargerChaine(ErreursSvcMaj_RS_VersionInexistante), {FVersion});
}
// The inherited members go first, then the version. Nothing in these calls names the field, so a
// field added or moved here has to be added or moved in Deserialiser too, at both ends of the
// channel.
void TSvcMajErreurVersionInexistante::Serialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FVersion);
}
void TSvcMajErreurVersionInexistante::Deserialiser(IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FVersion = AFormateur.LireChaine();
}

String TSvcMajErreurTypeMimeNonValide::GetMessage() {
  return Format(ChargerChaine(ErreursSvcMaj_RS_TypeMimeNonValide), {FTypeMime});
}
// Both strings travel although the message shows the type alone; the receiver reads the detail
// through GetDetail.
void TSvcMajErreurTypeMimeNonValide::Serialiser(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FTypeMime);
  AFormateur.EcrireChaine(FDetail);
}
void TSvcMajErreurTypeMimeNonValide::Deserialiser(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  // The two reads have the same type, so swapping them would raise no error and would just
  // exchange type and detail.
  FTypeMime = AFormateur.LireChaine();
  FDetail = AFormateur.LireChaine();
}

String TSvcMajErreurVersionEnCours::GetMessage() {
  return Format(ChargerChaine(ErreursSvcMaj_RS_VersionEnCours), {FVersion});
}
void TSvcMajErreurVersionEnCours::Serialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FVersion);
}
void TSvcMajErreurVersionEnCours::Deserialiser(IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FVersion = AFormateur.LireChaine();
}

// Reads as the journal's entry of the same failure.
String TSvcMajErreurConnecWinHttp::GetMessage() {
  // A temporary event is built from the code just for its text, so changing the journal's string
  // for this event changes this error's message as well.
  return CreerReference<TEvenementErrConnecWinHttp>(FCodeErreur)->GetMessage();
}
void TSvcMajErreurConnecWinHttp::Serialiser(IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier32(FCodeErreur);
}
void TSvcMajErreurConnecWinHttp::Deserialiser(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FCodeErreur = AFormateur.LireEntier32();
}

String TSvcMajErreurPlaceDisqueInsuffisante::GetMessage() {
  return Format(ChargerChaine(ErreursSvcMaj_RS_PlaceDisqueInsuffisante), {FLecteur, FMoRestants});
}
void TSvcMajErreurPlaceDisqueInsuffisante::Serialiser(IFormatter& AFormateur,
                                                      TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  // Number before text, the reverse of the message's order; Deserialiser has to read an integer
  // first, or it would take the drive's characters for the count.
  AFormateur.EcrireEntier32(FMoRestants);
  AFormateur.EcrireChaine(FLecteur);
}
void TSvcMajErreurPlaceDisqueInsuffisante::Deserialiser(IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FMoRestants = AFormateur.LireEntier32();
  FLecteur = AFormateur.LireChaine();
}

String TSvcMajErreurFichierNonSigne::GetMessage() {
  return Format(ChargerChaine(ErreursSvcMaj_RS_FichierNonSigne), {FCodeErreur});
}
void TSvcMajErreurFichierNonSigne::Serialiser(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  // This code is text, unlike the 32-bit integer of TSvcMajErreurConnecWinHttp, and goes into the
  // message unchanged.
  AFormateur.EcrireChaine(FCodeErreur);
}
void TSvcMajErreurFichierNonSigne::Deserialiser(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FCodeErreur = AFormateur.LireChaine();
}

String TSvcMajErreurInstallation::GetMessage() {
  return Format(ChargerChaine(ErreursSvcMaj_RS_Installation), {FDetail});
}
void TSvcMajErreurInstallation::Serialiser(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FDetail);
}
void TSvcMajErreurInstallation::Deserialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FDetail = AFormateur.LireChaine();
}

// Without fields of its own, the class relies on the inherited Serialiser and Deserialiser.
String TSvcMajErreurSignature::GetMessage() { return ChargerChaine(ErreursSvcMaj_RS_Signature); }

// A new error class needs a line here as well as its two serialisation methods. The static's
// initialiser makes the list run once, also when threads call it together.
void RecenserErreursSvcMaj() {
  static const bool recense = [] {
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurVersionInexistante>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurConnecWinHttp>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurInstallation>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurVersionEnCours>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurTypeMimeNonValide>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurFichierNonSigne>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurPlaceDisqueInsuffisante>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TSvcMajErreurSignature>();
    return true;
  }();
  (void)recense;
}
