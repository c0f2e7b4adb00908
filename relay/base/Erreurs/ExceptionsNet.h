#pragma once

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Serialisation/Resultats.h"

// The exceptions every failure of the object database leaves the engine as. The class tells the
// kind of failure; the detail is the result it carries (AccumulationErreurs.h builds it). All are
// serialisable; EnregistrerExceptionsNet declares those a peer may rebuild by name.

KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionNet, EResultat);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionAbandonUtilisateur, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionDeserializationNetDonnee, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionLectureStream, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionLectureFichier, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionFormatFichierInconnu, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionFichierManquant, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionLectureCommandesSurConversion, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionLectureConflitCommandeCreationArticleInitial,
                                   EExceptionNet);

// Why a read was abandoned. Ordinals are fixed (they travel as 4-byte ordinals); only PasDErreur,
// VersionUlterieure, ResterSilencieux, CausePreRenseignee and ErreurInconnue are used, the others
// keep the range 0..13 that a reader checks.
enum class TypeCauseAbandonLecture : uint8_t {
  PasDErreur,
  CauseReservee1,
  CauseReservee2,
  VersionUlterieure,
  CauseReservee4,
  CauseReservee5,
  CauseReservee6,
  CauseReservee7,
  CauseReservee8,
  ResterSilencieux,
  CausePreRenseignee,
  CauseReservee11,
  CauseReservee12,
  ErreurInconnue
};
KZ_DECRIRE_ENUMERATION(TypeCauseAbandonLecture, PasDErreur, CauseReservee1, CauseReservee2,
                       VersionUlterieure, CauseReservee4, CauseReservee5, CauseReservee6,
                       CauseReservee7, CauseReservee8, ResterSilencieux, CausePreRenseignee,
                       CauseReservee11, CauseReservee12, ErreurInconnue)

// A read abandoned for a cause, with a title for the window that shows it (empty until
// DeterminerMessageEtTitreSelonCause).
class EExceptionAbandonLecture : public EExceptionNet {
 public:
  explicit EExceptionAbandonLecture(IPtr<IResultat> AErreur)
      : EExceptionAbandonLecture(TypeCauseAbandonLecture::PasDErreur, std::move(AErreur)) {}
  EExceptionAbandonLecture(TypeCauseAbandonLecture ACause, IPtr<IResultat> AErreur)
      : EExceptionNet(std::move(AErreur)), FCause(ACause) {}
  KZ_EXCEPTION_SERIALISABLE(EExceptionAbandonLecture, EExceptionNet)

  TypeCauseAbandonLecture Cause() const { return FCause; }
  const String& Titre() const { return FTitre; }

  // The title and message shown for the cause: the general ones, except that ResterSilencieux,
  // and CausePreRenseignee with a message, keep theirs.
  virtual void DeterminerMessageEtTitreSelonCause();

  // After EResultat's part: the cause (4-byte ordinal), then the title.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  void SetTitre(String ATitre) { FTitre = std::move(ATitre); }

 private:
  TypeCauseAbandonLecture FCause;
  String FTitre;
};

// A database written by a later version: the message tells which version to install and where.
// Every field may come from a peer: none is ever used as a format pattern.
class EExceptionAbandonLectureVersionUlterieure : public EExceptionAbandonLecture {
 public:
  explicit EExceptionAbandonLectureVersionUlterieure(IPtr<IResultat> AErreur)
      : EExceptionAbandonLecture(TypeCauseAbandonLecture::VersionUlterieure, std::move(AErreur)) {}
  EExceptionAbandonLectureVersionUlterieure(IPtr<IResultat> AErreur, String AAdresseSiteWeb,
                                            bool ACommandeMiseAJourDisponible,
                                            bool AEditionConsultation, String ANomProduit,
                                            String AVersionLue);
  KZ_EXCEPTION_SERIALISABLE(EExceptionAbandonLectureVersionUlterieure, EExceptionAbandonLecture)

  const String& AdresseSiteWeb() const { return FAdresseSiteWeb; }
  bool CommandeMiseAJourDisponible() const { return FCommandeMiseAJourDisponible; }
  bool EditionConsultation() const { return FEditionConsultation; }
  const String& NomProduit() const { return FNomProduit; }
  const String& VersionLue() const { return FVersionLue; }

  void DeterminerMessageEtTitreSelonCause() override;

  // After the parent's part: address, update-command flag, consultation flag, product, version.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  String FAdresseSiteWeb;
  bool FCommandeMiseAJourDisponible = false;
  bool FEditionConsultation = false;
  String FNomProduit;
  String FVersionLue;
};

KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionAbandonEcriture, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionSerializationNetDonnee, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionEcritureFichier, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionEcritureDisqueNonPret, EExceptionEcritureFichier);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionEcritureCommande, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionSerialisationArticle, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionDeserialisationArticle, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionVerrouillageFichier, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionControlePostLecture, EExceptionNet);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionControlePreEcriture, EExceptionNet);

// A read abandoned so that the database is restored from a backup file. The file name stays in
// this process: it is not serialised.
class EExceptionAbandonPourRecuperationBackup : public EExceptionNet {
 public:
  explicit EExceptionAbandonPourRecuperationBackup(IPtr<IResultat> AErreur)
      : EExceptionNet(std::move(AErreur)) {}
  EExceptionAbandonPourRecuperationBackup(String ANomFichierBackup, IPtr<IResultat> AErreur)
      : EExceptionNet(std::move(AErreur)), FNomFichierBackup(std::move(ANomFichierBackup)) {}
  KZ_EXCEPTION_SERIALISABLE(EExceptionAbandonPourRecuperationBackup, EExceptionNet)

  const String& NomFichierBackup() const { return FNomFichierBackup; }

 private:
  String FNomFichierBackup;
};

// A database failure after which the receiver must stop communicating (the exception answers
// IArretCommunicationNecessaire).
#define KZ_DECLARER_EXCEPTION_NET_ARRET(Nom)                               \
  class Nom : public EExceptionNet, public IArretCommunicationNecessaire { \
   public:                                                                 \
    using EExceptionNet::EExceptionNet;                                    \
    KZ_EXCEPTION_SERIALISABLE(Nom, EExceptionNet)                          \
                                                                           \
    HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override {    \
      return EExceptionNet::QueryInterface(AIid, AObjet);                  \
    }                                                                      \
    int32_t _AddRef() override { return 1; }                               \
    int32_t _Release() override { return 1; }                              \
                                                                           \
   protected:                                                              \
    bool TrouverInterface(const TGUID& AIid, void** AObjet) override {     \
      if (AIid == IArretCommunicationNecessaire::IID) {                    \
        *AObjet = static_cast<IArretCommunicationNecessaire*>(this);       \
        return true;                                                       \
      }                                                                    \
      return EExceptionNet::TrouverInterface(AIid, AObjet);                \
    }                                                                      \
  }

KZ_DECLARER_EXCEPTION_NET_ARRET(EExceptionArretServeurNecessaire);
KZ_DECLARER_EXCEPTION_NET_ARRET(EExceptionArretClientNecessaire);

// Declares, in this order, the eighteen classes a peer rebuilds by name:
// EExceptionArretServeurNecessaire, EExceptionArretClientNecessaire, EExceptionNet,
// EExceptionAbandonUtilisateur, EExceptionLectureStream, EExceptionLectureFichier,
// EExceptionFormatFichierInconnu, EExceptionFichierManquant, EExceptionAbandonLecture,
// EExceptionAbandonLectureVersionUlterieure, EExceptionAbandonEcriture, EExceptionEcritureFichier,
// EExceptionEcritureFichierPhysique, EExceptionEcritureDisqueNonPret,
// EExceptionVerrouillageFichier, EExceptionControlePostLecture, EExceptionControlePreEcriture,
// EExceptionAbandonPourRecuperationBackup. The seven others stay undeclared: a peer that never
// wrote one reads it as a plain exception (OctetsEnException).
void EnregistrerExceptionsNet();
