#pragma once

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/ServicesServeur/SourceJournalEvenements.h"

// The modal "Journal des événements" of a journal source. For now its events as read-only lines
// (date, category, message), the most recent last as the journal holds them; the viewer with its
// filters comes with the relay's journal pages. Main thread.
class TFicheModaleJournalEvenements {
 public:
  // ACategories: the category codes, all when empty; AIndiceJournal: 0 the current journal, -1
  // all of them. The application information, the HTTP sessions and the wait service are those
  // of the viewer to come, which sends the journal to the support.
  static void Afficher(const IPtr<ISourceJournalEvenements>& ASource, StringView ACategories,
                       int32_t AIndiceJournal, const IPtr<IInformationApplication>& AInformation,
                       const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente);
  // The lines shown for a journal document: "date<TAB>categories<TAB>message", one per event.
  static String LignesJournal(const IDocumentXml& AJournal);
};
