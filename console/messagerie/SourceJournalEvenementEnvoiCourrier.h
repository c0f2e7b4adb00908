#pragma once

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/ServicesServeur/SourceJournalEvenements.h"

// The main server's journal of the mail it sent, as a source of the event-journal viewer. The
// categories are codes separated by commas. Main thread.
class TSourceJournalEvenementEnvoiCourrier final
    : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
 public:
  KZ_CLASSE(TSourceJournalEvenementEnvoiCourrier, TObjetInterfacable)
  TSourceJournalEvenementEnvoiCourrier() : TImplemente(true) {}

  // Null when the main server or its mail service is not reached, or when it has no journal; a
  // text that does not parse raises EDOMError.
  IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  // Raises "Extraction sur ce journal non implémentée".
  IDocumentXml ExtraireJournal(const String& ACategories) override;
};

// The categories of the sending journal: "HIST" and "SECURITE", none (every one) with exactly
// Shift and Ctrl held.
String CategoriesJournalEnvoiCourrier();

// "Journal d'envoi d'emails par le serveur <product>", in the event-journal viewer's dialog.
void AfficherJournalEnvoiCourrier(const IPtr<IInformationApplication>& AInformation,
                                  const IPtr<ISessionsClientsHttp>& ASessions,
                                  const IPtr<IAttente>& AAttente);
