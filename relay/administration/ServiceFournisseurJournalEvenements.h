#pragma once

// The remotely callable service from which a console's event-journal viewer reads the relay's
// operations journal, and those of other servers installed on the same machine. It holds no
// state: each call reads the journal at that moment. The session must hold the permission to
// administer the application. Main thread.

#include <vector>

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceFournisseurJournalEvenements.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"

// The data folder of another server installed beside the relay, as the program's settings file
// (the application level) records it under "INFOSSERVEURANNEXE/REPERTOIREDATA" followed by the
// kind's suffix ("_SERVEURDONNEES" for GAI_ServeurDonnees); empty when not recorded.
String RepertoireDataServeurAnnexe(IListePersistanceParametresApplicatif& AListe,
                                   TypeGenreApplicationVesk AGenre);

class TServiceFournisseurJournalEvenements final
    : public TImplemente<TServiceInvocableAvecSession, IServiceFournisseurJournalEvenements> {
 public:
  KZ_CLASSE(TServiceFournisseurJournalEvenements, TServiceInvocableAvecSession)
  TServiceFournisseurJournalEvenements(TListeProxiesServicesInvocables& AListe,
                                       IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                                       IPtr<IAdminJournalEvenement> AJournal,
                                       IPtr<IListePersistanceParametresApplicatif> AParametres);

  String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  String GetExtractionJournal(const std::vector<String>& ADescripteur) override;
  // Reads the other server's journal without writing in its folder: no journal file there gives
  // empty text, as an unrecorded folder does.
  String GetJournalServeurAnnexe(TypeGenreApplicationVesk AGenreServeur,
                                 const std::vector<String>& ACategories,
                                 int32_t AIndiceJournal) override;

 protected:
  void DeclarerProxy() override;

 private:
  void VerifierPeutAdministrerApplicatif();

  const IPtr<IAdminJournalEvenement> FJournal;
  const IPtr<IListePersistanceParametresApplicatif> FParametres;
};
