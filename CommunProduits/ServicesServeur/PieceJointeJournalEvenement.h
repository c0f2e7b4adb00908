#pragma once

#include "CommunProduits/Application/PieceJointeCourrierAssistance.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/ServicesServeur/SourceJournalEvenements.h"

// The event journal a console shows, joined to a support message: the source's whole current
// journal, unfiltered, as "JournalEvenements.xml". Ticked and enabled at first, with a check box
// of its own. Main thread.
class TPieceJointeJournalEvenement final
    : public TImplemente<TObjetInterfacable, IPieceJointeCourrierAssistance> {
 public:
  KZ_CLASSE(TPieceJointeJournalEvenement, TObjetInterfacable)
  explicit TPieceJointeJournalEvenement(IPtr<ISourceJournalEvenements> ASource)
      : TImplemente(true), FSource(std::move(ASource)) {}

  bool GetSelectionnee() override { return FSelectionnee; }
  void SetSelectionnee(bool AValeur) override { FSelectionnee = AValeur; }
  bool EstActivee() override { return true; }
  bool AvecCaseACocher() override { return true; }
  String GetLibelle() override;
  String GetNomFichier() override;
  // The document in UTF-8 with its declaration; false when the source or the saving fails.
  bool EcrireContenu(TFlux& AFlux) override;

 private:
  IPtr<ISourceJournalEvenements> FSource;
  bool FSelectionnee = true;
};
