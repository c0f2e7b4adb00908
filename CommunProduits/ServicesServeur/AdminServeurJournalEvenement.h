#pragma once

// The program's operations journal: dated events with category codes, a status and a message, in
// the XML file "JournalOperations.xml" of its folder, kept whole in memory and rewritten at every
// event. It bounds itself: at twice FNbMaxEvenements events (or once the file has reached
// FTailleMax bytes, half of them) the oldest move into a numbered previous journal, and at most
// FNbMaxJournaux files remain.
//
// The current file:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <ROOT>
//     <JOURNAUXPRECEDENTS INDICEMAX="highest number given">
//       <JOURNAL>file name of a previous journal, the most recent first</JOURNAL>...
//     </JOURNAUXPRECEDENTS>
//     <EVENTS>
//       <EVENT [metainfo="CLASS" and an event object's attributes]>
//         <CATEGORIE>code</CATEGORIE>... <STATUT>n</STATUT> <MESSAGE>text</MESSAGE>
//         <DATE>2026-02-06T14:03:27.045+01:00</DATE>
//       </EVENT>...
//     </EVENTS>
//   </ROOT>
// A previous journal has ROOT and EVENTS only. A JOURNAL entry that is not a plain file name is
// never loaded nor deleted. Every save replaces the whole file atomically.
//
// Thread: the application's. Two journals on one folder keep their own documents: the last save
// wins.

#include <vector>

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/ServicesServeur/SourceJournalEvenements.h"

class TAdminServeurJournalEvenement
    : public TImplemente<TObjetInterfacable, ISourceJournalEvenements, IAdminJournalEvenement> {
 public:
  KZ_CLASSE(TAdminServeurJournalEvenement, TObjetInterfacable)

  struct TypeParametres {
    String Dossier;
    String MessageHistorique;  // added under "HIST" at opening when not empty
    String SousDossier = u"JournalOperations";
    String FormatNomPrecedent = u"JournalOperations_%d.xml";
    String NomFichier = u"JournalOperations.xml";
    int32_t NbMaxEvenements = 500;
    int32_t NbMaxJournaux = 50;
    int64_t TailleMax = 512000;
  };

  // Opens the journal (a missing or unreadable file is replaced by an empty journal) and purges
  // the list of previous journals. Raises when a new journal cannot be written.
  explicit TAdminServeurJournalEvenement(const TypeParametres& AParametres);
  // The journal in ADossier with the default limits.
  explicit TAdminServeurJournalEvenement(StringView ADossier);
  // The program's journal: "Journaux" of its data folder.
  explicit TAdminServeurJournalEvenement(IDossierSpecial& ADossierSpecial);

  // ISourceJournalEvenements: the categories are one code, none when empty.
  IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  IDocumentXml ExtraireJournal(const String& ACategories) override;

  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut,
                        const String& AMessage) override;
  void AjouterEvenementObjet(const std::vector<String>& ACategories, int32_t AStatut,
                             const IPtr<IEvenementJournal>& AEvenement) override;
  void SetDecorateur(const IPtr<IDecorateurJournalEvenement>& ADecorateur) override {
    FDecorateur = ADecorateur;
  }
  void SetExtracteur(const IPtr<IExtracteurJournalEvenement>& AExtracteur) override {
    FExtracteur = AExtracteur;
  }
  String GetCheminFichier() override { return FCheminFichier; }
  String GetJournalTexte(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  String GetExtractionTexte(const std::vector<String>& ACategories) override;
  TNoeudXml GetNoeudJournal(const std::vector<String>& ACategories,
                            int32_t AIndiceJournal) override;
  String EncadrerValeur(const String& AValeur) override { return u"<*" + AValeur + u"*>"; }

 private:
  void ChargerOuCreerDocument();
  void Enregistrer();
  void AjouterEvenementComplet(const std::vector<String>& ACategories, int32_t AStatut,
                               String AMessage, const IPtr<IEvenementJournal>& AEvenement);
  void ArchiverSiNecessaire();
  bool PurgerJournauxPrecedents(size_t AGarder);
  TNoeudXml JournauxPrecedents() const;
  // Journal k (0 the current one) can be read.
  bool JournalDisponible(int32_t AIndiceJournal) const;
  String CheminPrecedent(StringView ANomFichier) const;

  String FFormatNomPrecedent;
  int32_t FNbMaxEvenements;
  int32_t FNbMaxJournaux;
  int64_t FTailleMax;
  IDocumentXml FDocument;
  TNoeudXml FNoeudEvenements;
  String FCheminFichier;
  String FDossier;
  IDocumentXml FDocumentLu;
  IPtr<IDecorateurJournalEvenement> FDecorateur;
  IPtr<IExtracteurJournalEvenement> FExtracteur;
};

// What the programs hand to TApplicationCommuneVesk::DefinirFabriqueAdminJournalEvenement: the
// journal in "Journaux" of the data folder.
TypeFabriqueAdminJournalEvenement FabriqueAdminServeurJournalEvenement();
