#pragma once

// The errors of a server's start ("mise en service") and stop. They travel to the console as
// serialisable exceptions; the side that handles one calls its GererErreur, which shows it and
// may lift a check so that the caller tries again. Serialised form, after the message:
//   every class            FTitre (string), FRecuperable (Boolean)
//   ...EmplacementBaseInaproprie          then FNomBase (string), FDisqueReseau (Boolean)
//   ...ClientsConnectes and its subclass  then FNomServeurDonnees (string) and five 32-bit counts:
//       NbClientsLourd, NbServeursHttp, NbServicesWeb, NbVevezo, NbServeurs
// NbClientsEchangeData and the Brx class's FGenreApplication do not travel (0 when read).

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Connecteurs/ContexteDepublication.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"

struct TypeContextePublication {
  bool VerifierEmplacementBase = false;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeContextePublication, 1, (VerifierEmplacementBase, 0))

class EErreurActivationDesactivationServeur : public EExceptionSerialisable {
 public:
  explicit EErreurActivationDesactivationServeur(String AMessage)
      : EExceptionSerialisable(std::move(AMessage)) {}
  EErreurActivationDesactivationServeur(String ATitre, String AMessage, bool ARecuperable)
      : EExceptionSerialisable(std::move(AMessage)),
        FTitre(std::move(ATitre)),
        FRecuperable(ARecuperable) {}
  KZ_EXCEPTION_SERIALISABLE(EErreurActivationDesactivationServeur, EExceptionSerialisable)

  const String& Titre() const { return FTitre; }
  bool Recuperable() const { return FRecuperable; }

  // A message that closes itself after 10 s when the program runs as a service, else an error
  // message; without message service, also the title and message on standard error.
  void AfficherMessageDErreur() const;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  String FTitre;
  bool FRecuperable = false;
};

// Start errors. GererErreur: true when the caller may try again; AIDAffichage, the display to
// open for the user, when one helps.
class EErreurActivationServeur : public EErreurActivationDesactivationServeur {
 public:
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;
  KZ_EXCEPTION_SERIALISABLE(EErreurActivationServeur, EErreurActivationDesactivationServeur)

  // Shows a non-recoverable error; false.
  virtual bool GererErreur(TypeContextePublication& AContexte, String& AIDAffichage) const;
};

class EErreurRecuperableActivationServeur : public EErreurActivationServeur {
 public:
  using EErreurActivationServeur::EErreurActivationServeur;
  EErreurRecuperableActivationServeur(String ATitre, String AMessage)
      : EErreurActivationServeur(std::move(ATitre), std::move(AMessage), true) {}
  KZ_EXCEPTION_SERIALISABLE(EErreurRecuperableActivationServeur, EErreurActivationServeur)
};

class EErreurNonRecuperableActivationServeur : public EErreurActivationServeur {
 public:
  using EErreurActivationServeur::EErreurActivationServeur;
  EErreurNonRecuperableActivationServeur(String ATitre, String AMessage)
      : EErreurActivationServeur(std::move(ATitre), std::move(AMessage), false) {}
  KZ_EXCEPTION_SERIALISABLE(EErreurNonRecuperableActivationServeur, EErreurActivationServeur)
};

// The database lies where it should not (a network disk...): shown, then the caller tries again
// without that check.
class EErreurMiseEnServiceEmplacementBaseInaproprie : public EErreurRecuperableActivationServeur {
 public:
  using EErreurRecuperableActivationServeur::EErreurRecuperableActivationServeur;
  EErreurMiseEnServiceEmplacementBaseInaproprie(String ATitre, String AMessage, String ANomBase,
                                                bool ADisqueReseau)
      : EErreurRecuperableActivationServeur(std::move(ATitre), std::move(AMessage)),
        FNomBase(std::move(ANomBase)),
        FDisqueReseau(ADisqueReseau) {}
  KZ_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementBaseInaproprie,
                            EErreurRecuperableActivationServeur)

  const String& NomBase() const { return FNomBase; }
  bool DisqueReseau() const { return FDisqueReseau; }

  bool GererErreur(TypeContextePublication& AContexte, String& AIDAffichage) const override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  String FNomBase;
  bool FDisqueReseau = false;
};

// Opens the backup and archiving settings.
class EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage
    : public EErreurNonRecuperableActivationServeur {
 public:
  using EErreurNonRecuperableActivationServeur::EErreurNonRecuperableActivationServeur;
  KZ_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage,
                            EErreurNonRecuperableActivationServeur)

  bool GererErreur(TypeContextePublication& AContexte, String& AIDAffichage) const override;
};

KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule,
                                   EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule,
                                   EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceBaseNonChargee,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceFichierInaccessible,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceBaseNonSauvee,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceFichiersBaseInvalides,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceFormatFichierInconnu,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceArchiveOuverte,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceServiceNTPresent,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceServeurDonneesSansNomPublie,
                                   EErreurNonRecuperableActivationServeur);
KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceParametresSecuriteIncorrects,
                                   EErreurNonRecuperableActivationServeur);

// Opens the delegated-authentication settings.
class EErreurMiseEnServiceParametresDelegationsIncorrects
    : public EErreurNonRecuperableActivationServeur {
 public:
  using EErreurNonRecuperableActivationServeur::EErreurNonRecuperableActivationServeur;
  KZ_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceParametresDelegationsIncorrects,
                            EErreurNonRecuperableActivationServeur)

  bool GererErreur(TypeContextePublication& AContexte, String& AIDAffichage) const override;
};

// Stop errors.
class EErreurDesactivationServeur : public EErreurActivationDesactivationServeur {
 public:
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;
  KZ_EXCEPTION_SERIALISABLE(EErreurDesactivationServeur, EErreurActivationDesactivationServeur)

  // Shows a non-recoverable error; false.
  virtual bool GererErreur(TypeContexteDepublication& AContexte) const;
};

class EErreurRecuperableDesactivationServeur : public EErreurDesactivationServeur {
 public:
  using EErreurDesactivationServeur::EErreurDesactivationServeur;
  EErreurRecuperableDesactivationServeur(String ATitre, String AMessage)
      : EErreurDesactivationServeur(std::move(ATitre), std::move(AMessage), true) {}
  KZ_EXCEPTION_SERIALISABLE(EErreurRecuperableDesactivationServeur, EErreurDesactivationServeur)
};

class EErreurNonRecuperableDesactivationServeur : public EErreurDesactivationServeur {
 public:
  using EErreurDesactivationServeur::EErreurDesactivationServeur;
  EErreurNonRecuperableDesactivationServeur(String ATitre, String AMessage)
      : EErreurDesactivationServeur(std::move(ATitre), std::move(AMessage), false) {}
  KZ_EXCEPTION_SERIALISABLE(EErreurNonRecuperableDesactivationServeur, EErreurDesactivationServeur)
};

KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientEnModeExclusif,
                                   EErreurNonRecuperableDesactivationServeur);

// Users or clients are still connected: asks the user to confirm; on Yes the caller stops again
// without checking the clients.
class EErreurArretMiseEnServiceClientsConnectes : public EErreurRecuperableDesactivationServeur {
 public:
  using EErreurRecuperableDesactivationServeur::EErreurRecuperableDesactivationServeur;
  // Without title or message: those are a subclass's.
  EErreurArretMiseEnServiceClientsConnectes(String ANomServeurDonnees,
                                            const TypeDecompteSessions& ADecompte)
      : EErreurArretMiseEnServiceClientsConnectes(std::move(ANomServeurDonnees), ADecompte,
                                                  String(), String()) {}
  KZ_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectes,
                            EErreurRecuperableDesactivationServeur)

  const String& NomServeurDonnees() const { return FNomServeurDonnees; }
  const TypeDecompteSessions& DecompteSessions() const { return FDecompteSessions; }

  bool GererErreur(TypeContexteDepublication& AContexte) const override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  EErreurArretMiseEnServiceClientsConnectes(String ANomServeurDonnees,
                                            const TypeDecompteSessions& ADecompte, String ATitre,
                                            String AMessage)
      : EErreurRecuperableDesactivationServeur(std::move(ATitre), std::move(AMessage)),
        FNomServeurDonnees(std::move(ANomServeurDonnees)),
        FDecompteSessions(ADecompte) {}

 private:
  String FNomServeurDonnees;
  TypeDecompteSessions FDecompteSessions;
};

// The relay's form: no title, a message that lists who is connected. Building it raises
// "Extension non recensée %s" when no application information is registered.
class EErreurArretMiseEnServiceClientsConnectesBrx
    : public EErreurArretMiseEnServiceClientsConnectes {
 public:
  explicit EErreurArretMiseEnServiceClientsConnectesBrx(String AMessage)
      : EErreurArretMiseEnServiceClientsConnectes(std::move(AMessage)) {}
  EErreurArretMiseEnServiceClientsConnectesBrx(const TypeDecompteSessions& ADecompte,
                                               TypeGenreApplicationVesk AGenreApplication);
  KZ_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectesBrx,
                            EErreurArretMiseEnServiceClientsConnectes)

  TypeGenreApplicationVesk GenreApplication() const { return FGenreApplication; }

 private:
  TypeGenreApplicationVesk FGenreApplication{};
};

// Declares the sixteen classes that travel as themselves.
void EnregistrerErreursServeur();
