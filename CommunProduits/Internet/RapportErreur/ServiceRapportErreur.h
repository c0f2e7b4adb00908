#pragma once

#include <cstdint>
#include <string>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/RequeteHttpThreadSecondaire.h"
#include "CommunProduits/Systeme/Versions.h"

// What an error report says besides the program's identity.
struct TypeContexteRapportErreur {
  String IdClient;
  String IdMachine;
  String Os;
  String NomClasse;
  String CauseTechnique;
  String Commentaire;
  char16_t FormatDecimal = u'.';
  int64_t DateMachineUTCMs = 0;  // the instant of the error
  String AffichageCourant;
  String FichesOuvertes;
  String Moniteurs;
  String TQui;
  String ModeConnexion;
  bool Debug = false;
  bool DisqueDistant = false;
  bool Admin = false;
};

// Who reports: the program and where the error was raised.
struct TypeIdentificationRapportErreur {
  String NomProduit;
  String NomComposant;  // the kind's code word
  String CodePays;      // two letters
  TypeVersion Version;
  String Plateforme;  // "32bit" or "64bit"
  String AdresseErreur;
};

// The document "RapportErreur" in UTF-8, with its declaration.
std::string ConstruireXmlRapportErreur(const TypeIdentificationRapportErreur& AIdentification,
                                       const TypeContexteRapportErreur& AContexte);

// The test address of the common options' "RapportErreurTest" when switched on, else the built-in
// one.
String UrlRapportErreur();

// One error report, posted to the maker's error-report service on a worker thread. The answer,
// and any failure, are dropped: the user is told nothing either way. Freed once its request has
// ended and it has left the application services.
class TServiceRapportErreur : public TServiceRequeteHttpThreadSecondaire {
 public:
  KZ_CLASSE(TServiceRapportErreur, TServiceRequeteHttpThreadSecondaire)
  TServiceRapportErreur(ISessionsClientsHttp& ASessionsHttp,
                        TypeIdentificationRapportErreur AIdentification);

  // Posts the document to UrlRapportErreur, starting the request and registering the service.
  void Envoyer(const TypeContexteRapportErreur& AContexte);

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  TypeIdentificationRapportErreur FIdentification;
};
