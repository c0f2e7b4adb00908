#pragma once

#include <functional>
#include <vector>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/EvenementJournal.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

// The hook that sees each entry of the operations journal as it is added: the new element before
// anything is put in it, then the message, which it may change. Nothing installs one.
class IDecorateurJournalEvenement : public IInterface {
 public:
  static constexpr TGUID IID{"{5C0E7D2A-3B61-4F4C-9E0B-7A2D51C8F6E4}"};
  using Parent = IInterface;

  virtual void DecorerEvenement(TNoeudXml AEvenement) = 0;
  virtual void DecorerMessage(String& AMessage) = 0;
};

// The extraction hook: an XML text from the current journal's file and category codes. Nothing
// installs one, so extractions are empty.
class IExtracteurJournalEvenement : public IInterface {
 public:
  static constexpr TGUID IID{"{ADB36474-C00B-41D4-8544-66D6AD02BB49}"};
  using Parent = IInterface;

  virtual String ExtraireJournal(const String& ACheminFichier,
                                 const std::vector<String>& ACategories) = 0;
};

// The program's operations journal, implemented by the shared server services: declared here so
// that the common start-up can register it without linking them. Journal 0 is the current one,
// k the k-th most recent previous one.
class IAdminJournalEvenement : public IInterface {
 public:
  static constexpr TGUID IID{"{24A6FF4A-5EB8-4B68-8A9A-7972CABB2CAF}"};
  using Parent = IInterface;

  // Never raises: an event that cannot be recorded is lost.
  virtual void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut,
                                const String& AMessage) = 0;
  // The message is the event's own; only taking it raises (no event, or its GetMessage raising).
  virtual void AjouterEvenementObjet(const std::vector<String>& ACategories, int32_t AStatut,
                                     const IPtr<IEvenementJournal>& AEvenement) = 0;
  virtual void SetDecorateur(const IPtr<IDecorateurJournalEvenement>& ADecorateur) = 0;
  virtual void SetExtracteur(const IPtr<IExtracteurJournalEvenement>& AExtracteur) = 0;
  virtual String GetCheminFichier() = 0;
  // The events of journal AIndiceJournal that carry one of the categories (all without any),
  // as the XML text of a ROOT element; empty when that journal is not available.
  virtual String GetJournalTexte(const std::vector<String>& ACategories,
                                 int32_t AIndiceJournal) = 0;
  virtual String GetExtractionTexte(const std::vector<String>& ACategories) = 0;
  // The same ROOT element, or a null handle.
  virtual TNoeudXml GetNoeudJournal(const std::vector<String>& ACategories,
                                    int32_t AIndiceJournal) = 0;
  // "<*" + AValeur + "*>".
  virtual String EncadrerValeur(const String& AValeur) = 0;
};

// Given by the program: the journal, made from the special folders.
using TypeFabriqueAdminJournalEvenement =
    std::function<IPtr<IAdminJournalEvenement>(const IPtr<IDossierSpecial>& ADossierSpecial)>;
