#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "console/application/GestionServeurAdministre.h"
#include "console/application/InstanciateurFrameAS.h"
#include "console/pages/FrameJournalEvenements.h"

// The roles of the relay's interlocutor that the journal is read from.
inline constexpr int32_t kMasqueRolesJournal = 256;

// The "Journal des opérations" page of an administered relay: the event-journal viewer over the
// relay's operations journal, read through the relay's journal service on the entity's
// interlocutor of the role mask, and the box of the automatic sending of the service's error
// reports. The page is its own journal source; every periodic refresh of the entity refreshes
// the journal and reads the box again. Main thread.
class TFrameJournalDesEvenementsAS
    : public TImplemente<TFrameJournalDesEvenements, ISourceJournalEvenements> {
 public:
  KZ_CLASSE(TFrameJournalDesEvenementsAS, TFrameJournalDesEvenements)
  // AEntite outlives the page. ACategories: one code, every category when empty.
  TFrameJournalDesEvenementsAS(TCleComposant ACle, TComponent* AOwner,
                               TGestionServeurAdministre& AEntite,
                               IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente,
                               int32_t AMasqueRoles, StringView ACategories);

  void Rafraichir() override;
  // Null when no interlocutor meets the mask or the relay publishes no journal service; the
  // text of a page that gives no document element reaches the viewer as an unusable page.
  IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  IDocumentXml ExtraireJournal(const String& ACategories) override;

  void SurClicRapportsErreurs(TObject* ASender);

  TKzCheckBox* FCaseRapportsErreurs = nullptr;

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;
  void CreerControlesSupplementaires() override;

 private:
  void SynchroniserRapportsErreurs();
  IPtr<IInterface> ServiceJournal();

  TGestionServeurAdministre& FEntite;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttenteJournal;
  int32_t FMasqueRoles;
  String FCategoriesDemandees;
};

// The page factory of the relay's "JOURNALADMIN" tab.
class TInstanciateurJournalDesEvenements : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurJournalDesEvenements, TInstanciateurFrameAS)
  TInstanciateurJournalDesEvenements(TGestionServeurAdministre& AEntite,
                                     IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente,
                                     int32_t AMasqueRoles)
      : TInstanciateurFrameAS(AEntite),
        FEntite(AEntite),
        FSessions(std::move(ASessions)),
        FAttente(std::move(AAttente)),
        FMasqueRoles(AMasqueRoles) {}

  // The categories asked of the relay: its history only.
  virtual String GetCategories() { return u"HIST"; }
  // Every category while exactly Shift and Ctrl are held.
  TControl* CreerFrame(TComponent* AOwner) override;

 private:
  TGestionServeurAdministre& FEntite;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
  int32_t FMasqueRoles;
};
