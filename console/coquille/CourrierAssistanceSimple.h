#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/PieceJointeCourrierAssistance.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/DonneesDemandeAssistance.h"
#include "CommunProduits/Internet/EnvoiCourriersHtml.h"
#include "CommunProduits/Internet/GestionContactAssistance.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Declarations/Telephone.h"

// One request to the maker's support service: an HTML message whose meta entries carry the
// client's and the product's data for the support's sorting, sent to the support-contact web
// service or, by a descendant that knows the sending parameters, over SMTP with the same data as
// "X-" headers. One object serves one request: create, fill, EnvoyerMailAssistance, free. Main
// thread.

using TypePiecesJointesCourrierAssistance = std::vector<IPtr<IPieceJointeCourrierAssistance>>;

class TCourrierAssistanceSimple {
 public:
  enum class TypeMethodeEnvoi : uint8_t { me_Http, me_Smtp };

  struct TypeInformationClient {
    String NumeroClient;
    // The account's designation: when set, it stands for the customer number in the subject and
    // the account row.
    String TypeDeVersion;
    bool VersionHebergee = false;
  };

  TCourrierAssistanceSimple(IPtr<IInformationApplication> AInformationApplication,
                            IPtr<ISessionsClientsHttp> ASessionsHttp, IPtr<IAttente> AAttente);
  virtual ~TCourrierAssistanceSimple();
  TCourrierAssistanceSimple(const TCourrierAssistanceSimple&) = delete;
  TCourrierAssistanceSimple& operator=(const TCourrierAssistanceSimple&) = delete;

  // The method the request goes by.
  virtual TypeMethodeEnvoi GetMethodeEnvoi() { return TypeMethodeEnvoi::me_Http; }
  virtual void SetMethodeEnvoi(TypeMethodeEnvoi AMethode) { FMethodeEnvoi = AMethode; }

  // Builds and sends the request, then shows the outcome; true when it left.
  bool EnvoyerMailAssistance(bool AModeRapide, StringView AIdentifiantTechnicien);

  String ConstruireSujet(bool AModeRapide) const;
  // CR LF line ends; US-ASCII only, every other character as its HTML entity.
  String ConstruireCorpsHtml(bool AModeRapide, StringView AIdentifiantTechnicien);

 protected:
  // The server the console is connected to; empty when none.
  virtual String GetServeurConnecte() { return {}; }
  // No result: the batch is taken as sent.
  virtual IPtr<IResultat> EnvoyerParSmtp(TEnvoiCourriersHtml& ALot);

  // Forgets the database whose version a request reports.
  void OublierVersionBase();
  // The application's version, four numbers, without product name.
  String LibelleVersionLogiciel() const;
  TGestionContactAssistance& GestionContactAssistance() { return *FGestionContactAssistance; }

  TypeVersion FVersionLogiciel;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TypeInformationClient FInformationClient;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IProgression> FProgression;
  TypeMethodeEnvoi FMethodeEnvoi = TypeMethodeEnvoi::me_Http;
  String FFonctionDemande;
  String FNumTicket;
  String FRneEtablissement;
  String FObjetDemande;
  String FAdresseExpediteur;
  String FEMailContact;
  String FNomEtablissement;
  String FNomExpediteur;
  TypeTelephone FTelephone;
  TypeTelephone FPortable;
  bool FTelephoneDirect = false;
  int32_t FCodeFonction = 0;
  bool FAvecVersionBase = false;
  String FNomFichierZip;
  // What the user typed, lines ended by CR LF.
  String FDescription;
  TypePiecesJointesCourrierAssistance FPiecesJointes;
  TypeVersion FVersionBase;
  TypeFonctionsDemandesTRQ FFonctionsDemandes;

 private:
  void Initialiser();
  IPtr<IResultat> EnvoyerParHttp(bool AModeRapide, StringView AIdentifiantTechnicien);
  IPtr<IResultat> EnvoyerCourrierSmtp(bool AModeRapide, StringView AIdentifiantTechnicien);

  std::unique_ptr<TGestionContactAssistance> FGestionContactAssistance;
};
