/*
 * Replaces the spell-checking service in tests with one whose answers are set by hand. A test
 * fills its public fields with faults, suggestions, loadable languages or dictionaries, runs the
 * code that uses the service, then reads back the texts, words and modes recorded in call order.
 * TServiceOrthographeEssai creates one, installs it in TSpellVesk for its own lifetime and gives
 * access to it through the arrow operator.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Texte/Casse.h"

// A spell-checker service that records what it is asked. Its check reports, in text order, the
// words of Fautes (action 1) and a word repeating the one before it across blanks (action 3),
// positions counting CR LF as one; words split at blanks and at ",.;:!?".
class TCorrecteurEnregistreurEssai final
    : public TImplemente<TObjetInterfacable, IVeskSpellChecker> {
 public:
  TCorrecteurEnregistreurEssai() : TImplemente(true) {}

  void SetCorrectionActive(bool AValeur) override { Actif = AValeur; }
  bool GetCorrectionActive() override { return Actif; }
  String GetNomLangueAffiche() override { return {}; }
  void SelectionnerLangue(StringView ATag) override {
    // Recorded even when the tag cannot be loaded; in that case the language becomes empty instead
    // of keeping its former value.
    Selections.emplace_back(ATag);
    Langue = Chargeables.count(String(ATag)) ? String(ATag) : String();
  }
  String GetNomLangue() override { return Langue; }
  bool EstPret() override { return true; }
  bool GetDictionnaires(const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) override {
    // The caller receives a pointer to this object's own list, valid only as long as the object
    // lives.
    AListe = &Dictionnaires;
    return !Dictionnaires.empty();
  }
  void AjouterMot(StringView AMot) override { MotsAjoutes.emplace_back(AMot); }
  bool Suggerer(StringView AMot, std::vector<String>& ASuggestions) override {
    // The lookup respects case, unlike the one in Verifier: "Chta" finds nothing stored under
    // "chta".
    const auto it = Suggestions.find(String(AMot));
    ASuggestions = it == Suggestions.end() ? std::vector<String>() : it->second;
    return !ASuggestions.empty();
  }
  bool Verifier(StringView ATexte, std::vector<TSpellingErrorRec>& AErreurs) override {
    // Kept as received, before CR LF is reduced to one character.
    Textes.emplace_back(ATexte);
    AErreurs.clear();
    String texte;
    // In "a\r\nb" the pair becomes one blank, which puts b at position 2 instead of 3. A CR or LF
    // on its own keeps its place.
    for (size_t i = 0; i < ATexte.size(); ++i)
      texte += (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ? (++i, u' ')
                                                                                       : ATexte[i];
    const auto coupe = [](char16_t c) {
      return c <= u' ' || String(u",.;:!?").find(c) != String::npos;
    };
    String precedent;
    // Tells whether only blanks separate the current word from the one before, so "le le" is a
    // repeat and "le, le" is not.
    bool blancsSeuls = true;
    for (size_t i = 0; i < texte.size();) {
      if (coupe(texte[i])) {
        if (texte[i] > u' ') blancsSeuls = false;
        ++i;
        continue;
      }
      size_t fin = i;
      while (fin < texte.size() && !coupe(texte[fin])) ++fin;
      // Lower case makes "Le le" a repeat. It also means that entries of Fautes must be in lower
      // case to be found.
      const String mot = MinusculesInvariantes(StringView(texte).substr(i, fin - i));
      uint32_t action = 0;
      // The repeat is tested first: in "chta chta" the first word gets suggestions and the second
      // gets the deletion.
      if (mot == precedent && blancsSeuls)
        action = kCorrectiveActionDelete;
      else if (Fautes.count(mot))
        action = kCorrectiveActionSuggestions;
      // "le le chta dort" gives a deletion at 3, length 2, and suggestions at 6, length 4.
      if (action)
        AErreurs.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(fin - i), action, mot});
      precedent = mot;
      blancsSeuls = true;
      i = fin;
    }
    // Does not depend on the errors found: with Pret false the list is still filled.
    return Pret;
  }
  void IgnorerMots(const std::vector<String>& AMots) override {
    Ignores.insert(Ignores.end(), AMots.begin(), AMots.end());
  }
  bool Actualiser(uint8_t AMode) override {
    Actualisations.push_back(AMode);
    return true;
  }
  void SetStockageCorrectionActive(const IPtr<IStockageCorrectionActive>&) override {}

  // A dictionary of the list.
  void AjouterDictionnaire(StringView ATag, StringView ANom, bool ADefaut) {
    auto dictionnaire = std::make_unique<TFileDicObj>();
    dictionnaire->DictLangName = String(ATag);
    dictionnaire->UIName = String(ANom);
    dictionnaire->Default = ADefaut;
    Dictionnaires.push_back(std::move(dictionnaire));
  }

  bool Actif = true;
  bool Pret = true;
  String Langue;
  std::set<String> Chargeables;
  std::set<String> Fautes;
  std::map<String, std::vector<String>> Suggestions;
  std::vector<std::unique_ptr<TFileDicObj>> Dictionnaires;
  std::vector<String> Textes;
  std::vector<String> MotsAjoutes;
  std::vector<String> Ignores;
  std::vector<String> Selections;
  std::vector<uint8_t> Actualisations;
};

// The service of TSpellVesk while it lives.
class TServiceOrthographeEssai {
 public:
  TServiceOrthographeEssai() : Service(CreerReference<TCorrecteurEnregistreurEssai>()) {
    // Hands over a second reference to the same object; Service keeps the first for the test.
    TSpellVesk::Init(IPtr<IVeskSpellChecker>(Service));
  }
  // Clears TSpellVesk even if a test has since installed another service there.
  ~TServiceOrthographeEssai() { TSpellVesk::SetNil(); }
  // A copy would clear TSpellVesk on its destruction while the first object was still in use.
  TServiceOrthographeEssai(const TServiceOrthographeEssai&) = delete;
  TServiceOrthographeEssai& operator=(const TServiceOrthographeEssai&) = delete;

  TCorrecteurEnregistreurEssai* operator->() const { return Service.get(); }

  IPtr<TCorrecteurEnregistreurEssai> Service;
};
