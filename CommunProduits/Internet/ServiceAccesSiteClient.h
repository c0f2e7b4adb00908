#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/RequeteHttpThreadSecondaire.h"
#include "CommunProduits/Objets/Declarations/PaysDistribution.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Systeme/Versions.h"

// Opening the customer space or the forum without typing a login: an XML description of the
// installation is posted, signed by an X-Token (SHA-256 of the body and a secret shared with the
// sign-on endpoints, read from the deployment file of ServicesEditeur.h), to a sign-on endpoint;
// its answer is a one-time address opened in the browser, or an error shown to the user. The
// request runs on a thread of its own and its answer is handled on the main thread at idle time.
// Requests go only over https or to a loopback host; only http and https addresses are opened.

// What the answer asks for.
class IExploitantReponseAccesSiteClient : public IInterface {
 public:
  static constexpr TGUID IID{"{3C56C613-DAAA-4A5D-8F67-8DC5CEC2CD7D}"};
  using Parent = IInterface;

  virtual void OuvrirPage(StringView AUrl) = 0;
  virtual void AfficherErreur(StringView ATitre, StringView AMessage) = 0;
};

// The desktop's opener (one argument, no shell) and a simple error message.
class TExploitationReponseAccesSiteClientGraphique final
    : public TImplemente<TObjetInterfacable, IExploitantReponseAccesSiteClient> {
 public:
  KZ_CLASSE(TExploitationReponseAccesSiteClientGraphique, TObjetInterfacable)
  TExploitationReponseAccesSiteClientGraphique() : TImplemente(true) {}

  // Raises when the opener cannot be started.
  void OuvrirPage(StringView AUrl) override;
  void AfficherErreur(StringView ATitre, StringView AMessage) override;
};

// What a sign-on answer asks for: a web page to open, a message to show (without the title), or
// nothing for an answer to ignore.
struct TypeActionAccesSiteClient {
  enum class TGenre : uint8_t { Aucune, OuvrirPage, AfficherErreur } Genre = TGenre::Aucune;
  String Texte;
};
TypeActionAccesSiteClient InterpreterReponseAccesSiteClient(const TBytes& AReponse);

// The request document: "connection" version "1.0".
class TSerialisateurXML {
 public:
  TSerialisateurXML(StringView ANumeroClientVesk, StringView APaysDistrb,
                    StringView AIDNomProduit, const TypeVersion& ANumeroVersion,
                    bool AInclureInfoEstAdmin, bool AEstAdmin, StringView APageCible,
                    bool AAvecInfosNominatives, StringView ANom, StringView APrenom,
                    StringView AEmail);

  // UTF-8, with the XML declaration.
  TBytes Contenu() const;
  TNoeudXml NoeudRacine() const { return FDocument->Racine(); }

 private:
  IDocumentXml FDocument;
};

class TServiceAccesSiteClient_Base : public TServiceRequeteHttpThreadSecondaire {
 public:
  KZ_CLASSE(TServiceAccesSiteClient_Base, TServiceRequeteHttpThreadSecondaire)
  TServiceAccesSiteClient_Base(IPtr<ISessionsClientsHttp> ASessionsHttp,
                               IPtr<IExploitantReponseAccesSiteClient> AExploitant)
      : FSessionsClientsHttp(std::move(ASessionsHttp)), FExploitant(std::move(AExploitant)) {}

  static TBytes ConstruireRequete(StringView ANumeroClientVesk, StringView APaysDistrb,
                                  StringView AIDNomProduit, const TypeVersion& ANumeroVersion,
                                  bool AInclureInfoEstAdmin, bool AEstAdmin, StringView APageCible,
                                  bool AAvecInfosNominatives, StringView ANom, StringView APrenom,
                                  StringView AEmail);
  // Signs and posts the request; without the shared secret, or to an address that may not carry
  // it, shows the error at once and sends nothing.
  void EnvoyerRequete(const TBytes& ARequete, StringView AUrl);

 protected:
  virtual String TitreErreur() = 0;
  void TraiterReponse(const TBytes& AReponse, StringView ATypeMime,
                      const TypeTabEntetesReponse& AEntetesReponse,
                      std::exception_ptr AException) override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsClientsHttp;
  IPtr<IExploitantReponseAccesSiteClient> FExploitant;
};

class TServiceAccesSiteClient final : public TServiceAccesSiteClient_Base {
 public:
  KZ_CLASSE(TServiceAccesSiteClient, TServiceAccesSiteClient_Base)
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;

  // To EspaceClientTest.url when EspaceClientTest.urlactive, else the maker's customer space.
  void DemanderAccesEspaceClient(StringView ANumeroClientVesk, StringView APaysDistrb,
                                 StringView AIDNomProduit, const TypeVersion& ANumeroVersion,
                                 StringView APageCible, bool AAvecInfosNominatives,
                                 StringView ANom, StringView APrenom, StringView AEmail);

 protected:
  String TitreErreur() override;
};

class TServiceDemandeAccesForum final : public TServiceAccesSiteClient_Base {
 public:
  KZ_CLASSE(TServiceDemandeAccesForum, TServiceAccesSiteClient_Base)
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;

  // To DemandeAccesForum.url when DemandeAccesForum.urlactive, else the Italian forum for "IT"
  // and the main forum otherwise.
  void DemanderAccesForum(StringView ANumeroClientVesk, StringView APaysDistrb,
                          StringView AIDNomProduit, const TypeVersion& ANumeroVersion,
                          bool AEstAdmin);

 protected:
  String TitreErreur() override;
};
