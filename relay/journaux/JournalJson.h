#pragma once

// The relay's journal lines: one JSON object per entry on one line, UTF-8, CR LF. Members in
// order "timestamp", "event" (when set), "level", "fields" (when the entry has pairs), then
// "version" and "format" on an activation line. The escaping is the format's own
// (EchapperChaineJson): readers of these files read leniently.

#include "relay/journaux/Journal.h"

// Appends AValeur to ATexte with backslash, CR, LF and double quote escaped, in that order; every
// other character as it is.
void EchapperChaineJson(String& ATexte, StringView AValeur);

class TJournalJson : public TJournal {
 public:
  KZ_CLASSE(TJournalJson, TJournal)
  TJournalJson(StringView ANom, StringView AChemin, TypePeriodicite APeriodicite);

  String FormaterObjet(IJournalObject& AObjet, TypeCopieJournal ACopie);
  String FormaterTableau(StringView ACle, TEntreeJournalArray& ATableau, TypeCopieJournal ACopie);

 protected:
  ~TJournalJson() override = default;

  // The version is written as it is, unescaped.
  String GetTracePremiereLigne() override;
  // Straight into one string: a line is made on every journalled event, refusals included.
  String Formater(const TypeLigneJournal& ALigne, TypeCopieJournal ACopie) override;

 private:
  void AjouterObjet(String& ATexte, IJournalObject& AObjet, TypeCopieJournal ACopie);
  void AjouterTableau(String& ATexte, StringView ACle, TEntreeJournalArray& ATableau,
                      TypeCopieJournal ACopie);
  void AjouterValeur(String& ATexte, StringView ACle, IEntreeJournal* AValeur,
                     TypeCopieJournal ACopie);
  // A string value, quoted, as ACopie shows it.
  void AjouterChaine(String& ATexte, StringView ACle, StringView AValeur, TypeCopieJournal ACopie);
};
