/*
 * Gives the abandoned-read exceptions their title and message, carries their fields through a
 * formatter, and declares the classes that can be rebuilt by name. Each Serialiser and its
 * Deserialiser call the parent first and then treat the class's own fields in one order, so the
 * two must be changed together. The constructors here do not compute the displayed texts:
 * DeterminerMessageEtTitreSelonCause has to be called once the fields are set.
 */
#include "relay/base/Erreurs/ExceptionsNet.h"

#include "CommunProduits/Base/Format.h"

void EExceptionAbandonLecture::DeterminerMessageEtTitreSelonCause() {
  if (FCause == TypeCauseAbandonLecture::ResterSilencieux) return;
  // With a message already present the title is left alone too, even if it is empty. With an empty
  // message this cause falls through to the general texts.
  if (FCause == TypeCauseAbandonLecture::CausePreRenseignee && !Message().empty()) return;
  FTitre = u"Lecture de la base impossible";
  SetMessage(u"Lecture de ce fichier de données impossible !");
}

void EExceptionAbandonLecture::Serialiser(IFormatter& AFormateur,
                                          TypeClasseFormatSerialisation AFormat) {
  EExceptionNet::Serialiser(AFormateur, AFormat);
  AFormateur.GetMethodesParametrees().Ecrire(FCause);
  AFormateur.EcrireChaine(FTitre);
}

void EExceptionAbandonLecture::Deserialiser(IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation AFormat) {
  EExceptionNet::Deserialiser(AFormateur, AFormat);
  // The cause must be read before the title, as written; swapping the two reads would take the
  // bytes of one field for the other and shift what follows in the stream.
  FCause = AFormateur.GetMethodesParametrees().Lire<TypeCauseAbandonLecture>();
  FTitre = AFormateur.LireChaine();
}

EExceptionAbandonLectureVersionUlterieure::EExceptionAbandonLectureVersionUlterieure(
    IPtr<IResultat> AErreur, String AAdresseSiteWeb, bool ACommandeMiseAJourDisponible,
    bool AEditionConsultation, String ANomProduit, String AVersionLue)
    : EExceptionAbandonLectureVersionUlterieure(std::move(AErreur)) {
  // A constructor that delegates cannot also initialise members, so the fields are assigned here,
  // after the one-argument constructor has set the cause to VersionUlterieure.
  FAdresseSiteWeb = std::move(AAdresseSiteWeb);
  FCommandeMiseAJourDisponible = ACommandeMiseAJourDisponible;
  FEditionConsultation = AEditionConsultation;
  FNomProduit = std::move(ANomProduit);
  FVersionLue = std::move(AVersionLue);
}

void EExceptionAbandonLectureVersionUlterieure::DeterminerMessageEtTitreSelonCause() {
  // Neither Cause() nor the parent's method is consulted: whatever cause was read from a stream,
  // title and message are both replaced.
  SetTitre(Format(FEditionConsultation ? u"Mettez à jour votre version de consultation de %s !"
                                       : u"Mettez à jour %s !",
                  {FNomProduit}));
  // Only the suffix is a pattern: the version and the address come from the file or a peer.
  const String suffixe = FCommandeMiseAJourDisponible
                             ? Format(u" (%s > %s)", {u"Assistance", u"Mise à jour..."})
                             : Format(u" (<a href=\"%0:s\">%0:s</a>)", {FAdresseSiteWeb});
  // Plain concatenation keeps a percent sign in FVersionLue literal. With FVersionLue "12" and the
  // update command available, the message ends with "12 (Assistance > Mise à jour...)".
  SetMessage(u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de " +
             FVersionLue + suffixe);
}

void EExceptionAbandonLectureVersionUlterieure::Serialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  EExceptionAbandonLecture::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FAdresseSiteWeb);
  AFormateur.EcrireBooleen(FCommandeMiseAJourDisponible);
  AFormateur.EcrireBooleen(FEditionConsultation);
  AFormateur.EcrireChaine(FNomProduit);
  AFormateur.EcrireChaine(FVersionLue);
}

void EExceptionAbandonLectureVersionUlterieure::Deserialiser(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionAbandonLecture::Deserialiser(AFormateur, AFormat);
  // The formatter calls carry no field names, so only the order tells the fields apart: one
  // string, two booleans, two strings. A new field needs the same place in both methods.
  FAdresseSiteWeb = AFormateur.LireChaine();
  FCommandeMiseAJourDisponible = AFormateur.LireBooleen();
  FEditionConsultation = AFormateur.LireBooleen();
  FNomProduit = AFormateur.LireChaine();
  FVersionLue = AFormateur.LireChaine();
}

void EnregistrerExceptionsNet() {
  // The order does not follow inheritance: these two classes derive from EExceptionNet, which is
  // declared after them.
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionArretServeurNecessaire>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionArretClientNecessaire>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionNet>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonUtilisateur>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionLectureStream>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionLectureFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionFormatFichierInconnu>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionFichierManquant>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonLecture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonLectureVersionUlterieure>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonEcriture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureFichierPhysique>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureDisqueNonPret>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionVerrouillageFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionControlePostLecture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionControlePreEcriture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonPourRecuperationBackup>();
}
