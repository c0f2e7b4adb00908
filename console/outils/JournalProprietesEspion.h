#pragma once

#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Base/String.h"

// The structure spy's property log of one control: "%13s : %s" lines and anomalies, shown as a
// two-column HTML table where the anomalies stand in red. Main thread.

struct TypeLigneJournalEspion {
  String Texte;
  bool Anomalie = false;
};

class TJournalEspion {
 public:
  void AjouterLigneLog(StringView ANom, StringView AValeur);
  void AjouterAnomalie(StringView ATexte);
  void Vider() { FLignes.clear(); }
  const std::vector<TypeLigneJournalEspion>& Lignes() const { return FLignes; }

  // Two lines a row; the texts escaped, since hints and names may hold markup.
  String EnHtml() const;

 private:
  std::vector<TypeLigneJournalEspion> FLignes;
};

// Which of the four bound edits the control's alignment leaves free.
struct TypeBornesModifiables {
  bool Left = true;
  bool Top = true;
  bool Width = true;
  bool Height = true;
};
TypeBornesModifiables BornesModifiables(TAlign AAlign);

// The log's lines for the control, in the panel's order: font, hints, title-panel placement,
// anchors, dpi, tag, colours, window and constraints.
void RemplirJournalProprietes(TControl& AControle, TJournalEspion& AJournal);

// "akLeft,akTop,..." in that order, without the last comma.
String TexteAncres(TAnchors AAncres);
