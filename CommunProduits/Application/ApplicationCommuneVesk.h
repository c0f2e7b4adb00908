#pragma once

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/ApplicationVeskVcl.h"
#include "CommunProduits/Application/AutoTestXml.h"
#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"

// The application object that the console's and the relay's derive from. Its start step refuses a
// broken platform (an XML library that fails its self-test, an incorrect installation) and
// registers the manager of published interlocutors, the operations journal (when the program gave
// its factory) and the system-journal service.
class TApplicationCommuneVesk : public TApplicationVeskVcl {
 public:
  using TApplicationVeskVcl::TApplicationVeskVcl;

  void DefinirFabriqueAdminJournalEvenement(TypeFabriqueAdminJournalEvenement AFabrique) {
    FFabriqueAdminJournalEvenement = std::move(AFabrique);
  }
  // The self-test to run in place of the library's own (tests).
  void DefinirAutoTestXml(std::unique_ptr<TAutoTestXml> AAutoTest) {
    FAutoTestXml = std::move(AAutoTest);
  }

  IPtr<IGestionIcu> GetGestionIcu(bool AAutoriserNil);

 protected:
  void Initialiser() override;
  void Finaliser() override;

 private:
  TypeFabriqueAdminJournalEvenement FFabriqueAdminJournalEvenement;
  std::unique_ptr<TAutoTestXml> FAutoTestXml;
};
