#pragma once

// Any source of an event journal read as XML: the operations journal, the update service's.

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

class ISourceJournalEvenements : public IInterface {
 public:
  static constexpr TGUID IID{"{DFF49C21-9B87-4347-9238-F965F93028EA}"};
  using Parent = IInterface;

  // Journal AIndiceJournal (0 the current one) filtered by the category codes; a document
  // without element when the journal is not available.
  virtual IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) = 0;
  virtual IDocumentXml ExtraireJournal(const String& ACategories) = 0;
};
