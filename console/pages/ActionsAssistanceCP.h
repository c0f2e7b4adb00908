#pragma once

// The assistance actions the console's screens put into the assistance panel: the discussion
// forum, the maker's pages (knowledge base), contact by e-mail, the establishment's customer
// account and the update download. Each carries a copy of the services its screen's provider
// filled. Pages and downloads open through the desktop, which takes only web addresses; the
// customer account goes through the customer-site service. Main thread.

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "console/coquille/ActionAssistance.h"

// Any service may be null; each action reads only those it names.
struct TypeDonneesActionAssistanceCP {
  bool EnModeClient = false;
  IPtr<IAttente> Attente;
  IPtr<IInformationApplication> InformationApplication;
  IPtr<ISessionsClientsHttp> SessionsHttp;
  IPtr<IGestionTraitementDiffere> GestionTraitementDiffere;
  IPtr<IAccesseurLectureSessionCourante> AccesseurSessionUtilisateur;
};

// The maker's documentation redirect for APage, with the interface language and the flag
// "ServiceAssistance".
String LienPageSiteMorvaneCP(IInformationApplication& AInformation, StringView APage);
// The installation's customer number: the text "NumeroClient" of the console's machine settings
// file; empty when absent.
String NumeroClientInstallation();

// Shown when the library option DemandeAccesForum.actif is on; the screens give its execution.
class TAAS_AccederForumDiscussionCP : public TActionReponse {
 public:
  explicit TAAS_AccederForumDiscussionCP(const TypeDonneesActionAssistanceCP& ADonnees);
  TypeGenreVisibiliteActionAssistance Visibilite() override;

 protected:
  const TypeDonneesActionAssistanceCP FDonneesCP;
};

// Opens one of the maker's pages.
class TAAS_AccederSiteMorvaneCP : public TActionReponse {
 public:
  TAAS_AccederSiteMorvaneCP(const TypeDonneesActionAssistanceCP& ADonnees, StringView ACaption,
                            TypeCodeChar AImgAssistance, TypeLookBouton ALookBouton,
                            StringView APage);
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override;

  const String& GetPage() const { return FPage; }

 protected:
  const TypeDonneesActionAssistanceCP FDonneesCP;

 private:
  const String FPage;
};

// "Base de connaissances".
class TAAS_AccederAideEnLigne final : public TAAS_AccederSiteMorvaneCP {
 public:
  explicit TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonnees);
};

// The screens give its visibility and execution.
class TAAS_ContacterParMailCP : public TActionService {
 public:
  explicit TAAS_ContacterParMailCP(const TypeDonneesActionAssistanceCP& ADonnees);

  const String& GetPage() const { return FPage; }

 protected:
  const TypeDonneesActionAssistanceCP FDonneesCP;

 private:
  const String FPage = u"assistance-email";
};

// "Compte établissement": shown for the countries whose customers have one (France, Italy,
// Switzerland).
class TAAS_AccesEspaceClientCP final : public TActionService {
 public:
  // With nominative information: the current session's user name is sent.
  TAAS_AccesEspaceClientCP(const TypeDonneesActionAssistanceCP& ADonnees,
                           bool AAvecInfosNominatives);
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  // The request is answered at idle time: the address opens, or the error shows.
  void Execute() override;

 private:
  const TypeDonneesActionAssistanceCP FDonneesCP;
  const bool FAvecInfosNominatives;
  String FNom;
  String FPrenom;
  String FEmail;
};

// "Télécharger la mise à jour": never shown, whichever provider adds it.
class TAAS_AccesTelechargementMiseAJour final : public TActionService {
 public:
  explicit TAAS_AccesTelechargementMiseAJour(const TypeDonneesActionAssistanceCP& ADonnees);
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Invisible; }
  void Execute() override;

 private:
  const TypeDonneesActionAssistanceCP FDonneesCP;
};
