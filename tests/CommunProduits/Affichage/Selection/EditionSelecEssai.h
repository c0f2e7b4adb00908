/*
 * Turns an edit into a list of text lines and plays back the answers a test prepared. The test
 * owns the journal, which both classes hold by reference, so it must outlive them. Queued answers
 * are used up from the front, one per call, while the flags hold until the test changes them. A
 * call is written down before its answer is worked out or an exception thrown, so failed calls
 * show up too. AutoriserDeposer and DemanderTaille leave no line, so a test cannot see them in the
 * journal.
 */
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"

// What the editing tests lend a frame: a content whose answers the test scripts and a container,
// both writing to one journal, so that a test reads the content's calls and the container's
// notifications in the order they came.

using TJournalEssai = std::vector<std::string>;

// A scripted answer of the content's EditerCellule: done or abandoned, the line it gives back
// (-2: unchanged), or an exception.
struct TReponseEditionEssai {
  bool Fait = true;
  // With -2 as the mark for unchanged, a script can still give back -1.
  int32_t Ligne = -2;
  // Takes precedence over the two other fields: the exception leaves before the line is written or
  // Fait returned.
  bool Lever = false;
};

class TContenuEditionEssai : public TContenuSelecEssai {
 public:
  explicit TContenuEditionEssai(TJournalEssai& AJournal) : FJournal(AJournal) {}

  std::deque<TReponseEditionEssai> FEditions;  // an empty script answers done, line unchanged
  bool FDebutAccepte = true;
  bool FFinAcceptee = true;
  // Once the queue is empty, the line stays as the caller passed it.
  std::deque<int32_t> FLignesFin;  // the line SurEditionLigne's end gives back, in turn
  bool FLeverFin = false;
  bool FAvaler = false;  // GererException's answer
  bool FSuppressionAutorisee = true;
  bool FSupprimer = true;
  bool FLeverSuppression = false;
  int32_t FDeplacement = -1;  // Deplacer's answer
  bool FDepotAutorise = true;

  bool EditerCellule(TListeSelec*, TypeModeEditionSelec AMode, int32_t ACol,
                     int32_t& ALigne) override {
    // Notes the line as received, before the script may replace it.
    Noter("EditerCellule " + std::to_string(AMode) + " c" + std::to_string(ACol) + " l" +
          std::to_string(ALigne));
    if (FEditions.empty()) return true;
    // A copy, because pop_front destroys the element. Removing it before the throw lets a second
    // attempt get the next answer instead of the same exception.
    const TReponseEditionEssai reponse = FEditions.front();
    FEditions.pop_front();
    if (reponse.Lever) throw Exception(u"édition impossible");
    if (reponse.Ligne != -2) ALigne = reponse.Ligne;
    return reponse.Fait;
  }
  bool SurEditionLigne(TListeSelec*, TypeEtatValidation AEtat, int32_t& ALigne) override {
    Noter("SurEditionLigne " + std::to_string(AEtat) + " l" + std::to_string(ALigne));
    // The beginning answers here and uses up nothing; any other state, whatever it is, takes the
    // path of the end.
    if (AEtat == cValidationDebut) return FDebutAccepte;
    // Thrown before the queue is touched, so the prepared line remains for the next end.
    if (FLeverFin) throw Exception(u"fin impossible");
    if (!FLignesFin.empty()) {
      ALigne = FLignesFin.front();
      FLignesFin.pop_front();
    }
    return FFinAcceptee;
  }
  void SurEtatCreation(TListeSelec*, TypeEtatValidation AEtat) override {
    Noter("SurEtatCreation " + std::to_string(AEtat));
  }
  bool GererException(int32_t AOperation, const Exception&) override {
    Noter("GererException " + std::to_string(AOperation));
    return FAvaler;
  }
  bool AutoriserSuppression(TListeSelec*, const TypeLignesSelec& ALignes, String& AMessage) override {
    Noter("AutoriserSuppression " + Lignes(ALignes));
    // Filled even when the deletion is allowed: the returned value decides, not the presence of a
    // message.
    AMessage = u"interdit";
    return FSuppressionAutorisee;
  }
  void SurSuppressionRefusee(TListeSelec*, const TypeLignesSelec& ALignes) override {
    Noter("SurSuppressionRefusee " + Lignes(ALignes));
  }
  bool Supprimer(TListeSelec*, const TypeLignesSelec& ALignes) override {
    Noter("Supprimer " + Lignes(ALignes));
    if (FLeverSuppression) throw Exception(u"suppression impossible");
    return FSupprimer;
  }
  void ApresSuppression(TListeSelec*, const TypeLignesSelec&) override { Noter("ApresSuppression"); }
  int32_t Deplacer(TListeSelec*, const TypeCoordListeSelec& AOrigine,
                   const TypeCoordListeSelec& ADestination) override {
    // Only the rows are noted: a move from row 2 to row 0 reads "Deplacer 2>0".
    Noter("Deplacer " + std::to_string(AOrigine.Rang) + ">" + std::to_string(ADestination.Rang));
    return FDeplacement;
  }
  bool AutoriserDeposer(TListeSelec*, const TypeCoordListeSelec&, const TypeCoordListeSelec&,
                        bool) override {
    return FDepotAutorise;
  }
  bool Charger(TListeSelec* AListe, TypeLignesSelec& ACochees, TypeLignesSelec& ADecochees,
               int32_t& ANombre, bool AConserver) override {
    Noter("Charger");
    // The base class still counts the loads, honours FAbandonner and gives the number of lines.
    return TContenuSelecEssai::Charger(AListe, ACochees, ADecochees, ANombre, AConserver);
  }

  void Noter(std::string ALigne) { FJournal.push_back(std::move(ALigne)); }
  static std::string Lignes(const TypeLignesSelec& ALignes) {
    std::string texte;
    for (int32_t ligne : ALignes) texte += (texte.empty() ? "" : ",") + std::to_string(ligne);
    return "{" + texte + "}";
  }

 private:
  TJournalEssai& FJournal;
};

class TConteneurJournalEssai final : public TImplemente<TObjetInterfacable, IContainerListeSelec> {
 public:
  explicit TConteneurJournalEssai(TJournalEssai& AJournal)
      : TImplemente(true), FJournal(AJournal) {}

  void NotifierChangementSelection(IListeSelec*) override { FJournal.push_back("Selection"); }
  void NotifierValidation(IListeSelec*, TypeEtatValidation AEtat) override {
    FJournal.push_back("Validation " + std::to_string(AEtat));
  }
  void NotifierModification(IListeSelec*, int32_t AGenre, int32_t ALigne) override {
    // INT32_MIN is written "min" to keep expected journals readable; other values, -1 included,
    // appear as numbers.
    FJournal.push_back("Modification " + std::to_string(AGenre) + " " +
                       (ALigne == INT32_MIN ? std::string("min") : std::to_string(ALigne)));
  }
  void NotifierEdition(IListeSelec*, bool AEnEdition) override {
    FJournal.push_back(AEnEdition ? "Edition debut" : "Edition fin");
  }
  void DemanderTaille(IListeSelec*, int32_t, int32_t) override {}

 private:
  TJournalEssai& FJournal;
};
