/*
 * Stands in for the operations journal in tests by keeping each text event in memory, in order of
 * arrival, so that a test can compare the whole list at once.
 */
#pragma once

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Base/Exception.h"

// Keeps the operations journal's events as "categories/status message", categories joined by ",";
// raises Erreur instead when it is set.
class TJournalOperationsEssai final
    : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
 public:
  TJournalOperationsEssai() : TImplemente(true) {}
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut,
                        const String& AMessage) override {
    // Raised before anything is stored, so a failing call leaves Evenements as it was.
    if (!Erreur.empty()) throw Exception(Erreur);
    std::string categories;
    for (const String& categorie : ACategories)
      categories += (categories.empty() ? "" : ",") + EnUtf8(categorie);
    Evenements.push_back(categories + "/" + std::to_string(AStatut) + " " + EnUtf8(AMessage));
  }
  // Object events are dropped and leave no trace in Evenements.
  void AjouterEvenementObjet(const std::vector<String>&, int32_t,
                             const IPtr<IEvenementJournal>&) override {}
  void SetDecorateur(const IPtr<IDecorateurJournalEvenement>&) override {}
  void SetExtracteur(const IPtr<IExtracteurJournalEvenement>&) override {}
  String GetCheminFichier() override { return {}; }
  String GetJournalTexte(const std::vector<String>&, int32_t) override { return {}; }
  String GetExtractionTexte(const std::vector<String>&) override { return {}; }
  TNoeudXml GetNoeudJournal(const std::vector<String>&, int32_t) override { return {}; }
  // Returns the value unframed, so expected messages can be written as plain text.
  String EncadrerValeur(const String& AValeur) override { return AValeur; }

  std::vector<std::string> Evenements;
  String Erreur;
};
