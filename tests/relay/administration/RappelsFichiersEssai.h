/*
 * Turns callback results into lines of text, appended in order of arrival, so that a whole
 * exchange can be compared as a list of strings. The Invoke overloads add a line for the data
 * received, while the Signaler methods add the success or failure line. Fini looks for that status
 * line at the end of the journal to tell whether the operation is over.
 */
#pragma once

// Callback objects of a console that write what reaches them into one journal: the relay's tests
// and the console stand-in in a process of its own print the same lines.

#include <algorithm>
#include <string>
#include <vector>

#include "relay/administration/SystemeFichiersInterfaces.h"

class TRappelsFichiersEssai
    : public TImplemente<TObjetInterfacable, ICallbackStatutOperation, ICallbackInfoServeur,
                         ICallbackPartageMemorises, ICallbackAccesChemin, ICallbackListeRepertoire,
                         ICallbackListeRepertoiresEtFichiers, ICallbackContenuFichier> {
 public:
  KZ_CLASSE(TRappelsFichiersEssai, TObjetInterfacable)
  TRappelsFichiersEssai() : TImplemente(true) {}

  void SignalerSucces() override { Journal.push_back("Succes"); }
  void SignalerEchec(const String& AErreur) override {
    Journal.push_back("Echec " + EnUtf8(AErreur));
  }
  void SignalerCodeEchec(uint32_t ACode, const String& AErreur) override {
    Journal.push_back("Echec " + std::to_string(ACode) + " " + EnUtf8(AErreur));
  }
  // The line carries no values, so the structure is kept in Infos for checking field by field; a
  // later call overwrites it.
  void Invoke(const TypeInfosServeur& AInfos) override {
    Infos = AInfos;
    Journal.push_back("Infos");
  }
  void Invoke(const TypeDisquesOuPartages& APartages) override {
    std::string texte = "Partages";
    for (const TypeDisqueOuPartage& partage : APartages) texte += " " + EnUtf8(partage.Chemin);
    Journal.push_back(texte);
  }
  void Invoke(bool AEstAccessible) override {
    Journal.push_back(AEstAccessible ? "Accessible" : "Inaccessible");
  }
  void Invoke(const std::vector<String>& ARepertoires) override {
    std::string texte = "Repertoires";
    for (const String& repertoire : ARepertoires) texte += " " + EnUtf8(repertoire);
    Journal.push_back(texte);
  }
  void Invoke(const TypeFichiersOuRepertoires& AEntrees) override {
    // The system's order is no one's to assert.
    std::vector<std::string> noms;
    for (const TypeFichierOuRepertoire& entree : AEntrees) noms.push_back(EnUtf8(entree.Nom));
    // Sorting compares UTF-8 bytes, so capitals come first: "b" then "A" gives "Entrees A b".
    std::sort(noms.begin(), noms.end());
    std::string texte = "Entrees";
    for (const std::string& nom : noms) texte += " " + nom;
    Journal.push_back(texte);
  }
  // Bytes are copied unconverted; empty content still leaves "Contenu " with its trailing space.
  void Invoke(const TBytes& AContenu) override {
    Journal.push_back("Contenu " + std::string(AContenu.begin(), AContenu.end()));
  }

  // Only the last line counts: an empty journal, or data arriving after a status, gives false. The
  // prefix test accepts both failure forms, with or without a code.
  bool Fini() const {
    return !Journal.empty() && (Journal.back() == "Succes" || Journal.back().starts_with("Echec"));
  }

  std::vector<std::string> Journal;
  TypeInfosServeur Infos;
};
